// Timings of the sales summaries over a year of sales: the report of a month, the same
// month day by day, the summary of a day's and of a month's cash session, the whole year,
// and the till's expected balance. Each is measured without and with the index on the
// documents' till and date-time, so the index's share shows next to the absolute time.
// Prints medians in milliseconds.
//
// Store: 100,000 documents over 2024 (about 273 a day, till 1, one in twenty cancelled),
// 5 lines each over 400 articles, one or two payment rows, two VAT rates per document.

#include "app/databasemanager.h"
#include "bench/medicao.h"
#include "tests/support/relatoriocomparavel.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

using namespace medicao;

namespace {

// With LINHAS_POR_DOC this gives 500,000 line rows. Both counts can change freely: povoar spreads
// whatever number of documents it gets evenly over the year.
constexpr int DOCUMENTOS = 100000;
constexpr int LINHAS_POR_DOC = 5;
constexpr int REPETICOES = 15;

// An index on an expression: SQLite uses it only for a query that writes the same expression, so
// this text has to agree with what DatabaseManager::sqlDataHoraDoc builds. The name must also stay
// equal to the one in main's DROP INDEX, or the pass without the index would still have it.
const char *const INDICE = "CREATE INDEX IF NOT EXISTS idx_docs_posto_datahora ON docs(posto, (d_doc || ' ' || h_doc))";

// The slow forms (no index) get fewer runs so the whole program stays within a couple
// of minutes; the median of 3 is still a median.
double mediana(const std::function<void()> &passo)
{
    // The qualified name is needed: inside this namespace a plain mediana finds this one-parameter
    // function first and hides the one in medicao.
    return medicao::mediana(passo, REPETICOES, 2000, 3);
}

// All the draws of povoar come from this one object, so adding, removing or reordering a draw
// shifts the values that later rows get and makes timings harder to compare with earlier ones. The
// callers rely on aleatorio(n) giving 0 to n - 1, for instance to index rotulos.
Sequencia aleatorio(12345);

// Fills the empty store through statements prepared once and bound again for each row. Returns
// false at the first statement that fails, before the commit; main sees a failed fill as a
// negative time from abrirEPovoar.
bool povoar(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    // One transaction around the more than 700,000 inserts; otherwise SQLite would commit each of
    // them on its own, which takes far longer.
    if (!bd.transaction())
        return false;
    QSqlQuery u(bd);
    // Operators 900 to 907, the same range that the documents draw from with 900 + aleatorio(8).
    // The PINs run from 700000 to 700007, so no two are alike.
    for (int i = 0; i < 8; ++i) {
        u.prepare(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (?, ?, ?)"));
        u.addBindValue(900 + i);
        u.addBindValue(QStringLiteral("Operador %1").arg(i));
        u.addBindValue(QString::number(700000 + i));
        if (!correr(u))
            return false;
    }

    QSqlQuery d(bd);
    // Fourteen placeholders among fixed values: the type, the till, the two VAT rates, the series
    // and the document type are the same in every row. The list bound further down must keep this
    // order and number.
    d.prepare(QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, num_form_pag, tot_liquido, "
        "tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, suj_taxa2, suj_valor2, suj_iva2, doc_serie, "
        "doc_type, anulado) VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, 23, ?, ?, 13, ?, ?, 'A2024', 'FS', ?)"));
    QSqlQuery l(bd);
    l.prepare(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor, iva) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery p(bd);
    p.prepare(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (?, ?, ?, ?)"));
    const char *const rotulos[] = {"MB", "CASH", "MBWAY", "OUTROS"};

    const QDate inicio(2024, 1, 1);
    // daysTo leaves out the end date, so counting to 1 January 2025 gives 366, the days of the
    // leap year 2024.
    const int dias = inicio.daysTo(QDate(2025, 1, 1));
    for (int id = 1; id <= DOCUMENTOS; ++id) {
        // Spreads the ids evenly and in date order: id 1 falls on day 0, id 100,000 on 99,999 *
        // 366 / 100,000 = 365, which is 31 December. The wider type keeps the product from
        // overflowing if DOCUMENTOS grows.
        const int dia = int(qint64(id - 1) * dias / DOCUMENTOS);
        // From 08:00:00 to 22:59:59, so a sale never passes midnight into another date. Within a
        // day the times don't follow the ids.
        const QTime hora = QTime(8, 0).addSecs(aleatorio(15 * 3600));
        double base23 = 0, base13 = 0, total = 0;
        for (int n = 1; n <= LINHAS_POR_DOC; ++n) {
            const int artigo = aleatorio(400);
            const double qtd = 1 + aleatorio(3);
            // The unit price, VAT included, goes from 0.50 to 10.00 by article: two of article 7
            // make 2 * 8 * 0.5 = 8.00.
            const double valor = qtd * (1 + artigo % 20) * 0.5;
            const bool reduzida = artigo % 4 == 0;
            (reduzida ? base13 : base23) += valor / (reduzida ? 1.13 : 1.23);
            total += valor;
            l.addBindValue(id);
            l.addBindValue(n);
            l.addBindValue(QStringLiteral("A%1").arg(artigo));
            l.addBindValue(QStringLiteral("Artigo %1").arg(artigo));
            l.addBindValue(qtd);
            l.addBindValue(valor);
            l.addBindValue(reduzida ? 13 : 23);
            if (!correr(l))
                return false;
        }
        // Rounded once per document and not per line. A rate whose lines add up to 8.00 at 23% has
        // a base of 8 / 1.23 = 6.504, kept as 6.50.
        base23 = qRound(base23 * 100) / 100.0;
        base13 = qRound(base13 * 100) / 100.0;
        // Base times rate is already the tax in cents, so one division gives euros: 6.50 * 23 =
        // 149.5, rounded to 150, is 1.50.
        const double iva23 = qRound(base23 * 23) / 100.0;
        const double iva13 = qRound(base13 * 13) / 100.0;
        const int metodo = 1 + aleatorio(4);
        const bool dividido = aleatorio(5) == 0;
        // Bound in the order of the placeholders of the docs insert. The id serves as the document
        // number too, and a split payment is recorded as method 5, with its real methods only in
        // doc_pagamentos. Braces evaluate from left to right, so the operator is drawn before the
        // cancelled flag.
        for (const QVariant &v :
             {QVariant(id), QVariant(id), QVariant(inicio.addDays(dia).toString(QStringLiteral("yyyy-MM-dd"))),
              QVariant(hora.toString(QStringLiteral("HH:mm:ss"))), QVariant(900 + aleatorio(8)),
              QVariant(dividido ? 5 : metodo), QVariant(base23 + base13), QVariant(iva23 + iva13), QVariant(total),
              QVariant(base23), QVariant(iva23), QVariant(base13), QVariant(iva13), QVariant(aleatorio(20) == 0)})
            d.addBindValue(v);
        if (!correr(d))
            return false;
        // Half of the total rounded to the cent (12.50 gives 625 / 100 = 6.25). The second row
        // takes the remainder, so the two add up to the total.
        const double primeiro = dividido ? qRound(total * 50) / 100.0 : total;
        for (int parte = 0; parte < (dividido ? 2 : 1); ++parte) {
            // The second part uses the next method, wrapping from 4 to 1, so the two rows of a
            // split payment never share a method.
            const int m = parte == 0 ? metodo : 1 + metodo % 4;
            p.addBindValue(id);
            p.addBindValue(m);
            p.addBindValue(QString::fromLatin1(rotulos[m - 1]));
            p.addBindValue(parte == 0 ? primeiro : total - primeiro);
            if (!correr(p))
                return false;
        }
    }

    // Cash sessions: 1 covers 14 June, 2 covers June, 3 is open since the morning of
    // 31 December; order cancellations, a few per day.
    QSqlQuery s(bd);
    // Ids 1 and 2 are the ones main passes to resumoFechoCaixa. Session 2 has the same limits as
    // the June reports, and session 1 opens before the first possible sale of its day and closes
    // after the last.
    if (!s.exec(QStringLiteral(
            "INSERT INTO caixa_sessao (id, posto, estado, data_abertura, data_fecho, uid) VALUES "
            "(1, 1, 'fechada', '2024-06-14 07:00:00', '2024-06-14 23:59:00', 'b1'), "
            "(2, 1, 'fechada', '2024-06-01 00:00:00', '2024-06-30 23:59:59', 'b2'), "
            "(3, 1, 'aberta', '2024-12-31 07:00:00', NULL, 'b3')")))
        return false;
    QSqlQuery a(bd);
    a.prepare(QStringLiteral("INSERT INTO pedido_anulacoes (mesa_nome, codigo, designacao, qtd, num_operador, criado_em) "
                             "VALUES ('Mesa 1', 'A1', 'Artigo 1', 1, 900, ?)"));
    for (int dia = 0; dia < dias; ++dia) {
        // At 09:15, 12:15, 15:15 and 18:15 of each day, 1,464 rows over the year.
        for (int k = 0; k < 4; ++k) {
            a.addBindValue(inicio.addDays(dia).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                           + QTime(9 + 3 * k, 15).toString(QStringLiteral("HH:mm:ss")));
            if (!correr(a))
                return false;
        }
    }
    return bd.commit();
}

// Prints how SQLite would run a month's sum by article, to show whether the index is picked up.
// EXPLAIN QUERY PLAN only describes the query, it doesn't run it.
void planos(DatabaseManager &db, QTextStream &out)
{
    QSqlQuery q(db.baseDados());
    const QString dh = DatabaseManager::sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc"));
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT l.codigo, SUM(l.valor) FROM doc_linhas l JOIN docs d "
                          "ON d.id = l.doc_id WHERE d.posto = 1 AND d.anulado = 0 AND %1 >= '2024-06-01 00:00:00' "
                          "AND %1 <= '2024-06-30 23:59:59' GROUP BY l.codigo")
               .arg(dh));
    // Column 3 of the plan's rows is the readable description of the step.
    while (q.next())
        out << "    plano: " << q.value(3).toString() << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    // Declared before db so that it is destroyed after it: the folder is removed once the database
    // has let go of its files.
    QTemporaryDir pasta;
    DatabaseManager db;
    // What a first reading leaves to sum runs with the event loop, right after it.
    db.definirEsperaDosResumos(0);
    const qint64 povoamento = abrirEPovoar(db, pasta, povoar);
    if (povoamento < 0)
        return 1;
    out << "povoamento: " << DOCUMENTOS << " documentos, " << DOCUMENTOS * LINHAS_POR_DOC << " linhas em "
        << povoamento << " ms\n";

