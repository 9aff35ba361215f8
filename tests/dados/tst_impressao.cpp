#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/spooler.h"
#include "support/impressorafalsa.h"
#include "support/lpfalso.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Flattens a parsed destination into one string, so a data row states its whole expectation in one
// column and a mismatch shows every relevant field at once. Free text is put in quotes so that
// spaces at its ends show, as in spooler ' Cozinha 1 '.
QString descrever(const DestinoImpressora &d)
{
    using Tipo = DestinoImpressora::Tipo;
    switch (d.tipo) {
    case Tipo::Vazio:
        return QStringLiteral("vazio");
    case Tipo::Rede:
        return QStringLiteral("rede %1:%2").arg(d.anfitriao).arg(d.porta);
    case Tipo::Bluetooth:
        return QStringLiteral("bt %1").arg(d.enderecoBluetooth);
    case Tipo::Usb:
        return QStringLiteral("usb");
    case Tipo::Serie: {
        // N covers whatever is neither even nor odd parity; the stop bits below fall back to 1 in
        // the same way.
        const QString paridade = d.paridade == QSerialPort::EvenParity ? QStringLiteral("E")
            : d.paridade == QSerialPort::OddParity                    ? QStringLiteral("O")
                                                                       : QStringLiteral("N");
        const QString bits = d.bitsParagem == QSerialPort::TwoStop ? QStringLiteral("2")
            : d.bitsParagem == QSerialPort::OneAndHalfStop         ? QStringLiteral("1.5")
                                                                   : QStringLiteral("1");
        // COM3 at 19200 baud with even parity and two stop bits gives "serie COM3 19200 E 2".
        return QStringLiteral("serie %1 %2 %3 %4").arg(d.portaSerie).arg(d.baud).arg(paridade, bits);
    }
    case Tipo::SerieInvalida:
        return QStringLiteral("serie invalida %1 '%2'").arg(d.portaSerie, d.definicoesSerie);
    case Tipo::Spooler:
        return QStringLiteral("spooler '%1'").arg(d.impressora);
    }
    return QString();
}

// The full job expected around a body: ESC @ to reset the printer, the body, three line feeds and
// GS V 0 to cut the paper. An empty body still gives these 8 bytes.
QByteArray talao(const QByteArray &corpo)
{
    // The lengths 2 and 6 are given by hand because the cut command ends in a zero byte; measured
    // as a C string, the tail would lose it. Change the length together with the bytes.
    return QByteArray("\x1b\x40", 2) + corpo + QByteArray("\n\n\n\x1d\x56\x00", 6);
}

// Builds the variables for I18n::t from a braced list, so an expected message fits in one
// expression. A repeated key keeps its last value.
QVariantMap vars(std::initializer_list<std::pair<QString, QVariant>> pares)
{
    QVariantMap m;
    for (const auto &p : pares)
        m.insert(p.first, p.second);
    return m;
}

} // namespace

// Qt Test finds the tests through the private slots and runs each X_data before X to fill its
// rows, so the two names must change together. Destinations with a real transport are tested end
// to end; the refused ones share one table.
class TstImpressao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void bytesDoTalao_data();
    void bytesDoTalao();

    void analisarDestino_data();
    void analisarDestino();

    void redeRecebeOsBytesExatos();
    void redeCadaTrabalhoTemASuaLigacao();
    void redeEnderecoComZerosEmDecimal();
    void redePortaFechadaFalhaDentroDoTempo();
    void redeEnderecoInvalidoFalhaSemLigar_data();
    void redeEnderecoInvalidoFalhaSemLigar();
    void redeEscritaQueNaoTerminaFalha_data();
    void redeEscritaQueNaoTerminaFalha();

    void formasRecusadas_data();
    void formasRecusadas();

    void seriePortaInexistente();
    void serieEscreveNaPorta();
    void serieUmStopEMeioRecusado();

    void spoolerEnviaTrabalhoRaw();
    void spoolerFalhasDoLp();
    void spoolerTempoEsgotado();
    void spoolerSemLp();
    void spoolerNomesRecusados_data();
    void spoolerNomesRecusados();
    void formasQueCaemNoSpooler_data();
    void formasQueCaemNoSpooler();
};

