// Fiscal context: modules, currency, brand, VAT tables, cash presets and store fields.
#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "support/bdteste.h"

#include <QTest>

using ListaTaxas = QList<double>;
using ListaInteiros = QList<int>;

// Each slot builds its own BdTeste, writes rows to the config table, calls AppFiscal::carregar and
// compares what the AppFiscal getters then return. AppFiscal is reached through static calls, so
// what one slot loads is still there when the next one starts. Qt Test runs the slots in the order
// they are declared here, and the first one depends on that.
class TstFiscal : public QObject
{
    Q_OBJECT

private slots:
    void estadoInicialEBdNula();
    void modulos_data();
    void modulos();
    void taxaPorCodigo_data();
    void taxaPorCodigo();
    void camposLoja();
    void categoriasIvaInvocavel();
};

namespace {
// Reduces the category list to its rates, in the same order, so that it can be compared with a
// plain list from the data table.
QList<double> taxasDasCategorias()
{
    QList<double> taxas;
    for (const CategoriaIva &c : AppFiscal::categoriasIva())
        taxas.append(c.taxa);
    return taxas;
}

// A null modulo and an empty one are different cases: null deletes the row, while "" stores a row
// with empty text. Both end with a reload, because writing to the table does not by itself refresh
// what AppFiscal has loaded.
void carregarModulo(BdTeste &t, const QString &modulo)
{
    if (modulo.isNull())
        QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave='fiscal_modulo'")));
    else
        QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), modulo));
    AppFiscal::carregar(t.db());
}
} // namespace

void TstFiscal::estadoInicialEBdNula()
{
    // Runs first: nothing loaded yet in this process.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("PT"));
    QCOMPARE(AppFiscal::moeda(), QStringLiteral("€"));
    QCOMPARE(AppFiscal::marca(), QStringLiteral("Corvalinte"));
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nome")), QString());

    BdTeste t;
    QVERIFY(t.ok());
    // MZ is loaded first so that the null load below shows its effect: the module must stay MZ. If
    // the null load reset the state, the default PT would come back.
    carregarModulo(t, QStringLiteral("MZ"));
    AppFiscal::carregar(nullptr);
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("MZ"));
}

void TstFiscal::modulos_data()
{
    QTest::addColumn<QString>("guardado"); // a null text: no row
    QTest::addColumn<bool>("valorNulo");   // the row holds NULL
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("moedaSuf");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<ListaInteiros>("presets");
    QTest::addColumn<ListaTaxas>("taxasCategorias");
    QTest::addColumn<ListaTaxas>("taxasIva");

    const ListaInteiros presetsEuro{5, 10, 20, 50};
    const ListaInteiros presetsMz{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    const ListaTaxas pt{23, 13, 6, 0};

    QTest::newRow("PT") << "PT" << false << "PT" << "€" << "€" << "Corvalinte" << presetsEuro << pt << pt;
    // The stored code is trimmed before it is used. The metical symbol carries its own space,
    // after it as a prefix ("MT ") and before it as a suffix (" MT"), while the euro sign has
    // none.
    QTest::newRow("MZ com espaços") << " MZ " << false << "MZ" << "MT " << " MT" << "CorvalinteMZ"
                                    << presetsMz << ListaTaxas{16, 5, 0} << ListaTaxas{16, 5, 0};
    QTest::newRow("IE") << "IE" << false << "IE" << "€" << "€" << "CorvalinteIE" << presetsEuro
                        << ListaTaxas{23, 13.5, 9, 0} << ListaTaxas{23, 13.5, 9, 0};
    // The Dutch rate list follows the Dutch categories.
    QTest::newRow("NL") << "NL" << false << "NL" << "€" << "€" << "CorvalinteNL" << presetsEuro
                        << ListaTaxas{21, 9, 0} << ListaTaxas{21, 9, 0};
    // Empty text, blanks, a missing row and a NULL value are four different states of the table,
    // and all of them must end as PT.
    QTest::newRow("vazio") << "" << false << "PT" << "€" << "€" << "Corvalinte" << presetsEuro << pt << pt;
    QTest::newRow("só espaços") << "   " << false << "PT" << "€" << "€" << "Corvalinte" << presetsEuro << pt << pt;
    // QString() is null, so carregarModulo deletes the row; the "" of the row above is empty but
    // not null and is stored.
    QTest::newRow("sem linha") << QString() << false << "PT" << "€" << "€" << "Corvalinte" << presetsEuro << pt << pt;
    QTest::newRow("NULL") << "" << true << "PT" << "€" << "€" << "Corvalinte" << presetsEuro << pt << pt;
    // Codes are matched with their case. "mz" is kept as written and added to the brand, but it
    // gets the euro, the euro presets and the PT rates, just like the unknown code "ES" below.
    QTest::newRow("mz minúsculas") << "mz" << false << "mz" << "€" << "€" << "Corvalintemz" << presetsEuro << pt << pt;
    QTest::newRow("nl minúsculas") << "nl" << false << "nl" << "€" << "€" << "Corvalintenl" << presetsEuro << pt << pt;
    QTest::newRow("desconhecido") << "ES" << false << "ES" << "€" << "€" << "CorvalinteES" << presetsEuro << pt << pt;
}

void TstFiscal::modulos()
{
    QFETCH(QString, guardado);
    QFETCH(bool, valorNulo);
    BdTeste t;
    QVERIFY(t.ok());
    // Start from a different module so that every field is seen to change.
    carregarModulo(t, QStringLiteral("IE"));
    if (valorNulo) {
        // The UPDATE needs an existing row to act on; loading IE above has just written it.
        QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor=NULL WHERE chave='fiscal_modulo'")));
        AppFiscal::carregar(t.db());
    } else {
        carregarModulo(t, guardado);
    }

    // QTEST compares the value with the column of that name in the current data row.
    QTEST(AppFiscal::modulo(), "modulo");
    QTEST(AppFiscal::moeda(), "moeda");
    QTEST(AppFiscal::moedaSuf(), "moedaSuf");
    QTEST(AppFiscal::marca(), "marca");
    QTEST(AppFiscal::presetsNumerario(), "presets");
    QTEST(taxasDasCategorias(), "taxasCategorias");
    QTEST(AppFiscal::taxasIva(), "taxasIva");
    // The wrappers on DatabaseManager must give the same answers as the static getters.
    QTEST(t.db()->marcaQml(), "marca");
    QTEST(t.db()->moedaQml(), "moeda");
    QTEST(t.db()->moedaSufQml(), "moedaSuf");
}

void TstFiscal::taxaPorCodigo_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<double>("taxa");

    QTest::newRow("PT normal") << "PT" << "normal" << 23.0;
    QTest::newRow("PT intermedia") << "PT" << "intermedia" << 13.0;
    // Blanks around a code are dropped before the lookup.
    QTest::newRow("PT reduzida com espaços") << "PT" << " reduzida " << 6.0;
    QTest::newRow("PT isento") << "PT" << "isento" << 0.0;
    // A blank code gives the module's normal rate, 23 for PT.
    QTest::newRow("PT vazio") << "PT" << "" << 23.0;
    QTest::newRow("PT só espaços") << "PT" << "   " << 23.0;
    // A code that the loaded module does not have falls back to that module's normal rate, even
    // when another module knows it: reduzida2 is 9 in IE but 23 in PT. "Normal" with a capital
    // also gets 23, so this row alone does not tell a match from the fallback.
    QTest::newRow("PT reduzida2 de outro módulo") << "PT" << "reduzida2" << 23.0;
    QTest::newRow("PT Normal maiúscula") << "PT" << "Normal" << 23.0;
    QTest::newRow("MZ intermedia inexistente") << "MZ" << "intermedia" << 16.0;
    QTest::newRow("MZ reduzida") << "MZ" << "reduzida" << 5.0;
    QTest::newRow("IE reduzida2") << "IE" << "reduzida2" << 9.0;
    QTest::newRow("IE reduzida") << "IE" << "reduzida" << 13.5;
    QTest::newRow("NL reduzida") << "NL" << "reduzida" << 9.0;
    QTest::newRow("NL desconhecido") << "NL" << "xpto" << 21.0;
}