    QSqlQuery q(db.baseDados());
    for (const bool comIndice : {false, true}) {
        // The DROP also covers a store that already comes with the index, so the first pass really
        // runs without it.
        q.exec(comIndice ? QString::fromLatin1(INDICE) : QStringLiteral("DROP INDEX IF EXISTS idx_docs_posto_datahora"));
        // Refreshes the planner's statistics after each change of index, so both passes choose
        // their plans from current figures.
        q.exec(QStringLiteral("ANALYZE"));
        out << (comIndice ? "com" : "sem") << " índice (posto, data-hora) nos documentos:\n";
        planos(db, out);

        const double mes = mediana([&] {
            // The summing that the report leaves behind is part of the measured step, so its cost
            // counts and doesn't leak into the next run. An empty month aborts the program, since
            // its time would mean nothing.
            if (db.relatorioVendasQml(QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30")).value("nDocs").toInt() == 0)
                qFatal("relatório do mês vazio");
            somarOQueFicouPorSomar(&db);
        });
        const double diario = mediana([&] {
            if (db.relatorioVendasDiarioQml(QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30")).size() != 30)
                qFatal("relatório diário sem os 30 dias");
            somarOQueFicouPorSomar(&db);
        });
        const double sessaoDia = mediana([&] { db.resumoFechoCaixa(1, 1); });
        const double sessaoMes = mediana([&] { db.resumoFechoCaixa(2, 1); });
        const double ano = mediana([&] {
            db.relatorioVendasQml(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
            somarOQueFicouPorSomar(&db);
        });
        const double saldo = mediana([&] { db.caixaEstado(1); });

        out << QString::asprintf("  relatório do mês            %9.2f ms\n"
                                 "  relatório diário do mês     %9.2f ms\n"
                                 "  resumo da sessão de um dia  %9.2f ms\n"
                                 "  resumo da sessão de um mês  %9.2f ms\n"
                                 "  relatório do ano            %9.2f ms\n"
                                 "  saldo esperado (caixaEstado)%9.2f ms\n",
                                 mes, diario, sessaoDia, sessaoMes, ano, saldo);
        // Shows the first pass's results before the second one starts.
        out.flush();
    }
    db.fechar();
    return 0;
}