void TstImpressao::initTestCase()
{
    I18n::carregarIdiomaGlobal(nullptr);
    // A failure here stops the whole run, since Qt Test runs no test after a failed initTestCase.
    // The message checks below rely on one known language.
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));
}

void TstImpressao::bytesDoTalao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("corpo");

    // Empty text is no error: the job is just the reset, the feeds and the cut.
    QTest::newRow("vazio") << QString() << QByteArray();
    QTest::newRow("acentos") << QStringLiteral("Pão à moda") << QByteArray("Pao a moda");
    QTest::newRow("maiusculas") << QStringLiteral("ÉÇÃÕ Ñ") << QByteArray("ECAO N");
    // The euro sign has no place in Latin-1 and no simpler letter to fall back on, so it becomes a
    // question mark.
    QTest::newRow("euro") << QStringLiteral("Total: 2,50 €") << QByteArray("Total: 2,50 ?");
    // The emoji is two UTF-16 units, a surrogate pair, yet must give one question mark; replacing
    // unit by unit would give two.
    QTest::newRow("emoji um so ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // Accents are removed before the Latin-1 test: the second letter is outside Latin-1 but still
    // prints as a plain w, while the omega has no base letter and becomes a question mark.
    QTest::newRow("fora do latin1") << QStringLiteral("Ωŵ") << QByteArray("?w");
    // These symbols are sent as their single Latin-1 byte, not spelled out as "a", "o" or "1/2".
    // The literal is split before C because C is a hex digit and would be read as part of the
    // escape.
    QTest::newRow("simbolos latin1 sem decomposicao")
        << QStringLiteral("1ª 2º 5°C ½ ß") << QByteArray("1\xaa 2\xba 5\xb0" "C \xbd \xdf");
    QTest::newRow("quebras de linha") << QStringLiteral("Mesa 4\n  2x Bica\n") << QByteArray("Mesa 4\n  2x Bica\n");
    // Commands hidden in a name or a comment never reach the printer.
    QTest::newRow("abrir a gaveta") << QStringLiteral("Bica\x1bp\x00\x19\xba!") << QByteArray("Bicap\xba!");
    // Only the control characters go; the V that followed GS stays as an ordinary letter.
    // QStringLiteral keeps its full length, so the zero character in the middle does reach the
    // function.
    QTest::newRow("cortar o papel") << QStringLiteral("Sopa\x1dV\x00 do dia") << QByteArray("SopaV do dia");
    QTest::newRow("inicializar a meio") << QStringLiteral("A\x1b@B") << QByteArray("A@B");
    // The tab becomes one space and the carriage return disappears, while the line feed stays: it
    // is the one control character the body may hold.
    QTest::newRow("tabulacao e retorno") << QStringLiteral("1x\tBica\r\n") << QByteArray("1x Bica\n");
    // The codes 0x85 and 0x9b fit in Latin-1 but are controls, so they are dropped too. They are
    // added as QChar because the b and c after them would be read as further hex digits of an
    // escape.
    QTest::newRow("del e controlos C1") << QStringLiteral("a\x7f") + QChar(0x85) + QStringLiteral("b") + QChar(0x9b) + QStringLiteral("c") << QByteArray("abc");
}

void TstImpressao::bytesDoTalao()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, corpo);
    QCOMPARE(montarTalaoEscPos(texto), talao(corpo));
}