void TstFiscal::taxaPorCodigo()
{
    QFETCH(QString, modulo);
    QFETCH(QString, codigo);
    QFETCH(double, taxa);
    BdTeste t;
    QVERIFY(t.ok());
    carregarModulo(t, modulo);
    // QCOMPARE on doubles allows a small relative difference, which shrinks to nothing at zero:
    // the exempt row needs exactly 0.
    QCOMPARE(AppFiscal::taxaPorCodigo(codigo), taxa);
    QCOMPARE(t.db()->taxaIvaPorCodigoQml(codigo), taxa);
}

void TstFiscal::camposLoja()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    // The four fields cover a value with blanks around it, a plain value, a NULL value and a
    // missing row. The blanks must survive: store fields are not trimmed, unlike the module code.
    QVERIFY(db->configSet(QStringLiteral("loja_nome"), QStringLiteral(" Café Central ")));
    QVERIFY(db->configSet(QStringLiteral("loja_nif"), QStringLiteral("123456789")));
    QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor=NULL WHERE chave='loja_pais'")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave='loja_slogan'")));
    AppFiscal::carregar(db);

    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nome")), QStringLiteral(" Café Central "));
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nif")), QStringLiteral("123456789"));
    // QString comparison treats null and empty as equal, so this accepts either for a field
    // without a value.
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("pais")), QString());
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("slogan")), QString());
    // Field names are given without the "loja_" prefix of the config key; the full key is an
    // unknown field and gives empty text.
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("loja_nome")), QString());
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("outro")), QString());

    // A second load rewrites every field: a field emptied in between comes back empty.
    QVERIFY(db->configSet(QStringLiteral("loja_nif"), QString(QLatin1String(""))));
    AppFiscal::carregar(db);
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nif")), QString());
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nome")), QStringLiteral(" Café Central "));
}

void TstFiscal::categoriasIvaInvocavel()
{
    BdTeste t;
    QVERIFY(t.ok());
    carregarModulo(t, QStringLiteral("IE"));
    const QVariantList lista = t.db()->categoriasIvaQml();
    // The size is checked first because the loop uses the same index on codigos and taxas, which
    // hold four entries each.
    QCOMPARE(lista.size(), 4);
    const QStringList codigos{QStringLiteral("normal"), QStringLiteral("reduzida"),
                              QStringLiteral("reduzida2"), QStringLiteral("isento")};
    const QList<double> taxas{23, 13.5, 9, 0};
    for (int i = 0; i < lista.size(); ++i) {
        const QVariantMap m = lista.at(i).toMap();
        QCOMPARE(m.value(QStringLiteral("codigo")).toString(), codigos.at(i));
        QCOMPARE(m.value(QStringLiteral("taxa")).toDouble(), taxas.at(i));
        QVERIFY(!m.value(QStringLiteral("descricao")).toString().isEmpty());
    }
    // The descriptions follow the module: IE names its normal rate in English.
    QCOMPARE(lista.first().toMap().value(QStringLiteral("descricao")).toString(), QStringLiteral("Standard rate"));
}

// No window or image is needed here, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TstFiscal)
#include "tst_fiscal.moc"
