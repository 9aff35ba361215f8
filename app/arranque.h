#pragma once

#include <QString>

class DatabaseManager;
class QApplication;

// The data folder: the installation root (the parent of the program's folder) + "/data",
// created on every call. Needs the application object.
QString caminhoPastaDados();

// The same for a given program folder.
QString caminhoPastaDadosDe(const QString &pastaPrograma);

// Moves a loja.sqlite left in the installation root by an older layout into the data
// folder, with its "-wal" and "-shm" companions, when the data folder has none.
void moverBaseDadosAntiga(const QString &pastaPrograma);

// Loads the fiscal context and the interface language and runs the first-run wizard while
// the store is not set up (reloading both when the wizard is finished).
void concluirArranque(DatabaseManager *db);

// Everything main does after creating the application object: data folder, database,
// start-up completion, the event loop. Returns the process exit code (1 when the
// database cannot be opened).
int executarPrograma(QApplication &app, const QString &pastaPrograma);