void TstImpressao::analisarDestino_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("vazio") << QString() << "vazio";
    QTest::newRow("so espacos") << " \t\n " << "vazio";
    // With no port written, 9100 is used.
    QTest::newRow("ip sem porta") << "192.168.1.50" << "rede 192.168.1.50:9100";
    QTest::newRow("ip com porta e espacos") << "  192.168.1.50:515 " << "rede 192.168.1.50:515";
    // The parser judges only the shape of an address. Numbers out of range still make a network
    // destination, and the refusal comes on sending, as redeEnderecoInvalidoFalhaSemLigar checks.
    QTest::newRow("numeros fora da gama") << "999.1.1.1" << "rede 999.1.1.1:9100";
    // The port is kept as typed, so its field must hold more than 16 bits; cut to 16, 70000 would
    // become 4464 and the job could go to a wrong port.
    QTest::newRow("porta acima de 16 bits") << "10.0.0.1:70000" << "rede 10.0.0.1:70000";
    // A colon with no digits after it breaks the network shape, and the text then counts as a
    // printer's name.
    QTest::newRow("dois pontos no fim") << "10.0.0.1:" << "spooler '10.0.0.1:'";
    QTest::newRow("bt minusculas") << "bt:aa:bb:cc:dd:ee:0f" << "bt aa:bb:cc:dd:ee:0f";
    QTest::newRow("bt com espacos") << " BT:AA:BB:CC:DD:EE:FF " << "bt AA:BB:CC:DD:EE:FF";
    // Five pairs instead of six are no Bluetooth address, so this too falls through to the
    // spooler.
    QTest::newRow("bt curto") << "BT:AA:BB:CC:DD:EE" << "spooler 'BT:AA:BB:CC:DD:EE'";
    QTest::newRow("usb com espacos") << "  usb " << "usb";
    QTest::newRow("Usb") << "Usb" << "usb";
    // The COM name is put in capitals, and the parity letter is read in either case.
    QTest::newRow("com completo minusculas") << "com3:19200:e:2" << "serie COM3 19200 E 2";
    QTest::newRow("um stop e meio") << "COM3:9600:N:1.5" << "serie COM3 9600 N 1.5";
    // Settings may be left out: a lone E is the parity and a lone 2 in the next row the stop bits,
    // the rest staying at 9600, N and 1.
    QTest::newRow("so paridade") << "COM3:E" << "serie COM3 9600 E 1";
    QTest::newRow("so stop bits") << "COM3:2" << "serie COM3 9600 N 2";
    // The /dev/ prefix is dropped, so the port has the same name with or without it.
    QTest::newRow("dev ttyS") << "/dev/ttyS1:115200" << "serie ttyS1 115200 N 1";
    QTest::newRow("ttyUSB impar") << " ttyUSB0:9600:o " << "serie ttyUSB0 9600 O 1";
    QTest::newRow("ttyACM") << "ttyACM12" << "serie ttyACM12 9600 N 1";
    // A port name and a colon are a serial destination: settings that do not read are
    // refused, never handed to the spooler as a printer's name.
    QTest::newRow("baud de dois digitos") << "COM3:96" << "serie invalida COM3 '96'";
    QTest::newRow("com com texto") << "COM1:abc" << "serie invalida COM1 'abc'";
    QTest::newRow("tty com texto") << "ttyS0:abc" << "serie invalida ttyS0 'abc'";
    // The rejected settings are kept as typed, including the space at the end, for the error
    // message to quote.
    QTest::newRow("dev tty minusculas") << " /dev/ttyusb1:9600:X " << "serie invalida ttyusb1 '9600:X '";
    QTest::newRow("paridade desconhecida") << "COM3:9600:X" << "serie invalida COM3 '9600:X'";
    // Four digits are too many for a COM port, so this is a printer's name and not an invalid
    // serial destination.
    QTest::newRow("com de quatro digitos") << "COM1234" << "spooler 'COM1234'";
    // A printer's name keeps its outer spaces, unlike the other forms, because the spooler must be
    // given the exact name.
    QTest::newRow("nome com espacos") << " Cozinha 1 " << "spooler ' Cozinha 1 '";
}

void TstImpressao::analisarDestino()
{
    QFETCH(QString, destino);
    QFETCH(QString, esperado);
    // The leading :: is required: inside the class the plain name means this test slot, which
    // hides the function under test.
    QCOMPARE(descrever(::analisarDestino(destino)), esperado);
}

void TstImpressao::redeRecebeOsBytesExatos()
{
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar());

    // A marker to show that a successful job leaves the caller's error text untouched.
    QString erro = QStringLiteral("intacto");
    const QString destino = QStringLiteral(" %1 ").arg(impressora.destino());
    QVERIFY(imprimirTexto(destino, QStringLiteral("Cozinha\nPão 2x ½ €"), &erro));
    QCOMPARE(erro, QStringLiteral("intacto"));

    QVERIFY(impressora.esperarLigacoes(1));
    QCOMPARE(impressora.ligacoes().size(), 1);
    QCOMPARE(impressora.ligacoes().at(0), talao("Cozinha\nPao 2x \xbd ?"));
}

