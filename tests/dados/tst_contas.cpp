// Open bills of the tables: opening, saving and reading back the lines as JSON, the
// invokable forms, and that no order passes for saved when it was not.

#include "app/databasemanager.h"
#include "support/bdteste.h"
#include "support/vendasteste.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

// A QCOMPARE that fails in here marks the test as failed but returns from this helper alone, so
// the calling test goes on with its next line. Prices and quantities are doubles, which QCOMPARE
// compares with a small relative tolerance.
void compararLinhas(const QList<ItemComanda> &obtidas, const QList<ItemComanda> &esperadas)
{
    // The sizes are compared first because the loop indexes both lists with the same n. A shorter
    // expected list would otherwise be read past its end.
    QCOMPARE(obtidas.size(), esperadas.size());
    for (int n = 0; n < obtidas.size(); ++n) {
        const ItemComanda &a = obtidas.at(n);
        const ItemComanda &b = esperadas.at(n);
        QCOMPARE(a.artigo_id, b.artigo_id);
        QCOMPARE(a.codigo, b.codigo);
        QCOMPARE(a.designacao, b.designacao);
        QCOMPARE(a.preco_unit, b.preco_unit);
        QCOMPARE(a.iva, b.iva);
        QCOMPARE(a.quantidade, b.quantidade);
        QCOMPARE(a.comentarios, b.comentarios);
    }
}

// Counts with its own SQL and not through contasDaMesa, so it still gives a number when that read
// is the thing that fails. It names mesa_id and no other column.
int contarContas(BdTeste &t, int mesa)
{
    return t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas WHERE mesa_id = %1").arg(mesa)).toInt();
}

} // namespace

// The tests look at a bill from both ends: the raw row through SQL, which fixes the stored format,
// and the result of contasDaMesa, which shows what the program gets back from it.
class TstContas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contaNovaLeVazia();
    void guardarEscreveJsonExato();
    void linhasVoltamIguais_data();
    void linhasVoltamIguais();
    void listaVaziaGuardaColchetes();
    void leituraTolerante_data();
    void leituraTolerante();
    void contasDaMesaPorIdEFalhaDeLeitura();
    void guardarContaInexistenteFalha();
    void abrirContaFalhaDevolveMenosUm();
    void abrirOuCarregar();
    void abrirOuCarregarNaoDuplicaQuandoLeituraFalha();
    void atualizarContaQmlConverteMapas();
};

void TstContas::contaNovaLeVazia()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    // The stored time has whole seconds, so it can lie before the moment of the call: a bill
    // opened at 10:00:00.900 is written as 10:00:00. The two seconds of slack on each side absorb
    // that.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const int id = db->abrirConta(3, 0, QString());
    QVERIFY(id > 0);
    const int comRotulo = db->abrirConta(3, 5, QStringLiteral("Conta 2"));
    // Ids grow in the order of opening, which the later checks rely on when they expect contas[0]
    // to be the first bill.
    QVERIFY(comRotulo > id);

    const QList<ContaAberta> contas = db->contasDaMesa(3);
    QCOMPARE(contas.size(), 2);
    QCOMPARE(contas[0].id, id);
    QCOMPARE(contas[0].mesa_id, 3);
    QVERIFY(contas[0].label.isEmpty());
    QVERIFY(contas[0].itens.isEmpty());
    QCOMPARE(contas[0].total, 0.0);
    QCOMPARE(contas[1].label, QStringLiteral("Conta 2"));

    // Reads the row directly because contasDaMesa turns a NULL label into empty text. The query
    // shows that an empty label is stored as NULL, whereas operator 0 is stored as the number 0.
    const QList<QVariantList> linhas = t.linhas(
        QStringLiteral("SELECT label IS NULL, operador_id, itens, atualizado_em FROM contas_abertas WHERE id = %1").arg(id));
    QCOMPARE(linhas.size(), 1);
    QCOMPARE(linhas[0][0].toInt(), 1);
    QCOMPARE(linhas[0][1].toInt(), 0);
    QCOMPARE(linhas[0][2].toString(), QStringLiteral("[]"));
    const QDateTime quando = QDateTime::fromString(linhas[0][3].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY2(quando.isValid(), qPrintable(linhas[0][3].toString()));
    // fromString yields a local time, so this also requires the column to be written in local
    // time. A UTC stamp would miss the window wherever the offset is not zero.
    QVERIFY(quando >= antes && quando <= QDateTime::currentDateTime().addSecs(2));
    QCOMPARE(t.valor(QStringLiteral("SELECT operador_id FROM contas_abertas WHERE id = %1").arg(comRotulo)).toInt(), 5);
}

