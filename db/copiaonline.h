#pragma once

// A copy of the open store made by SQLite's online backup from the program's own
// connection: the pages are copied as they are, a batch at a time, into a new file.

#include <QString>
#include <QtGlobal>

#include <functional>

class QSqlDatabase;

// What a copy made in steps tells after each step: the pages copied so far and the pages
// of the whole store.
using ProgressoCopia = std::function<void(qint64 feitas, qint64 total)>;

enum class CopiaOnline {
    Feita,
    // The connection's SQLite library cannot be reached from here (a driver that carries
    // its own copy of SQLite, or a system without the means to find it): nothing was
    // written, and the caller copies some other way through the same connection.
    Indisponivel,
    Falhou,
};

// Copies the database open on `bd` into the new file `destino` with SQLite's online backup,
// called on `bd`'s own connection through the very SQLite library the Qt driver uses: the
// live file is never opened by anything else, so the connection keeps its locks, whatever
// its locking mode. Each step reads the store under its own read transaction; a change
// written through `bd` between steps is carried into the copy, and one written by another
// program starts the copy again, so the file is always one consistent state of the store,
// never older than the call. After a few such restarts, or once the pages copied in vain
// reach half the store, the rest is copied in one step under one read transaction (which
// the WAL lets run beside the other program's writes), so a copy ends within a bound of
// its own size, however often others write. `progresso` (may be empty)
// is called after every step. Falhou with the reason in *detalhe; the half-written file is
// the caller's to remove.
CopiaOnline db_copiarOnline(QSqlDatabase &bd, const QString &destino, const ProgressoCopia &progresso,
                            QString *detalhe);
