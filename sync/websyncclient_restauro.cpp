// The history restore: the store's sales and cash history fetched from the central server
// and inserted at the till.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/trabalhoexclusivo.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The whole history comes in one reply.
const int TEMPO_RESTAURO_MS = 120000;

} // namespace

bool WebSyncClient::restaurarHistorico(QString *erro, int *totalDocs, int *totalConsultas)
{
    if (totalDocs)
        *totalDocs = 0;
    if (totalConsultas)
        *totalConsultas = 0;
    if (!pronto(erro, true))
        return false;
    TrabalhoExclusivo trabalho(db);
    if (!trabalho.obtido(erro))
        return false;

    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("GET"), QStringLiteral("/api/sync/restaurar.php?loja_id=%1").arg(lojaId),
                    QByteArray(), TEMPO_RESTAURO_MS, &resposta, erro))
        return false;
    // Every received element counts, also those already known at the till.
    if (totalDocs)
        *totalDocs = int(resposta.value(QStringLiteral("docs")).toArray().size());
    if (totalConsultas)
        *totalConsultas = int(resposta.value(QStringLiteral("consultas")).toArray().size());
    return db->syncRestaurarHistorico(resposta, erro);
}

QVariantMap WebSyncClient::restaurarHistoricoQml()
{
    QString erro;
    int totalDocs = 0;
    int totalConsultas = 0;
    const bool ok = restaurarHistorico(&erro, &totalDocs, &totalConsultas);
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("erro"), erro},
            {QStringLiteral("totalDocs"), totalDocs},
            {QStringLiteral("totalConsultas"), totalConsultas}};
}