// Fixes the stored text character by character, since bills already in a database have to stay
// readable. Members come in alphabetical order, as QJsonObject writes them, and numbers have no
// trailing zeros.
void TstContas::guardarEscreveJsonExato()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int id = db->abrirConta(1, 1, QString());
    // The same article appears twice and must stay as two lines, since merging them would lose the
    // comment on the second. The total is 12.5 × 1 + 12.5 × 2 = 37.5.
    const QList<ItemComanda> itens{
        linhaTeste(7, QStringLiteral("7"), QStringLiteral("Artigo"), 12.5, 23, 1),
        linhaTeste(7, QStringLiteral("7"), QStringLiteral("Artigo"), 12.5, 23, 2, {QStringLiteral("Bem passado")}),
    };
    // Sets the time far back, because opening and saving within the same second would leave equal
    // stamps and hide whether the save renewed it.
    t.sql(QStringLiteral("UPDATE contas_abertas SET atualizado_em = '2000-01-01 00:00:00' WHERE id = %1").arg(id));
    QVERIFY(db->atualizarConta(id, itens, 37.5));

    QCOMPARE(t.valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE id = %1").arg(id)).toString(),
             QStringLiteral("[{\"artigo_id\":7,\"codigo\":\"7\",\"designacao\":\"Artigo\",\"iva\":23,\"preco_unit\":12.5,"
                            "\"quantidade\":1},{\"artigo_id\":7,\"codigo\":\"7\",\"comentarios\":[\"Bem passado\"],"
                            "\"designacao\":\"Artigo\",\"iva\":23,\"preco_unit\":12.5,\"quantidade\":2}]"));
    QCOMPARE(t.valor(QStringLiteral("SELECT total FROM contas_abertas WHERE id = %1").arg(id)).toDouble(), 37.5);
    // Comparing the stamps as text is enough, since year-first stamps of fixed width sort in the
    // order of time.
    QVERIFY(t.valor(QStringLiteral("SELECT atualizado_em FROM contas_abertas WHERE id = %1").arg(id)).toString()
            > QStringLiteral("2000-01-01 00:00:00"));
    // Opening data is never rewritten by a save.
    QCOMPARE(t.valor(QStringLiteral("SELECT mesa_id || '/' || operador_id FROM contas_abertas WHERE id = %1").arg(id)).toString(),
             QStringLiteral("1/1"));
}

