/*
 * Answers HTTP requests on the local machine in the place of the sync server, with replies a test
 * can set. Bytes gather in a buffer per socket until a request is whole; it is then parsed,
 * recorded, shown to the hooks and answered. The reply comes from the first source that has one:
 * the path's queue, its function, its fixed reply, the images, or the defaults. All this runs from
 * the event loop, so a test must keep that turning while a client waits. A reply that is sent
 * closes its connection; a silent one leaves it open.
 */
#include "support/servidorsyncfalso.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

// Turns JSON written in a test into an object and warns when the result is empty, so a typing
// error does not pass as an empty answer. Text that holds no object, such as "[1]", also gives an
// empty object and the warning; a plain "{}" does not.
QJsonObject objeto(const QByteArray &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.isEmpty() && json.trimmed() != "{}")
        qWarning().noquote() << "JSON de teste inválido:" << json;
    return o;
}

// These are compared with the request's path without its query, so "/api/sync/pull.php?x=1" is
// found under PULL.
const QString ServidorSyncFalso::PING = QStringLiteral("/api/sync/ping.php");
const QString ServidorSyncFalso::VERIFICAR_NUMERACAO = QStringLiteral("/api/sync/verificar_numeracao.php");
const QString ServidorSyncFalso::PUSH = QStringLiteral("/api/sync/push.php");
const QString ServidorSyncFalso::PULL = QStringLiteral("/api/sync/pull.php");
const QString ServidorSyncFalso::RESTAURAR = QStringLiteral("/api/sync/restaurar.php");
const QString ServidorSyncFalso::NOVA_SERIE = QStringLiteral("/api/sync/nova_serie.php");
const QString ServidorSyncFalso::PERFIL_LOJA = QStringLiteral("/api/sync/enviar_perfil_loja.php");
const QString ServidorSyncFalso::ZONAS_MESAS = QStringLiteral("/api/sync/zonas_mesas.php");
const QString ServidorSyncFalso::UPLOAD_IMAGEM = QStringLiteral("/api/sync/upload_imagem.php");
// A prefix, not a whole path: what follows it is the image's name.
const QString ServidorSyncFalso::IMAGENS = QStringLiteral("/images/");

