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