// Each row pairs a line with a piece of the JSON it must produce. The piece checks how the value
// is written, and the read afterwards checks that nothing was lost.
void TstContas::linhasVoltamIguais_data()
{
    QTest::addColumn<ItemComanda>("item");
    QTest::addColumn<QString>("fragmento");

    // A rate of zero has to be written out. Left out of the JSON it would read back as 23, the
    // value given to a missing iva.
    QTest::newRow("iva zero fica zero") << linhaTeste(1, QStringLiteral("A1"), QStringLiteral("Pão"), 0.9, 0, 3)
                                        << QStringLiteral("\"iva\":0,");
    QTest::newRow("preço sem zeros à direita") << linhaTeste(2, QString(), QStringLiteral("Vinho"), 2.50, 13, 0.75)
                                               << QStringLiteral("\"preco_unit\":2.5,\"quantidade\":0.75");
    // Follows the escaping of quotes, backslashes and line breaks: the code x"y is stored with a
    // backslash before the quote, and the line break in the description as a backslash and an n.
    QTest::newRow("texto com aspas e barras") << linhaTeste(3, QStringLiteral("x\"y"), QStringLiteral("a\\b\nc"), 1, 23, 1)
                                              << QStringLiteral("\"codigo\":\"x\\\"y\",\"designacao\":\"a\\\\b\\nc\"");
    QTest::newRow("comentários por ordem")
        << linhaTeste(4, QStringLiteral("4"), QStringLiteral("Bife"), 14.2, 23, 1,
                 {QStringLiteral("Mal passado"), QStringLiteral("Sem sal"), QStringLiteral("Bem passado")})
        << QStringLiteral("\"comentarios\":[\"Mal passado\",\"Sem sal\",\"Bem passado\"]");
    // The member comentarios would sort between codigo and designacao. Finding these two side by
    // side therefore proves that it was left out.
    QTest::newRow("sem comentários não há membro") << linhaTeste(5, QStringLiteral("5"), QStringLiteral("Café"), 0.8, 23, 1)
                                                   << QStringLiteral("\"codigo\":\"5\",\"designacao\"");
    QTest::newRow("quantidade fracionária") << linhaTeste(6, QStringLiteral("6"), QStringLiteral("Queijo"), 18.9, 6, 0.347)
                                            << QStringLiteral("\"quantidade\":0.347");
}

void TstContas::linhasVoltamIguais()
{
    QFETCH(ItemComanda, item);
    QFETCH(QString, fragmento);
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int id = db->abrirConta(2, 1, QString());
    // The total is passed in by the caller and is not worked out from the lines, so the test
    // multiplies price by quantity itself.
    QVERIFY(db->atualizarConta(id, {item}, item.preco_unit * item.quantidade));
    const QString texto = t.valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE id = %1").arg(id)).toString();
    // The stored text is the failure message, so a mismatch shows the actual JSON and not just a
    // false condition.
    QVERIFY2(texto.contains(fragmento), qPrintable(texto));
    const QList<ContaAberta> contas = db->contasDaMesa(2);
    QCOMPARE(contas.size(), 1);
    compararLinhas(contas[0].itens, {item});
}

void TstContas::listaVaziaGuardaColchetes()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int id = db->abrirConta(4, 1, QString());
    QVERIFY(db->atualizarConta(id, {linhaTeste(1, QStringLiteral("1"), QStringLiteral("X"), 1.115, 23, 3)}, 3.345));
    // The running total is the caller's unrounded sum; it is not rounded here.
    QCOMPARE(db->contasDaMesa(4).at(0).total, 3.345);
    // Saving an empty list keeps the bill and stores "[]", the same text as a newly opened one. It
    // does not delete the row.
    QVERIFY(db->atualizarConta(id, {}, 0.0));
    QCOMPARE(t.valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE id = %1").arg(id)).toString(), QStringLiteral("[]"));
    QCOMPARE(db->contasDaMesa(4).at(0).total, 0.0);

    // A value that is not finite is written as null and reads back as the default.
    ItemComanda estranho = linhaTeste(1, QStringLiteral("1"), QStringLiteral("X"), std::numeric_limits<double>::quiet_NaN(), 6,
                                 std::numeric_limits<double>::infinity());
    QVERIFY(db->atualizarConta(id, {estranho}, 0.0));
    const ItemComanda lido = db->contasDaMesa(4).at(0).itens.at(0);
    QCOMPARE(lido.preco_unit, 0.0);
    // The infinite quantity comes back as 1, the default for a missing quantity, and the NaN price
    // as 0. The iva of 6 differs from its default of 23, which shows that the rest of the line was
    // still read.
    QCOMPARE(lido.quantidade, 1.0);
    QCOMPARE(lido.iva, 6.0);
}