namespace {

// Header names are compared without regard to case, as HTTP has it, and the first match wins. A
// missing header and an empty one both give an empty value.
QByteArray valorCabecalho(const QList<QPair<QByteArray, QByteArray>> &cabecalhos, const QByteArray &nome)
{
    for (const auto &c : cabecalhos) {
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return c.second;
    }
    return QByteArray();
}

QList<QPair<QByteArray, QByteArray>> lerCabecalhos(const QByteArray &bloco)
{
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    const QList<QByteArray> linhas = bloco.split('\n');
    for (QByteArray linha : linhas) {
        // Splitting at '\n' leaves a '\r' at the end of the line, which trimmed() removes.
        linha = linha.trimmed();
        const int doisPontos = linha.indexOf(':');
        if (doisPontos > 0)
            cabecalhos.append({linha.left(doisPontos).trimmed(), linha.mid(doisPontos + 1).trimmed()});
    }
    return cabecalhos;
}

// A parameter of a header value such as `form-data; name="imagem"; filename="a.png"`. A
// ";" inside a quoted value belongs to the value.
QString parametro(const QByteArray &valor, const QByteArray &nome)
{
    QList<QByteArray> partes;
    QByteArray atual;
    bool entreAspas = false;
    for (const char c : valor) {
        // The quotes stay in the part for now and are taken off below. For `form-data; name="a;b"`
        // the parts are `form-data` and ` name="a;b"`, and "name" gives `a;b`.
        if (c == '"')
            entreAspas = !entreAspas;
        if (c == ';' && !entreAspas) {
            partes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    partes << atual;
    for (const QByteArray &p : std::as_const(partes)) {
        const QByteArray t = p.trimmed();
        // The match is at the start of the trimmed part, so asking for "name" does not find
        // "filename=".
        if (t.startsWith(nome + '=')) {
            QByteArray v = t.mid(nome.size() + 1);
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return QString::fromUtf8(v);
        }
    }
    return QString();
}

// Cuts a body into its parts by walking from one delimiter to the next. Another content type or a
// missing boundary gives an empty list; a part that is cut short ends the walk and the parts
// before it are kept.
QList<ParteMultipart> lerMultipart(const QByteArray &tipo, const QByteArray &corpo)
{
    QList<ParteMultipart> partes;
    const QString fronteira = parametro(tipo, "boundary");
    if (!tipo.trimmed().toLower().startsWith("multipart/") || fronteira.isEmpty())
        return partes;
    const QByteArray delimitador = "--" + fronteira.toUtf8();
    int pos = corpo.indexOf(delimitador);
    while (pos >= 0) {
        pos += delimitador.size();
        // A delimiter followed by "--" closes the whole body.
        if (corpo.mid(pos, 2) == "--")
            break;
        if (corpo.mid(pos, 2) == "\r\n")
            pos += 2;
        const int fimCabecalhos = corpo.indexOf("\r\n\r\n", pos);
        if (fimCabecalhos < 0)
            break;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's bytes.
        const int fimParte = corpo.indexOf("\r\n" + delimitador, fimCabecalhos + 4);
        if (fimParte < 0)
            break;
        ParteMultipart parte;
        parte.cabecalhos = lerCabecalhos(corpo.mid(pos, fimCabecalhos - pos));
        const QByteArray disposicao = valorCabecalho(parte.cabecalhos, "Content-Disposition");
        parte.nome = parametro(disposicao, "name");
        parte.nomeFicheiro = parametro(disposicao, "filename");
        parte.tipo = valorCabecalho(parte.cabecalhos, "Content-Type");
        // With the end of the headers at 40 and the next delimiter's line break at 54, the body
        // starts at 44 and has 54 - 40 - 4 = 10 bytes.
        parte.corpo = corpo.mid(fimCabecalhos + 4, fimParte - fimCabecalhos - 4);
        partes.append(parte);
        // Steps over the line break onto the "--" of the delimiter, where the next turn expects to
        // be.
        pos = fimParte + 2;
    }
    return partes;
}

// A chunked body, when it is whole: its bytes and how much of the buffer it took.
bool lerChunked(const QByteArray &dados, int inicio, QByteArray *corpo, int *fim)
{
    // Starts again from `inicio` at each call, and `corpo` and `fim` are written only on success,
    // so an unfinished body can be tried again when more bytes come. For "5\r\nhello\r\n0\r\n\r\n"
    // read from 0, the body is "hello" and `fim` is 15.
    QByteArray saida;
    int pos = inicio;
    for (;;) {
        const int fimLinha = dados.indexOf("\r\n", pos);
        if (fimLinha < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and anything after ';' is ignored: "1a;x=1" means 26 bytes.
        const int tamanho = dados.mid(pos, fimLinha - pos).split(';').first().trimmed().toInt(&ok, 16);
        if (!ok)
            return false;
        pos = fimLinha + 2;
        if (tamanho == 0) {
            const int fimTrailer = dados.indexOf("\r\n", pos);
            if (fimTrailer < 0)
                return false;
            *corpo = saida;
            *fim = fimTrailer + 2;
            return true;
        }
        // The 2 counts the line break after the chunk's data, which must have arrived too.
        if (dados.size() < pos + tamanho + 2)
            return false;
        saida += dados.mid(pos, tamanho);
        pos += tamanho + 2;
    }
}

QByteArray textoEstado(int estado)
{
    switch (estado) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // A status not listed still goes out with its own number; only the phrase is generic.
    default: return "Status";
    }
}

} // namespace

QByteArray PedidoSync::cabecalho(const QByteArray &nome) const
{
    return valorCabecalho(cabecalhos, nome);
}

// Tells a header sent empty from one not sent, which cabecalho() cannot.
bool PedidoSync::temCabecalho(const QByteArray &nome) const
{
    for (const auto &c : cabecalhos) {
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A body that is not a JSON object gives an empty object, with no warning.
QJsonObject PedidoSync::json() const
{
    return QJsonDocument::fromJson(corpo).object();
}

// "ok" is put in last, so it is true even if `membros` brings another value for it.
RespostaSync RespostaSync::ok(const QJsonObject &membros)
{
    QJsonObject o = membros;
    o.insert(QStringLiteral("ok"), true);
    return json(o);
}

RespostaSync RespostaSync::falha(const QString &erro, int estado)
{
    return json({{QStringLiteral("ok"), false}, {QStringLiteral("erro"), erro}}, estado);
}

RespostaSync RespostaSync::json(const QJsonObject &objeto, int estado)
{
    RespostaSync r;
    r.estado = estado;
    r.corpo = QJsonDocument(objeto).toJson(QJsonDocument::Compact);
    return r;
}

// The body goes out as given, so a test can also answer with broken JSON or with something else
// entirely.
RespostaSync RespostaSync::bruta(const QByteArray &corpo, int estado, const QByteArray &tipo)
{
    RespostaSync r;
    r.estado = estado;
    r.corpo = corpo;
    r.tipo = tipo;
    return r;
}

// The request is still recorded and its hooks still run, but nothing is written: the client sees
// an open connection without an answer.
RespostaSync RespostaSync::semResposta()
{
    RespostaSync r;
    r.silencio = true;
    return r;
}

// Sends the body in pieces: 10 bytes with pedacoBytes at 4 go as 4, 4 and 2. A pedacoBytes of 0 or
// less sends it whole.
RespostaSync RespostaSync::aosPoucos(const QByteArray &corpo, int pedacoBytes, int intervaloMs)
{
    RespostaSync r = bruta(corpo, 200, "application/json");
    r.pedacoBytes = pedacoBytes;
    r.intervaloMs = intervaloMs;
    return r;
}

ServidorSyncFalso::ServidorSyncFalso() = default;

// Stops listening first, so no new client comes in, and then drops the open connections at once.
// Aborting here lets the disconnected handlers run while `buffers` still exists.
ServidorSyncFalso::~ServidorSyncFalso()
{
    if (servidor)
        servidor->close();
    const auto sockets = findChildren<QTcpSocket *>();
    for (QTcpSocket *s : sockets)
        s->abort();
}

// Port 0 lets the system choose a free one, so several test programs can run side by side. The
// port is known only after this call, so url() must be asked for later.
bool ServidorSyncFalso::iniciar()
{
    servidor = new QTcpServer(this);
    if (!servidor->listen(QHostAddress::LocalHost, 0))
        return false;
    connect(servidor, &QTcpServer::newConnection, this, &ServidorSyncFalso::aceitar);
    return true;
}

QString ServidorSyncFalso::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta());
}

// 0 until iniciar() has created the server.
quint16 ServidorSyncFalso::porta() const
{
    return servidor ? servidor->serverPort() : 0;
}

// Stays in place for any number of requests and replaces an earlier fixed reply for the path. A
// queued reply or a function for the same path goes first.
void ServidorSyncFalso::responder(const QString &caminho, const RespostaSync &resposta)
{
    fixas.insert(caminho, resposta);
}

// Used once, in the order added. When the queue is empty the path goes back to its function, fixed
// reply or default.
void ServidorSyncFalso::enfileirar(const QString &caminho, const RespostaSync &resposta)
{
    filas[caminho].append(resposta);
}

// An empty function removes the one set before, which brings the fixed reply or the default back.
void ServidorSyncFalso::tratar(const QString &caminho, std::function<RespostaSync(const PedidoSync &)> funcao)
{
    if (funcao)
        funcoes.insert(caminho, std::move(funcao));
    else
        funcoes.remove(caminho);
}

// The hook runs before the reply is chosen, so it may queue or set the answer to the very request
// it is looking at. An empty path registers a hook for requests to any path; an empty function
// removes the hook.
void ServidorSyncFalso::aoReceber(const QString &caminho, std::function<void(const PedidoSync &)> gancho)
{
    if (gancho)
        ganchos.insert(caminho, std::move(gancho));
    else
        ganchos.remove(caminho);
}

// "a.png" is then served at "/images/a.png", unless the path has a queued reply, a function or a
// fixed reply.
void ServidorSyncFalso::definirImagem(const QString &nome, const QByteArray &conteudo)
{
    imagens.insert(nome, conteudo);
}

QList<PedidoSync> ServidorSyncFalso::pedidos(const QString &caminho) const
{
    QList<PedidoSync> lista;
    for (const PedidoSync &p : recebidos) {
        if (p.caminho == caminho)
            lista.append(p);
    }
    return lista;
}

// Keeps the event loop running while it waits. `n` is the total since the start, over all paths
// and with silent replies included: after two requests, a test that expects one more asks for 3.
bool ServidorSyncFalso::esperarPedidos(int n, int tempoMs) const
{
    return QTest::qWaitFor([this, n] { return recebidos.size() >= n; }, tempoMs);
}

// Plain successful answers with little or no data, so a test sets only the replies it cares about.
// An unknown path gets 404.
RespostaSync ServidorSyncFalso::respostaPadrao(const PedidoSync &pedido)
{
    const QString &c = pedido.caminho;
    if (c == PING)
        return RespostaSync::ok({{QStringLiteral("loja"), QStringLiteral("Loja Teste")},
                                 {QStringLiteral("docs_no_servidor"), 0}});
    if (c == VERIFICAR_NUMERACAO)
        return RespostaSync::ok({{QStringLiteral("doc_serie"), QString()},
                                 {QStringLiteral("docs"), QJsonObject()},
                                 {QStringLiteral("consultas"), QJsonObject()}});
    if (c == PUSH || c == PULL)
        return RespostaSync::ok();
    if (c == RESTAURAR)
        return RespostaSync::ok({{QStringLiteral("docs"), QJsonArray()},
                                 {QStringLiteral("consultas"), QJsonArray()},
                                 {QStringLiteral("caixa_sessoes"), QJsonArray()},
                                 {QStringLiteral("caixa_movimentos"), QJsonArray()}});
    if (c == NOVA_SERIE)
        return RespostaSync::ok({{QStringLiteral("serie_revisao"), 1}});
    if (c == PERFIL_LOJA)
        return RespostaSync::ok({{QStringLiteral("aplicado"), true}});
    if (c == ZONAS_MESAS)
        return RespostaSync::ok({{QStringLiteral("id"), 1}});
    if (c == UPLOAD_IMAGEM) {
        QString nome;
        for (const ParteMultipart &p : pedido.partes) {
            // fileName() drops folders, so "fotos/a.png" is answered as "a.png". With several
            // parts of this name the last one counts.
            if (p.nome == QLatin1String("imagem"))
                nome = QFileInfo(p.nomeFicheiro).fileName();
        }
        if (nome.isEmpty())
            return RespostaSync::falha(QStringLiteral("sem imagem"), 400);
        return RespostaSync::ok({{QStringLiteral("ficheiro"), nome}});
    }
    return RespostaSync::falha(QStringLiteral("não encontrado"), 404);
}

void ServidorSyncFalso::aceitar()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket *s = servidor->nextPendingConnection()) {
        // Sockets stay children of the server until it ends: a hook may run nested event
        // loops, and a socket must not vanish under a handler that is still running.
        s->setParent(this);
        buffers.insert(s, QByteArray());
        connect(s, &QTcpSocket::readyRead, this, [this, s] { ler(s); });
        // Only the buffer goes when the client leaves; the socket object remains, which is why
        // later code checks its state and not just that it exists.
        connect(s, &QTcpSocket::disconnected, this, [this, s] { buffers.remove(s); });
    }
}

