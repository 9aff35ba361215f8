// The sync run and the requests it is made of: the ping, the store's history check and the
// numbering check.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"

#include <QJsonObject>

namespace {

const QString CAMINHO_PING = QStringLiteral("/api/sync/ping.php");
// Between the run's message and each warning appended to it.
const QString SEPARADOR_AVISO = QStringLiteral(" \u2014 \u26A0 ");

} // namespace

bool WebSyncClient::pedidoJson(const QString &metodo, const QString &caminho, const QByteArray &corpo,
                               int timeoutMs, QJsonObject *resposta, QString *erro, const QString &chaveErroPadrao)
{
    bool ok = false;
    // A reply belongs to the store the request went to: when another program linked the
    // store file to another store while it waited, the reply is dropped with a message.
    const Ligacao antes = ligacaoGuardada();
    const QByteArray corpoResposta = pedidoHttp(metodo, urlServidor(caminho), apiKey, corpo, &ok, erro, timeoutMs);
    if (ligacaoMudou(antes, erro))
        return false;
    return ok && lerEnvelope(corpoResposta, chaveErroPadrao, resposta, erro);
}

bool WebSyncClient::ping(QString *erro)
{
    if (!pronto(erro))
        return false;
    QJsonObject resposta;
    return pedidoJson(QStringLiteral("GET"), CAMINHO_PING, QByteArray(), TEMPO_PEDIDO_MS, &resposta, erro);
}

bool WebSyncClient::lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro)
{
    *vazia = false;
    // The history check asks about the store the database belongs to now (pronto takes it).
    if (!pronto(erro))
        return false;
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("GET"), CAMINHO_PING, QByteArray(), TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    *nomeLoja = textoDoServidor(resposta.value(QStringLiteral("loja")).toString());
    // Only a count that reads as the whole number 0 is an empty store: a missing or
    // unreadable count must not let a till skip the history it should restore.
    *vazia = resposta.value(QStringLiteral("docs_no_servidor")).toInteger(-1) == 0;
    return true;
}

QVariantMap WebSyncClient::lojaVaziaNoServidorQml()
{
    bool vazia = false;
    QString nomeLoja;
    QString erro;
    const bool ok = lojaVaziaNoServidor(&vazia, &nomeLoja, &erro);
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("vazia"), vazia},
            {QStringLiteral("nomeLoja"), nomeLoja},
            {QStringLiteral("erro"), erro}};
}