// Damaged JSON must not lose the bill: text that is no list gives no lines, and a list gives one
// line per element, with defaults for what cannot be read. Where nLinhas is 0 the remaining
// columns are fillers, because the test returns before using them.
void TstContas::leituraTolerante_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("nLinhas");
    QTest::addColumn<int>("artigo");
    QTest::addColumn<double>("iva");
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<QStringList>("comentarios");

    QTest::newRow("texto que não é JSON") << QStringLiteral("[{\"artigo_id\":1,") << 0 << 0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("objeto em vez de lista") << QStringLiteral("{\"artigo_id\":1}") << 0 << 0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("texto vazio") << QString() << 0 << 0 << 23.0 << 1.0 << QStringList();
    // An element that is not an object still makes a line, so the number of lines matches the
    // number of elements.
    QTest::newRow("elemento número") << QStringLiteral("[5]") << 1 << 0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("objeto vazio") << QStringLiteral("[{}]") << 1 << 0 << 23.0 << 1.0 << QStringList();
    // A fractional id is refused and not cut to 12. It becomes 0, the same as an id given as text.
    QTest::newRow("artigo não inteiro") << QStringLiteral("[{\"artigo_id\":12.5}]") << 1 << 0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("artigo em texto") << QStringLiteral("[{\"artigo_id\":\"12\"}]") << 1 << 0 << 23.0 << 1.0 << QStringList();
    // 3000000000 is above 2147483647, the largest 32-bit int, so it gives 0 instead of wrapping
    // round to some other article's id.
    QTest::newRow("artigo fora de int") << QStringLiteral("[{\"artigo_id\":3000000000}]") << 1 << 0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("iva em texto") << QStringLiteral("[{\"artigo_id\":9,\"iva\":\"6\"}]") << 1 << 9 << 23.0 << 1.0 << QStringList();
    QTest::newRow("iva zero e quantidade") << QStringLiteral("[{\"iva\":0,\"quantidade\":2.5,\"extra\":true}]") << 1 << 0 << 0.0
                                           << 2.5 << QStringList();
    // The comment that is a number becomes an empty string and keeps its place, so three elements
    // give three comments.
    QTest::newRow("comentário que não é texto")
        << QStringLiteral("[{\"comentarios\":[\"a\",1,\"b\"]}]") << 1 << 0 << 23.0 << 1.0
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("comentários que não são lista") << QStringLiteral("[{\"comentarios\":\"a\"}]") << 1 << 0 << 23.0 << 1.0
                                                   << QStringList();
}

void TstContas::leituraTolerante()
{
    QFETCH(QString, json);
    QFETCH(int, nLinhas);
    QFETCH(int, artigo);
    QFETCH(double, iva);
    QFETCH(double, quantidade);
    QFETCH(QStringList, comentarios);
    BdTeste t;
    QVERIFY(t.ok());
    // The row is inserted by hand because atualizarConta writes well-formed JSON and could not
    // produce these texts.
    QSqlQuery q(t.db()->baseDados());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (8, ?, 1.5)")));
    // A null QString would be bound as NULL. The row named "texto vazio" is about an empty text in
    // the column, so the null is replaced first.
    q.addBindValue(json.isNull() ? QStringLiteral("") : json);
    QVERIFY(q.exec());

    const QList<ContaAberta> contas = t.db()->contasDaMesa(8);
    QCOMPARE(contas.size(), 1);
    // The total has its own column, so it survives even when the lines cannot be parsed.
    QCOMPARE(contas[0].total, 1.5);
    QCOMPARE(contas[0].itens.size(), nLinhas);
    if (nLinhas == 0)
        return;
    const ItemComanda &i = contas[0].itens.at(0);
    QCOMPARE(i.artigo_id, artigo);
    QCOMPARE(i.iva, iva);
    QCOMPARE(i.quantidade, quantidade);
    QCOMPARE(i.comentarios, comentarios);
    // None of the rows gives preco_unit or codigo, so each line read must hold their defaults.
    QCOMPARE(i.preco_unit, 0.0);
    QVERIFY(i.codigo.isEmpty());
}