void ServidorSyncFalso::ler(QTcpSocket *socket)
{
    // A request may come in several reads, so the bytes are added to what is there and parsing
    // starts over each time. `dados` refers into `buffers` and must not be used after atender,
    // where a hook may run events that change that container.
    QByteArray &dados = buffers[socket];
    dados += socket->readAll();

    const int fimCabecalhos = dados.indexOf("\r\n\r\n");
    if (fimCabecalhos < 0)
        return;
    const QByteArray cabeca = dados.left(fimCabecalhos);
    const int fimLinha = cabeca.indexOf("\r\n");
    // "POST /api/sync/push.php HTTP/1.1" gives the method at 0 and the target at 1.
    const QList<QByteArray> linhaPedido = (fimLinha < 0 ? cabeca : cabeca.left(fimLinha)).split(' ');
    if (linhaPedido.size() < 2)
        return;

    PedidoSync pedido;
    pedido.metodo = linhaPedido.at(0);
    pedido.alvo = linhaPedido.at(1);
    pedido.cabecalhos = lerCabecalhos(fimLinha < 0 ? QByteArray() : cabeca.mid(fimLinha + 2));
    const QUrl url(QString::fromUtf8(pedido.alvo), QUrl::TolerantMode);
    pedido.caminho = url.path();
    pedido.consulta = QUrlQuery(url);

    const int inicioCorpo = fimCabecalhos + 4;
    int fim = inicioCorpo;
    if (pedido.cabecalho("Transfer-Encoding").toLower().contains("chunked")) {
        if (!lerChunked(dados, inicioCorpo, &pedido.corpo, &fim))
            return;
    } else {
        // A request without Content-Length counts as having no body, so a GET is whole as soon as
        // its headers are.
        const int tamanho = pedido.cabecalho("Content-Length").toInt();
        if (dados.size() < inicioCorpo + tamanho)
            return;
        pedido.corpo = dados.mid(inicioCorpo, tamanho);
        fim = inicioCorpo + tamanho;
    }
    pedido.partes = lerMultipart(pedido.cabecalho("Content-Type"), pedido.corpo);
    // The request leaves the buffer before the handler runs: a hook may spin the event
    // loop, and this socket's buffer must then already be consistent.
    dados.remove(0, fim);
    atender(socket, pedido);
}

