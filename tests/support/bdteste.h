#pragma once

#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

class ModeloBd;

// A freshly provisioned database in its own temporary folder, open on a DatabaseManager.
// While it lives, the secret that protects credentials is kept in that folder too
// (pastaSegredo()), never in the user's configuration folder.
class BdTeste
{
public:
    BdTeste();
    // A copy of the store `modelo` provisioned, with its secret, open in a folder of its own.
    explicit BdTeste(const ModeloBd &modelo);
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
    friend class ModeloBd;
    // Closes the store and copies its file and its secret into `destino`.
    bool copiarFechadaPara(const QString &destino);

    QTemporaryDir dir;
    DatabaseManager gestor;
    bool aberta = false;
    QString pastaSegredoAnterior;
};

// A store provisioned once and copied for every case that starts from it. Creating the
// schema, the first-run data and a fixture's rows takes a large part of a screen case;
// copying the closed file takes almost nothing, so a program with many cases provisions
// once (in initTestCase, or the first time a case asks) and each case opens its own copy:
//
//   ModeloBd modelo([](BdTeste &t) { return t.sql("INSERT INTO familias ..."); });
//   ...
//   BdTeste t(modelo);   // a store of its own, in its own folder, with those rows
//
// The template holds rows only: what a case sets in the process (the language, the fiscal
// context, a window) it sets on its copy. The template's file is closed once provisioned,
// so copying it is copying a file, not a live store. Provisioning opens and closes a store
// on the one connection the store manager has, so a template is made while no other store
// is open: in initTestCase, or at the start of a case before its own store.
class ModeloBd
{
public:
    // A fresh store, then `preparar` on it (when given; false fails the template).
    explicit ModeloBd(const std::function<bool(BdTeste &)> &preparar = {});

    bool ok() const { return pronto; }
    QString pasta() const { return dir.path(); }

private:
    QTemporaryDir dir;
    bool pronto = false;
};

// A new store (the schema and the first-run data only), provisioned the first time it is
// asked for: `BdTeste t(lojaNova());` starts a case as `BdTeste t;` does, without
// provisioning again. Ask for it first while no store is open (see ModeloBd).
const ModeloBd &lojaNova();

// The number of rows of `tabela`.
int contar(BdTeste &t, const QString &tabela);

// Folder for screenshots and other artefacts of the tests (in the build folder).
QString pastaArtefactos();
