#pragma once

// The ids of the sections and printers made at this till. Articles keep the id of a
// deleted section and sections the id of a deleted printer, so a new row must never take
// an id that was used before: it would gather what pointed to the old one (the bar's
// tickets coming out of a new receipt printer). Table ids_usados keeps, per table, the
// highest id the table has ever held; triggers of the file raise it on every insert and
// every change of id, whoever writes (this program, another one on the same file, the
// pull, a peer's INSERT OR REPLACE), so the mark needs no code of its own in any writer.

#include <QList>
#include <QPair>
#include <QString>

class DatabaseManager;
class QSqlDatabase;

// Makes the mark table and its triggers where any is missing (at every open). A table
// without a mark yet starts at its highest id. A store that has them all is left as it
// is, without taking the write lock. False with the reason in *erro.
bool db_prepararIdsUsados(DatabaseManager *db, QString *erro);

// The marks of the open store, one (table, highest id handed out) per marked table: its
// mark, its highest id and the highest id another table points to. False with the reason
// in *erro.
bool db_lerMarcasIdsUsados(DatabaseManager *db, QList<QPair<QString, qint64>> *marcas, QString *erro);
// Raises the marks of another copy of the store, on that copy's own connection (inside
// its transaction), to at least `marcas`: a backup put in place of the live store never
// hands out again an id the live store had handed out. A mark never goes down. False with
// the driver's text in *erro.
bool db_subirMarcasIdsUsados(QSqlDatabase &copia, const QList<QPair<QString, qint64>> &marcas, QString *erro);
