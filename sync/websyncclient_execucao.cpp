// The sync run and the requests it is made of: the ping, the store's history check and the
// numbering check.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const int TEMPO_PEDIDO_MS = 15000;
const QString CAMINHO_PING = QStringLiteral("/api/sync/ping.php");

} // namespace

bool WebSyncClient::pedidoJson(const QString &metodo, const QString &caminho, const QByteArray &corpo,
                               int timeoutMs, QJsonObject *resposta, QString *erro, const char *chavePadrao)
{
    bool ok = false;
    const QByteArray corpoResposta = metodo == QLatin1String("POST")
                                         ? httpPost(caminho, corpo, &ok, erro, timeoutMs)
                                         : httpGet(caminho, &ok, erro, timeoutMs);
    if (!ok)
        return false;
    // An empty body, one that is not JSON, or a JSON array all read as an empty object,
    // and so as a refusal.
    const QJsonObject objeto = QJsonDocument::fromJson(corpoResposta).object();
    if (!objeto.value(QStringLiteral("ok")).toBool(false)) {
        const QJsonValue texto = objeto.value(QStringLiteral("erro"));
        *erro = texto.isString() ? texto.toString() : I18n::t(QLatin1String(chavePadrao));
        return false;
    }
    *resposta = objeto;
    return true;
}

bool WebSyncClient::ping(QString *erro)
{
    if (!configurado()) {
        *erro = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
        return false;
    }
    QJsonObject resposta;
    return pedidoJson(QStringLiteral("GET"), CAMINHO_PING, QByteArray(), TEMPO_PEDIDO_MS, &resposta, erro);
}

bool WebSyncClient::lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro)
{
    *vazia = false;
    if (!configurado()) {
        *erro = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
        return false;
    }
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("GET"), CAMINHO_PING, QByteArray(), TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    *nomeLoja = resposta.value(QStringLiteral("loja")).toString();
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
