#pragma once

#include "support/bdteste.h"
#include "support/relatoriocomparavel.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <functional>

class WebSyncClient;

// Fixtures of the store data maintenance tests: a store with a row in every table, the
// row counts of a list of tables, and a fixed clock for the names of copies and backups.

// The 26 tables of the store data, in the order the wipe empties them.
QStringList tabelasDaLoja();

// Fills every table of the store with at least one row (a sale with its lines, payment,
// consultation, stock and cash rows, an open bill, recipes, a warehouse, a series), a role
// permission, the push cursors and the link keys of a store linked to store id 7.
bool preencherLoja(BdTeste &t);

// What a store needs to sell (after a wipe has emptied it, say): article 1 "Café", the
// users 1 and 2 and an open till; a second program sells with POS_SEGUNDO_ARTIGO=1.
bool prontaParaVender(BdTeste &t);

// Rows of each table, by name.
QMap<QString, int> contarLinhas(BdTeste &t, const QStringList &tabelas);

// The sync page's table summary against COUNT(*) of each of its tables, and the kept
// count of each history table against COUNT(*) too (after the page has been read, every
// one of them has its count row): one line per difference, empty when all agree.
QStringList resumoDiferenteDasTabelas(BdTeste &t);

// Damages the live store as a file gone bad can be: a table "notas" whose column
// declared NOT NULL holds a NULL (no copy of it passes its check). False when a step fails.
bool danificarLoja(BdTeste &t);

// The sales reports of till `posto` of the days `de` to `ate`, as one and day by day, as
// the console reads them (from the day and month summaries) against those the documents
// themselves give (read with the summaries out of reach): empty when they agree, else both.
QString relatorioDiferenteDosDocumentos(BdTeste &t, const QString &de, const QString &ate, int posto = 1);

// Every configuration pair.
QMap<QString, QString> configuracao(BdTeste &t);

// Sets the manager's clock to a fixed local date and time; returns it.
QDateTime fixarRelogio(DatabaseManager *db, const QDateTime &momento);

// Opens the database file on a connection of its own and runs `acao` with a query on it;
// what `acao` returns, or false when the file cannot be opened.
bool noFicheiro(const QString &caminho, const std::function<bool(QSqlQuery &)> &acao);

// True when the file holds a database in which `consulta` gives at least one row.
bool ficheiroTemLinha(const QString &caminho, const QString &consulta);

// The jobs that take the busy guard and act on the store as a whole, for tables of cases
// that run each of them. Built, it has filled the store (preencherLoja), made the backup
// "antes" (the one a restore puts back) and a store-configuration file that switches the
// till to store 8 (the switch wipes the store); the sync jobs need a client.
class TrabalhosDaLoja
{
public:
    enum Trabalho {
        Limpeza,             // limparDadosLoja
        CopiaELimpeza,       // copiarELimparDadosLoja
        LimpezaMovimentos,   // limparMovimentosLocais
        Reposicao,           // reporBackup of "antes"
        DesbloqueioComReset, // desbloquearComResetQml by the manager
        TrocaDeLoja,         // importarConfigJsonQml forcing the switch to store 8
        Sincronizacao,       // WebSyncClient::sincronizarAgora
        RestauroHistorico,   // WebSyncClient::restaurarHistorico
    };

    explicit TrabalhosDaLoja(BdTeste &t, WebSyncClient *cliente = nullptr);
    bool pronto() const { return feito; }
    // Runs one; its result, with the reason in *erro when it failed.
    bool executar(int trabalho, QString *erro);
    // The safety copy the last job reported (empty when it made none).
    QString copia;

private:
    BdTeste &t;
    WebSyncClient *cliente;
    QString backup;
    QString ficheiroTroca;
    bool feito = false;
};
