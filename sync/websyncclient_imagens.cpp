// Catalogue pictures between the till and the central server: the upload of a chosen
// picture (or its local copy when the server cannot take it), the later upload of the
// local copies, and the download of the pictures the images folder lacks.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "db/db_manutencao.h"
#include "sync/websyncclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

namespace {

const int TEMPO_ENVIO_IMAGEM_MS = 30000;

// Where a picture of that name goes in the images folder, with the folders the name
// carries created; empty for a name that breaks the rule or a folder that cannot be made.
QString destinoNaPastaImagens(const QString &nome)
{
    const QString destino = DatabaseManager::caminhoImagemNaPasta(nome);
    if (destino.isEmpty() || !QDir().mkpath(QFileInfo(destino).absolutePath()))
        return QString();
    return destino;
}

// Copies a file to a name of the images folder. Never overwrites an existing file.
bool copiarParaImagens(const QString &origem, const QString &nome)
{
    const QString destino = destinoNaPastaImagens(nome);
    return !destino.isEmpty() && QFile::copy(origem, destino);
}

// A file name as the one quoted parameter of the part's header, in UTF-8: a double quote,
// a backslash, every control character and "%" itself are written as "%" and two hex
// digits (as web browsers send a form's file names), so that no name can end the parameter
// early or start another header line, and two names never read the same ("a%22b" and
// a"b).
QByteArray nomeFicheiroParaCabecalho(const QString &nome)
{
    QByteArray saida;
    const QByteArray bytes = nome.toUtf8();
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '%')
            saida += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            saida += c;
    }
    return saida;
}

QString listaDeFalhas(const char *chave, const QStringList &nomes)
{
    return I18n::t(QLatin1String(chave), {{QStringLiteral("n"), nomes.size()},
                                          {QStringLiteral("lista"), nomes.join(QStringLiteral(", "))}});
}

} // namespace

bool WebSyncClient::enviarImagem(const QString &caminhoLocal, QString *nomeServidor, QString *erro)
{
    nomeServidor->clear();
    erro->clear();
    if (!pronto(erro))
        return false;
    // Declared before the manager, so it is closed only after the request has ended.
    QFile ficheiro(caminhoLocal);
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        *erro = I18n::t(QStringLiteral("sync.erro_ficheiro_abrir"));
        return false;
    }

    QHttpPart parte;
    parte.setRawHeader("Content-Disposition",
                       QByteArrayLiteral("form-data; name=\"imagem\"; filename=\"")
                           + nomeFicheiroParaCabecalho(QFileInfo(caminhoLocal).fileName()) + '"');
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(caminhoLocal);
    parte.setRawHeader("Content-Type", tipo.isValid() && !tipo.isDefault()
                                           ? tipo.name().toUtf8()
                                           : QByteArrayLiteral("application/octet-stream"));
    // The part's body is read from the open file as it is sent, never whole into memory.
    parte.setBodyDevice(&ficheiro);
    auto *corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    corpo->append(parte);

    const auto enviar = [corpo](QNetworkAccessManager &gestor, const QNetworkRequest &pedido) {
        QNetworkReply *resposta = gestor.post(pedido, corpo);
        corpo->setParent(resposta);
        return resposta;
    };
    QByteArray corpoResposta;
    bool semErroRede = false;
    QString erroRede;
    // The name a server gives is kept in a row of this store: only the store's own server
    // may give it (ligacaoMudou below).
    const Ligacao antes = ligacaoGuardada();
    if (trocarPedido(QNetworkRequest(urlServidor(QStringLiteral("/api/sync/upload_imagem.php"))), apiKey, enviar,
                     TEMPO_ENVIO_IMAGEM_MS, &corpoResposta, &semErroRede, &erroRede)
        != FimEspera::Chegou) {
        *erro = I18n::t(QStringLiteral("sync.erro_timeout_imagem"));
        return false;
    }
    if (ligacaoMudou(antes, erro))
        return false;
    // Unlike the JSON endpoints, an error status is still read: the server's own "erro"
    // says more than the network layer's text.
    QJsonObject json;
    if (!lerEnvelope(corpoResposta,
                     semErroRede ? QStringLiteral("sync.erro_resposta_inesperada")
                                 : QStringLiteral("sync.erro_rede_imagem"),
                     &json, erro))
        return false;

    const QString nome = json.value(QStringLiteral("ficheiro")).toString();
    // A name that would leave the images folder counts as no name at all.
    if (!DatabaseManager::nomeImagemValido(nome)) {
        *erro = I18n::t(QStringLiteral("sync.erro_servidor_sem_nome_ficheiro"));
        return false;
    }
    // A file already under that name is left as it is; the upload succeeded anyway.
    copiarParaImagens(caminhoLocal, nome);
    *nomeServidor = nome;
    return true;
}

