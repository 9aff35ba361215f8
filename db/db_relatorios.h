#pragma once

// The day summaries behind the sales reports (db/db_relatorios.cpp).

class DatabaseManager;

// Makes, on the open store, the tables of the day summaries, the triggers that keep them
// true and the index of the documents out of shape; each only where it is missing, all
// or none. Logged when they cannot be made: the reports then read the documents.
void db_prepararResumosDosDias(DatabaseManager *db);