// The bill of table 6 is opened between the two of table 5, so the result shows both the filter by
// table and the order by id.
void TstContas::contasDaMesaPorIdEFalhaDeLeitura()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int a = db->abrirConta(5, 1, QString());
    db->abrirConta(6, 1, QString());
    const int b = db->abrirConta(5, 2, QString());
    bool ok = false;
    const QList<ContaAberta> contas = db->contasDaMesa(5, &ok);
    QVERIFY(ok);
    QCOMPARE(contas.size(), 2);
    QCOMPARE(contas[0].id, a);
    QCOMPARE(contas[1].id, b);
    // A table without bills gives an empty list with ok true. The failed read further down gives
    // the same empty list with ok false, and that flag is how a caller tells them apart.
    QVERIFY(db->contasDaMesa(99, &ok).isEmpty());
    QVERIFY(ok);

    QVERIFY(t.sql(QStringLiteral("DROP TABLE contas_abertas")));
    QVERIFY(db->contasDaMesa(5, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(db->ultimoErro().contains(QStringLiteral("contas_abertas")));
}

void TstContas::guardarContaInexistenteFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int id = db->abrirConta(1, 1, QString());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM contas_abertas WHERE id = %1").arg(id)));
    // An UPDATE that matches no row is not an error in SQL, so a false result needs a check on the
    // rows affected. Without it, an order for a bill already closed elsewhere would pass for
    // saved.
    QVERIFY(!db->atualizarConta(id, {linhaTeste(1, QStringLiteral("1"), QStringLiteral("X"), 2, 23, 1)}, 2));
    QVERIFY(!db->ultimoErro().isEmpty());
    // The failed save must not bring the deleted bill back as a new row.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 0);
    QVERIFY(!db->atualizarContaQml(id, {}, 0));
}

void TstContas::abrirContaFalhaDevolveMenosUm()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("DROP TABLE contas_abertas")));
    QCOMPARE(t.db()->abrirConta(1, 1, QString()), -1);
    QVERIFY(t.db()->ultimoErro().contains(QStringLiteral("contas_abertas")));
    QVERIFY(!t.db()->atualizarConta(1, {}, 0));
    // The map carries -1 on failure. It cannot be 0, because that is the id returned for the
    // counter sale.
    QCOMPARE(t.db()->contaAbrirOuCarregarQml(1, 1).value(QStringLiteral("conta_id")).toInt(), -1);
}

void TstContas::abrirOuCarregar()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();

    // The counter sale has no stored bill.
    QVariantMap r = db->contaAbrirOuCarregarQml(0, 1);
    // QVariantMap keeps its keys sorted, so the expected list is in alphabetical order. It also
    // shows that the map has no other entries.
    QCOMPARE(r.keys(), (QStringList{QStringLiteral("conta_id"), QStringLiteral("itens")}));
    QCOMPARE(r.value(QStringLiteral("conta_id")).toInt(), 0);
    QVERIFY(r.value(QStringLiteral("itens")).toList().isEmpty());
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 0);

    // A table without a bill gets one, opened by the operator.
    r = db->contaAbrirOuCarregarQml(2, 7);
    const int nova = r.value(QStringLiteral("conta_id")).toInt();
    QVERIFY(nova > 0);
    QVERIFY(r.value(QStringLiteral("itens")).toList().isEmpty());
    QCOMPARE(t.valor(QStringLiteral("SELECT operador_id FROM contas_abertas WHERE id = %1").arg(nova)).toInt(), 7);

    // With two bills the lower id is taken and no third one is made.
    const int segunda = db->abrirConta(2, 8, QString());
    // The two bills get different lines, Sopa in the second and Bife in the first, so the content
    // as well as the id reveals which one was loaded.
    QVERIFY(db->atualizarConta(segunda, {linhaTeste(1, QStringLiteral("1"), QStringLiteral("Sopa"), 2, 23, 1)}, 2));
    QVERIFY(db->atualizarConta(nova, {linhaTeste(4, QStringLiteral("4"), QStringLiteral("Bife"), 14.2, 23, 2, {QStringLiteral("Sem sal")})},
                               28.4));
    r = db->contaAbrirOuCarregarQml(2, 9);
    QCOMPARE(r.value(QStringLiteral("conta_id")).toInt(), nova);
    // Operator 9 asked for a table that already had bills, so nothing was opened and the count
    // stays at 2.
    QCOMPARE(contarContas(t, 2), 2);
    const QVariantList itens = r.value(QStringLiteral("itens")).toList();
    QCOMPARE(itens.size(), 1);
    const QVariantMap l = itens.at(0).toMap();
    QCOMPARE(l.value(QStringLiteral("artigo_id")).toInt(), 4);
    QCOMPARE(l.value(QStringLiteral("designacao")).toString(), QStringLiteral("Bife"));
    QCOMPARE(l.value(QStringLiteral("preco_unit")).toDouble(), 14.2);
    QCOMPARE(l.value(QStringLiteral("quantidade")).toDouble(), 2.0);
    QCOMPARE(l.value(QStringLiteral("comentarios")).toStringList(), QStringList{QStringLiteral("Sem sal")});
}

