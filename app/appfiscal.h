#pragma once

#include <QList>
#include <QString>

class DatabaseManager;

// One VAT category of the current fiscal module.
struct CategoriaIva {
    QString codigo;    // stored with articles: "normal", "intermedia", "reduzida", ...
    QString descricao; // label shown with the rate
    double taxa = 0.0; // percent: 23 means 23 %
};

// The process-wide fiscal context: module code, currency, brand text, VAT tables, quick
// cash amounts and the store's identity fields. Loaded from the configuration by
// carregar; every getter returns a fresh copy built from the module current at that
// moment.
namespace AppFiscal {

// Reloads the whole state from the configuration; a null db leaves it unchanged.
void carregar(DatabaseManager *db);

QString modulo();
// True for the codes of the modules the program knows ("PT", "MZ", "IE", "NL"), compared
// exactly; any other code would run with the Portuguese rules under another name.
bool moduloConhecido(const QString &codigo);
// True when `codigo` may be stored as the fiscal module of `db`: a known module, and, once
// a document exists, only the module stored (documents already issued were numbered and
// signed under it; it decides the currency and rates of every sale).
bool moduloGravavel(DatabaseManager *db, const QString &codigo);
QString moeda();
QString marca();
// The currency for use after an amount: "€" stays "€", "MT " becomes " MT".
QString moedaSuf();
QList<int> presetsNumerario();
QList<double> taxasIva();
QList<CategoriaIva> categoriasIva();
// The rate of a category code (trimmed; empty means "normal"); an unknown code costs
// the normal rate.
double taxaPorCodigo(const QString &codigo);
// One store field by its name ("nome", not "loja_nome"); empty for any other name.
QString campoLoja(const QString &chave);

} // namespace AppFiscal