// Two jobs must arrive as two connections in the order sent, not as one stream holding both
// receipts.
void TstImpressao::redeCadaTrabalhoTemASuaLigacao()
{
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar());
    QString erro;
    QVERIFY(imprimirTexto(impressora.destino(), QStringLiteral("um"), &erro));
    QVERIFY(imprimirTexto(impressora.destino(), QStringLiteral("dois"), &erro));
    QVERIFY(impressora.esperarLigacoes(2));
    QCOMPARE(impressora.ligacoes(), (QList<QByteArray>{talao("um"), talao("dois")}));
}

void TstImpressao::redeEnderecoComZerosEmDecimal()
{
    // 127.0.0.010 is 127.0.0.10, not 127.0.0.8 (the octal reading of "010").
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress(QStringLiteral("127.0.0.10"))))
        QSKIP("127.0.0.10 is not available on this machine");

    QString erro;
    const QString destino = QStringLiteral("127.000.000.010:%1").arg(servidor.serverPort());
    QVERIFY2(imprimirTexto(destino, QStringLiteral("Bica"), &erro), qPrintable(erro));

    // The connection waited in the backlog while the call blocked; read it now.
    QVERIFY(servidor.waitForNewConnection(2000));
    QTcpSocket *ligacao = servidor.nextPendingConnection();
    QByteArray recebido = ligacao->readAll();
    // TCP may deliver the job in pieces, so reading goes on until the expected size is reached or
    // nothing more comes within two seconds.
    while (recebido.size() < talao("Bica").size() && ligacao->waitForReadyRead(2000))
        recebido += ligacao->readAll();
    QCOMPARE(recebido, talao("Bica"));
}

void TstImpressao::redePortaFechadaFalhaDentroDoTempo()
{
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar(ImpressoraFalsa::Modo::Recusar));

    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!imprimirTexto(impressora.destino(), QStringLiteral("x"), &erro));
    // A refused connection must come back by itself within 3.5 seconds, since the call blocks its
    // caller.
    QVERIFY2(relogio.elapsed() < 3500, qPrintable(QString::number(relogio.elapsed())));

    // The detail is the socket's own text, in the program's language like Qt's others.
    const QString recusada = QCoreApplication::translate("QNativeSocketEngine", "Connection refused");
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_ligar_rede"),
                           vars({{"endereco", impressora.destino()}, {"detalhe", recusada}})));
}

void TstImpressao::redeEnderecoInvalidoFalhaSemLigar_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("detalhe");
    // The message shows the address with the default port filled in, although none was typed.
    QTest::newRow("numeros fora da gama") << "999.1.1.1" << "999.1.1.1:9100" << "Host not found";
    QTest::newRow("porta acima de 65535") << "127.0.0.1:70000" << "127.0.0.1:70000" << "port number above 65535";
    // The zeros are shown as typed even though the numbers are read as decimal; 256 is what makes
    // the address invalid.
    QTest::newRow("zeros e numero acima de 255") << "010.0.0.256" << "010.0.0.256:9100" << "Host not found";
}

void TstImpressao::redeEnderecoInvalidoFalhaSemLigar()
{
    QFETCH(QString, destino);
    QFETCH(QString, endereco);
    QFETCH(QString, detalhe);

    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!imprimirTexto(destino, QStringLiteral("x"), &erro));
    // The tight limit catches a sender that first waits on a connection attempt and only then
    // refuses the address.
    QVERIFY(relogio.elapsed() < 500);
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_ligar_rede"),
                           vars({{"endereco", endereco}, {"detalhe", detalhe}})));
}

