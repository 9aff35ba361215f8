#pragma once

// The day summaries behind the sales reports (db/db_relatorios.cpp).

class DatabaseManager;
class QSqlDatabase;
class QString;

// Makes, on the open store, the tables of the day and month summaries and the triggers
// that keep them true, where any is missing or not as this version makes it, and drops
// what earlier versions made for them and is no longer used (db_prepararDerivados). False
// with the reason in *erro: the reports then read the documents.
bool db_prepararResumosDosDias(DatabaseManager *db, QString *erro);

// Forgets every day and month summary, inside the caller's transaction: each is summed
// again when a report next reads it. For a restore or a wipe of the documents, whose rows
// the triggers then need not follow one by one. False with the reason in *erro.
bool db_esquecerResumos(QSqlDatabase &bd, QString *erro);
