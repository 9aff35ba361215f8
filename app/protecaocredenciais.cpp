#include "app/protecaocredenciais.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

namespace ProtecaoCredenciais {

namespace {

constexpr int TAMANHO_SEGREDO = 32;
constexpr int TAMANHO_NONCE = 16;
constexpr int TAMANHO_ETIQUETA = 32;
constexpr char VERSAO = 1;

const QFileDevice::Permissions SO_DONO = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Guards the folder setting and the creation of the secret.
QMutex mutexSegredo;
QString pastaDefinida;

QString pastaAtual()
{
    if (!pastaDefinida.isEmpty())
        return pastaDefinida;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Corvalinte");
}

QString caminhoAtual()
{
    return pastaAtual() + QStringLiteral("/segredo_local.bin");
}

QByteArray hmac(const QByteArray &chave, const QByteArray &mensagem)
{
    return QMessageAuthenticationCode::hash(mensagem, chave, QCryptographicHash::Sha256);
}

QByteArray bytesAleatorios(int n)
{
    // The system generator draws from the operating system's cryptographic source.
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(b.data()), n / int(sizeof(quint32)));
    return b;
}

// Separate keys for encryption and authentication, both derived from the secret.
QByteArray chaveCifra(const QByteArray &segredo)
{
    return hmac(segredo, QByteArrayLiteral("corvalinte-pos/credenciais/cifra"));
}

QByteArray chaveEtiqueta(const QByteArray &segredo)
{
    return hmac(segredo, QByteArrayLiteral("corvalinte-pos/credenciais/etiqueta"));
}

// Counter-mode keystream: block i is HMAC(key, nonce || i as 32-bit big-endian).
QByteArray aplicarFluxo(const QByteArray &chave, const QByteArray &nonce, const QByteArray &dados)
{
    QByteArray saida = dados;
    QByteArray bloco;
    for (int pos = 0, contador = 0; pos < saida.size(); ++contador) {
        uchar n[4];
        qToBigEndian<quint32>(quint32(contador), n);
        bloco = hmac(chave, nonce + QByteArray(reinterpret_cast<const char *>(n), 4));
        for (int i = 0; i < bloco.size() && pos < saida.size(); ++i, ++pos)
            saida[pos] = char(saida[pos] ^ bloco[i]);
    }
    return saida;
}

// Comparison whose time does not depend on where the first difference is.
bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    uchar d = 0;
    for (int i = 0; i < a.size(); ++i)
        d |= uchar(a[i]) ^ uchar(b[i]);
    return d == 0;
}

bool lerFicheiroSegredo(const QString &caminho, QByteArray *segredo, QString *erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("segredo local ilegível: %1").arg(f.errorString());
        return false;
    }
    const QByteArray lido = f.readAll();
    if (lido.size() != TAMANHO_SEGREDO) {
        if (erro)
            *erro = QStringLiteral("segredo local danificado: %1").arg(caminho);
        return false;
    }
    // A file that others can read (copied by hand, say) is narrowed to its owner again.
    if (f.permissions() & ~(SO_DONO | QFileDevice::ReadUser | QFileDevice::WriteUser))
        f.setPermissions(SO_DONO);
    *segredo = lido;
    return true;
}

// Writes a new secret under a temporary name created for the owner alone, then moves it
// into place; when another process got there first, its secret is the one kept.
bool criarFicheiroSegredo(const QString &caminho, QByteArray *segredo, QString *erro)
{
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QDir().mkpath(pasta)) {
        if (erro)
            *erro = QStringLiteral("pasta do segredo local não criada: %1").arg(pasta);
        return false;
    }
    QFile::setPermissions(pasta, SO_DONO | QFileDevice::ExeOwner);

    const QByteArray novo = bytesAleatorios(TAMANHO_SEGREDO);
    const QString temporario =
        caminho + QStringLiteral(".%1.tmp").arg(QString::fromLatin1(bytesAleatorios(8).toHex()));
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, SO_DONO) || f.write(novo) != novo.size()
        || !f.flush()) {
        if (erro)
            *erro = QStringLiteral("segredo local não gravado: %1").arg(f.errorString());
        f.remove();
        return false;
    }
    f.close();
    if (!QFile::rename(temporario, caminho)) {
        QFile::remove(temporario);
        return lerFicheiroSegredo(caminho, segredo, erro);
    }
    *segredo = novo;
    return true;
}