void TstImpressao::redeEscritaQueNaoTerminaFalha_data()
{
    // The mode travels as an int, which a test column accepts without registering the enum as a
    // metatype; the test casts it back.
    QTest::addColumn<int>("modo");
    QTest::newRow("impressora nao le") << int(ImpressoraFalsa::Modo::NaoLer);
    QTest::newRow("impressora corta a ligacao") << int(ImpressoraFalsa::Modo::FecharAoLigar);
}

void TstImpressao::redeEscritaQueNaoTerminaFalha()
{
    QFETCH(int, modo);
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar(ImpressoraFalsa::Modo(modo)));

    // Far more than the loopback socket buffers hold.
    DestinoImpressora destino;
    // Built by hand and sent through enviarParaDestino, so that the raw bytes go out without being
    // turned into a receipt.
    destino.tipo = DestinoImpressora::Tipo::Rede;
    destino.anfitriao = QStringLiteral("127.0.0.1");
    destino.porta = impressora.porta();
    const QByteArray grande(64 * 1024 * 1024, 'x');

    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!enviarParaDestino(destino, grande, &erro));
    // The bound is 6500 ms in all: a printer that stops reading must not hold the caller for good.
    QVERIFY2(relogio.elapsed() < 3000 + 3000 + 500, qPrintable(QString::number(relogio.elapsed())));
    // The connection did succeed here, so the message is the one for sending, which carries no
    // detail, and not the one for connecting.
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_enviar_rede"), vars({{"endereco", impressora.destino()}})));
}

void TstImpressao::formasRecusadas_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QVariantMap>("variaveis");

    QTest::newRow("vazio") << QString() << "printer.erro_sem_destino" << QVariantMap();
    QTest::newRow("so espacos") << "   " << "printer.erro_sem_destino" << QVariantMap();
    // The address is quoted in the mixed case it was typed in, without the prefix and the space
    // before it.
    QTest::newRow("bluetooth como escrito") << " bt:aa:Bb:cc:dd:ee:ff" << "printer.erro_bluetooth_nao_incluido"
                                            << vars({{"endereco", "aa:Bb:cc:dd:ee:ff"}});
    QTest::newRow("usb") << " Usb " << "printer.erro_usb_nao_implementado" << QVariantMap();
    QTest::newRow("com com definicoes ilegiveis")
        << "COM1:abc" << "printer.erro_abrir_com"
        << vars({{"porta", "COM1"}, {"detalhe", "invalid serial settings 'abc'"}});
    QTest::newRow("tty com definicoes ilegiveis")
        << "ttyS0:abc" << "printer.erro_abrir_com"
        << vars({{"porta", "ttyS0"}, {"detalhe", "invalid serial settings 'abc'"}});
    // The port is shown in its normalised form, COM3, while the settings are quoted as typed.
    QTest::newRow("baud de dois digitos") << "com3:96" << "printer.erro_abrir_com"
                                          << vars({{"porta", "COM3"}, {"detalhe", "invalid serial settings '96'"}});
}

void TstImpressao::formasRecusadas()
{
    QFETCH(QString, destino);
    QFETCH(QString, chave);
    QFETCH(QVariantMap, variaveis);

    LpFalso lp; // nothing may reach a spooler either
    QVERIFY(lp.ok());
    QString erro;
    QVERIFY(!imprimirTexto(destino, QStringLiteral("x"), &erro));
    QCOMPARE(erro, I18n::t(chave, variaveis));
    QCOMPARE(lp.chamadas(), 0);
}

// Valid settings on a missing device: the message carries the system's reason in the program's
// language and names the port without /dev/.
void TstImpressao::seriePortaInexistente()
{
    QString erro;
    QVERIFY(!imprimirTexto(QStringLiteral("/dev/ttyUSB97:19200:e"), QStringLiteral("x"), &erro));
    const QString inexistente = QCoreApplication::translate("QIODevice", "No such file or directory");
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_abrir_com"),
                           vars({{"porta", "ttyUSB97"}, {"detalhe", inexistente}})));
}

