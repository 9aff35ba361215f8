#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "app/textovalido.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>

#include <limits>

namespace {

const int LIMITE_ENVIO = 500;

// How much of a reply written to a file may wait in memory to be written.
const qint64 LEITURA_ADIANTADA_BYTES = 1 << 20;

// A size as a message gives it: whole GB, MB or KB when it is at least one of them, else bytes.
QString textoBytes(qint64 bytes)
{
    if (bytes >= (qint64(1) << 30))
        return QStringLiteral("%1 GB").arg(bytes >> 30);
    if (bytes >= (1 << 20))
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 B").arg(bytes);
}

// The rows of a push payload, over all its tables; "loja_id" is no array and counts none.
int linhasDoPayload(const QJsonObject &payload)
{
    int linhas = 0;
    for (auto it = payload.constBegin(); it != payload.constEnd(); ++it)
        linhas += int(it.value().toArray().size());
    return linhas;
}

// The key that ties a row of the payload to an element of "aplicados": its uid when it
// has one, else its id.
QString chaveAplicado(const QJsonObject &o)
{
    const QJsonValue uid = o.value(QStringLiteral("uid"));
    if (uid.isString() && !uid.toString().isEmpty())
        return QStringLiteral("u:") + uid.toString();
    return QStringLiteral("i:") + QString::number(o.value(QStringLiteral("id")).toVariant().toLongLong());
}

bool textoIgual(const QJsonObject &falha, const char *membroFalha, const QJsonObject &linha, const char *coluna)
{
    const QJsonValue a = falha.value(QLatin1String(membroFalha));
    const QJsonValue b = linha.value(QLatin1String(coluna));
    return a.isString() && b.isString() && a.toString() == b.toString();
}

// Whether an element of "falhas" names this row of its table. It names it by uid or id;
// an element with neither names the rows whose code or name it gives. Naming too many
// rows only sends them again, which the server tells apart by uid.
bool falhaDesignaLinha(const QJsonObject &falha, const QJsonObject &linha)
{
    const QJsonValue uid = falha.value(QStringLiteral("uid"));
    const bool temUid = uid.isString() && !uid.toString().isEmpty();
    const bool temId = falha.contains(QStringLiteral("id"));
    if (temUid && uid.toString() == linha.value(QStringLiteral("uid")).toString())
        return true;
    if (temId
        && falha.value(QStringLiteral("id")).toVariant().toLongLong()
               == linha.value(QStringLiteral("id")).toVariant().toLongLong())
        return true;
    if (temUid || temId)
        return false;
    return textoIgual(falha, "codigo", linha, "codigo") || textoIgual(falha, "nome", linha, "nome")
           || textoIgual(falha, "nome", linha, "descricao");
}

bool algumaFalhaDesigna(const QJsonArray &falhas, const QJsonObject &linha)
{
    for (const QJsonValue &f : falhas) {
        if (falhaDesignaLinha(f.toObject(), linha))
            return true;
    }
    return false;
}

// The entries of "falhas": `table "label"` per element, in the order of the table names.
QStringList entradasDasFalhas(const QJsonObject &falhas)
{
    QStringList entradas;
    const QStringList tabelas = falhas.keys();
    for (const QString &tabela : tabelas) {
        const QJsonArray elementos = falhas.value(tabela).toArray();
        for (const QJsonValue &v : elementos) {
            const QJsonObject e = v.toObject();
            // A row the server names only by its uid is named by it.
            const QJsonValue uid = e.value(QStringLiteral("uid"));
            QString rotulo;
            if (e.value(QStringLiteral("codigo")).isString())
                rotulo = e.value(QStringLiteral("codigo")).toString();
            else if (e.value(QStringLiteral("nome")).isString())
                rotulo = e.value(QStringLiteral("nome")).toString();
            else if (!e.contains(QStringLiteral("id")) && uid.isString() && !uid.toString().isEmpty())
                rotulo = uid.toString();
            else
                rotulo = QStringLiteral("#") + QString::number(e.value(QStringLiteral("id")).toVariant().toLongLong());
            // The server's texts, shown as texts: nothing in them reorders the message.
            entradas.append(QStringLiteral("%1 \"%2\"").arg(WebSyncClient::textoDoServidor(tabela.left(40)),
                                                             WebSyncClient::textoDoServidor(rotulo.left(80))));
        }
    }
    return entradas;
}

// How many entries the summary names; a message naming hundreds of rows says nothing.
const int ENTRADAS_NO_RESUMO = 20;

// The summary of the entries: the first ENTRADAS_NO_RESUMO, then how many more.
QString resumirFalhas(const QStringList &entradas)
{
    if (entradas.isEmpty())
        return QString();
    QString lista = entradas.mid(0, ENTRADAS_NO_RESUMO).join(QStringLiteral(", "));
    if (entradas.size() > ENTRADAS_NO_RESUMO)
        lista += QStringLiteral(", \u2026 (+%1)").arg(entradas.size() - ENTRADAS_NO_RESUMO);
    return I18n::t(QStringLiteral("gestao.sync_falhas_resumo"), {{QStringLiteral("lista"), lista}});
}

// Drops from a payload array the rows that its table's elements of "falhas" name; those
// rows go to `falhados` (when given) under the same array name.
void filtrarFalhas(QJsonObject &payload, const QString &array, const QJsonObject &falhas, QJsonObject *falhados)
{
    const QJsonArray falhasTabela = falhas.value(array).toArray();
    if (falhasTabela.isEmpty())
        return;
    QJsonArray mantidas;
    QJsonArray excluidas;
    const QJsonArray linhas = payload.value(array).toArray();
    for (const QJsonValue &l : linhas) {
        if (!algumaFalhaDesigna(falhasTabela, l.toObject()))
            mantidas.append(l);
        else
            excluidas.append(l);
    }
    payload.insert(array, mantidas);
    if (falhados && !excluidas.isEmpty())
        falhados->insert(array, excluidas);
}

// Keeps only the rows that the server confirmed: a table missing from a non-empty
// "aplicados" confirms none of its rows; a catalogue row named in "falhas" stays
// pending; a movement row named there goes to *falhados, for its table's retry list,
// and holds back none of the rows after it.
void guardarSoConfirmados(QJsonObject &payload, const QJsonObject &aplicados, const QJsonObject &falhas,
                          QJsonObject *falhados)
{
    const QStringList catalogo = DatabaseManager::syncArraysCatalogo();
    if (!aplicados.isEmpty()) {
        for (const QString &array : catalogo) {
            // Comments are never selected through "aplicados".
            if (array == QLatin1String("comentarios"))
                continue;
            QSet<QString> chaves;
            const QJsonArray elementos = aplicados.value(array).toArray();
            for (const QJsonValue &e : elementos)
                chaves.insert(chaveAplicado(e.toObject()));
            QJsonArray mantidas;
            const QJsonArray linhas = payload.value(array).toArray();
            for (const QJsonValue &l : linhas) {
                if (chaves.contains(chaveAplicado(l.toObject())))
                    mantidas.append(l);
            }
            payload.insert(array, mantidas);
        }
    }
    for (const QString &array : catalogo)
        filtrarFalhas(payload, array, falhas, nullptr);
    const QStringList movimento = DatabaseManager::syncArraysMovimento();
    for (const QString &array : movimento)
        filtrarFalhas(payload, array, falhas, falhados);
}

// The rows of the catalogue arrays of a payload.
int linhasDoCatalogo(const QJsonObject &payload)
{
    int linhas = 0;
    const QStringList catalogo = DatabaseManager::syncArraysCatalogo();
    for (const QString &array : catalogo)
        linhas += int(payload.value(array).toArray().size());
    return linhas;
}

} // namespace

