// The pull of the catalogue and settings from the central server.

#include "app/databasemanager.h"
#include "sync/websyncclient.h"

#include <QJsonObject>

bool WebSyncClient::puxarCatalogo(QString *erro)
{
    if (!pronto(erro, true))
        return false;
    const Ligacao ligacao = ligacaoGuardada();
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("GET"), QStringLiteral("/api/sync/pull.php?loja_id=%1").arg(lojaId), QByteArray(),
                    TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    // Another store's name, tax number and catalogue never reach a till linked elsewhere
    // meanwhile.
    if (ligacaoMudou(ligacao, erro))
        return false;
    return db->syncAplicarCatalogo(resposta, erro);
}
