// Stock deduction of a sale: direct deductions, recipes in force and their yield, the
// main warehouse, matching lines to articles, and movements that fail without leaving a
// changed stock behind.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/vendasteste.h"

#include <QDate>
#include <QTest>

namespace {

// Dates are relative to today because a recipe's version is chosen by comparing its date with the
// current day. dia(-30) gives the day thirty days ago and dia(1) tomorrow, as ISO text, whose
// alphabetical order is also date order.
QString dia(int deslocamento)
{
    return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each data row of the
// table-driven ones, so no stock, recipe or trigger carries over to the next case. Tests prepare
// articles and recipes, sell through baixar() and then read the tables directly.
class TstStock : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture and valid only between init() and cleanup(), so db() must not be called
    // outside a running test.
    BdTeste *t = nullptr;
    DatabaseManager *db() { return t->db(); }
    // Id of ARM01, read again for each test and used where an expected row names its warehouse.
    int armazem = 0;

    // Sells the lines under one fixed document. The literals 77, FS, 260001A, 12 and 1 come back
    // in the movement row that deducaoDireta() checks, so a change here has to be made there too.
    // The result holds one text per failed movement and is empty when none failed.
    QStringList baixar(const QList<ItemComanda> &itens)
    {
        return db()->baixarStockVenda(itens, 77, QStringLiteral("FS"), QStringLiteral("260001A"), 12, 1);
    }
    // Reads the article's own total, which is kept apart from the per-warehouse figure in
    // stock_armazem. Tests check both because they start from different values.
    double stockDe(int artigo)
    {
        return t->valor(QStringLiteral("SELECT stock FROM artigos WHERE id = %1").arg(artigo)).toDouble();
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void deducaoDireta();
    void fichaComRendimento();
    void fichaEmVigor_data();
    void fichaEmVigor();
    void componentesIgnorados();
    void armazemPrincipal_data();
    void armazemPrincipal();
    void semArmazemAtivo();
    void linhasSemArtigo();
    void movimentoFalhadoNaoDeixaStock();
    void movimentoFalhadoAMeioNaoRepeteOsOutros();
    void vendaComMovimentoFalhado();
};

void TstStock::init()
{
    t = new BdTeste;
    QVERIFY(t->ok());
    // ARM01 is not inserted here, so it has to come with the test database. A missing row would
    // convert to 0, which the next check rejects before a test can compare against a meaningless
    // id.
    armazem = t->valor(QStringLiteral("SELECT id FROM armazens WHERE codigo = 'ARM01'")).toInt();
    QVERIFY(armazem > 0);
}

void TstStock::cleanup()
{
    delete t;
    t = nullptr;
}

void TstStock::deducaoDireta()
{
    // The last two arguments are the stock control flag and the opening stock: the wine is
    // deducted, while the soup has stock but does not control it.
    const int vinho = criarArtigoTeste(*t, QStringLiteral("VIN"), QStringLiteral("Vinho a copo"), 3, 23, true, 10);
    const int semControlo = criarArtigoTeste(*t, QStringLiteral("SOP"), QStringLiteral("Sopa"), 2, 13, false, 5);
    QVERIFY(baixar({linhaTeste(vinho, QStringLiteral("VIN"), QStringLiteral("Vinho"), 3, 23, 1.5),
                    linhaTeste(semControlo, QStringLiteral("SOP"), QStringLiteral("Sopa"), 2, 13, 2)})
                .isEmpty());

    // 10 - 1.5 = 8.5 for the wine. The soup keeps its 5 although 2 were sold, because its flag is
    // off.
    QCOMPARE(stockDe(vinho), 8.5);
    QCOMPARE(stockDe(semControlo), 5.0);
    // The warehouse row is created by the sale and starts from zero, not from the article's
    // opening 10, so it reads -1.5. A single row also proves that the soup got none.
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, armazem_id, stock FROM stock_armazem")),
             (QList<QVariantList>{{vinho, armazem, -1.5}}));
    // Code and description as the catalogue has them, not as the line has them.
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, armazem_id, codigo, designacao, tipo, qtd, stock_antes, "
                                      "stock_depois, custo_unit IS NULL, doc_id, doc_type, doc_serie, numero, "
                                      "num_operador, obs IS NULL, length(uid) FROM stock_movimentos")),
             (QList<QVariantList>{{vinho, armazem, "VIN", "Vinho a copo", "venda", -1.5, 10, 8.5, 1, 77, "FS",
                                   "260001A", 12, 1, 1, 36}}));

    // A second sale adds to the warehouse row.
    QVERIFY(baixar({linhaTeste(vinho, QStringLiteral("VIN"), QStringLiteral("Vinho"), 3, 23, 1)}).isEmpty());
    // -1.5 - 1 = -2.5. The query has no WHERE, so it relies on the wine's row still being the only
    // one and has to run before the cheese is sold.
    QCOMPARE(t->valor(QStringLiteral("SELECT stock FROM stock_armazem")).toDouble(), -2.5);

    // A third of a unit: the article and its new warehouse row both keep thousandths.
    const int queijo = criarArtigoTeste(*t, QStringLiteral("QJO"), QStringLiteral("Queijo"), 9, 6, true, 10);
    QVERIFY(baixar({linhaTeste(queijo, QStringLiteral("QJO"), QStringLiteral("Queijo"), 9, 6, 1.0 / 3)}).isEmpty());
    // 10 - 0.333 = 9.667. An unrounded deduction would leave 9.66666..., which QCOMPARE's small
    // tolerance for doubles does not accept.
    QCOMPARE(stockDe(queijo), 9.667);
    QCOMPARE(t->valor(QStringLiteral("SELECT stock FROM stock_armazem WHERE artigo_id = %1").arg(queijo)).toDouble(),
             -0.333);
}