void TstContas::abrirOuCarregarNaoDuplicaQuandoLeituraFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int existente = db->abrirConta(3, 1, QString());
    QVERIFY(existente > 0);
    // The read names the id column, the insert does not: the read fails while an insert
    // would still succeed.
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE contas_abertas RENAME COLUMN id TO conta_id")));
    // A failed read must not be taken for a table without bills. Opening one then would leave
    // table 3 with two bills and its order hidden in the older one.
    const QVariantMap r = db->contaAbrirOuCarregarQml(3, 1);
    QCOMPARE(r.value(QStringLiteral("conta_id")).toInt(), -1);
    QVERIFY(r.value(QStringLiteral("itens")).toList().isEmpty());
    QCOMPARE(contarContas(t, 3), 1);
    QVERIFY(!db->ultimoErro().isEmpty());
}

void TstContas::atualizarContaQmlConverteMapas()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const int id = db->abrirConta(1, 1, QString());
    // Maps as QML may send them: a price as text, a missing iva, a map with values that do not
    // convert, and an element that is no map at all.
    const QVariantList itens{
        QVariantMap{{QStringLiteral("artigo_id"), 3},
                    {QStringLiteral("codigo"), QStringLiteral("C3")},
                    {QStringLiteral("designacao"), QStringLiteral("Prego")},
                    {QStringLiteral("preco_unit"), QStringLiteral("6.5")},
                    {QStringLiteral("quantidade"), 2},
                    {QStringLiteral("comentarios"), QStringList{QStringLiteral("Sem molho")}}},
        QVariantMap{{QStringLiteral("artigo_id"), QStringLiteral("x")}, {QStringLiteral("preco_unit"), QStringLiteral("abc")}},
        QVariant(42),
    };
    QVERIFY(db->atualizarContaQml(id, itens, 13.0));
    const QList<ContaAberta> contas = db->contasDaMesa(1);
    QCOMPARE(contas.size(), 1);
    QCOMPARE(contas[0].total, 13.0);
    // The text "6.5" becomes 6.5 and the missing iva 23. "x" and "abc" become 0, and the 42 yields
    // a line of defaults, so three elements give three lines and none is dropped.
    compararLinhas(contas[0].itens,
                   {linhaTeste(3, QStringLiteral("C3"), QStringLiteral("Prego"), 6.5, 23, 2, {QStringLiteral("Sem molho")}),
                    linhaTeste(0, QString(), QString(), 0, 23, 1), linhaTeste(0, QString(), QString(), 0, 23, 1)});
}

QTEST_GUILESS_MAIN(TstContas)
#include "tst_contas.moc"