void TstImpressao::serieEscreveNaPorta()
{
    // A pseudo-terminal stands in for the printer's serial port.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(mestre >= 0);
    // The slave side can be opened only after both calls succeed.
    QVERIFY(grantpt(mestre) == 0 && unlockpt(mestre) == 0);
    // Copied at once, because ptsname returns a buffer that a later call may overwrite.
    const QString escravo = QString::fromLocal8Bit(ptsname(mestre));

    // The parser supplies the settings, 19200 baud, even parity and two stop bits; only the port
    // name is then replaced by the slave's path.
    DestinoImpressora destino = ::analisarDestino(QStringLiteral("COM3:19200:E:2"));
    destino.portaSerie = escravo;
    const QByteArray dados = montarTalaoEscPos(QStringLiteral("Bar\nCafé x2"));
    QString erro;
    // The result is kept and checked after the master is closed, because a failing QVERIFY returns
    // at once and would leave the descriptor open.
    const bool ok = enviarParaDestino(destino, dados, &erro);

    QByteArray recebido;
    pollfd pfd{mestre, POLLIN, 0};
    while (recebido.size() < dados.size() && poll(&pfd, 1, 1000) > 0) {
        char buf[256];
        const ssize_t n = read(mestre, buf, sizeof buf);
        // poll also returns above zero when the other side has hung up, so a read that brings
        // nothing must end the loop or it would spin.
        if (n <= 0)
            break;
        recebido.append(buf, int(n));
    }
    close(mestre);

    QVERIFY2(ok, qPrintable(erro));
    // Exact equality also shows that the line is raw: with terminal output processing on, each
    // line feed would arrive as a carriage return and a line feed.
    QCOMPARE(recebido, dados);
}

void TstImpressao::serieUmStopEMeioRecusado()
{
    // This system's serial lines know no 1.5 stop bits: the port is not opened and
    // nothing reaches the printer.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(mestre >= 0);
    QVERIFY(grantpt(mestre) == 0 && unlockpt(mestre) == 0);
    DestinoImpressora destino = ::analisarDestino(QStringLiteral("COM4:9600:N:1.5"));
    destino.portaSerie = QString::fromLocal8Bit(ptsname(mestre));
    // The slave stays open, so the master reports only bytes written to it.
    const int escravo = open(ptsname(mestre), O_RDWR | O_NOCTTY);
    QVERIFY(escravo >= 0);
    QString erro;
    const bool ok = enviarParaDestino(destino, montarTalaoEscPos(QStringLiteral("x")), &erro);
    pollfd pfd{mestre, POLLIN, 0};
    // The 200 ms give late bytes time to show up. The result is judged only after both descriptors
    // are closed.
    const int prontos = poll(&pfd, 1, 200);
    close(escravo);
    close(mestre);
    QVERIFY(!ok);
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_abrir_com"),
                           vars({{"porta", destino.portaSerie}, {"detalhe", "Unsupported stop bits: 1.5"}})));
    // Zero means the wait ran out with neither data nor a hang-up.
    QCOMPARE(prontos, 0);
}

void TstImpressao::spoolerEnviaTrabalhoRaw()
{
    LpFalso lp;
    QVERIFY(lp.ok());
    QString erro = QStringLiteral("intacto");
    // The outer spaces belong to the printer's name and must reach lp inside one argument.
    QVERIFY2(imprimirTexto(QStringLiteral(" Cozinha 1 "), QStringLiteral("Olá"), &erro), qPrintable(erro));
    QCOMPARE(erro, QStringLiteral("intacto"));

    QCOMPARE(lp.chamadas(), 1);
    const QStringList args = lp.argumentos();
    QCOMPARE(args.size(), 8);
    // The raw option keeps the print system from converting the printer commands, and -- ends the
    // options so that the file path after it cannot be taken for one.
    QCOMPARE(args.mid(0, 7), (QStringList{"-d", " Cozinha 1 ", "-t", "Talao CorvalintePOS", "-o", "raw", "--"}));
    QCOMPARE(lp.bytes(), talao("Ola"));
    QVERIFY2(!QFile::exists(args.last()), "the temporary file outlives the job");
}

