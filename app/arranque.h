#pragma once

#include <QString>
#include <QStringList>

class DatabaseManager;
class QApplication;
class QIcon;
class QWidget;

// concluirArranque, executarPrograma, aplicarLetraEcra, mostrarEcraInteiro and
// iconePrograma open or touch windows and are built with the screens
// (app/arranque_ecra.cpp); the rest needs no widgets.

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

// The font families of every screen, in order: the text faces ('Segoe UI', Arial, and
// Noto Sans where neither is installed), DejaVu Sans for the symbols drawn as text
// ("✕", "●", "⌫", "✔"), then the colour emoji face. Without the last two in the list
// the platform's own fallback draws emoji such as "🔒" from a monochrome symbol font.
QStringList familiasLetraEcra();
// The same list as the value of a style sheet's font-family.
QString familiasLetraCss();
// Gives the application font those families: the screens whose style sheet names no
// font (the panels shown through scaling views) take it.
void aplicarLetraEcra();

// Shows a top-level window over the whole of the screen it opens on. Full screen is a
// request that a window manager carries out; a till that boots straight into the
// program has none, so the window is first given the screen's geometry itself.
void mostrarEcraInteiro(QWidget *janela);

// The program's icon at each size it is drawn in (":/icons/icone_<size>.png": 16, 32, 48,
// 64, 128 and 256 pixels), the same images as the Windows icon group that both programs
// embed. The application and the main window carry it.
QIcon iconePrograma();
