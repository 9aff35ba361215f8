#include "app/impressaoraw.h"

#include "app/i18n.h"
#include "app/spooler.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>
#include <QVariantMap>

namespace {

constexpr int esperaLigarMs = 3000;
constexpr int esperaEscreverMs = 3000;
constexpr int esperaDesligarMs = 1000;

// The three destination patterns, compiled once each on first use.
const QRegularExpression &padraoRede()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,3}(?:\\.\\d{1,3}){3})(?::(\\d{1,5}))?\\s*$"));
    return re;
}

const QRegularExpression &padraoBluetooth()
{
    static const QRegularExpression re(QStringLiteral("^\\s*BT:([0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5})\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A serial port's name, captured: COM1 to COM999, or ttyUSB, ttyACM or ttyS with its
// number, with or without "/dev/".
const char PORTA_SERIE[] = "^\\s*(COM\\d{1,3}|(?:/dev/)?tty(?:USB|ACM|S)\\d{1,3})";

const QRegularExpression &padraoSerie()
{
    static const QRegularExpression re(QLatin1String(PORTA_SERIE)
                                           + QStringLiteral("(?::(\\d{3,7}))?(?::([NEOneo]))?(?::(1\\.5|1|2))?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A serial port name and a colon: whatever follows is meant as the port's settings.
const QRegularExpression &padraoPortaSerieComDefinicoes()
{
    static const QRegularExpression re(QLatin1String(PORTA_SERIE) + QStringLiteral(":(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The refusal of a serial port that cannot be used, with the reason in `detalhe`.
QString erroAbrirPorta(const QString &porta, const QString &detalhe)
{
    return I18n::t(QStringLiteral("printer.erro_abrir_com"),
                   {{QStringLiteral("porta"), porta}, {QStringLiteral("detalhe"), detalhe}});
}

QString nomePortaSerie(const QString &grupo)
{
    if (grupo.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
        return grupo.toUpper();
    if (grupo.startsWith(QStringLiteral("/dev/")))
        return grupo.mid(5);
    return grupo;
}

QSerialPort::Parity paridadeDe(const QString &grupo)
{
    const QString p = grupo.toUpper();
    if (p == QLatin1String("E"))
        return QSerialPort::EvenParity;
    if (p == QLatin1String("O"))
        return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}

QSerialPort::StopBits bitsParagemDe(const QString &grupo)
{
    if (grupo == QLatin1String("2"))
        return QSerialPort::TwoStop;
    if (grupo == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

// Writes everything that is still buffered, within one deadline for the whole stream.
template <typename Dispositivo>
bool escreverTudo(Dispositivo &d, const QByteArray &dados)
{
    if (d.write(dados) != dados.size())
        return false;
    const QDeadlineTimer prazo(esperaEscreverMs);
    while (d.bytesToWrite() > 0) {
        if (prazo.hasExpired() || !d.waitForBytesWritten(int(prazo.remainingTime())))
            return false;
    }
    return true;
}

bool enviarRede(const DestinoImpressora &destino, const QByteArray &dados, QString *erro)
{
    const QString endereco = destino.anfitriao + QLatin1Char(':') + QString::number(destino.porta);
    const auto falhaLigar = [&](const QString &detalhe) {
        *erro = I18n::t(QStringLiteral("printer.erro_ligar_rede"),
                        {{QStringLiteral("endereco"), endereco}, {QStringLiteral("detalhe"), detalhe}});
        return false;
    };

    // Ports are 16-bit: a larger number is refused instead of wrapping to another port.
    if (destino.porta > 65535)
        return falhaLigar(QStringLiteral("port number above 65535"));
    // A dotted text that is no IPv4 address (999.1.1.1) would otherwise go to a name
    // lookup, which has no time limit of its own. The four numbers are decimal: the
    // address parser would read a zero-padded 192.168.001.050 (as printers print their
    // own address) in octal and send the ticket to another device.
    const QStringList numeros = destino.anfitriao.split(QLatin1Char('.'));
    quint32 ipv4 = 0;
    for (const QString &n : numeros) {
        bool ok = false;
        const uint valor = n.toUInt(&ok, 10);
        if (numeros.size() != 4 || !ok || valor > 255)
            return falhaLigar(QStringLiteral("Host not found"));
        ipv4 = (ipv4 << 8) | valor;
    }
    const QHostAddress anfitriao(ipv4);

    QTcpSocket socket;
    socket.connectToHost(anfitriao, quint16(destino.porta), QIODevice::ReadWrite);
    if (!socket.waitForConnected(esperaLigarMs))
        return falhaLigar(socket.errorString());

    if (!escreverTudo(socket, dados)) {
        *erro = I18n::t(QStringLiteral("printer.erro_enviar_rede"), {{QStringLiteral("endereco"), endereco}});
        socket.abort();
        return false;
    }

    socket.flush();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(esperaDesligarMs);
    return true;
}

bool enviarSerie(const DestinoImpressora &destino, const QByteArray &dados, QString *erro)
{
#ifndef Q_OS_WIN
    // A POSIX serial line has one or two stop bits; asked for 1.5, the port would quietly
    // use one and the printer would read garbage. Refused the way a port refuses to open.
    if (destino.bitsParagem == QSerialPort::OneAndHalfStop) {
        *erro = erroAbrirPorta(destino.portaSerie, QStringLiteral("Unsupported stop bits: 1.5"));
        return false;
    }
#endif
    QSerialPort porta;
    porta.setPortName(destino.portaSerie);
    porta.setBaudRate(destino.baud, QSerialPort::AllDirections);
    porta.setDataBits(QSerialPort::Data8);
    porta.setParity(destino.paridade);
    porta.setStopBits(destino.bitsParagem);
    porta.setFlowControl(QSerialPort::NoFlowControl);
    if (!porta.open(QIODevice::WriteOnly)) {
        *erro = erroAbrirPorta(destino.portaSerie, porta.errorString());
        return false;
    }
    if (!escreverTudo(porta, dados)) {
        *erro = I18n::t(QStringLiteral("printer.erro_enviar_com"), {{QStringLiteral("porta"), destino.portaSerie}});
        porta.close();
        return false;
    }
    porta.close();
    return true;
}

} // namespace

QByteArray montarTalaoEscPos(const QString &texto)
{
    QByteArray bytes("\x1b\x40", 2);
    // Decompose, then drop the combining marks: accented letters keep their base letter.
    const QList<uint> pontos = texto.normalized(QString::NormalizationForm_D).toUcs4();
    bytes.reserve(bytes.size() + pontos.size() + 6);
    for (const uint cp : pontos) {
        if (QChar::category(char32_t(cp)) == QChar::Mark_NonSpacing)
            continue;
        // Control characters in an article's name or a comment would reach the printer as
        // commands (ESC p opens the drawer, GS V cuts): only the line feed stays, and a tab
        // becomes a space. The framing bytes around the text are added below.
        if (cp == '\t') {
            bytes.append(' ');
            continue;
        }
        if ((cp < 0x20 && cp != '\n') || (cp >= 0x7F && cp <= 0x9F))
            continue;
        // One "?" per character, also for those outside the basic plane (emoji).
        bytes.append(cp <= 0xFF ? char(cp) : '?');
    }
    bytes.append("\n\n\n", 3);
    bytes.append("\x1d\x56\x00", 3);
    return bytes;
}

DestinoImpressora analisarDestino(const QString &destino)
{
    DestinoImpressora d;
    if (destino.trimmed().isEmpty())
        return d;

    QRegularExpressionMatch m = padraoRede().match(destino);
    if (m.hasMatch()) {
        d.tipo = DestinoImpressora::Tipo::Rede;
        d.anfitriao = m.captured(1);
        if (m.hasCaptured(2))
            d.porta = m.captured(2).toInt();
        return d;
    }

    m = padraoBluetooth().match(destino);
    if (m.hasMatch()) {
        d.tipo = DestinoImpressora::Tipo::Bluetooth;
        d.enderecoBluetooth = m.captured(1);
        return d;
    }

    if (destino.trimmed().compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0) {
        d.tipo = DestinoImpressora::Tipo::Usb;
        return d;
    }

    m = padraoSerie().match(destino);
    if (m.hasMatch()) {
        d.tipo = DestinoImpressora::Tipo::Serie;
        d.portaSerie = nomePortaSerie(m.captured(1));
        if (m.hasCaptured(2))
            d.baud = m.captured(2).toInt();
        if (m.hasCaptured(3))
            d.paridade = paridadeDe(m.captured(3));
        if (m.hasCaptured(4))
            d.bitsParagem = bitsParagemDe(m.captured(4));
        return d;
    }

    m = padraoPortaSerieComDefinicoes().match(destino);
    if (m.hasMatch()) {
        d.tipo = DestinoImpressora::Tipo::SerieInvalida;
        d.portaSerie = nomePortaSerie(m.captured(1));
        d.definicoesSerie = m.captured(2);
        return d;
    }

    d.tipo = DestinoImpressora::Tipo::Spooler;
    d.impressora = destino;
    return d;
}

bool enviarParaDestino(const DestinoImpressora &destino, const QByteArray &dados, QString *erro)
{
    switch (destino.tipo) {
    case DestinoImpressora::Tipo::Vazio:
        *erro = I18n::t(QStringLiteral("printer.erro_sem_destino"));
        return false;
    case DestinoImpressora::Tipo::Rede:
        return enviarRede(destino, dados, erro);
    case DestinoImpressora::Tipo::Bluetooth:
        *erro = I18n::t(QStringLiteral("printer.erro_bluetooth_nao_incluido"),
                        {{QStringLiteral("endereco"), destino.enderecoBluetooth}});
        return false;
    case DestinoImpressora::Tipo::Usb:
        *erro = I18n::t(QStringLiteral("printer.erro_usb_nao_implementado"));
        return false;
    case DestinoImpressora::Tipo::Serie:
        return enviarSerie(destino, dados, erro);
    case DestinoImpressora::Tipo::SerieInvalida:
        *erro = erroAbrirPorta(destino.portaSerie, QStringLiteral("invalid serial settings '%1'")
                                                       .arg(destino.definicoesSerie.trimmed()));
        return false;
    case DestinoImpressora::Tipo::Spooler:
        return Spooler::imprimirRaw(destino.impressora, dados, erro);
    }
    return false;
}

bool imprimirTexto(const QString &destino, const QString &texto, QString *erro)
{
    // Every caller passes its own string; a missing one must not crash the till.
    QString descartado;
    if (!erro)
        erro = &descartado;

    const DestinoImpressora d = analisarDestino(destino);
    if (d.tipo == DestinoImpressora::Tipo::Vazio) {
        *erro = I18n::t(QStringLiteral("printer.erro_sem_destino"));
        return false;
    }
    return enviarParaDestino(d, montarTalaoEscPos(texto), erro);
}
