#pragma once

// The kept summaries of the sales reports (db/db_resumos.cpp): the sums of each day and
// month of each till's documents, the marks that say which are current, the triggers that
// drop those marks, and the summing that keeps them ahead of the reports, in small slices
// from the event loop. The reports themselves (db/db_relatorios.cpp) plan what they read
// with the functions below.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

class DatabaseManager;
class QSqlDatabase;

// Makes, on the open store, the tables of the day and month summaries and the triggers
// that keep them true, where any is missing or not as this version makes it, and drops
// what earlier versions made for them and is no longer used (db_prepararDerivados). False
// with the reason in *erro: the reports then read the documents.
bool db_prepararResumosDosDias(DatabaseManager *db, QString *erro);

// Forgets every day and month summary, inside the caller's transaction: each is summed
// again when a report next reads it. For a restore or a wipe of the documents, whose rows
// the triggers then need not follow one by one. False with the reason in *erro.
bool db_esquecerResumos(QSqlDatabase &bd, QString *erro);

// ---- Pieces of SQL that the reports and the summing share ------------------------------

// The columns of a document that the totals, the VAT slots and the operators add up, and
// the four slots' rates that the documents are grouped by.
extern const char *const COLUNAS_SOMADAS[11];
extern const char *const COLUNAS_TAXAS[4];

// The columns of `colunas`, each with `prefixo` and put into `formato` ("%1" for the column).
template <std::size_t N>
QString listaColunas(const char *const (&colunas)[N], const QString &prefixo, const char *formato = "%1")
{
    QStringList l;
    for (const char *c : colunas)
        l << QString::fromLatin1(formato).arg(prefixo + QLatin1String(c));
    return l.join(QStringLiteral(", "));
}

// A document's date and time as one text, the key of the till's index of its documents.
QString db_dataHoraResumos(const QString &prefixo = QStringLiteral("d."));

// Condition on `docs d` for the documents of a period, cancelled (`anulado` "1") or not
// ("0"); binds till, lower bound and upper bound, in this order.
QString db_condicaoDocumentos(const char *anulado);

// A day as "yyyy-MM-dd", a month as "yyyy-MM": the keys of the summaries; the first and
// the last second of a day, as the documents' date-time texts are compared.
extern const char DIA_FORMATO[];
QString db_textoDia(const QDate &dia);
QString db_textoMes(const QDate &dia);
QString db_primeiroSegundo(const QDate &dia);
QString db_ultimoSegundo(const QDate &dia);

// ---- What the summaries serve of a report ----------------------------------------------

// What the summaries serve of a report of the days `inicio` to `fim` of till `posto`, on
// the till's day `hoje`, as the store stands.
struct PlanoResumos {
    int posto = 1;
    QDate inicio;
    QDate fim;
    QDate hoje;
    // The days that the summaries serve: from the first to the last day of the period
    // that holds a document of the till, never after `hoje`; none when `de` is invalid.
    QDate de;
    QDate ate;
    // The months (their first days) read whole from their summaries, the last up to
    // `mesesAte`; none when `mesDe` is invalid. The other days are read from their own.
    QDate mesDe;
    QDate mesAte;
    QDate mesesAte;

    bool vazio() const { return !de.isValid(); }
    bool comMeses() const { return mesDe.isValid(); }
    bool doMes(const QDate &dia) const { return comMeses() && dia >= mesDe && dia <= mesesAte; }
};

// What the summaries of a plan lack, as the store stands: the days read on their own
// without a mark of this version, and the months whose summary is missing, covers other
// days or was marked by someone else; everything when the triggers that keep the marks
// true are not all on the store (a bulk job of another program half way, say).
struct FaltasResumos {
    QList<QDate> dias;
    QList<QDate> meses;
    bool semGatilhos = false;

    bool nenhuma() const { return !semGatilhos && dias.isEmpty() && meses.isEmpty(); }
};

// The plan of a report; with `porDia`, every day is read on its own (day by day).
bool db_planearResumos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje,
    bool porDia, PlanoResumos *p, QString *erro);
bool db_faltasDosResumos(DatabaseManager *db, const PlanoResumos &p, FaltasResumos *f, QString *erro);

// Whether a report that lacks `f` sums it before reading it: only a day or two (today's,
// during service), which one short write transaction sums.
bool db_somarAntesDeLer(const FaltasResumos &f);

// Sums, in one write transaction in which the plan and the marks are read again, the few
// days that a report of the days `inicio` to `fim` lacks (db_somarAntesDeLer). False when
// the store is busy with another program's write (not waited for), there is more to sum
// than that, or a statement fails, which is logged.
bool db_somarAntesDaLeitura(
    DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje, bool porDia);

// Asks for what a report of those days lacked to be summed later, before the rest of the
// store's history (DatabaseManager::manterResumosEmDia).
void db_pedirResumos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, bool porDia);