WebSyncClient::WebSyncClient(DatabaseManager *db, QObject *parent)
    : QObject(parent)
    , db(db)
{
}

WebSyncClient::~WebSyncClient() = default;

WebSyncClient::Ligacao WebSyncClient::normalizar(const QString &servidorUrl, const QString &apiKey, int lojaId)
{
    Ligacao l;
    l.servidorUrl = servidorUrl.trimmed();
    while (l.servidorUrl.endsWith(QLatin1Char('/')))
        l.servidorUrl.chop(1);
    l.apiKey = apiKey.trimmed();
    l.lojaId = lojaId;
    return l;
}

void WebSyncClient::configurar(const QString &servidorUrl, const QString &apiKey, int lojaId)
{
    const Ligacao l = normalizar(servidorUrl, apiKey, lojaId);
    this->servidorUrl = l.servidorUrl;
    this->apiKey = l.apiKey;
    this->lojaId = l.lojaId;
}

WebSyncClient::Ligacao WebSyncClient::ligacaoGuardada() const
{
    if (!db)
        return Ligacao();
    return normalizar(db->configStr(QStringLiteral("sync_servidor_url")),
                      db->configCredencial(QStringLiteral("sync_api_key")),
                      db->configInt(QStringLiteral("sync_loja_id")));
}

