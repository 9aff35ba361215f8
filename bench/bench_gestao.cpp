// Timings of the management console's reads over a long history: the dashboard's figures
// (read at every refresh of the console) and the documents of a busy day. Prints medians
// in milliseconds.
//
// Store: 100,000 documents over the last year up to today (every till, one in twenty
// cancelled), today a busy day of 1,500 of them; one or two payment rows per document,
// a few documents without payment rows; 400 articles and 30 open bills.

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

using namespace medicao;

namespace {

constexpr int DOCUMENTOS = 100000;
constexpr int DOCUMENTOS_HOJE = 1500;
constexpr int DIAS = 365;
constexpr int REPETICOES = 25;

Sequencia aleatorio(4242);

bool povoar(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    if (!bd.transaction())
        return false;

    QSqlQuery d(bd);
    d.prepare(QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, num_form_pag, des_form_pag, "
        "tot_liquido, tot_iva, tot_valor, doc_serie, doc_type, anulado) "
        "VALUES (?, 1, ?, ?, ?, ?, 1, ?, 'CASH', ?, ?, ?, '260101A', 'FS', ?)"));
    QSqlQuery p(bd);
    p.prepare(
        QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (?, ?, 'X', ?)"));

    const QDate hoje = QDate::currentDate();
    const int anteriores = DOCUMENTOS - DOCUMENTOS_HOJE;
    for (int id = 1; id <= DOCUMENTOS; ++id) {
        // The older documents spread over the year before today, in date order; today last.
        const QDate dia = id <= anteriores ? hoje.addDays(-DIAS + int(qint64(id - 1) * DIAS / anteriores)) : hoje;
        const double total = (100 + aleatorio(5000)) / 100.0;
        const int metodo = 1 + aleatorio(4);
        const bool dividido = aleatorio(5) == 0;
        const bool semLinhas = aleatorio(50) == 0;
        for (const QVariant &v : { QVariant(id), QVariant(1 + aleatorio(2)), QVariant(id),
                 QVariant(dia.toString(QStringLiteral("yyyy-MM-dd"))),
                 QVariant(QTime(8, 0).addSecs(aleatorio(15 * 3600)).toString(QStringLiteral("HH:mm:ss"))),
                 QVariant(dividido ? 5 : metodo), QVariant(total / 1.23), QVariant(total - total / 1.23),
                 QVariant(total), QVariant(aleatorio(20) == 0 ? 1 : 0) })
            d.addBindValue(v);
        if (!correr(d))
            return false;
        if (semLinhas)
            continue;
        const double primeiro = dividido ? qRound(total * 50) / 100.0 : total;
        for (int parte = 0; parte < (dividido ? 2 : 1); ++parte) {
            p.addBindValue(id);
            p.addBindValue(parte == 0 ? metodo : 1 + metodo % 4);
            p.addBindValue(parte == 0 ? primeiro : total - primeiro);
            if (!correr(p))
                return false;
        }
    }

    QSqlQuery a(bd);
    a.prepare(QStringLiteral("INSERT INTO artigos (designacao, desactivo) VALUES (?, ?)"));
    for (int i = 0; i < 400; ++i) {
        a.addBindValue(QStringLiteral("Artigo %1").arg(i));
        a.addBindValue(i % 10 == 0 ? 1 : 0);
        if (!correr(a))
            return false;
    }
    QSqlQuery c(bd);
    c.prepare(QStringLiteral("INSERT INTO contas_abertas (mesa_id, total) VALUES (?, ?)"));
    for (int i = 0; i < 30; ++i) {
        c.addBindValue(1 + i % 20);
        c.addBindValue(i % 7 == 0 ? 0.0 : 12.5 + i);
        if (!correr(c))
            return false;
    }
    return bd.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir pasta;
    DatabaseManager db;
    const qint64 povoamento = abrirEPovoar(db, pasta, povoar);
    if (povoamento < 0)
        return 1;
    QSqlQuery(db.baseDados()).exec(QStringLiteral("ANALYZE"));
    out << "povoamento: " << DOCUMENTOS << " documentos (" << DOCUMENTOS_HOJE << " hoje) em " << povoamento << " ms\n";

    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const double estatisticas = mediana(
        [&] {
            if (db.gestaoEstatisticas().docs_hoje == 0)
                qFatal("sem documentos hoje");
        },
        REPETICOES);
    const double documentos = mediana(
        [&] {
            if (db.gestaoDocumentos(hoje).size() != 200)
                qFatal("a lista do dia não tem 200 documentos");
        },
        REPETICOES);

    // The month's sum, the one figure that reads more than a day: comparing each
    // document's month converts the date of every document ever issued; the range of
    // dates of the month reads the date index.
    struct Forma {
        const char *nome;
        const char *sql;
    };
    const Forma formasMes[] = {
        { "mês por strftime de cada documento",
            "SELECT COALESCE(SUM(tot_valor),0) FROM docs WHERE strftime('%Y-%m', d_doc) = "
            "strftime('%Y-%m','now','localtime') AND anulado = 0" },
        { "mês por intervalo de datas (usado)",
            "SELECT COALESCE(SUM(tot_valor),0) FROM docs WHERE d_doc >= date('now','localtime','start of month') "
            "AND d_doc < date('now','localtime','start of month','+1 month') AND anulado = 0" },
    };
    for (const Forma &f : formasMes) {
        QSqlQuery q(db.baseDados());
        const double ms = mediana(
            [&] {
                if (!q.exec(QString::fromLatin1(f.sql)) || !q.next())
                    qFatal("soma do mês falhou");
            },
            REPETICOES);
        out << QString::asprintf("  %-38s %9.2f ms\n", f.nome, ms);
        q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(f.sql));
        while (q.next())
            out << "    plano: " << q.value(3).toString() << '\n';
    }
    out << QString::asprintf("  gestaoEstatisticas (painel)            %9.2f ms   (objetivo < 100 ms)\n"
                             "  gestaoDocumentos de um dia cheio       %9.2f ms   (objetivo < 100 ms)\n",
        estatisticas, documentos);
    return 0;
}
