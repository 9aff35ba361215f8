#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The whole content of a file or resource as UTF-8 text; empty when it cannot be opened.
QString db_lerFicheiroTexto(const QString &caminho);

// The statements of a SQL script: "--" comments cut to the end of the line, then split
// at ";" and trimmed, empty pieces dropped. Scripts hold no ";" or "--" inside literals.
QStringList db_dividirScriptSql(const QString &script);

// Runs one statement; on failure `erro` gets the error text, " — SQL: " and the
// statement's first 120 characters.
bool db_executarInstrucaoSql(const QSqlDatabase &db, const QString &instrucao, QString *erro);

// Runs every statement of a script in order, without a transaction; stops at the first
// failure (see db_executarInstrucaoSql for the error text).
bool db_executarScriptSql(const QSqlDatabase &db, const QString &script, QString *erro);