void ServidorSyncFalso::atender(QTcpSocket *socket, const PedidoSync &pedido)
{
    QPointer<QTcpSocket> vivo(socket);
    // Recorded before the hooks run, so a hook or a test waiting in esperarPedidos already finds
    // it in the list.
    recebidos.append(pedido);

    // value() returns a copy, so a hook can replace or remove itself while it runs. The path's own
    // hook goes before the general one.
    if (ganchos.contains(pedido.caminho))
        ganchos.value(pedido.caminho)(pedido);
    if (ganchos.contains(QString()))
        ganchos.value(QString())(pedido);

    RespostaSync resposta;
    // Looked up after the hooks, so that replies they queue are seen. A queued reply is taken out
    // as it is used.
    QList<RespostaSync> &fila = filas[pedido.caminho];
    if (!fila.isEmpty())
        resposta = fila.takeFirst();
    else if (funcoes.contains(pedido.caminho))
        resposta = funcoes.value(pedido.caminho)(pedido);
    else if (fixas.contains(pedido.caminho))
        resposta = fixas.value(pedido.caminho);
    else if (pedido.caminho.startsWith(IMAGENS))
        resposta = imagens.contains(pedido.caminho.mid(IMAGENS.size()))
                       ? RespostaSync::bruta(imagens.value(pedido.caminho.mid(IMAGENS.size())))
                       : RespostaSync::falha(QStringLiteral("não encontrado"), 404);
    else
        resposta = respostaPadrao(pedido);

    // The client may have left while a hook or function was running events.
    if (!vivo || vivo->state() != QAbstractSocket::ConnectedState || resposta.silencio)
        return;
    if (resposta.atrasoMs > 0) {
        // A delayed reply does not block: other requests are served meanwhile. The state is
        // checked again when the time comes, since the client may have given up by then.
        QTimer::singleShot(resposta.atrasoMs, vivo, [this, vivo, resposta] {
            if (vivo && vivo->state() == QAbstractSocket::ConnectedState)
                enviar(vivo, resposta);
        });
        return;
    }
    enviar(vivo, resposta);
}