void TstImpressao::spoolerFalhasDoLp()
{
    LpFalso lp;
    QVERIFY(lp.ok());
    // The text ends in a line feed that the expected detail lacks: what lp says is trimmed before
    // it is shown.
    lp.definirFalha(1, QStringLiteral("lp: The printer or class does not exist.\n"));

    QString erro;
    QVERIFY(!imprimirTexto(QStringLiteral("Inexistente"), QStringLiteral("x"), &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                           vars({{"destino", "Inexistente"}, {"detalhe", "lp: The printer or class does not exist."}})));

    // When lp fails without a word, its exit code becomes the detail, so the message never has an
    // empty reason.
    lp.definirFalha(3, QString());
    QVERIFY(!imprimirTexto(QStringLiteral("Bar"), QStringLiteral("x"), &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                           vars({{"destino", "Bar"}, {"detalhe", "lp exit code 3"}})));
}

void TstImpressao::spoolerTempoEsgotado()
{
    LpFalso lp;
    QVERIFY(lp.ok());
    lp.definirDemora(30);

    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    // Calls the spooler directly to pass a short limit of its own, 500, instead of waiting out the
    // usual one.
    QVERIFY(!Spooler::imprimirRaw(QStringLiteral("Bar"), talao("x"), &erro, 500));
    QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
    // One call only: a job that ran out of time is not sent again, which could print it twice.
    QCOMPARE(lp.chamadas(), 1);
    // The detail is itself a translated message, placed inside the outer one.
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                           vars({{"destino", "Bar"}, {"detalhe", I18n::t(QStringLiteral("printer.erro_timeout_ligacao"))}})));
}

void TstImpressao::spoolerSemLp()
{
    // Must stay a named variable: a temporary would be gone before the print call below.
    SemLpNoPath semLp;
    QString erro;
    QVERIFY(!imprimirTexto(QStringLiteral("Cozinha"), QStringLiteral("x"), &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_so_windows"), vars({{"destino", "Cozinha"}})));
}

void TstImpressao::spoolerNomesRecusados_data()
{
    QTest::addColumn<QString>("nome");
    // A name that starts with a dash could be taken by lp as an option.
    QTest::newRow("parece opcao") << "-o";
    QTest::newRow("opcao com espaco") << "-d x";
    QTest::newRow("quebra de linha") << "Coz\ninha";
    QTest::newRow("caracter de controlo") << QStringLiteral("Bar\x01");
}

void TstImpressao::spoolerNomesRecusados()
{
    QFETCH(QString, nome);
    LpFalso lp;
    QVERIFY(lp.ok());
    QString erro;
    QVERIFY(!imprimirTexto(nome, QStringLiteral("x"), &erro));
    // The refusal comes before lp is started, so a bad name never gets as far as a command line.
    QCOMPARE(lp.chamadas(), 0);
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                           vars({{"destino", nome}, {"detalhe", "invalid printer name"}})));
}

// The sending side of two rows of analisarDestino_data: texts that resemble an address or a port
// but must go to lp as printer names.
void TstImpressao::formasQueCaemNoSpooler_data()
{
    QTest::addColumn<QString>("destino");
    QTest::newRow("dois pontos no fim") << "10.0.0.1:";
    QTest::newRow("com de quatro digitos") << "COM1234";
}

void TstImpressao::formasQueCaemNoSpooler()
{
    QFETCH(QString, destino);
    LpFalso lp;
    QVERIFY(lp.ok());
    // lp is made to fail so that its own words come back in the error, showing that the job took
    // this way.
    lp.definirFalha(1, QStringLiteral("lp: The printer or class does not exist."));
    QString erro;
    QVERIFY(!imprimirTexto(destino, QStringLiteral("x"), &erro));
    QCOMPARE(lp.chamadas(), 1);
    // Argument 1 follows -d and is the printer's name. value() gives an empty string if the list
    // is too short, so the comparison fails instead of the program stopping.
    QCOMPARE(lp.argumentos().value(1), destino);
    QCOMPARE(erro, I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                           vars({{"destino", destino}, {"detalhe", "lp: The printer or class does not exist."}})));
}

// Creates a QCoreApplication without a display, which is enough for the sockets and processes used
// here. The moc file is included below because the Q_OBJECT class is declared in this source and
// not in a header.
QTEST_GUILESS_MAIN(TstImpressao)
#include "tst_impressao.moc"
