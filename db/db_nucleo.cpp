#include "app/databasemanager.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

bool db_ehSqlite(const QSqlDatabase &db)
{
    return db.driverName().contains(QLatin1String("SQLITE"));
}

QString db_novoUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool db_executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro)
{
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : valores)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (ok)
        return true;
    const QString texto = q.lastError().text();
    qWarning() << "DB Query erro:" << texto << "\nSQL:" << sql;
    if (erro)
        *erro = texto;
    return false;
}

DatabaseManager::DatabaseManager(QObject *parent)
    : QObject(parent)
{
}

DatabaseManager::~DatabaseManager()
{
    removerLigacao();
}

void DatabaseManager::fechar()
{
    if (bd.isOpen())
        bd.close();
}

void DatabaseManager::removerLigacao()
{
    if (!bd.isValid())
        return;
    if (bd.isOpen())
        bd.close();
    const QString nome = bd.connectionName();
    bd = QSqlDatabase();
    if (!nome.isEmpty())
        QSqlDatabase::removeDatabase(nome);
}

QString DatabaseManager::ultimoErro() const
{
    return erroTexto;
}

bool DatabaseManager::executar(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    erroTexto = query.lastError().text();
    if (erroTexto.trimmed().isEmpty())
        erroTexto = sql.trimmed().isEmpty() ? QStringLiteral("instrução SQL vazia") : QStringLiteral("erro desconhecido da base de dados");
    qWarning() << "DB Query erro:" << erroTexto << "\nSQL:" << sql;
    return false;
}

bool DatabaseManager::iniciarTransacao()
{
    // IMMEDIATE takes the write lock at once, so a second program writing the same file
    // waits for it within the busy time-out instead of failing at its first write with
    // "database is locked" (a deferred transaction cannot wait once it holds a read lock).
    QSqlQuery q(bd);
    return executar(q, QStringLiteral("BEGIN IMMEDIATE"));
}
