#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include "sync/websyncclient.h"

#include <functional>

// A JSON object written as text in a test; warns when the text is not a JSON object.
QJsonObject objeto(const QByteArray &json);

class DatabaseManager;
class QTcpServer;
class QTcpSocket;

// A test double of the central server: a real HTTP/1.1 server on 127.0.0.1, on a free port,
// that records every request and answers from scripted replies per path.
//
// It runs in the test's own thread, so it is served by the nested event loop in which the
// client waits for its reply, and a hook runs inside the server's handler while the client
// waits, exactly where a user's edit or a timer's new sync run would happen:
//
//   ServidorSyncFalso servidor;
//   QVERIFY(servidor.iniciar());
//   cliente.configurar(servidor.url(), "chave", 1);
//   servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::ok({{"falhas", ...}}));
//   servidor.aoReceber(ServidorSyncFalso::PUSH, [&](const PedidoSync &) { editarArtigo(); });
//   cliente.empurrarPendentes(&erro, &total);
//   QCOMPARE(servidor.pedidos(ServidorSyncFalso::PUSH).at(0).json().value("loja_id"), 1);
//
// Every endpoint of the central server answers a plausible success until told otherwise
// (see respostaPadrao). Replies are chosen per path without its query: first the one-shot
// replies queued with enfileirar, in order; then the function set with tratar; then the
// standing reply set with responder; then the default. A reply can be a JSON or raw body
// with any status, a delayed one, or silence (the connection stays open, unanswered, so
// the client's time-out runs out), or a body sent in pieces at intervals. Request bodies may be plain, chunked or multipart; the
// parts of a multipart body are split out for the image upload.
struct ParteMultipart {
    QString nome;         // name="..." of the Content-Disposition
    QString nomeFicheiro; // filename="...", empty when absent
    QByteArray tipo;      // the part's Content-Type
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
};

struct PedidoSync {
    QByteArray metodo;
    QString caminho;     // the path, without the query
    QUrlQuery consulta;  // the query ("loja_id=1")
    QByteArray alvo;     // the request target exactly as sent
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    QList<ParteMultipart> partes;

    // A header's value (name in any letter case); empty when absent.
    QByteArray cabecalho(const QByteArray &nome) const;
    bool temCabecalho(const QByteArray &nome) const;
    // The body as a JSON object (empty when it is not one).
    QJsonObject json() const;
};

struct RespostaSync {
    int estado = 200;
    QByteArray corpo;
    QByteArray tipo = "application/json";
    bool silencio = false; // never answer
    int atrasoMs = 0;      // answer after this long (the event loop keeps running)
    int pedacoBytes = 0;   // when above 0, the body goes in pieces of this size...
    int intervaloMs = 0;   // ...one every this long (the headers and the first at once)
    qint64 comprimentoAnunciado = -1; // the Content-Length sent, when not the body's own
    bool semComprimento = false;      // no Content-Length: the body ends when the connection does

    // {"ok": true} with the given members added.
    static RespostaSync ok(const QJsonObject &membros = QJsonObject());
    // {"ok": false, "erro": erro}.
    static RespostaSync falha(const QString &erro, int estado = 200);
    static RespostaSync json(const QJsonObject &objeto, int estado = 200);
    static RespostaSync bruta(const QByteArray &corpo, int estado = 200,
                              const QByteArray &tipo = "application/octet-stream");
    static RespostaSync semResposta();
    // A JSON body sent slowly, `pedacoBytes` at a time every `intervaloMs`.
    static RespostaSync aosPoucos(const QByteArray &corpo, int pedacoBytes, int intervaloMs);
};

class ServidorSyncFalso : public QObject
{
    Q_OBJECT

public:
    // The endpoints of the central server.
    static const QString PING;                // GET
    static const QString VERIFICAR_NUMERACAO; // GET
    static const QString PUSH;                // POST, JSON body
    static const QString PULL;                // GET ?loja_id=
    static const QString RESTAURAR;           // GET ?loja_id=
    static const QString NOVA_SERIE;          // POST, empty body
    static const QString PERFIL_LOJA;         // POST, JSON body
    static const QString ZONAS_MESAS;         // POST, JSON body with "acao"
    static const QString UPLOAD_IMAGEM;       // POST, multipart with the part "imagem"
    static const QString IMAGENS;             // GET "/images/" + name (prefix)

    ServidorSyncFalso();
    ~ServidorSyncFalso() override;

    // Listens on a free port of 127.0.0.1.
    bool iniciar();
    // "http://127.0.0.1:<port>", the base URL to configure in the client.
    QString url() const;
    quint16 porta() const;

    // The standing reply of a path (until replaced).
    void responder(const QString &caminho, const RespostaSync &resposta);
    // A one-shot reply of a path; queued ones are used first, in order.
    void enfileirar(const QString &caminho, const RespostaSync &resposta);
    // Computes the reply of a path from the request (an empty function removes it).
    void tratar(const QString &caminho, std::function<RespostaSync(const PedidoSync &)> funcao);
    // Runs inside the handler, after the request is recorded and before the reply is
    // chosen and sent, while the client still waits. Empty caminho: every path. An empty
    // function removes the hook.
    void aoReceber(const QString &caminho, std::function<void(const PedidoSync &)> gancho);
    // Serves a file under "/images/<nome>".
    void definirImagem(const QString &nome, const QByteArray &conteudo);

    // Every request so far, in order; or those of one path.
    QList<PedidoSync> pedidos() const { return recebidos; }
    QList<PedidoSync> pedidos(const QString &caminho) const;
    int contar(const QString &caminho) const { return pedidos(caminho).size(); }
    void limparPedidos() { recebidos.clear(); }
    // Serves the event loop until `n` requests have arrived or the time is up.
    bool esperarPedidos(int n, int tempoMs = 5000) const;

    // What an endpoint answers when nothing is scripted: "ok" true with empty contents
    // (the ping names the store "Loja Teste" with 0 documents, the upload returns the
    // file name given), an image that is not defined and an unknown path are 404.
    static RespostaSync respostaPadrao(const PedidoSync &pedido);

private:
    void aceitar();
    void ler(QTcpSocket *socket);
    void atender(QTcpSocket *socket, const PedidoSync &pedido);
    void enviar(QTcpSocket *socket, const RespostaSync &resposta);

    QTcpServer *servidor = nullptr;
    QList<PedidoSync> recebidos;
    QHash<QTcpSocket *, QByteArray> buffers;
    QMap<QString, QList<RespostaSync>> filas;
    QMap<QString, RespostaSync> fixas;
    QMap<QString, std::function<RespostaSync(const PedidoSync &)>> funcoes;
    QMap<QString, std::function<void(const PedidoSync &)>> ganchos;
    QMap<QString, QByteArray> imagens;
};

// A started double and a client configured against it (key CHAVE, store LOJA), the
// starting point of every test of the client's requests:
//
//   BdTeste t;
//   LigacaoSyncTeste ligado(t.db());
//   QVERIFY(ligado.ok());
//   ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::falha("x"));
//   ligado.cliente.empurrarPendentes(&erro, &total);
class LigacaoSyncTeste
{
public:
    static constexpr const char *CHAVE = "chave-secreta-123";
    static constexpr int LOJA = 3;

    explicit LigacaoSyncTeste(DatabaseManager *db = nullptr);
    bool ok() const { return iniciado; }
    // What a second program (support/segundoprograma.h) needs to link its own client to
    // this server with this key, as store `loja`.
    QMap<QString, QString> variaveisOutroPrograma(int loja = LOJA) const;

    ServidorSyncFalso servidor;
    WebSyncClient cliente;

private:
    bool iniciado = false;
};