bool WebSyncClient::guardarImagemLocal(const QString &caminhoOrigem, QString *nomeLocal, QString *erro)
{
    nomeLocal->clear();
    erro->clear();
    const QFileInfo origem(caminhoOrigem);
    if (!origem.isFile() || !origem.isReadable()) {
        *erro = I18n::t(QStringLiteral("sync.erro_ficheiro_abrir"));
        return false;
    }
    const QString extensao = origem.suffix().isEmpty() ? QStringLiteral("jpg") : origem.suffix();
    *nomeLocal = QStringLiteral("local_") + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.') + extensao;
    if (!copiarParaImagens(caminhoOrigem, *nomeLocal)) {
        nomeLocal->clear();
        *erro = I18n::t(QStringLiteral("sync.erro_guardar_imagem_local"));
        return false;
    }
    return true;
}

bool WebSyncClient::enviarOuGuardarImagem(const QString &caminho, QString *nome, bool *enviada, QString *aviso)
{
    *enviada = false;
    // A picked file is opened and copied: never the store or its companions, whatever
    // name they were picked by (only the store's connection may open them).
    if (db && db_ehFicheiroDaBase(db->caminhoBaseDados(), caminho)) {
        nome->clear();
        *aviso = I18n::t(QStringLiteral("sync.erro_ficheiro_abrir"));
        return false;
    }
    QString erroEnvio;
    if (enviarImagem(caminho, nome, &erroEnvio)) {
        *enviada = true;
        aviso->clear();
        return true;
    }
    QString erroLocal;
    if (guardarImagemLocal(caminho, nome, &erroLocal)) {
        *aviso = erroEnvio;
        return true;
    }
    *aviso = erroLocal;
    return false;
}

bool WebSyncClient::enviarImagemArtigo(const QString &caminho, QString *nome, bool *enviada, QString *aviso)
{
    return enviarOuGuardarImagem(caminho, nome, enviada, aviso);
}

bool WebSyncClient::enviarImagemFamilia(const QString &caminho, QString *nome, bool *enviada, QString *aviso)
{
    return enviarOuGuardarImagem(caminho, nome, enviada, aviso);
}

bool WebSyncClient::enviarImagensLocaisPendentes(QString *erro)
{
    erro->clear();
    if (!db)
        return true;
    QStringList falhas;
    const auto enviar = [&](const QList<ItemSimples> &linhas, const QString &tabela) {
        for (const ItemSimples &linha : linhas) {
            const QString ficheiro = DatabaseManager::caminhoImagemNaPasta(linha.texto);
            if (ficheiro.isEmpty()) {
                falhas.append(linha.texto);
                continue;
            }
            // A local copy that has disappeared cannot be sent; its row keeps its name.
            if (!QFileInfo::exists(ficheiro))
                continue;
            QString nomeServidor;
            QString erroEnvio;
            if (enviarImagem(ficheiro, &nomeServidor, &erroEnvio))
                db->substituirImagemLocal(tabela, linha.id, linha.texto, nomeServidor);
            else
                falhas.append(linha.texto);
        }
    };
    enviar(db->artigosComImagemLocal(), QStringLiteral("artigos"));
    enviar(db->familiasComImagemLocal(), QStringLiteral("familias"));
    if (!falhas.isEmpty())
        *erro = listaDeFalhas("sync.erro_imagens_locais_pendentes", falhas);
    return true;
}

bool WebSyncClient::descarregarImagens(QString *erro, int *total)
{
    erro->clear();
    if (total)
        *total = 0;
    if (!pronto(erro, true) || sincronismoBloqueado(erro))
        return false;
    QDir().mkpath(DatabaseManager::pastaImagens());

    int escritos = 0;
    QStringList falhas;
    const Ligacao antes = ligacaoGuardada();
    const QStringList nomes = db->imagensEmUso();
    for (const QString &nome : nomes) {
        const QString destino = destinoNaPastaImagens(nome);
        if (destino.isEmpty()) {
            falhas.append(nome);
            continue;
        }
        if (QFileInfo::exists(destino))
            continue;
        bool ok = false;
        QString erroPedido;
        const QByteArray conteudo =
            httpGet(QStringLiteral("/images/") + QString::fromLatin1(QUrl::toPercentEncoding(nome, "/")), &ok,
                    &erroPedido, TEMPO_PEDIDO_MS);
        // Pictures of another store's server never land in this store's folder: once the
        // store file is linked elsewhere, the download stops with the reason.
        if (ligacaoMudou(antes, erro)) {
            if (total)
                *total = escritos;
            if (escritos > 0)
                emit db->catalogoAlterado();
            return false;
        }
        // The picture appears under its name only once its whole body is on disk.
        QSaveFile ficheiro(destino);
        if (ok && !conteudo.isEmpty() && ficheiro.open(QIODevice::WriteOnly)
            && ficheiro.write(conteudo) == conteudo.size() && ficheiro.commit())
            ++escritos;
        else
            falhas.append(nome);
    }
    if (total)
        *total = escritos;
    // New pictures show on the catalogue's tiles once the order screen reads it again.
    if (escritos > 0)
        emit db->catalogoAlterado();
    if (!falhas.isEmpty())
        *erro = listaDeFalhas("sync.erro_imagens_nao_descarregadas", falhas);
    return true;
}

QVariantMap WebSyncClient::descarregarImagensQml()
{
    QString erro;
    int total = 0;
    const bool ok = descarregarImagens(&erro, &total);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("total"), total}, {QStringLiteral("erro"), erro}};
}
