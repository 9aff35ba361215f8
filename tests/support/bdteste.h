#pragma once

#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

// A freshly provisioned database in its own temporary folder, open on a DatabaseManager.
// While it lives, the secret that protects credentials is kept in that folder too
// (pastaSegredo()), never in the user's configuration folder.
class BdTeste
{
public:
    BdTeste();
    ~BdTeste();

    bool ok() const { return aberta; }
    DatabaseManager *db() { return &gestor; }
    QString pasta() const { return dir.path(); }
    QString caminho() const { return dir.path() + QStringLiteral("/loja.sqlite"); }
    QString pastaSegredo() const { return dir.path() + QStringLiteral("/segredo"); }

    // Runs a statement (no bound values) and fails the test loudly when it fails.
    bool sql(const QString &instrucao);
    // The same with the values bound in order; *id, when given, receives the id of the
    // row it inserted.
    bool sql(const QString &instrucao, const QVariantList &valores, QVariant *id = nullptr);
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant valor(const QString &consulta);
    // Every row of a query as lists of values.
    QList<QVariantList> linhas(const QString &consulta);
    // Every row of a query as one text, its values joined by "|" (NULL written as NULL).
    QStringList linhasTexto(const QString &consulta);

private:
    QTemporaryDir dir;
    DatabaseManager gestor;
    bool aberta = false;
    QString pastaSegredoAnterior;
};

// The number of rows of `tabela`.
int contar(BdTeste &t, const QString &tabela);

// Folder for screenshots and other artefacts of the tests (in the build folder).
QString pastaArtefactos();
