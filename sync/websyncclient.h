#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class DatabaseManager;
class QJsonObject;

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
    // {"ok", "vazia", "nomeLoja", "erro"} of lojaVaziaNoServidor.
    Q_INVOKABLE QVariantMap lojaVaziaNoServidorQml();
    // {"ok", "erro", "totalDocs", "totalConsultas"} of restaurarHistorico.
    Q_INVOKABLE QVariantMap restaurarHistoricoQml();
    // {"ok", "erro", "serie_revisao"} of iniciarNovaSerie.
    Q_INVOKABLE QVariantMap iniciarNovaSerieQml();
    // {"ok", "aplicado", "erro"} of enviarPerfilLoja.
    Q_INVOKABLE QVariantMap enviarPerfilLojaQml(const QVariantMap &campos);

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

    // Stand-in until the sync run is built: nothing is sent and the run fails.
    bool sincronizarAgora(QString *erro);

    // ---- Sync run (sync/websyncclient_execucao.cpp) ----------------------------------
    // True when the server answers the ping with "ok" true; else false with the reason.
    bool ping(QString *erro);
    // The same ping, read for the store's history: on success *nomeLoja is the server's
    // name of the store and *vazia is true exactly when the server holds none of its
    // documents ("docs_no_servidor" 0; a missing count is not empty). *vazia is false
    // until then; *erro is written on failure only.
    bool lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro);
    // Whether the server holds higher numbers than the till in the till's current series:
    // *divergente true when any document or consultation type's highest number on the
    // server is above the till's (a series other than the till's is never compared).
    // When the server cannot be asked, *aviso holds the warning and *divergente stays
    // false. Both are cleared first; always true.
    bool verificarNumeracao(bool *divergente, QString *aviso);

    // ---- History restore (sync/websyncclient_restauro.cpp) ---------------------------
    // Fetches the store's history (documents, consultations, cash sessions and movements)
    // and inserts what the till does not hold yet, all or nothing. Holds the exclusive-job
    // guard from before the request (which may wait 120 s) to the end, so no sync run,
    // wipe or backup restore runs meanwhile; refused with mensagemTrabalhoEmCurso() while
    // another job holds it. *totalDocs and *totalConsultas (when given) receive the sizes
    // of the received arrays once the reply is accepted, 0 otherwise; *erro is written on
    // failure only.
    bool restaurarHistorico(QString *erro, int *totalDocs, int *totalConsultas);

    // ---- Server commands (sync/websyncclient_comandos.cpp) ---------------------------
    // Each sends one request; false with the reason in *erro when the client is not
    // configured, the server cannot be reached or it refuses. Zones and tables change at
    // the till only through the pull that follows.
    //
    // Asks the server for a new document series; *serieRevisao receives its revision
    // (0 until then, and when the reply has none). *erro is written on failure only.
    bool iniciarNovaSerie(QString *erro, int *serieRevisao);
    // The ten store-profile members, as the profile request names them (the store-profile
    // configuration keys without their "loja_" prefix).
    static const QStringList &camposPerfilLoja();
    // Sends the profile fields of `campos` (keys of camposPerfilLoja, values trimmed; blank
    // ones left out). With nothing to send, true without a request. *aplicado receives
    // whether the server took it (false until then); *erro is written on failure only.
    bool enviarPerfilLoja(const QVariantMap &campos, bool *aplicado, QString *erro);
    // One zone or table command ("acao" and its members); *erro is cleared first. *id (when
    // given) receives the reply's "id", 0 when it has none.
    bool pedidoZonasMesas(const QJsonObject &corpo, QString *erro, int *id);
    bool zonaCriar(const QString &nome, int ordem, int *id, QString *erro);
    bool zonaEditar(int id, const QString &nome, int ordem, bool ativo, QString *erro);
    bool zonaApagar(int id, QString *erro);
    // A table without a zone (zonaId 0 or less) is sent without "zona_id".
    bool mesaCriar(const QString &nome, int lugares, int zonaId, int ordem, bool multiConta, int *id, QString *erro);
    bool mesaEditar(int id, const QString &nome, int lugares, int zonaId, int ordem, bool ativo, bool multiConta,
                    QString *erro);
    bool mesaApagar(int id, QString *erro);

private:
    // One JSON request read through the reply envelope: true with the reply's object in
    // *resposta when its "ok" is true; otherwise false with the transport's text, the
    // reply's "erro" string, or t(chavePadrao). *erro is written on failure only.
    bool pedidoJson(const QString &metodo, const QString &caminho, const QByteArray &corpo, int timeoutMs,
                    QJsonObject *resposta, QString *erro,
                    const char *chavePadrao = "sync.erro_resposta_inesperada");

public:

private:
    DatabaseManager *db = nullptr;
    QString servidorUrl;
    QString apiKey;
    int lojaId = 0;
    QString resumoFalhas;
};
