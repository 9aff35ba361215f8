// The pull of the catalogue and settings from the central server.

#include "app/databasemanager.h"
#include "sync/websyncclient.h"

#include <QJsonObject>

bool WebSyncClient::puxarCatalogo(QString *erro)
{
    if (!pronto(erro, true))
        return false;
    // A store blocked after a backup restore takes nothing from the server until a super
    // user unblocks it: the restored data and the server's disagree, and a pulled row
    // could point at an id the restore handed out again.
    if (bloqueadoPorReposicao(erro))
        return false;
    const Ligacao ligacao = ligacaoGuardada();
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("GET"), QStringLiteral("/api/sync/pull.php?loja_id=%1").arg(lojaId), QByteArray(),
                    TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    // Another store's name, tax number and catalogue never reach a till linked elsewhere
    // meanwhile: the link is read again inside the apply's transaction, which no store
    // switch can then pass.
    return db->syncAplicarCatalogo(resposta, erro, mesmaLigacao(ligacao));
}