void WebSyncClient::acompanharLigacaoGuardada()
{
    if (!db)
        return;
    const Ligacao guardada = ligacaoGuardada();
    if (ligacaoVistaConhecida && guardada != ligacaoVista) {
        qInfo().noquote() << "Sync: a ligação à loja mudou na base de dados (loja" << guardada.lojaId
                          << "); o cliente passa a usá-la";
        configurar(guardada.servidorUrl, guardada.apiKey, guardada.lojaId);
    }
    ligacaoVista = guardada;
    ligacaoVistaConhecida = true;
}

bool WebSyncClient::ligacaoMudou(const Ligacao &antes, QString *erro)
{
    if (!db)
        return false;
    const Ligacao guardada = ligacaoGuardada();
    if (guardada == antes)
        return false;
    qWarning().noquote() << "Sync: a ligação à loja mudou durante um pedido (loja" << antes.lojaId << "->"
                         << guardada.lojaId << "); a resposta não é usada";
    configurar(guardada.servidorUrl, guardada.apiKey, guardada.lojaId);
    ligacaoVista = guardada;
    ligacaoVistaConhecida = true;
    *erro = I18n::t(QStringLiteral("sync.erro_ligacao_mudou"));
    return true;
}

std::function<bool(QString *)> WebSyncClient::mesmaLigacao(const Ligacao &antes)
{
    return [this, antes](QString *erro) { return !ligacaoMudou(antes, erro); };
}

void WebSyncClient::configurarQml(const QString &servidorUrl, const QString &apiKey, int lojaId)
{
    configurar(servidorUrl, apiKey, lojaId);
}

bool WebSyncClient::configurado() const
{
    return !servidorUrl.isEmpty() && !apiKey.isEmpty() && lojaId > 0;
}

bool WebSyncClient::pronto(QString *erro, bool precisaBd)
{
    acompanharLigacaoGuardada();
    if (!configurado()) {
        *erro = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
        return false;
    }
    // An address stored before such addresses were refused, or set by a script: its user
    // information would go to the server as a login the moment it asked for one.
    if (ProtecaoCredenciais::urlTemUtilizador(servidorUrl)) {
        *erro = I18n::t(QStringLiteral("sync.erro_servidor_url_com_utilizador"));
        return false;
    }
    if (precisaBd && !db) {
        *erro = I18n::t(QStringLiteral("sync.erro_sem_bd_local"));
        return false;
    }
    return true;
}

void WebSyncClient::carregarConfigDaBd()
{
    if (!db)
        return;
    ligacaoVista = ligacaoGuardada();
    ligacaoVistaConhecida = true;
    configurar(ligacaoVista.servidorUrl, ligacaoVista.apiKey, ligacaoVista.lojaId);
}

QUrl WebSyncClient::urlServidor(const QString &caminho) const
{
    return QUrl(servidorUrl + caminho, QUrl::TolerantMode);
}

QByteArray WebSyncClient::httpGet(const QString &caminho, bool *ok, QString *erro, int timeoutMs)
{
    return pedidoHttp(QStringLiteral("GET"), urlServidor(caminho), apiKey, QByteArray(), ok, erro, timeoutMs);
}

