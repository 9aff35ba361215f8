#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class DatabaseManager;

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

private:
    DatabaseManager *db = nullptr;
    QString servidorUrl;
    QString apiKey;
    int lojaId = 0;
    QString resumoFalhas;
};
