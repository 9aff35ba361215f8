#pragma once

// The day summaries behind the sales reports (db/db_relatorios.cpp).

class DatabaseManager;
class QSqlDatabase;
class QString;

// Makes, on the open store, the tables of the day summaries, the triggers that keep them
// true and the index of the documents out of shape; each only where it is missing, all
// or none. Logged when they cannot be made: the reports then read the documents.
void db_prepararResumosDosDias(DatabaseManager *db);

// Forgets every day and month summary, inside the caller's transaction: each is summed
// again when a report next reads it. For a restore or a wipe of the documents, whose rows
// the triggers then need not follow one by one. False with the reason in *erro.
bool db_esquecerResumos(QSqlDatabase &bd, QString *erro);