QByteArray WebSyncClient::httpPost(const QString &caminho, const QByteArray &corpo, bool *ok, QString *erro,
                                   int timeoutMs)
{
    return pedidoHttp(QStringLiteral("POST"), urlServidor(caminho), apiKey, corpo, ok, erro, timeoutMs);
}

void WebSyncClient::identificarPedido(QNetworkRequest &pedido, const QString &apiKey)
{
    if (!apiKey.isEmpty())
        pedido.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + apiKey.toUtf8());
    const QString macs = macsDispositivo();
    if (!macs.isEmpty())
        pedido.setRawHeader(QByteArrayLiteral("X-Device-Mac"), macs.toUtf8());
}

WebSyncClient::FimEspera WebSyncClient::esperarResposta(QNetworkReply *resposta, int timeoutMs)
{
    QEventLoop ciclo;
    QTimer relogio;
    relogio.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; a server gets its whole time-out.
    relogio.setTimerType(Qt::PreciseTimer);
    QObject::connect(&relogio, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    QObject::connect(resposta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
    relogio.start(timeoutMs);
    // The application keeps processing events here; a request started meanwhile runs
    // in a loop nested inside this one and returns before this one resumes.
    ciclo.exec();

    if (!relogio.isActive()) {
        // The time ran out first, even when the reply arrived while an inner wait ran.
        QObject::disconnect(resposta, nullptr, &ciclo, nullptr);
        resposta->abort();
        return FimEspera::ForaDePrazo;
    }
    relogio.stop();
    // The loop also ends when the application quits; an unfinished reply is then a
    // failure, never an empty success.
    if (!resposta->isFinished())
        resposta->abort();
    return FimEspera::Chegou;
}

WebSyncClient::FimEspera WebSyncClient::esperarComRitmo(QNetworkReply *resposta, const RitmoTransferencia &ritmo,
                                                        const std::function<qint64()> &aoChegar)
{
    QEventLoop ciclo;
    QTimer janela;
    janela.setTimerType(Qt::PreciseTimer);
    // The ceiling of time holds whatever the server announces or sends.
    QTimer teto;
    teto.setTimerType(Qt::PreciseTimer);
    teto.setSingleShot(true);
    QElapsedTimer decorrido;
    decorrido.start();
    qint64 naJanela = 0;
    qint64 recebidos = 0;
    FimEspera fim = FimEspera::Chegou;
    // The deadline grows with the size: the announced one, or what has arrived when a
    // server announces less than it sends (or nothing); never beyond the ceiling.
    const auto anunciado = [&] { return resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong(); };
    const auto foraDePrazo = [&] {
        const qint64 tamanho = qMin(qMax(anunciado(), recebidos), ritmo.tetoBytes);
        const qint64 prazo = ritmo.prazoBaseMs + tamanho * 1000 / qMax<qint64>(1, ritmo.bytesPorSegundo);
        return decorrido.elapsed() > prazo;
    };
    const auto desistir = [&](FimEspera porque) {
        if (fim == FimEspera::Chegou)
            fim = porque;
        ciclo.quit();
    };
    QObject::connect(resposta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
    // A reply announced larger than the ceiling is given up before its first byte.
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &ciclo, [&] {
        if (anunciado() > ritmo.tetoBytes)
            desistir(FimEspera::Excessiva);
    });
    QObject::connect(resposta, &QNetworkReply::readyRead, &ciclo, [&] {
        if (fim != FimEspera::Chegou)
            return; // given up while an inner wait ran
        if (recebidos + resposta->bytesAvailable() > ritmo.tetoBytes) {
            desistir(FimEspera::Excessiva);
            return;
        }
        const qint64 n = aoChegar();
        if (n < 0) {
            resposta->abort();
            return;
        }
        naJanela += n;
        recebidos += n;
        if (foraDePrazo())
            desistir(FimEspera::ForaDePrazo);
    });
    QObject::connect(&janela, &QTimer::timeout, &ciclo, [&] {
        if (naJanela < ritmo.minimoBytes)
            desistir(FimEspera::Lenta);
        else if (foraDePrazo())
            desistir(FimEspera::ForaDePrazo);
        naJanela = 0;
    });
    QObject::connect(&teto, &QTimer::timeout, &ciclo, [&] { desistir(FimEspera::ForaDoTeto); });
    janela.start(ritmo.janelaMs);
    teto.start(int(qMin<qint64>(ritmo.tetoMs, std::numeric_limits<int>::max())));
    ciclo.exec();
    janela.stop();
    teto.stop();

    if (fim != FimEspera::Chegou) {
        QObject::disconnect(resposta, nullptr, &ciclo, nullptr);
        resposta->abort();
        return fim;
    }
    if (!resposta->isFinished())
        resposta->abort();
    return FimEspera::Chegou;
}

bool WebSyncClient::lerEnvelope(const QByteArray &corpo, const QString &chaveErroPadrao, QJsonObject *objeto,
                                QString *erro)
{
    *objeto = lerJsonValido(corpo).object();
    if (objeto->value(QStringLiteral("ok")).toBool(false))
        return true;
    const QJsonValue texto = objeto->value(QStringLiteral("erro"));
    *erro = texto.isString() ? textoDoServidor(texto.toString()) : I18n::t(chaveErroPadrao);
    return false;
}

WebSyncClient::FimEspera WebSyncClient::trocarPedido(QNetworkRequest pedido, const QString &apiKey,
                                                     const EnvioPedido &enviar, int timeoutMs, QByteArray *corpo,
                                                     bool *ok, QString *erro, QIODevice *destino,
                                                     const RitmoTransferencia *ritmo)
{
    QNetworkAccessManager gestor;
    identificarPedido(pedido, apiKey);
    QNetworkReply *resposta = enviar(gestor, pedido);
    // The network thread reads ahead of this one only so far: a reply that arrives faster
    // than it is written out must not pile up in memory.
    if (destino)
        resposta->setReadBufferSize(LEITURA_ADIANTADA_BYTES);
    QString erroEscrita;
    const auto guardar = [&]() -> qint64 {
        const QByteArray bytes = resposta->readAll();
        if (destino->write(bytes) == bytes.size())
            return bytes.size();
        erroEscrita = destino->errorString();
        return -1;
    };
    const RitmoTransferencia ritmoPadrao;
    const FimEspera fim = destino ? esperarComRitmo(resposta, ritmo ? *ritmo : ritmoPadrao, guardar)
                                  : esperarResposta(resposta, timeoutMs);
    if (fim != FimEspera::Chegou) {
        *ok = false;
        delete resposta;
        return fim;
    }
    if (!destino)
        *corpo = resposta->readAll();
    else if (erroEscrita.isEmpty())
        guardar();
    *ok = resposta->error() == QNetworkReply::NoError && erroEscrita.isEmpty();
    if (!erroEscrita.isEmpty())
        *erro = I18n::t(QStringLiteral("sync.erro_guardar_resposta"), {{QStringLiteral("erro"), erroEscrita}});
    else if (!*ok)
        *erro = semUtilizadorDoUrl(resposta->errorString(), pedido.url());
    delete resposta;
    return fim;
}

// The time-out message names the server without the user information its address may carry.
static QString mensagemSemResposta(const QUrl &url)
{
    return I18n::t(QStringLiteral("sync.erro_timeout_servidor"), {{QStringLiteral("url"), url.toString(QUrl::RemoveUserInfo)}});
}

QNetworkRequest WebSyncClient::pedidoJsonPara(const QUrl &url)
{
    // Only here: on the picture upload it would replace the multipart type and its boundary.
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return pedido;
}

QByteArray WebSyncClient::pedidoHttp(const QString &metodo, const QUrl &url, const QString &apiKey,
                                     const QByteArray &corpo, bool *ok, QString *erro, int timeoutMs)
{
    const bool post = metodo == QLatin1String("POST");
    QByteArray corpoResposta;
    const auto enviar = [&](QNetworkAccessManager &gestor, const QNetworkRequest &p) {
        return post ? gestor.post(p, corpo) : gestor.get(p);
    };
    if (trocarPedido(pedidoJsonPara(url), apiKey, enviar, timeoutMs, &corpoResposta, ok, erro) != FimEspera::Chegou)
        *erro = mensagemSemResposta(url);
    return corpoResposta;
}

void WebSyncClient::pedidoParaFicheiro(const QUrl &url, const QString &apiKey, QIODevice *destino, bool *ok,
                                       QString *erro, const RitmoTransferencia &ritmo)
{
    QByteArray nada;
    const auto enviar = [](QNetworkAccessManager &gestor, const QNetworkRequest &p) { return gestor.get(p); };
    const QString endereco = url.toString(QUrl::RemoveUserInfo);
    switch (trocarPedido(pedidoJsonPara(url), apiKey, enviar, 0, &nada, ok, erro, destino, &ritmo)) {
    case FimEspera::Chegou:
        break;
    case FimEspera::Lenta:
        *erro = I18n::t(QStringLiteral("sync.erro_transferencia_lenta"),
                        {{QStringLiteral("minimo"), textoBytes(ritmo.minimoBytes)},
                         {QStringLiteral("segundos"), QString::number(ritmo.janelaMs / 1000.0)},
                         {QStringLiteral("url"), endereco}});
        break;
    case FimEspera::ForaDePrazo:
        *erro = I18n::t(QStringLiteral("sync.erro_transferencia_prazo"), {{QStringLiteral("url"), endereco}});
        break;
    case FimEspera::ForaDoTeto:
        *erro = I18n::t(QStringLiteral("sync.erro_transferencia_teto"),
                        {{QStringLiteral("minutos"), QString::number(ritmo.tetoMs / 60000.0)},
                         {QStringLiteral("url"), endereco}});
        break;
    case FimEspera::Excessiva:
        *erro = I18n::t(QStringLiteral("sync.erro_transferencia_grande"),
                        {{QStringLiteral("limite"), textoBytes(ritmo.tetoBytes)}, {QStringLiteral("url"), endereco}});
        break;
    }
}

QString WebSyncClient::textoDoServidor(const QString &textoRecebido)
{
    // Shown in plain-text boxes: a right-to-left override or a line break of the server's
    // would reorder or split what the box says.
    return textoVisivel(textoRecebido, LIMITE_TEXTO_SERVIDOR);
}

QString WebSyncClient::urlParaMostrar(const QString &url)
{
    QUrl u(url, QUrl::TolerantMode);
    if (u.userInfo().isEmpty())
        return url;
    u.setUserInfo(QString());
    return u.toString();
}

QString WebSyncClient::semUtilizadorDoUrl(const QString &texto, const QUrl &url)
{
    QString limpo = texto;
    // The network layer quotes the address in one form or another.
    for (const QUrl::ComponentFormattingOption forma : {QUrl::PrettyDecoded, QUrl::FullyEncoded, QUrl::FullyDecoded}) {
        const QString utilizador = url.userInfo(forma);
        if (!utilizador.isEmpty())
            limpo.remove(utilizador + QLatin1Char('@'));
    }
    return limpo;
}

QString WebSyncClient::macsDe(const QList<InterfaceRede> &interfaces)
{
    QStringList macs;
    for (const InterfaceRede &i : interfaces) {
        if (i.loopback || !i.ativa)
            continue;
        const QString mac = i.endereco.trimmed().toUpper();
        if (mac.isEmpty() || mac == QLatin1String("00:00:00:00:00:00") || macs.contains(mac))
            continue;
        macs.append(mac);
    }
    return macs.join(QLatin1Char(','));
}

QString WebSyncClient::macsDispositivo()
{
    QList<InterfaceRede> lista;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        InterfaceRede r;
        r.ativa = i.flags().testFlag(QNetworkInterface::IsUp);
        r.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
        r.endereco = i.hardwareAddress();
        lista.append(r);
    }
    return macsDe(lista);
}

bool WebSyncClient::empurrarPendentes(QString *erro, int *total)
{
    return empurrarLote(erro, total, nullptr, nullptr, true);
}

bool WebSyncClient::empurrarEmLotes(QString *erro, int *aceites)
{
    QElapsedTimer relogio;
    relogio.start();
    *aceites = 0;
    bool outroLote = true;
    // The rows of the retry lists go once per run, with the first batch.
    bool comRepeticoes = true;
    while (outroLote) {
        int lote = 0;
        // Each lot is a step of the run's job (see passosDaSincronizacao).
        if ((db && !db->trabalhoContinua(erro)) || !empurrarLote(erro, nullptr, &lote, &outroLote, comRepeticoes))
            return false;
        *aceites += lote;
        comRepeticoes = false;
        outroLote = outroLote && !relogio.hasExpired(TEMPO_LOTES_MS);
    }
    return true;
}

bool WebSyncClient::empurrarLote(QString *erro, int *total, int *aceites, bool *outroLote, bool comRepeticoes)
{
    if (outroLote)
        *outroLote = false;
    if (aceites)
        *aceites = 0;
    if (!pronto(erro, true))
        return false;

    QJsonObject payload = db->syncRecolherPendentes(LIMITE_ENVIO, comRepeticoes);
    const int linhas = linhasDoPayload(payload);
    const int linhasCatalogo = linhasDoCatalogo(payload);
    bool cheio = false;
    for (auto it = payload.constBegin(); it != payload.constEnd(); ++it)
        cheio = cheio || it.value().toArray().size() >= LIMITE_ENVIO;
    payload.insert(QStringLiteral("loja_id"), lojaId);
    if (total)
        *total = linhas;
    // The first batch of a push (the one that sends the retry lists again) starts the
    // summary; the later batches of a run add to it.
    const bool primeiroLote = comRepeticoes;
    if (linhas == 0) {
        // Nothing failed in a push of nothing: the failures of an earlier push must not
        // be reported again at the end of this run.
        if (primeiroLote) {
            entradasFalhas.clear();
            resumoFalhas.clear();
        }
        return true;
    }

    // The body carries users' PINs and the request the bearer key: neither is logged.
    // Rows are marked sent only against the store they went to: when another program
    // linked the till to another store meanwhile, pedidoJson drops the reply and they go
    // again, to that one (a run holds the job lock, which a store switch needs, until the
    // rows are recorded).
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("POST"), QStringLiteral("/api/sync/push.php"),
                    QJsonDocument(payload).toJson(QJsonDocument::Compact), TEMPO_PEDIDO_MS, &resposta, erro,
                    QStringLiteral("sync.erro_servidor_rejeitou")))
        return false;

    const QJsonObject rejeitados = resposta.value(QStringLiteral("rejeitados")).toObject();
    if (rejeitados.value(QStringLiteral("docs")).toArray().size()
            + rejeitados.value(QStringLiteral("consultas")).toArray().size()
        >= 1) {
        // Another installation is numbering in this store's series: nothing is recorded.
        *erro = bloquearPorNumeracao();
        return false;
    }

    const QJsonObject falhas = resposta.value(QStringLiteral("falhas")).toObject();
    if (primeiroLote)
        entradasFalhas.clear();
    entradasFalhas += entradasDasFalhas(falhas);
    resumoFalhas = resumirFalhas(entradasFalhas);
    QJsonObject falhados;
    guardarSoConfirmados(payload, resposta.value(QStringLiteral("aplicados")).toObject(), falhas, &falhados);
    const bool registadas = db->syncConfirmarEnviados(payload, falhados);
    payload.remove(QStringLiteral("loja_id"));
    if (aceites)
        *aceites = linhasDoPayload(payload);
    // Another batch while this one was full and moved on: every movement row recorded
    // (sent or kept to retry) and every catalogue row taken, or the next batch would only
    // send the same rows again.
    if (outroLote)
        *outroLote = cheio && registadas && linhasDoCatalogo(payload) == linhasCatalogo;
    return true;
}
