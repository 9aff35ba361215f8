#pragma once

#include "support/bdteste.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <functional>

// Fixtures of the store data maintenance tests: a store with a row in every table, the
// row counts of a list of tables, and a fixed clock for the names of copies and backups.

// The 26 tables of the store data, in the order the wipe empties them.
QStringList tabelasDaLoja();

// Fills every table of the store with at least one row (a sale with its lines, payment,
// consultation, stock and cash rows, an open bill, recipes, a warehouse, a series), a role
// permission, the push cursors and the link keys of a store linked to store id 7.
bool preencherLoja(BdTeste &t);

// Rows of each table, by name.
QMap<QString, int> contarLinhas(BdTeste &t, const QStringList &tabelas);

// Every configuration pair.
QMap<QString, QString> configuracao(BdTeste &t);

// Sets the manager's clock to a fixed local date and time; returns it.
QDateTime fixarRelogio(DatabaseManager *db, const QDateTime &momento);

// Opens the database file on a connection of its own and runs `acao` with a query on it;
// what `acao` returns, or false when the file cannot be opened.
bool noFicheiro(const QString &caminho, const std::function<bool(QSqlQuery &)> &acao);

// True when the file holds a database in which `consulta` gives at least one row.
bool ficheiroTemLinha(const QString &caminho, const QString &consulta);
