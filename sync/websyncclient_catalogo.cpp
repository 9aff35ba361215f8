// The pull of the catalogue and settings from the central server.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "sync/websyncclient.h"

#include <QJsonObject>

bool WebSyncClient::puxarCatalogo(QString *erro)
{
    if (!configurado()) {
        *erro = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
        return false;
    }
    if (!db) {
        *erro = I18n::t(QStringLiteral("sync.erro_sem_bd_local"));
        return false;
    }
    bool ok = false;
    const QByteArray corpo =
        httpGet(QStringLiteral("/api/sync/pull.php?loja_id=%1").arg(lojaId), &ok, erro, 15000);
    if (!ok)
        return false;

    QJsonObject resposta;
    if (!lerEnvelope(corpo, QStringLiteral("sync.erro_resposta_inesperada"), &resposta, erro))
        return false;
    return db->syncAplicarCatalogo(resposta, erro);
}