void ServidorSyncFalso::enviar(QTcpSocket *socket, const RespostaSync &resposta)
{
    // A negative value means the true size. A test can announce another length: 100 for a body of
    // 40 bytes makes the client expect 60 that do not come before the connection closes.
    const qint64 comprimento =
        resposta.comprimentoAnunciado >= 0 ? resposta.comprimentoAnunciado : resposta.corpo.size();
    // Without Content-Length the client can tell the end of the body only by the connection
    // closing.
    const QByteArray cabeca = "HTTP/1.1 " + QByteArray::number(resposta.estado) + ' ' + textoEstado(resposta.estado)
                              + "\r\nContent-Type: " + resposta.tipo
                              + (resposta.semComprimento ? QByteArray()
                                                         : "\r\nContent-Length: " + QByteArray::number(comprimento))
                              + "\r\nConnection: close\r\n\r\n";
    if (resposta.pedacoBytes <= 0) {
        socket->write(cabeca + resposta.corpo);
        // Closes only after the bytes already written have been sent.
        socket->disconnectFromHost();
        return;
    }
    socket->write(cabeca + resposta.corpo.left(resposta.pedacoBytes));
    // Pushes the first piece out now, so it does not wait to leave together with the next one.
    socket->flush();
    QPointer<QTcpSocket> vivo(socket);
    auto *relogio = new QTimer(socket);
    // The count must last from one tick to the next, so the lambda holds it through a shared
    // pointer. It starts at one piece, already sent with the headers.
    auto enviado = std::make_shared<int>(resposta.pedacoBytes);
    connect(relogio, &QTimer::timeout, socket, [vivo, relogio, enviado, resposta] {
        if (!vivo || vivo->state() != QAbstractSocket::ConnectedState) {
            relogio->stop();
            return;
        }
        vivo->write(resposta.corpo.mid(*enviado, resposta.pedacoBytes));
        vivo->flush();
        *enviado += resposta.pedacoBytes;
        // With 10 bytes in pieces of 4, the count goes 4, 8, 12, and the second tick closes. A
        // body that fitted in the first piece is closed at the first tick.
        if (*enviado >= resposta.corpo.size()) {
            relogio->stop();
            vivo->disconnectFromHost();
        }
    });
    relogio->start(resposta.intervaloMs);
}

LigacaoSyncTeste::LigacaoSyncTeste(DatabaseManager *db)
    : cliente(db)
{
    // The server starts first because the client's address needs its port. A failure to listen is
    // only kept in `iniciado`, for the test to check.
    iniciado = servidor.iniciar();
    cliente.configurar(servidor.url(), QString::fromLatin1(CHAVE), LOJA);
}

// The variables comCliente() reads in the other program, so its client reaches this same server
// with the same key. `loja` may differ from the store this program's client uses. The server lives
// here, so this program must serve events while the other one works.
QMap<QString, QString> LigacaoSyncTeste::variaveisOutroPrograma(int loja) const
{
    return {{QStringLiteral("POS_SEGUNDO_URL"), servidor.url()},
            {QStringLiteral("POS_SEGUNDO_CHAVE"), QString::fromLatin1(CHAVE)},
            {QStringLiteral("POS_SEGUNDO_LOJA"), QString::number(loja)}};
}
