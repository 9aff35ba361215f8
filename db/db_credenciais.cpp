// Credentials of the configuration store, kept protected at rest.

#include "app/databasemanager.h"
#include "app/protecaocredenciais.h"

#include <QDebug>

QString DatabaseManager::configCredencial(const QString &chave, const QString &def)
{
    // configStr gives def only when the key has no row, so a sentinel tells that apart.
    const QString semLinha = QStringLiteral("\x01");
    const QString guardado = configStr(chave, semLinha);
    if (guardado == semLinha)
        return def;
    bool ok = true;
    QString erro;
    const QString valor = ProtecaoCredenciais::desprotegerTexto(guardado, &ok, &erro);
    if (!ok)
        qWarning().noquote() << "Credencial" << chave << "ilegível:" << erro;
    return valor;
}

bool DatabaseManager::configDefinirCredencial(const QString &chave, const QString &valor)
{
    // The store protects every credential key it writes.
    return configSet(chave, valor);
}

bool DatabaseManager::ehChaveCredencial(const QString &chave)
{
    return chave == QLatin1String("sync_api_key") || chave == QLatin1String("at_password_enc")
           || chave == QLatin1String("crypto_key_v1");
}