namespace {

// A highest number as the numbering check compares it: a JSON number or a stored value,
// anything else 0.
qint64 numeroCentral(const QJsonValue &v)
{
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

// True when some type of `central` numbers above the same type of `local`; a type the
// till has never numbered counts locally as 0.
bool centralAcima(const QJsonObject &central, const QVariantMap &local)
{
    for (auto it = central.constBegin(); it != central.constEnd(); ++it) {
        if (local.value(it.key()).toLongLong() < numeroCentral(it.value()))
            return true;
    }
    return false;
}

} // namespace

bool WebSyncClient::verificarNumeracao(bool *divergente, QString *aviso)
{
    *divergente = false;
    aviso->clear();
    if (!db)
        return true;
    QJsonObject resposta;
    QString erro;
    if (!pedidoJson(QStringLiteral("GET"), QStringLiteral("/api/sync/verificar_numeracao.php"), QByteArray(),
                    TEMPO_PEDIDO_MS, &resposta, &erro)) {
        *aviso = I18n::t(QStringLiteral("gestao.sync_verificacao_numeracao_falhou"));
        return true;
    }
    const QVariantMap local = db->numeracaoLocalInfo(1);
    // Numbers of different series say nothing about each other.
    if (resposta.value(QStringLiteral("doc_serie")).toString() != local.value(QStringLiteral("doc_serie")).toString())
        return true;
    *divergente = centralAcima(resposta.value(QStringLiteral("docs")).toObject(),
                               local.value(QStringLiteral("docs")).toMap())
                  || centralAcima(resposta.value(QStringLiteral("consultas")).toObject(),
                                  local.value(QStringLiteral("consultas")).toMap());
    return true;
}

QString WebSyncClient::mensagemBloqueio(const QString &motivo)
{
    return motivo == QLatin1String("numeracao") ? I18n::t(QStringLiteral("gestao.sync_bloqueado_erro_numeracao"))
                                                 : I18n::t(QStringLiteral("gestao.sync_bloqueado_erro"));
}

bool WebSyncClient::sincronismoBloqueado(QString *mensagem) const
{
    if (!db || !db->configBool(QStringLiteral("sync_bloqueado")))
        return false;
    *mensagem = mensagemBloqueio(db->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup")));
    return true;
}

bool WebSyncClient::bloqueadoPorReposicao(QString *mensagem) const
{
    if (!db || !db->configBool(QStringLiteral("sync_bloqueado"))
        || db->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup")) == QLatin1String("numeracao"))
        return false;
    *mensagem = mensagemBloqueio(QStringLiteral("backup"));
    return true;
}

QString WebSyncClient::bloquearPorNumeracao()
{
    db->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1"));
    db->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao"));
    return mensagemBloqueio(QStringLiteral("numeracao"));
}

bool WebSyncClient::sincronizarAgora(QString *erro)
{
    // Two runs must never interleave (two pushes of the same rows, or a confirmation
    // between another push's request and its own), nor a run with a restore or a wipe.
    // A run asked for meanwhile starts nothing and leaves the signal to the running one.
    TrabalhoExclusivo trabalho(db);
    if (!trabalho.obtido(erro))
        return false;
    // Another program on the same store may have linked it to another store since this
    // client took its link: the run goes to the store the database now belongs to.
    acompanharLigacaoGuardada();
    QString mensagem;
    const bool ok = passosDaSincronizacao(&mensagem);
    if (!ok)
        *erro = mensagem;
    // Released first: a receiver of the signal may start the next run at once.
    trabalho.libertar();
    Q_EMIT sincronizacaoConcluida(ok, mensagem);
    return ok;
}

bool WebSyncClient::passosDaSincronizacao(QString *mensagem)
{
    // Before each step that writes or sends: a run whose lock file went meanwhile stops,
    // since another program may now be running its own.
    const auto continua = [this](QString *erro) { return !db || db->trabalhoContinua(erro); };
    if (sincronismoBloqueado(mensagem)) {
        // Nothing is sent while blocked. Blocked by the numbering, the catalogue, settings
        // and permissions still arrive when the server answers; blocked after a backup
        // restore, nothing does (puxarCatalogo refuses), so the server is not even asked.
        QString erroIgnorado;
        if (!bloqueadoPorReposicao(&erroIgnorado) && ping(&erroIgnorado) && continua(&erroIgnorado))
            puxarCatalogo(&erroIgnorado);
        return false;
    }

    if (!ping(mensagem) || !continua(mensagem))
        return false;

    bool divergente = false;
    QString aviso;
    verificarNumeracao(&divergente, &aviso);
    if (!continua(mensagem))
        return false;
    // Higher numbers on the server with movements waiting: another installation numbers
    // in this store's series, and pushing would mix the two. Without pending movements
    // there is nothing to mix: catalogue rows waiting (a fresh till's administrator, say)
    // carry no numbers.
    if (db && divergente && db->syncContarPendentes().movimentos() > 0) {
        *mensagem = bloquearPorNumeracao();
        return false;
    }

    // The pictures first, so the catalogue rows pushed next carry the server's names.
    QString erroImagens;
    enviarImagensLocaisPendentes(&erroImagens);

    // The message counts the rows the server took: a row it failed is not "sent".
    int aceites = 0;
    if (!empurrarEmLotes(mensagem, &aceites))
        return false;
    if (!continua(mensagem) || !puxarCatalogo(mensagem))
        return false;

    // "Synced" only when nothing failed and nothing waits: rows the server failed, and rows
    // left for a later run (a backlog beyond this run's time, retries beyond one push's
    // share), are said with their numbers.
    const int pendentes = db ? db->syncContarPendentes().total() : 0;
    if (falhasDoEnvio() == 0 && pendentes == 0)
        *mensagem = I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), aceites}});
    else
        *mensagem = I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                            {{QStringLiteral("n"), aceites},
                             {QStringLiteral("falhados"), falhasDoEnvio()},
                             {QStringLiteral("pendentes"), pendentes}});
    if (!aviso.isEmpty())
        *mensagem += SEPARADOR_AVISO + aviso;
    if (!resumoFalhas.isEmpty())
        *mensagem += SEPARADOR_AVISO + resumoFalhas;
    return true;
}

QVariantMap WebSyncClient::sincronizarAgoraQml()
{
    QString erro;
    const bool ok = sincronizarAgora(&erro);
    return db_resultado(ok, erro);
}
