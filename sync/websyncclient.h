#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class DatabaseManager;
class QIODevice;
class QJsonObject;
class QNetworkAccessManager;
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
    // {"ok", "vazia", "nomeLoja", "erro"} of lojaVaziaNoServidor.
    Q_INVOKABLE QVariantMap lojaVaziaNoServidorQml();
    // {"ok", "erro", "totalDocs", "totalConsultas"} of restaurarHistorico.
    Q_INVOKABLE QVariantMap restaurarHistoricoQml();
    // {"ok", "erro"} of sincronizarAgora ("erro" empty on success).
    Q_INVOKABLE QVariantMap sincronizarAgoraQml();
    // ---- Catalogue pictures: invokable (after the run's and restore's invokables) ----
    // Downloads the missing pictures: {"ok", "total" (files written), "erro"}.
    Q_INVOKABLE QVariantMap descarregarImagensQml();
    // {"ok", "erro", "serie_revisao"} of iniciarNovaSerie.
    Q_INVOKABLE QVariantMap iniciarNovaSerieQml();
    // {"ok", "aplicado", "erro"} of enviarPerfilLoja.
    Q_INVOKABLE QVariantMap enviarPerfilLojaQml(const QVariantMap &campos);
    // The zone and table commands, each followed by the pull when it succeeds: {"ok" (the
    // command's result), "erro" (the command's text, else the pull's), and "id" for the
    // two that create}.
    Q_INVOKABLE QVariantMap zonaCriarQml(const QString &nome, int ordem);
    Q_INVOKABLE QVariantMap zonaEditarQml(int id, const QString &nome, int ordem, bool ativo);
    Q_INVOKABLE QVariantMap zonaApagarQml(int id);
    Q_INVOKABLE QVariantMap mesaCriarQml(const QString &nome, int lugares, int zonaId, int ordem, bool multiConta);
    Q_INVOKABLE QVariantMap mesaEditarQml(int id, const QString &nome, int lugares, int zonaId, int ordem, bool ativo,
                                          bool multiConta);
    Q_INVOKABLE QVariantMap mesaApagarQml(int id);

    // Stores the settings: the URL trimmed and without trailing "/", the key trimmed.
    void configurar(const QString &servidorUrl, const QString &apiKey, int lojaId);

    // The link to a store (server address, bearer key, store id), normalised as configurar
    // stores it.
    struct Ligacao {
        QString servidorUrl;
        QString apiKey;
        int lojaId = 0;
        bool operator==(const Ligacao &o) const
        {
            return servidorUrl == o.servidorUrl && apiKey == o.apiKey && lojaId == o.lojaId;
        }
        bool operator!=(const Ligacao &o) const { return !(*this == o); }
    };
    static Ligacao normalizar(const QString &servidorUrl, const QString &apiKey, int lojaId);
    // The link as the database holds it now (empty without a database). Another program
    // on the same store file may change it at any time: a store switch, an import.
    Ligacao ligacaoGuardada() const;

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
    // The pace that a long transfer must keep: at least `minimoBytes` in every window of
    // `janelaMs`, and the whole of it within `prazoBaseMs` plus the time its size (as
    // announced, or as much as has arrived when that is more) takes at `bytesPorSegundo`;
    // and, whatever the server announces, the whole of it within `tetoMs` and no more than
    // `tetoBytes` (a history of over three million documents).
    struct RitmoTransferencia {
        qint64 minimoBytes = 64 * 1024;
        int janelaMs = 60000;
        qint64 prazoBaseMs = 120000;
        qint64 bytesPorSegundo = 256 * 1024;
        qint64 tetoMs = 30 * 60 * 1000;
        qint64 tetoBytes = qint64(8) << 30;
    };
    // One blocking GET, as pedidoHttp, whose reply body is written into `destino` as it
    // arrives, so that no reply, however large, is held in memory. It fails when the
    // transfer falls below the pace of `ritmo`, runs past its deadline or its ceiling of
    // time or size, and when a write fails (a full disk), with the device's reason.
    static void pedidoParaFicheiro(const QUrl &url, const QString &apiKey, QIODevice *destino, bool *ok,
                                   QString *erro, const RitmoTransferencia &ritmo);
    // The pace of the history restore's transfer (tests shorten it).
    void definirRitmoRestauro(const RitmoTransferencia &ritmo) { ritmoRestauro = ritmo; }

    // A server's error text as a person is shown it: at most LIMITE_TEXTO_SERVIDOR
    // characters, cut with "…".
    static constexpr int LIMITE_TEXTO_SERVIDOR = 300;
    static QString textoDoServidor(const QString &texto);

    // A server address as messages, log lines and screens show it: without its user
    // information (a user and password given in the address); any other text unchanged.
    static QString urlParaMostrar(const QString &url);
    // `texto` (a network layer's error, which may quote the request's address) without
    // `url`'s user information.
    static QString semUtilizadorDoUrl(const QString &texto, const QUrl &url);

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

    // Sends the pending rows (at most 500 of each table, and the rows the server failed
    // before) and records what the server took; a movement row it fails goes on its
    // table's retry list and holds back none of the rows after it. *total (when given)
    // receives the number of rows sent; *erro is written on failure. A rejection of
    // documents or consultations blocks the sync with motive "numeracao".
    bool empurrarPendentes(QString *erro, int *total);
    // The rows that the last accepted push (or the last run's pushes) could not apply, as
    // one translated text, and how many they were.
    QString resumoDasFalhas() const { return resumoFalhas; }
    int falhasDoEnvio() const { return int(entradasFalhas.size()); }

    // ---- Sync run (sync/websyncclient_execucao.cpp) ----------------------------------
    // One whole run: when sync is blocked, only the pull (when the server answers) and
    // the blocked state's message; otherwise the ping, the numbering check (a divergence
    // while rows are pending blocks the sync), the upload of the pictures stored only at
    // the till, the push and the pull. Emits sincronizacaoConcluida exactly once with the
    // outcome; on failure *erro holds the same message. While the exclusive-job guard is
    // held (another run, a restore, a wipe...), or no job lock can be had, it starts
    // nothing, emits nothing and returns false with the refusal (what holds it, or why no
    // lock can be had). A run whose lock file goes meanwhile stops before its next step.
    bool sincronizarAgora(QString *erro);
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
    // What a blocked sync says for its motive ("sync_bloqueado_motivo"): the numbering
    // message for "numeracao", the backup one for anything else.
    static QString mensagemBloqueio(const QString &motivo);

    // ---- History restore (sync/websyncclient_restauro.cpp) ---------------------------
    // Fetches the store's history (documents, consultations, cash sessions and movements)
    // and inserts what the till does not hold yet, all or nothing. Holds the exclusive-job
    // guard from before the request (which may wait 120 s) to the end, so no sync run,
    // wipe or backup restore runs meanwhile; refused, saying what holds it, while another
    // job does. The reply goes to a file of the program's own temporary form in the data
    // folder (db_nomeEmCurso), removed at the end, or at the next start when the program
    // was killed. *totalDocs and *totalConsultas (when given) receive the sizes of the
    // received arrays once the reply is accepted, 0 otherwise; *erro is written on failure
    // only.
    bool restaurarHistorico(QString *erro, int *totalDocs, int *totalConsultas);

    // ---- Server commands (sync/websyncclient_comandos.cpp) ---------------------------
    // Each sends one request; false with the reason in *erro when the client is not
    // configured, the server cannot be reached or it refuses. Zones and tables change at
    // the till only through the pull that follows.
    //
    // Asks the server for a new document series; *serieRevisao receives its revision (0
    // until then). A reply without a whole revision of 1 or more is a failure: the till
    // never takes a series it cannot tell; nor one it cannot use (DatabaseManager::
    // revisaoUtilizavel against the stored revision). *erro is written on failure only.
    // *ligacao (when given) receives the stored link the request went with: the caller
    // keeps the revision only while the store is still linked so (mesmaLigacao).
    bool iniciarNovaSerie(QString *erro, int *serieRevisao, Ligacao *ligacao = nullptr);
    // A check for a write transaction that keeps what a server answered: true while the
    // stored link is still `antes`; otherwise false with t("sync.erro_ligacao_mudou") in
    // its error text, and the client takes the stored link.
    std::function<bool(QString *)> mesmaLigacao(const Ligacao &antes);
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
    // How long every request waits for its reply, except the history restore and the
    // picture upload, which carry much more.
    static constexpr int TEMPO_PEDIDO_MS = 15000;
    // How long one run goes on pushing batch after batch of a backlog.
    static constexpr int TEMPO_LOTES_MS = 60000;

    // The address of a path below the server's URL.
    QUrl urlServidor(const QString &caminho) const;
    // Whether a request may start. The client first takes the link stored now
    // (acompanharLigacaoGuardada): another program may have linked the store to another
    // store since this one last looked. False with t("sync.erro_nao_configurado") in *erro
    // when the client is not configured, with t("sync.erro_servidor_url_com_utilizador")
    // when the server address carries user information, or with t("sync.erro_sem_bd_local")
    // when `precisaBd` and there is no database.
    bool pronto(QString *erro, bool precisaBd = false);
    // True while the sync is blocked, with the blocked state's message in *mensagem.
    bool sincronismoBloqueado(QString *mensagem) const;
    // True while the sync is blocked after a backup restore (any motive but "numeracao",
    // a missing one included), with its message in *mensagem: nothing is sent to the
    // server nor taken from it until a super user unblocks.
    bool bloqueadoPorReposicao(QString *mensagem) const;
    // Before every request: when the stored link is no longer the one this client last
    // took from the database (another program switched store or imported a new link),
    // the client takes the stored one, so the request goes to the store the data belongs
    // to. A client set by hand takes note of the stored link on its first request.
    void acompanharLigacaoGuardada();
    // After a request sent with the stored link `antes`: true when the stored link has
    // changed meanwhile, so the reply belongs to a store the till no longer answers to.
    // The client then takes the stored link, and *erro says why the reply was dropped.
    bool ligacaoMudou(const Ligacao &antes, QString *erro);

    // The headers that identify the till: the bearer key (when there is one) and the
    // device header (when the machine has an address).
    static void identificarPedido(QNetworkRequest &pedido, const QString &apiKey);
    // How a wait for a reply ended: the reply came (with or without an error), or the
    // time ran out (ForaDePrazo), or a transfer kept to a pace fell below it (Lenta), ran
    // past its ceiling of time (ForaDoTeto) or of size (Excessiva).
    enum class FimEspera { Chegou, Lenta, ForaDePrazo, ForaDoTeto, Excessiva };
    // Waits in a nested event loop for the reply or for `timeoutMs`; the caller still owns
    // the reply, which is aborted when the time ran out first.
    static FimEspera esperarResposta(QNetworkReply *resposta, int timeoutMs);
    // The wait of a transfer kept to the pace of `ritmo`: `aoChegar` takes the bytes that
    // arrived and returns how many, or -1 to abort the reply.
    static FimEspera esperarComRitmo(QNetworkReply *resposta, const RitmoTransferencia &ritmo,
                                     const std::function<qint64()> &aoChegar);
    // One request with the headers that identify the till added to `pedido`: `enviar`
    // sends it through the manager, then the reply is awaited for up to `timeoutMs` and
    // deleted. Anything but Chegou when the time ran out first (*ok then false).
    // Otherwise *corpo is the reply's body and *ok whether it came without an error status;
    // *erro is the network layer's text when not. With `destino`, the body goes there as it
    // arrives (*corpo stays empty), the wait keeps to the pace of *ritmo instead of
    // `timeoutMs`, and a failed write is a failure with the device's reason.
    using EnvioPedido = std::function<QNetworkReply *(QNetworkAccessManager &, const QNetworkRequest &)>;
    static FimEspera trocarPedido(QNetworkRequest pedido, const QString &apiKey, const EnvioPedido &enviar,
                                  int timeoutMs, QByteArray *corpo, bool *ok, QString *erro,
                                  QIODevice *destino = nullptr, const RitmoTransferencia *ritmo = nullptr);
    // A request for `url` that announces a JSON body.
    static QNetworkRequest pedidoJsonPara(const QUrl &url);
    // The reply envelope: *objeto is the body's JSON object (empty for anything else);
    // true when its "ok" is true, else *erro is its "erro" text or t(chaveErroPadrao).
    static bool lerEnvelope(const QByteArray &corpo, const QString &chaveErroPadrao, QJsonObject *objeto,
                            QString *erro);
    // One JSON request read through the reply envelope: true with the reply's object in
    // *resposta when its "ok" is true; otherwise false with the transport's text, the
    // reply's "erro" string, or t(chaveErroPadrao). *erro is written on failure only.
    bool pedidoJson(const QString &metodo, const QString &caminho, const QByteArray &corpo, int timeoutMs,
                    QJsonObject *resposta, QString *erro,
                    const QString &chaveErroPadrao = QStringLiteral("sync.erro_resposta_inesperada"));
    // Blocks the sync with the motive "numeracao" (another installation numbers in this
    // store's series) and returns the message that says so.
    QString bloquearPorNumeracao();
    // The steps of one sync run; the outcome's message in *mensagem.
    bool passosDaSincronizacao(QString *mensagem);
    // One push of empurrarPendentes. *total (when given) receives the rows sent, *aceites
    // (when given) the rows the server took (neither failed nor left out of "aplicados").
    // *outroLote (when given) tells whether the batch was full (some table at the limit)
    // and moved every cursor past it, so more may wait. With `comRepeticoes` (the first
    // batch of a push or a run) the rows the server failed before go again
    // (syncRecolherPendentes) and the failure summary starts afresh; later batches add to
    // it.
    bool empurrarLote(QString *erro, int *total, int *aceites, bool *outroLote, bool comRepeticoes);
    // The run's push: batch after batch while the last one was full and moved on, within
    // TEMPO_LOTES_MS, so a backlog does not wait one run per batch. *aceites receives the
    // rows the server took in all of them.
    bool empurrarEmLotes(QString *erro, int *aceites);
    // After a successful zone or table command: the pull, whose error text becomes the
    // command's when the command has none.
    void puxarAposComando(bool ok, QString *erro);

    DatabaseManager *db = nullptr;
    QString servidorUrl;
    QString apiKey;
    int lojaId = 0;
    QString resumoFalhas;
    QStringList entradasFalhas; // behind resumoFalhas: one per row the server failed
    // The stored link when this client last took or checked it (acompanharLigacaoGuardada).
    Ligacao ligacaoVista;
    bool ligacaoVistaConhecida = false;
    RitmoTransferencia ritmoRestauro;
};