void TstStock::fichaComRendimento()
{
    // A jug of sangria yields 4 glasses with 0.25 of a bottle of wine; three glasses are sold.
    const int garrafa = criarArtigoTeste(*t, QStringLiteral("GAR"), QStringLiteral("Garrafa de vinho"), 0, 23, true, 6);
    const int fruta = criarArtigoTeste(*t, QStringLiteral("FRU"), QStringLiteral("Fruta"), 0, 6, true, 2);
    // The sangria itself does not control stock, so whatever is deducted has to come from its
    // recipe.
    const int sangria = criarArtigoTeste(*t, QStringLiteral("SAN"), QStringLiteral("Sangria"), 4, 23, false, 0);
    QVERIFY(criarFichaTeste(*t, sangria, dia(-30), 4, {{garrafa, 0.25}, {fruta, 0.5}}) > 0);

    // The line's text differs from the article's name on purpose: the movements' obs must carry
    // the sold line's "Sangria copo", not the catalogue's "Sangria".
    QVERIFY(baixar({linhaTeste(sangria, QStringLiteral("SAN"), QStringLiteral("Sangria copo"), 4, 23, 3)}).isEmpty());
    // 0.25 / 4 x 3 = 0.1875 -> 0.188; 0.5 / 4 x 3 = 0.375.
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, qtd, stock_antes, stock_depois, obs FROM stock_movimentos "
                                      "ORDER BY id")),
             (QList<QVariantList>{{garrafa, -0.188, 6, 5.812, "Ficha: Sangria copo"},
                                  {fruta, -0.375, 2, 1.625, "Ficha: Sangria copo"}}));
    QCOMPARE(stockDe(sangria), 0.0);

    // With a recipe in force the article's own stock flag plays no part.
    QVERIFY(t->sql(QStringLiteral("UPDATE artigos SET baixa_stock = 1, stock = 10 WHERE id = %1").arg(sangria)));
    QVERIFY(baixar({linhaTeste(sangria, QStringLiteral("SAN"), QStringLiteral("Sangria copo"), 4, 23, 1)}).isEmpty());
    QCOMPARE(stockDe(sangria), 10.0);
    // Filtered by article because the table already holds the wine and fruit movements of both
    // sales.
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos WHERE artigo_id = %1").arg(sangria)), 0);
}

// Each row lists the recipe versions to create and the stock expected afterwards for the component
// and for the dish. Both articles open at 0 and one unit is sold, so the expected stock equals the
// quantity deducted, with a minus sign.
void TstStock::fichaEmVigor_data()
{
    QTest::addColumn<QList<QVariantList>>("versoes"); // {days from today, yield, quantity of the component}
    QTest::addColumn<double>("componente");
    QTest::addColumn<double>("artigo");

    // The article controls its own stock, so without a recipe in force it is deducted itself.
    QTest::newRow("so versao de amanha") << QList<QVariantList>{{1, 1, 0.5}} << 0.0 << -1.0;
    // The start date is inclusive: a version dated today already applies, and the dish itself is
    // left alone.
    QTest::newRow("a de hoje") << QList<QVariantList>{{0, 1, 0.5}} << -0.5 << 0.0;
    // Both versions share a date, so the one created second, with the higher id, decides: 0.2 is
    // deducted, not 0.5.
    QTest::newRow("mesma data, vence o id maior") << QList<QVariantList>{{-2, 1, 0.5}, {-2, 1, 0.2}} << -0.2 << 0.0;
    // The newer version is created first and so has the lower id. Expecting 0.3 rather than 0.7
    // shows that the date is compared before the id.
    QTest::newRow("data mais recente vence") << QList<QVariantList>{{-1, 1, 0.3}, {-5, 1, 0.7}} << -0.3 << 0.0;
    // Dividing by a yield of zero has no usable result, so it counts as 1: 0.5 / 1 x 1 = 0.5.
    QTest::newRow("rendimento zero vale 1") << QList<QVariantList>{{-1, 0, 0.5}} << -0.5 << 0.0;
    // Used as it stands, -2 would give 0.5 / -2 = -0.25, a quantity with the wrong sign. Counted
    // as 1 it gives 0.5.
    QTest::newRow("rendimento negativo vale 1") << QList<QVariantList>{{-1, -2, 0.5}} << -0.5 << 0.0;
}