bool obterSegredo(bool criar, QByteArray *segredo, QString *erro)
{
    QMutexLocker trava(&mutexSegredo);
    const QString caminho = caminhoAtual();
    if (QFile::exists(caminho))
        return lerFicheiroSegredo(caminho, segredo, erro);
    if (criar)
        return criarFicheiroSegredo(caminho, segredo, erro);
    if (erro)
        *erro = QStringLiteral("segredo local inexistente: %1").arg(caminho);
    return false;
}

} // namespace

QString marcador()
{
    return QStringLiteral("protegido:");
}

bool ehProtegido(const QString &guardado)
{
    return guardado.startsWith(marcador());
}

bool protegerBytes(const QByteArray &claro, QByteArray *protegido, QString *erro)
{
    QByteArray segredo;
    if (!obterSegredo(true, &segredo, erro))
        return false;
    const QByteArray nonce = bytesAleatorios(TAMANHO_NONCE);
    QByteArray corpo = QByteArray(1, VERSAO) + nonce + aplicarFluxo(chaveCifra(segredo), nonce, claro);
    corpo += hmac(chaveEtiqueta(segredo), corpo);
    *protegido = corpo;
    return true;
}

bool desprotegerBytes(const QByteArray &protegido, QByteArray *claro, QString *erro)
{
    if (protegido.size() < 1 + TAMANHO_NONCE + TAMANHO_ETIQUETA || protegido.at(0) != VERSAO) {
        if (erro)
            *erro = QStringLiteral("valor protegido com formato desconhecido");
        return false;
    }
    QByteArray segredo;
    if (!obterSegredo(false, &segredo, erro))
        return false;
    const QByteArray corpo = protegido.left(protegido.size() - TAMANHO_ETIQUETA);
    if (!iguais(hmac(chaveEtiqueta(segredo), corpo), protegido.right(TAMANHO_ETIQUETA))) {
        if (erro)
            *erro = QStringLiteral("valor protegido alterado ou de outra instalação");
        return false;
    }
    const QByteArray nonce = corpo.mid(1, TAMANHO_NONCE);
    *claro = aplicarFluxo(chaveCifra(segredo), nonce, corpo.mid(1 + TAMANHO_NONCE));
    return true;
}

bool protegerBase64(const QString &claro, QString *base64, QString *erro)
{
    QByteArray bytes;
    if (!protegerBytes(claro.toUtf8(), &bytes, erro))
        return false;
    *base64 = QString::fromLatin1(bytes.toBase64());
    return true;
}

bool desprotegerBase64(const QString &base64, QString *claro, QString *erro)
{
    const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        if (erro)
            *erro = QStringLiteral("valor protegido com formato desconhecido");
        return false;
    }
    QByteArray texto;
    if (!desprotegerBytes(*bytes, &texto, erro))
        return false;
    *claro = QString::fromUtf8(texto);
    return true;
}

bool protegerTexto(const QString &claro, QString *protegido, QString *erro)
{
    if (claro.isEmpty()) {
        protegido->clear();
        return true;
    }
    QString base64;
    if (!protegerBase64(claro, &base64, erro))
        return false;
    *protegido = marcador() + base64;
    return true;
}

QString desprotegerTexto(const QString &guardado, bool *ok, QString *erro)
{
    if (ok)
        *ok = true;
    if (!ehProtegido(guardado))
        return guardado;
    QString claro;
    if (desprotegerBase64(guardado.mid(marcador().size()), &claro, erro))
        return claro;
    if (ok)
        *ok = false;
    return QString();
}

QString textoMascarado(const QString &claro)
{
    if (claro.isEmpty())
        return QString();
    const QString reticencias(QChar(0x2026));
    return claro.size() > 8 ? claro.left(8) + reticencias : reticencias;
}

bool urlTemUtilizador(const QString &url)
{
    // A password hidden in the user name ("user%3Apw@host") is still a password: any user
    // information at all counts, however it is encoded.
    return !QUrl(url.trimmed(), QUrl::TolerantMode).userInfo(QUrl::FullyEncoded).isEmpty();
}

QString caminhoSegredo()
{
    QMutexLocker trava(&mutexSegredo);
    return caminhoAtual();
}

void definirPastaSegredo(const QString &pasta)
{
    QMutexLocker trava(&mutexSegredo);
    pastaDefinida = pasta;
}

QString pastaSegredo()
{
    QMutexLocker trava(&mutexSegredo);
    return pastaAtual();
}

} // namespace ProtecaoCredenciais
