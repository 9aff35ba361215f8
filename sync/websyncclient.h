#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class DatabaseManager;
class QJsonObject;
class QNetworkReply;
class QNetworkRequest;

// The program's one client of the central web server: its three settings, the one
// blocking request through which every JSON endpoint is reached (with the headers that
// identify the till), and the push of the rows written at the till.
//
// A request waits in a nested event loop: the screens keep working meanwhile, and another
// request of this client may start and finish inside the wait. Requests keep nothing in
// the client, so nested ones do not disturb each other.
class WebSyncClient : public QObject
{
    Q_OBJECT

public:
    explicit WebSyncClient(DatabaseManager *db, QObject *parent = nullptr);
    ~WebSyncClient() override;

    // The scriptable interface keeps a fixed order: the signal, then the invokables.
Q_SIGNALS:
    // Emitted once at the end of every sync run, and nowhere else.
    void sincronizacaoConcluida(bool ok, const QString &mensagem);

public:
    Q_INVOKABLE bool configurado() const;
    Q_INVOKABLE void configurarQml(const QString &servidorUrl, const QString &apiKey, int lojaId);
    Q_INVOKABLE void carregarConfigDaBd();
    // ---- Catalogue pictures: invokable (after the run's and restore's invokables) ----
    // Downloads the missing pictures: {"ok", "total" (files written), "erro"}.
    Q_INVOKABLE QVariantMap descarregarImagensQml();

    // Stores the settings: the URL trimmed and without trailing "/", the key trimmed.
    void configurar(const QString &servidorUrl, const QString &apiKey, int lojaId);

    // GET and POST of a path below the server's URL ("/api/sync/..."). *ok is always
    // written, *erro only on failure; the reply's body comes back (empty on a time-out).
    QByteArray httpGet(const QString &caminho, bool *ok, QString *erro, int timeoutMs);
    QByteArray httpPost(const QString &caminho, const QByteArray &corpo, bool *ok, QString *erro, int timeoutMs);
    // One blocking request: JSON content type, the bearer key when there is one, the
    // device header when the machine has an address; "POST" posts `corpo`, any other
    // method is a GET without a body. An HTTP error status is a failure with the network
    // layer's text; no answer within `timeoutMs` is a failure naming the URL.
    static QByteArray pedidoHttp(const QString &metodo, const QUrl &url, const QString &apiKey,
                                 const QByteArray &corpo, bool *ok, QString *erro, int timeoutMs);

    // The "X-Device-Mac" value: the hardware addresses of the interfaces that are up and
    // not loopback, upper-case, without repeats, joined by ",".
    static QString macsDispositivo();
    // The rule of macsDispositivo over a given list of interfaces.
    struct InterfaceRede {
        bool ativa = false;
        bool loopback = false;
        QString endereco;
    };
    static QString macsDe(const QList<InterfaceRede> &interfaces);

    // Sends the pending rows (at most 500 of each table) and records what the server took.
    // *total (when given) receives the number of rows sent; *erro is written on failure.
    // A rejection of documents or consultations blocks the sync with motive "numeracao".
    bool empurrarPendentes(QString *erro, int *total);
    // The rows that the last accepted push could not apply, as one translated text.
    QString resumoDasFalhas() const { return resumoFalhas; }

    // Stand-ins until the sync run is built: nothing is sent and the run fails.
    bool sincronizarAgora(QString *erro);
    bool lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro);

    // ---- Pull of the catalogue and settings (sync/websyncclient_catalogo.cpp) -------
    // GET "/api/sync/pull.php?loja_id=<store>" and applies the reply in one transaction.
    // False with the reason in *erro (not null) when not configured, without a database,
    // on a transport failure, a refused reply or a failed apply (then nothing changed).
    bool puxarCatalogo(QString *erro);

    // ---- Catalogue pictures (sync/websyncclient_imagens.cpp) --------------------------
    // Uploads one file as the multipart part "imagem"; on success *nomeServidor holds the
    // server's name (checked by the image-name rule) and the file is copied under it into
    // the images folder. *nomeServidor and *erro are emptied on entry.
    bool enviarImagem(const QString &caminhoLocal, QString *nomeServidor, QString *erro);
    // Copies a file into the images folder under a new local name ("local_" + 32 hex
    // digits + "." + its suffix, "jpg" without one): a picture not yet on the server.
    static bool guardarImagemLocal(const QString &caminhoOrigem, QString *nomeLocal, QString *erro);
    // The upload, else the local copy. True when *nome holds a name to store in the row:
    // the server's (*enviada true) or the local one (*aviso then says why it is only
    // local). False when nothing could be stored (*aviso says why).
    bool enviarOuGuardarImagem(const QString &caminho, QString *nome, bool *enviada, QString *aviso);
    bool enviarImagemArtigo(const QString &caminho, QString *nome, bool *enviada, QString *aviso);
    bool enviarImagemFamilia(const QString &caminho, QString *nome, bool *enviada, QString *aviso);
    // Uploads the pictures stored only at this till and puts the server's names in their
    // rows. Always true; the names that failed are listed in *erro.
    bool enviarImagensLocaisPendentes(QString *erro);
    // Downloads the pictures that the catalogue names and the images folder lacks; *total
    // (may be null) receives the number of files written. Refused (false) when not
    // configured, without a database or while sync is blocked; otherwise true, with the
    // names that failed listed in *erro.
    bool descarregarImagens(QString *erro, int *total);

private:
    // The headers that identify the till: the bearer key (when there is one) and the
    // device header (when the machine has an address).
    static void identificarPedido(QNetworkRequest &pedido, const QString &apiKey);
    // Waits in a nested event loop for the reply or for `timeoutMs`. False when the time
    // ran out first (the reply is then aborted); the caller still owns the reply.
    static bool esperarResposta(QNetworkReply *resposta, int timeoutMs);
    // The reply envelope: *objeto is the body's JSON object (empty for anything else);
    // true when its "ok" is true, else *erro is its "erro" text or t(chaveErroPadrao).
    static bool lerEnvelope(const QByteArray &corpo, const QString &chaveErroPadrao, QJsonObject *objeto,
                            QString *erro);

    DatabaseManager *db = nullptr;
    QString servidorUrl;
    QString apiKey;
    int lojaId = 0;
    QString resumoFalhas;
};
