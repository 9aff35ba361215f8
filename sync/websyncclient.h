#pragma once

#include <QObject>
#include <QString>

class DatabaseManager;

// The central-server client. This build has no central server interface yet: the client
// reads its settings but never reports itself configured, so no sync run is ever started.
class WebSyncClient : public QObject
{
    Q_OBJECT

public:
    explicit WebSyncClient(DatabaseManager *db, QObject *parent = nullptr);

    void carregarConfigDaBd();
    bool configurado() const;
    bool sincronizarAgora(QString *erro);
    bool lojaVaziaNoServidor(bool *vazia, QString *nomeLoja, QString *erro);

Q_SIGNALS:
    void sincronizacaoConcluida(bool ok, const QString &mensagem);

private:
    DatabaseManager *db = nullptr;
    QString servidorUrl;
    QString apiKey;
    int lojaId = 0;
};
