#pragma once

// Running row counts of the history tables (documents, consultations, stock movements,
// cash entries, order cancellations), which grow without bound: counting one of them
// with COUNT(*) reads the whole table. Each has a row in table contagem_linhas, kept
// exact by triggers of the file after every insert and delete, so every program and
// every path that writes these tables keeps it right without code of its own. A table
// gets its row the first time its count is asked for. A row replaced by another program's
// INSERT OR REPLACE (or UPDATE OR REPLACE) is deleted without its delete trigger unless
// that program runs recursive triggers (this one does): the count is then forgotten and
// taken again when next asked for.

#include <QString>
#include <QStringList>

class DatabaseManager;
class QSqlDatabase;

// Whether `tabela` is one of the tables counted this way.
bool db_tabelaContada(const char *tabela);

// Makes the count table and the triggers of every counted table where any is missing (at
// every open, db_prepararDerivados). The counts kept meanwhile, which may have missed
// rows, are forgotten: each is counted again when asked. False with the reason in *erro.
bool db_prepararContagens(DatabaseManager *db, QString *erro);

// The rows of counted table `tabela`: its stored count, or, the first time, COUNT(*)
// stored in one write transaction with the count. When the count cannot be kept (no
// triggers on the table, another program writing, a write refused) the table is counted
// directly, without waiting for that program; 0 when even that fails.
qint64 db_linhasContadas(DatabaseManager *db, const char *tabela);

// Forgets the stored counts of those of `tabelas` that are counted, inside the caller's
// transaction: each is counted again when next asked for. For a bulk job done with the
// triggers off (db_semGatilhos). False with the database's text in *erro.
bool db_esquecerContagens(QSqlDatabase &bd, const QStringList &tabelas, QString *erro);
