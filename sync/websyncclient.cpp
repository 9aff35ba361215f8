#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"

WebSyncClient::WebSyncClient(DatabaseManager *db, QObject *parent)
    : QObject(parent)
    , db(db)
{
}

void WebSyncClient::carregarConfigDaBd()
{
    if (!db)
        return;
    servidorUrl = db->configStr(QStringLiteral("sync_servidor_url"), QString()).trimmed();
    if (servidorUrl.endsWith(QLatin1Char('/')))
        servidorUrl.chop(1);
    apiKey = db->configStr(QStringLiteral("sync_api_key"), QString()).trimmed();
    bool ok = false;
    lojaId = db->configStr(QStringLiteral("sync_loja_id"), QStringLiteral("0")).toInt(&ok);
    if (!ok)
        lojaId = 0;
}

bool WebSyncClient::configurado() const
{
    // The transport to the central server is not part of this build.
    return false;
}

bool WebSyncClient::sincronizarAgora(QString *erro)
{
    const QString mensagem = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
    if (erro)
        *erro = mensagem;
    Q_EMIT sincronizacaoConcluida(false, mensagem);
    return false;
}

bool WebSyncClient::lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro)
{
    if (vazia)
        *vazia = false;
    Q_UNUSED(nomeLoja);
    if (erro)
        *erro = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
    return false;
}