void TstStock::fichaEmVigor()
{
    QFETCH(QList<QVariantList>, versoes);
    QFETCH(double, componente);
    QFETCH(double, artigo);

    const int ingrediente = criarArtigoTeste(*t, QStringLiteral("ING"), QStringLiteral("Ingrediente"), 0, 23, true, 0);
    const int prato = criarArtigoTeste(*t, QStringLiteral("PRA"), QStringLiteral("Prato"), 8, 13, true, 0);
    // Versions are created in list order, so their ids rise with their position. The row with two
    // equal dates depends on this.
    for (const QVariantList &v : versoes)
        QVERIFY(criarFichaTeste(*t, prato, dia(v.at(0).toInt()), v.at(1).toDouble(), {{ingrediente, v.at(2).toDouble()}})
                > 0);

    QVERIFY(baixar({linhaTeste(prato, QStringLiteral("PRA"), QStringLiteral("Prato"), 8, 13, 1)}).isEmpty());
    QCOMPARE(stockDe(ingrediente), componente);
    QCOMPARE(stockDe(prato), artigo);
}

void TstStock::componentesIgnorados()
{
    const int sal = criarArtigoTeste(*t, QStringLiteral("SAL"), QStringLiteral("Sal"), 0, 23, true, 1);
    const int agua = criarArtigoTeste(*t, QStringLiteral("AGU"), QStringLiteral("Água da torneira"), 0, 23, false, 1);
    // The soup controls its own stock, which makes the last check meaningful: a recipe in force
    // whose components are all skipped still does not fall back to deducting the dish.
    const int sopa = criarArtigoTeste(*t, QStringLiteral("SOP"), QStringLiteral("Sopa"), 2, 13, true, 0);
    // A pinch of salt that rounds to 0.000, water without stock control, an ingredient
    // that no longer exists.
    QVERIFY(criarFichaTeste(*t, sopa, dia(-1), 1, {{sal, 0.0004}, {agua, 0.3}, {9999, 1}}) > 0);

    // Skipped components are not failures, so the error list stays empty even for the missing
    // ingredient 9999.
    QVERIFY(baixar({linhaTeste(sopa, QStringLiteral("SOP"), QStringLiteral("Sopa"), 2, 13, 1)}).isEmpty());
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), 0);
    QCOMPARE(stockDe(sal), 1.0);
    QCOMPARE(stockDe(agua), 1.0);
    QCOMPARE(stockDe(sopa), 0.0);
}

void TstStock::armazemPrincipal_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QString>("esperado"); // code of the expected warehouse, empty for none

    // The ids are out of alphabetical order so that id, main flag and active flag can be told
    // apart. C has the lowest id of the three and is a main warehouse, but it is inactive and so
    // must not be chosen in any row.
    const QString outros = QStringLiteral("INSERT INTO armazens (id, codigo, nome, principal, ativo) VALUES "
                                          "(50, 'B', 'B', 0, 1), (40, 'C', 'C', 1, 0), (60, 'D', 'D', 1, 1)");
    // ARM01 and D are both main and active, so the lower id decides.
    QTest::newRow("o principal ativo de id mais baixo") << outros << "ARM01";
    // Only the inactive C is still marked as main here, so the choice falls back to the active
    // warehouses, by id.
    QTest::newRow("principal inativo: o ativo de id mais baixo")
        << outros + QStringLiteral("; UPDATE armazens SET principal = 0 WHERE codigo IN ('ARM01', 'D')") << "ARM01";
    // D wins with id 60 although B is active with id 50: an active main warehouse goes before a
    // lower id.
    QTest::newRow("outro principal") << outros + QStringLiteral("; UPDATE armazens SET ativo = 0 WHERE codigo = 'ARM01'")
                                     << "D";
    // With ARM01 and D inactive, B is taken although it is not a main warehouse.
    QTest::newRow("nenhum principal ativo")
        << outros + QStringLiteral("; UPDATE armazens SET ativo = 0 WHERE codigo IN ('ARM01', 'D')") << "B";
    QTest::newRow("nenhum ativo") << QStringLiteral("UPDATE armazens SET ativo = 0") << "";
}

