// Timings of the tables query, the tables page rebuild and the catalogue read, each at
// the reference store size and at half and twice that size, so the growth with the row
// counts shows next to the absolute time. Prints medians in milliseconds.
//
// Reference store: 300 tables in 20 zones with 300 open bills; 5,000 articles in 200
// families.

#include "app/databasemanager.h"
#include "bench/medicao.h"
#include "ui/front/mesaswidget.h"

#include <QApplication>
#include <QEvent>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace medicao;

namespace {

// An odd number of runs leaves one middle sample, so a single slow run does not shift a median.
constexpr int REPETICOES = 21;

// A store with the given numbers of zones, tables (one open bill each, with three
// lines), families and articles. The provisioned sample tables are replaced.
bool povoar(DatabaseManager &db, int zonas, int mesas, int familias, int artigos)
{
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery q(bd);
    // One transaction spans the deletes and all the inserts; otherwise SQLite would commit each
    // row separately and filling the larger stores would take far longer. A false return comes
    // before the commit, and main then ends the run.
    bd.transaction();
    // Rows that refer to others go first: bills hold a mesa_id, tables a zona_id and articles a
    // family, so no delete leaves a reference dangling.
    q.exec(QStringLiteral("DELETE FROM contas_abertas"));
    q.exec(QStringLiteral("DELETE FROM mesas"));
    q.exec(QStringLiteral("DELETE FROM zonas"));
    q.exec(QStringLiteral("DELETE FROM artigos"));
    q.exec(QStringLiteral("DELETE FROM familias"));

    // Existing operators are kept, so the ids of these ten are not known in advance and are worked
    // out below from the highest one.
    for (int u = 0; u < 10; ++u) {
        q.prepare(QStringLiteral("INSERT INTO utilizadores (nome, pin_code) VALUES (?, ?)"));
        q.addBindValue(QStringLiteral("Operador %1").arg(u));
        q.addBindValue(QString::number(100000 + u));
        if (!correr(q))
            return false;
    }
    QSqlQuery u(bd);
    if (!u.exec(QStringLiteral("SELECT MAX(id) FROM utilizadores")) || !u.next())
        return false;
    const int ultimoUtilizador = u.value(0).toInt();

    for (int z = 1; z <= zonas; ++z) {
        q.prepare(QStringLiteral("INSERT INTO zonas (id, nome, ordem) VALUES (?, ?, ?)"));
        q.addBindValue(z);
        q.addBindValue(QStringLiteral("Zona %1").arg(z));
        q.addBindValue(z);
        if (!correr(q))
            return false;
    }
    // The lines add up to the total stored with each bill: 12.5 + 3 × 1.8 + 2 × 1.2 = 20.3. Change
    // both together.
    const QString itens = QStringLiteral(
        "[{\"artigo_id\":7,\"codigo\":\"7\",\"designacao\":\"Bitoque\",\"iva\":23,\"preco_unit\":12.5,\"quantidade\":1},"
        "{\"artigo_id\":8,\"codigo\":\"8\",\"designacao\":\"Imperial\",\"iva\":23,\"preco_unit\":1.8,\"quantidade\":3},"
        "{\"artigo_id\":9,\"codigo\":\"9\",\"comentarios\":[\"Sem gelo\"],\"designacao\":\"Água\",\"iva\":6,\"preco_unit\":1.2,\"quantidade\":2}]");
    for (int m = 1; m <= mesas; ++m) {
        q.prepare(QStringLiteral("INSERT INTO mesas (id, nome, lugares, zona_id, ordem) VALUES (?, ?, 4, ?, ?)"));
        q.addBindValue(m);
        q.addBindValue(QStringLiteral("Mesa %1").arg(m));
        // Deals the tables round the zones: with 20 zones, table 20 goes to zone 20 and table 21
        // back to zone 1. Each scale keeps 15 tables per zone.
        q.addBindValue(1 + (m - 1) % zonas);
        q.addBindValue(m);
        if (!correr(q))
            return false;
        q.prepare(QStringLiteral("INSERT INTO contas_abertas (mesa_id, operador_id, itens, total, atualizado_em) "
                                 "VALUES (?, ?, ?, 20.3, datetime('now','localtime'))"));
        q.addBindValue(m);
        // m % 10 runs from 0 to 9, which spreads the bills over the ten operators just added; this
        // relies on their ids being consecutive.
        q.addBindValue(ultimoUtilizador - m % 10);
        q.addBindValue(itens);
        if (!correr(q))
            return false;
    }
    if (!povoarFamilias(q, familias))
        return false;
    for (int a = 1; a <= artigos; ++a) {
        q.prepare(QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, familia, iva_codigo) "
                                 "VALUES (?, ?, ?, ?, 'normal')"));
        q.addBindValue(QString::number(a));
        q.addBindValue(QStringLiteral("Artigo %1").arg(a));
        // Prices cycle from 1 to 50.
        q.addBindValue(1.0 + a % 50);
        // Expects family ids from 1 to familias. Each scale keeps 25 articles per family.
        q.addBindValue(1 + (a - 1) % familias);
        if (!correr(q))
            return false;
    }
    return bd.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when QApplication is built, so it has to be set first. Offscreen lets
    // the run work without a display, and a platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    out << "escala  mesas  artigos  mesas() ms  reconstrucao ms  artigos(true) ms  familias() ms\n";
    // Each scale doubles the one before, so a linear cost about doubles from row to row and a
    // quadratic one about quadruples.
    for (const double escala : {0.5, 1.0, 2.0}) {
        // Declared before db so that it is destroyed after it: the folder is removed only once the
        // database object is gone.
        QTemporaryDir pasta;
        DatabaseManager db;
        if (!ligarLoja(db, pasta))
            return 1;
        const int nMesas = int(300 * escala);
        const int nArtigos = int(5000 * escala);
        if (!povoar(db, int(20 * escala), nMesas, int(200 * escala), nArtigos))
            return 1;

        // The size check stops a failed or short read from passing as a fast one.
        const double tMesas = mediana([&] {
            if (db.mesas().size() != nMesas)
                qFatal("mesas() devolveu um número errado de linhas");
        }, REPETICOES);

        MesasWidget pagina(&db);
        pagina.resize(1280, 800);
        pagina.show();
        // Handles the first show and layout before timing starts, so the samples hold only
        // rebuilds.
        QCoreApplication::processEvents();
        const double tReconstrucao = mediana([&] {
            pagina.atualizarMesas();
            // processEvents does not deliver deferred deletes here, as no event loop is running.
            // Sending them explicitly counts the cost of destroying replaced widgets and stops
            // them piling up from one repetition to the next.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }, REPETICOES);

        const double tArtigos = mediana([&] {
            if (db.artigos(true).size() != nArtigos)
                qFatal("artigos() devolveu um número errado de linhas");
        }, REPETICOES);
        const double tFamilias = mediana([&] { db.familias(); }, REPETICOES);

        out << QString::asprintf("%6.1f  %5d  %7d  %10.2f  %15.2f  %16.2f  %13.2f\n", escala, nMesas, nArtigos,
                                 tMesas, tReconstrucao, tArtigos, tFamilias);
        // Shows each row as soon as its scale is done, before the slower ones start.
        out.flush();
        db.fechar();
    }
    return 0;
}
