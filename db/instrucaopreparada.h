#pragma once

// One use of a statement prepared once per connection (DatabaseManager::instrucaoPreparada):
// bind, run, read, and on leaving the scope the statement is reset, so that a reading left
// unfinished never keeps a snapshot of the database open (which would stop a later write
// transaction from taking the lock).

#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class InstrucaoPreparada
{
public:
    InstrucaoPreparada(DatabaseManager *db, const QString &sql);
    ~InstrucaoPreparada();
    InstrucaoPreparada(const InstrucaoPreparada &) = delete;
    InstrucaoPreparada &operator=(const InstrucaoPreparada &) = delete;

    // Binds the values in order and runs the statement. On failure it logs the statement
    // as DatabaseManager::executar does and gives the driver's error text in *erro.
    bool executar(const QVariantList &valores, QString *erro = nullptr);
    // The same without the log line; the reason is then in erro().
    bool correr(const QVariantList &valores);
    QString erro() const { return ultimoErro; }

    // The statement after executar: its rows, its last insert id.
    bool next() { return q && q->next(); }
    QVariant value(int i) const { return q ? q->value(i) : QVariant(); }
    QSqlQuery &consulta() { return *q; }

private:
    QString sql;
    QString ultimoErro;
    QSqlQuery *q = nullptr;
};