void TstStock::armazemPrincipal()
{
    // The preparation is split at "; " and run one statement at a time, so that separator must not
    // occur inside a quoted value.
    QFETCH(QString, preparar);
    QFETCH(QString, esperado);
    for (const QString &instrucao : preparar.split(QStringLiteral("; ")))
        QVERIFY(t->sql(instrucao));
    // An empty code stands for no warehouse, for which armazemPrincipalId() is expected to return
    // 0.
    const int id = esperado.isEmpty()
        ? 0
        : t->valor(QStringLiteral("SELECT id FROM armazens WHERE codigo = '%1'").arg(esperado)).toInt();
    QCOMPARE(db()->armazemPrincipalId(), id);
}

void TstStock::semArmazemAtivo()
{
    QVERIFY(t->sql(QStringLiteral("UPDATE armazens SET ativo = 0")));
    const int cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, true, 3);
    QVERIFY(baixar({linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 1)}).isEmpty());
    // Without an active warehouse the sale still deducts the article, 3 - 1 = 2. It leaves no
    // warehouse row, and the movement records NULL as its warehouse.
    QCOMPARE(stockDe(cafe), 2.0);
    QCOMPARE(contar(*t, QStringLiteral("stock_armazem")), 0);
    QCOMPARE(t->valor(QStringLiteral("SELECT armazem_id IS NULL FROM stock_movimentos")).toInt(), 1);
}

void TstStock::linhasSemArtigo()
{
    // Of the six lines below only the first may deduct. Its id is 0, so it is matched by its code
    // once the surrounding spaces are trimmed.
    const int cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, true, 10);
    const QStringList erros = baixar({
        linhaTeste(0, QStringLiteral("  CAF "), QStringLiteral("Café pelo código"), 0.8, 23, 1),
        linhaTeste(0, QStringLiteral("   "), QStringLiteral("Sem código"), 1, 23, 1),
        linhaTeste(4242, QStringLiteral("CAF"), QStringLiteral("Artigo apagado"), 1, 23, 1),
        linhaTeste(0, QStringLiteral("NAOHA"), QStringLiteral("Código desconhecido"), 1, 23, 1),
        linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Quantidade zero"), 0.8, 23, 0),
        linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Quantidade negativa"), 0.8, 23, -2),
    });
    // Unmatched lines and non-positive quantities only log.
    QVERIFY(erros.isEmpty());
    // 10 - 1 = 9. The line with id 4242 carries the valid code CAF, yet a non-zero id that is not
    // found is not retried by code, which would have left 8. The negative quantity must not put
    // stock back either.
    QCOMPARE(stockDe(cafe), 9.0);
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), 1);
}

void TstStock::movimentoFalhadoNaoDeixaStock()
{
    const int cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, true, 10);
    const int agua = criarArtigoTeste(*t, QStringLiteral("AGU"), QStringLiteral("Água"), 1.2, 6, true, 10);
    // SQLite's RAISE(ABORT) cancels only the failing insert and leaves the transaction open, so a
    // stock change already made for the same movement stays unless the deduction takes it back.
    // The WHEN clause limits the failure to the coffee.
    QVERIFY(t->sql(QStringLiteral("CREATE TRIGGER falha_injetada BEFORE INSERT ON stock_movimentos "
                                  "WHEN NEW.artigo_id = %1 BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                       .arg(cafe)));

    // The coffee comes first, so the water shows that a failed line does not stop the ones after
    // it.
    const QStringList erros = baixar({linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 2),
                                      linhaTeste(agua, QStringLiteral("AGU"), QStringLiteral("Água"), 1.2, 6, 1)});
    QCOMPARE(erros.size(), 1);
    // The error starts with the article's id and keeps the database's own message, so the log can
    // tell which article failed and why.
    QVERIFY2(erros.first().startsWith(QStringLiteral("artigo %1: ").arg(cafe)), qPrintable(erros.first()));
    QVERIFY(erros.first().contains(QStringLiteral("falha injetada")));
    // The coffee's stock and warehouse row went back with its movement; the water went on.
    QCOMPARE(stockDe(cafe), 10.0);
    QCOMPARE(stockDe(agua), 9.0);
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, stock FROM stock_armazem")), (QList<QVariantList>{{agua, -1}}));

    // Called directly, an unknown article id returns the translated error text, whereas id 0 below
    // is accepted as nothing to do and returns an empty string.
    QCOMPARE(db()->registarMovimentoStock(4242, armazem, -1, QStringLiteral("venda"), 0, QString(), QString(), 0, 0,
                                          QString()),
             I18n::t(QStringLiteral("erro.artigo_nao_encontrado")));
    QCOMPARE(db()->registarMovimentoStock(0, armazem, -1, QStringLiteral("venda"), 0, QString(), QString(), 0, 0,
                                          QString()),
             QString());
    // Still only the water's movement: neither direct call wrote a row.
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), 1);
}

// A movement that fails between others: the deduction goes back and writes the others
// again, so each of them is applied exactly once and the failed one leaves nothing.
void TstStock::movimentoFalhadoAMeioNaoRepeteOsOutros()
{
    const int agua = criarArtigoTeste(*t, QStringLiteral("AGU"), QStringLiteral("Água"), 1.2, 6, true, 10);
    const int cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, true, 10);
    const int leite = criarArtigoTeste(*t, QStringLiteral("LEI"), QStringLiteral("Leite"), 0, 6, true, 10);
    const int galao = criarArtigoTeste(*t, QStringLiteral("GAL"), QStringLiteral("Galão"), 1.5, 23, false, 0);
    // The milk is listed before the coffee, so inside the recipe too the failure comes after a
    // movement that succeeded. The fixed past date keeps the recipe in force on whatever day the
    // test runs.
    QVERIFY(criarFichaTeste(*t, galao, QStringLiteral("2000-01-01"), 1, {{leite, 0.2}, {cafe, 1}}) > 0);
    QVERIFY(t->sql(QStringLiteral("CREATE TRIGGER falha_injetada BEFORE INSERT ON stock_movimentos "
                                  "WHEN NEW.artigo_id = %1 BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                       .arg(cafe)));

    // The movements alternate: water succeeds, coffee fails as an article, milk succeeds, coffee
    // fails as an ingredient.
    const QStringList erros = baixar({linhaTeste(agua, QStringLiteral("AGU"), QStringLiteral("Água"), 1.2, 6, 1),
                                      linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 2),
                                      linhaTeste(galao, QStringLiteral("GAL"), QStringLiteral("Galão"), 1.5, 23, 2)});
    // Two errors in line order, with none reported twice when the others are written again. The
    // prefix tells a sold article from a recipe ingredient.
    QCOMPARE(erros.size(), 2);
    QVERIFY2(erros.at(0).startsWith(QStringLiteral("artigo %1: ").arg(cafe)), qPrintable(erros.at(0)));
    QVERIFY2(erros.at(1).startsWith(QStringLiteral("ingrediente %1: ").arg(cafe)), qPrintable(erros.at(1)));
    // Applied twice, the water would read 8 and the milk 9.2. Once gives 10 - 1 = 9 and 10 - 0.2 /
    // 1 x 2 = 9.6.
    QCOMPARE(stockDe(agua), 9.0);
    QCOMPARE(stockDe(cafe), 10.0);
    QCOMPARE(stockDe(leite), 9.6);
    // Checked as well as the totals, because a repeated or left-over movement row would not show
    // in the article's stock.
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, qtd FROM stock_movimentos ORDER BY id")),
             (QList<QVariantList>{{agua, -1}, {leite, -0.4}}));
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, stock FROM stock_armazem ORDER BY artigo_id")),
             (QList<QVariantList>{{agua, -1}, {leite, -0.4}}));
}

void TstStock::vendaComMovimentoFalhado()
{
    QVERIFY(abrirCaixaTeste(*t));
    const int cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, true, 10);
    // This trigger has no WHEN clause, so every movement insert fails.
    QVERIFY(t->sql(QStringLiteral("CREATE TRIGGER falha_injetada BEFORE INSERT ON stock_movimentos "
                                  "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")));
    // The sale is recorded; the stock is not changed without its movement row.
    const DocumentoEmitido v = db()->registarVendaReal(
        0, {linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 1)},
        {parcelaTeste(QStringLiteral("cash"), 0.8)}, 1, {}, QString(), QString(), QString(), QString(), QString());
    // A failed stock movement must not make the sale fail: v.ok stays true and the document is
    // kept, while article and warehouse stock remain as they were.
    QVERIFY2(v.ok, qPrintable(v.erro));
    QCOMPARE(contar(*t, QStringLiteral("docs")), 1);
    QCOMPARE(stockDe(cafe), 10.0);
    QCOMPARE(contar(*t, QStringLiteral("stock_armazem")), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstStock)
#include "tst_stock.moc"
