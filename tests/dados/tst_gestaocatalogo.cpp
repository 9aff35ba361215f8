// The catalogue stores behind the catalogue screen: articles (list, next code, save, soft
// delete), families (counts, the id of a new family), kitchen comments, and their
// invokable forms.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"

#include <QMetaMethod>
#include <QSqlQuery>
#include <QTest>

namespace {

// Only the designation is set. The id keeps its default, which gestaoSalvarArtigo is expected to
// take as a new article; a test that wants an update sets the id itself.
ArtigoGestao artigoNovo(const QString &designacao)
{
    ArtigoGestao a;
    a.designacao = designacao;
    return a;
}

// A NULL text column as the driver gives it.
QVariant nulo()
{
    // The type matters when whole rows are compared: an invalid QVariant() does not equal a null
    // that is typed as QString, so the row checks would fail with it.
    return QVariant(QMetaType::fromType<QString>());
}

// The module is written to the config first, because AppFiscal is then loaded from that same
// database. A failed QVERIFY here returns from this helper only, so the calling test carries on.
void definirModulo(BdTeste &t, const QString &modulo)
{
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), modulo));
    AppFiscal::carregar(t.db());
}

} // namespace

// Each test builds its own BdTeste, so ids and counts start from that test's own rows. The usual
// path is to put rows in with raw SQL, call the store through t.db(), then read the table back
// with t.linhas or t.valor, so that a store is not judged by its own answer alone. Slots ending in
// _data only feed rows to the test of the same name.
class TstGestaoCatalogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void proximoCodigo_data();
    void proximoCodigo();
    void listaSemApagadosPorFamiliaEDesignacao();
    void inserirArtigo();
    void atualizarArtigoNaoMexeStockUidNemApagado();
    void designacaoEmBrancoNaoGrava();
    void eliminarArtigoMarcaApagado();
    void invocavelTiraTaxasDosCodigos_data();
    void invocavelTiraTaxasDosCodigos();
    void invocavelListaSemCor();

    void contagensDasFamilias();
    void idDaFamiliaNova();
    void idDaFamiliaNovaSaltaIdsDeArtigos();
    void guardarFamilia();
    void invocavelDaFamiliaGuardaImagem();
    void eliminarFamiliaUsada();

    void comentarios();
    void gravacoesRecusadasDizemPorque_data();
    void gravacoesRecusadasDizemPorque();
    void invocaveisPelaOrdem();
};

// QTest runs this before each test function and again before each data row, so the language is
// loaded before a message is compared through I18n::t.
void TstGestaoCatalogo::init()
{
    I18n::carregarIdiomaGlobal(nullptr);
}

// The expected value is the highest whole-number code plus one, or 1 when no code counts. The
// second column holds codes inserted as already deleted.
void TstGestaoCatalogo::proximoCodigo_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QStringList>("apagados");
    QTest::addColumn<qint64>("esperado");
    QTest::newRow("tabela vazia") << QStringList{} << QStringList{} << qint64(1);
    // None of these reads as a whole number: a letter in front, a letter behind, nothing at all, a
    // fraction. The answer is the same as for an empty table.
    QTest::newRow("sem códigos numéricos") << QStringList{"A1", "12b", "", "1.5"} << QStringList{} << qint64(1);
    // Codes are compared as numbers, not as text: " 12 " counts as 12, "0010" as 10 and "-3" stays
    // below them, so the next is 12 + 1 = 13.
    QTest::newRow("brancos, sinal e zeros à esquerda")
        << QStringList{"7", " 12 ", "-3", "0010"} << QStringList{} << qint64(13);
    // The same live codes as the row above, but the deleted 99 wins and gives 100, so the code of
    // a deleted article is not handed out again.
    QTest::newRow("um apagado conta") << QStringList{"7", " 12 ", "-3", "0010"} << QStringList{"99"} << qint64(100);
    // 2147483648 is one above the largest signed 32-bit number. It and the longer code are
    // ignored, which leaves 7 + 1 = 8.
    QTest::newRow("fora dos 32 bits não conta") << QStringList{"7", "2147483648", "99999999999"} << QStringList{}
                                                << qint64(8);
    // The largest 32-bit code does count, and adding one no longer fits an int. This is why the
    // result is a qint64 and the literal carries LL.
    QTest::newRow("o maior de 32 bits") << QStringList{"5", "2147483647"} << QStringList{} << qint64(2147483648LL);
    // Zero counts as a number, so the result is 0 + 1 = 1, and a negative code cannot pull it
    // below that.
    QTest::newRow("só zero e negativos") << QStringList{"0", "-8"} << QStringList{} << qint64(1);
}

void TstGestaoCatalogo::proximoCodigo()
{
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, apagados);
    QFETCH(qint64, esperado);
    BdTeste t;
    QVERIFY(t.ok());
    QSqlQuery q(t.db()->baseDados());
    // The code is bound rather than written into the SQL, so blanks and odd characters reach the
    // column as they stand. It returns the result of exec() so that the QVERIFY sits in the test
    // body, where a failure ends the test.
    const auto inserir = [&q](const QString &codigo, int apagado) {
        q.prepare(QStringLiteral("INSERT INTO artigos (codigo, designacao, apagado) VALUES (?, 'x', ?)"));
        q.addBindValue(codigo);
        q.addBindValue(apagado);
        return q.exec();
    };
    for (const QString &c : codigos)
        QVERIFY(inserir(c, 0));
    for (const QString &c : apagados)
        QVERIFY(inserir(c, 1));
    QCOMPARE(t.db()->proximoCodigoArtigo(), esperado);
    // The invokable gives the same number as text, also in the row whose result is beyond 32 bits.
    QCOMPARE(t.db()->proximoCodigoArtigoQml(), QString::number(esperado));
}

void TstGestaoCatalogo::listaSemApagadosPorFamiliaEDesignacao()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES (1, 'bebidas', '#112233'), (2, 'Pratos', '#445566')")));
    // Each row covers a case: 2 is switched off, with an empty unit and NULL codes; 4 is deleted;
    // 5 has no family; 6 names family 9, which does not exist. Rows 1 and 3 are complete enough to
    // check the joined family fields, the image and the price.
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, desactivo, apagado, unidades, iva_codigo, "
        "iva_compra_codigo, seccao_id, img) VALUES "
        "(1, '1', 'Sumo', 2.5, 23, 1, 0, 0, 'un', 'normal', 'normal', 2, 'sumo.png'),"
        "(2, '2', 'Água', 1, 6, 1, 1, 0, '', NULL, NULL, NULL, NULL),"
        "(3, '3', 'Bife', 12, 13, 2, 0, 0, 'kg', 'intermedia', 'reduzida', 1, NULL),"
        "(4, '4', 'Apagado', 1, 23, 2, 0, 1, 'un', 'normal', 'normal', NULL, NULL),"
        "(5, '5', 'Solto', 1, 23, NULL, 0, 0, NULL, 'normal', 'normal', NULL, NULL),"
        "(6, '6', 'Órfão', 1, 23, 9, 0, 0, 'un', 'normal', 'normal', NULL, NULL)")));

    // Within a family the accented capitals come after the plain letters, as their character codes
    // are higher: "Solto" stands before "Órfão" and "Sumo" before "Água". Sorting by the rules of
    // a language would turn both pairs round.
    const QList<ArtigoGestao> lista = t.db()->gestaoArtigos();
    QStringList nomes;
    for (const ArtigoGestao &a : lista)
        nomes << a.designacao;
    // No family name first, then "Pratos" before "bebidas" (capitals first), by designation.
    QCOMPARE(nomes, (QStringList{"Solto", "Órfão", "Bife", "Sumo", "Água"}));

    // NULL family and section come back as 0, and a NULL unit as "un", so the screen has no nulls
    // to handle for them.
    const ArtigoGestao solto = lista.at(0);
    QCOMPARE(solto.familia, 0);
    QCOMPARE(solto.familia_nome, QString());
    QCOMPARE(solto.seccao_id, 0);
    QCOMPARE(solto.unidade, QStringLiteral("un"));
    // An article whose family row is missing stays in the list and keeps its id 9; just the name
    // and colour, which come from the family, are empty. Dropping unmatched families in the query
    // would lose such articles.
    const ArtigoGestao orfao = lista.at(1);
    QCOMPARE(orfao.familia, 9);
    QCOMPARE(orfao.familia_nome, QString());
    QCOMPARE(orfao.cor_hex, QString());

    const ArtigoGestao bife = lista.at(2);
    QCOMPARE(bife.familia_nome, QStringLiteral("Pratos"));
    QCOMPARE(bife.cor_hex, QStringLiteral("#445566"));
    QCOMPARE(bife.unidade, QStringLiteral("kg"));
    QCOMPARE(bife.iva_codigo, QStringLiteral("intermedia"));
    QCOMPARE(bife.iva_compra_codigo, QStringLiteral("reduzida"));
    QCOMPARE(bife.seccao_id, 1);

    // Switched off is not deleted, so the article is listed with its flag. The empty unit is
    // treated like a NULL one, and both missing VAT codes read as "normal".
    const ArtigoGestao agua = lista.at(4);
    QVERIFY(agua.desactivo);
    QCOMPARE(agua.unidade, QStringLiteral("un"));
    QCOMPARE(agua.iva_codigo, QStringLiteral("normal"));
    QCOMPARE(agua.iva_compra_codigo, QStringLiteral("normal"));
    QCOMPARE(agua.img, QString());
    QCOMPARE(lista.at(3).img, QStringLiteral("sumo.png"));
    QCOMPARE(lista.at(3).preco1, 2.5);
}

// Covers what the store fills in by itself when a new article is saved with some fields empty.
void TstGestaoCatalogo::inserirArtigo()
{
    BdTeste t;
    QVERIFY(t.ok());
    ArtigoGestao a = artigoNovo(QStringLiteral("Café"));
    a.codigo = QStringLiteral("12");
    a.preco1 = 2.675; // stored as cents, halves away from zero
    a.stock = 7.5;
    // The unit and the VAT code are emptied on purpose: the row must still end up with "un" and
    // "normal".
    a.unidade.clear();
    a.iva_codigo.clear();
    QString erro;
    QVERIFY(t.db()->gestaoSalvarArtigo(a, erro));
    QVERIFY(erro.isEmpty());
    // The checks below go by position, so l.at(n) follows the order of this SELECT. A column added
    // in the middle shifts the indexes after it.
    const QList<QVariantList> linhas = t.linhas(QStringLiteral(
        "SELECT codigo, designacao, preco1, familia, seccao_id, img, unidades, iva_codigo, stock, uid, sync_pendente, "
        "apagado, flg_venda FROM artigos"));
    QCOMPARE(linhas.size(), 1);
    const QVariantList &l = linhas.first();
    QCOMPARE(l.at(0).toString(), QStringLiteral("12"));
    QCOMPARE(l.at(1).toString(), QStringLiteral("Café"));
    QCOMPARE(l.at(2).toDouble(), 2.68);
    // Family, section and image were not given: they are stored as NULL, not as 0 or an empty
    // text.
    QVERIFY(l.at(3).isNull());
    QVERIFY(l.at(4).isNull());
    QVERIFY(l.at(5).isNull());
    QCOMPARE(l.at(6).toString(), QStringLiteral("un"));
    QCOMPARE(l.at(7).toString(), QStringLiteral("normal"));
    QCOMPARE(l.at(8).toDouble(), 7.5);
    // 36 characters is a UUID written as 32 hex digits and four hyphens. QUuid's default text adds
    // braces and would be 38 long.
    const QString uid = l.at(9).toString();
    QCOMPARE(uid.size(), 36);
    QVERIFY(!uid.contains(QLatin1Char('{')));
    // A new article starts waiting for synchronisation, not deleted, and for sale although the
    // test never set that flag.
    QCOMPARE(l.at(10).toInt(), 1);
    QCOMPARE(l.at(11).toInt(), 0);
    QCOMPARE(l.at(12).toInt(), 1);
}

void TstGestaoCatalogo::atualizarArtigoNaoMexeStockUidNemApagado()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, stock, uid, sync_pendente, img) "
                                 "VALUES (4, '4', 'Antigo', 3, 'u-4', 0, 'a.png'), (5, '5', 'Sem uid', 1, NULL, 0, NULL)")));
    // Neither article has a family, so the designation decides the order and "Antigo", id 4, comes
    // first. The object read from the list is edited and saved whole, as a screen would do.
    ArtigoGestao a = t.db()->gestaoArtigos().first();
    QCOMPARE(a.id, 4);
    a.designacao = QStringLiteral("Novo");
    // The stock is written on insert but not on update: the row must keep its 3. A save from an
    // old copy of the article therefore cannot undo stock movements.
    a.stock = 99;
    // In doubles 1.005 * 100 gives 100.49999999999999, yet the row must hold 1.01, so simply
    // multiplying and rounding is not enough for the price.
    a.preco1 = 1.005;
    a.familia = 3;
    a.img.clear();
    QString erro;
    QVERIFY(t.db()->gestaoSalvarArtigo(a, erro));
    // The uid survives, the synchronisation flag goes from 0 to 1, and the cleared image becomes
    // NULL. Family 3 has no row in familias and is stored all the same.
    QCOMPARE(t.linhas(QStringLiteral("SELECT designacao, stock, uid, sync_pendente, preco1, familia, img FROM artigos WHERE id = 4")).first(),
             (QVariantList{QStringLiteral("Novo"), 3, QStringLiteral("u-4"), 1, 1.01, 3, nulo()}));

    // A row without a uid gets none from an update.
    ArtigoGestao semUid = artigoNovo(QStringLiteral("Sem uid 2"));
    // The id is what turns the save into an update of that row.
    semUid.id = 5;
    QVERIFY(t.db()->gestaoSalvarArtigo(semUid, erro));
    QVERIFY(t.valor(QStringLiteral("SELECT uid FROM artigos WHERE id = 5")).isNull());
    QCOMPARE(t.valor(QStringLiteral("SELECT sync_pendente FROM artigos WHERE id = 5")).toInt(), 1);

    // An id that no row has: success, nothing changed.
    ArtigoGestao fantasma = artigoNovo(QStringLiteral("Fantasma"));
    fantasma.id = 77;
    QVERIFY(t.db()->gestaoSalvarArtigo(fantasma, erro));
    // Still two rows: an unknown id must not fall back to an insert.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos")).toInt(), 2);
}

void TstGestaoCatalogo::designacaoEmBrancoNaoGrava()
{
    BdTeste t;
    QVERIFY(t.ok());
    QString erro;
    // Spaces alone count as no designation. The reason comes back in erro and nothing reaches the
    // table.
    QVERIFY(!t.db()->gestaoSalvarArtigo(artigoNovo(QStringLiteral("   ")), erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.designacao_obrigatoria")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos")).toInt(), 0);
    // The invokable has no output parameter, so the refusal arrives in its map: "ok" false and the
    // same message under "erro".
    const QVariantMap r = t.db()->gestaoSalvarArtigoQml({{QStringLiteral("designacao"), QString()}});
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), I18n::t(QStringLiteral("erro.designacao_obrigatoria")));
}

void TstGestaoCatalogo::eliminarArtigoMarcaApagado()
{
    BdTeste t;
    QVERIFY(t.ok());
    // The article to delete holds the highest code, 40, against 3 for the one that stays. The last
    // check can then tell 40 + 1 = 41 from 3 + 1 = 4.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, sync_pendente, uid, desactivo) "
                                 "VALUES (1, '40', 'Vai', 0, 'u-1', 0), (2, '3', 'Fica', 1, 'u-2', 0)")));
    QVERIFY(t.db()->gestaoEliminarArtigo(1));
    QVERIFY(t.db()->gestaoEliminarArtigoQml(1)); // twice: still true
    // An id without a row is reported as success too, so true means that the statement ran, not
    // that an article was found.
    QVERIFY(t.db()->gestaoEliminarArtigo(999));
    // The row is still in the table. Only apagado changes among these columns: the synchronisation
    // flag stays 0, and the uid and desactivo are as before.
    QCOMPARE(t.linhas(QStringLiteral("SELECT apagado, sync_pendente, uid, desactivo FROM artigos WHERE id = 1")).first(),
             (QVariantList{1, 0, QStringLiteral("u-1"), 0}));
    QCOMPARE(t.db()->gestaoArtigos().size(), 1);
    QCOMPARE(t.db()->proximoCodigoArtigo(), qint64(41)); // a deleted code still counts
}

// Each row gives the module, the sale and purchase codes sent, the two rates expected in the row,
// and the module's full list of rates from highest to lowest.
void TstGestaoCatalogo::invocavelTiraTaxasDosCodigos_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("codigoCompra");
    QTest::addColumn<double>("iva");
    QTest::addColumn<double>("ivaCompra");
    QTest::addColumn<QVariantList>("taxas");
    const QVariantList taxasPt = {23.0, 13.0, 6.0, 0.0};
    QTest::newRow("PT normal") << "PT" << "normal" << "reduzida" << 23.0 << 6.0 << taxasPt;
    QTest::newRow("PT intermédia") << "PT" << "intermedia" << "isento" << 13.0 << 0.0 << taxasPt;
    // The Dutch list is that of its own categories, as the fiscal context gives it.
    const QVariantList taxasNl = {21.0, 9.0, 0.0};
    QTest::newRow("NL normal") << "NL" << "normal" << "reduzida" << 21.0 << 9.0 << taxasNl;
    // The Dutch module has no "intermedia", so the rate falls back to the normal 21, while the
    // code column is still expected to hold the text that was sent.
    QTest::newRow("NL código que não tem") << "NL" << "intermedia" << "isento" << 21.0 << 0.0 << taxasNl;
    // "reduzida" is 13.5 here and "reduzida2" is 9, so the code alone does not tell which rate is
    // lower, and rates cannot be whole numbers.
    QTest::newRow("IE segunda reduzida") << "IE" << "reduzida2" << "reduzida" << 9.0 << 13.5
                                         << QVariantList{23.0, 13.5, 9.0, 0.0};
}

void TstGestaoCatalogo::invocavelTiraTaxasDosCodigos()
{
    QFETCH(QString, modulo);
    QFETCH(QString, codigo);
    QFETCH(QString, codigoCompra);
    QFETCH(double, iva);
    QFETCH(double, ivaCompra);
    QFETCH(QVariantList, taxas);
    BdTeste t;
    QVERIFY(t.ok());
    // The module has to be loaded before the save, because that is when the codes are turned into
    // rates.
    definirModulo(t, modulo);
    // The "iva" of the map is never taken: the rates come from the codes.
    const QVariantMap r = t.db()->gestaoSalvarArtigoQml({
        {QStringLiteral("designacao"), QStringLiteral("Chá")},
        {QStringLiteral("iva"), 6},
        {QStringLiteral("iva_compra"), 6},
        {QStringLiteral("iva_codigo"), codigo},
        {QStringLiteral("iva_compra_codigo"), codigoCompra},
        {QStringLiteral("preco1"), QStringLiteral("1.5")},
    });
    QVERIFY(r.value(QStringLiteral("ok")).toBool());
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    // The price was sent as text and is stored as the number 1.5. The map had no flg_venda, and
    // the article is for sale by default.
    QCOMPARE(t.linhas(QStringLiteral("SELECT iva, iva_compra, iva_codigo, flg_venda, preco1 FROM artigos")).first(),
             (QVariantList{iva, ivaCompra, codigo, 1, 1.5}));
    QCOMPARE(t.db()->taxasIvaQml(), taxas);
    // The loaded module is not part of this BdTeste, so it is put back to PT for the rows and
    // tests that follow.
    definirModulo(t, QStringLiteral("PT"));
}

void TstGestaoCatalogo::invocavelListaSemCor()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES (1, 'Bebidas', '#112233')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, familia) VALUES (1, '1', 'Sumo', 2, 1)")));
    const QVariantList lista = t.db()->gestaoArtigosQml();
    QCOMPARE(lista.size(), 1);
    const QVariantMap m = lista.first().toMap();
    // The colour is in ArtigoGestao but is left out of the map given to the screen.
    QVERIFY(!m.contains(QStringLiteral("cor_hex")));
    // The count pins the set of keys: a field added to or removed from the map has to be changed
    // here as well.
    QCOMPARE(m.size(), 19);
    QCOMPARE(m.value(QStringLiteral("familia_nome")).toString(), QStringLiteral("Bebidas"));
    QCOMPARE(m.value(QStringLiteral("preco1")).toDouble(), 2.0);
    QCOMPARE(m.value(QStringLiteral("unidade")).toString(), QStringLiteral("un"));
}

void TstGestaoCatalogo::contagensDasFamilias()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, ativo) VALUES (1, 'bolos', 1), (2, 'Bebidas', 0), (3, 'Vazia', 1)")));
    // Family 2 gets one active article, one switched off and one deleted. The deleted one counts
    // nowhere, so its total is 2 with 1 active.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, familia, desactivo, apagado) VALUES "
                                 "('a', 2, 0, 0), ('b', 2, 1, 0), ('c', 2, 0, 1), ('d', 1, 0, 0)")));
    const QList<FamiliaGestao> familias = t.db()->gestaoFamilias();
    QCOMPARE(familias.size(), 3); // switched-off families are listed
    QCOMPARE(familias.at(0).nome, QStringLiteral("Bebidas"));
    QCOMPARE(familias.at(0).total_artigos, 2);
    QCOMPARE(familias.at(0).artigos_ativos, 1);
    QCOMPARE(familias.at(1).nome, QStringLiteral("Vazia"));
    QCOMPARE(familias.at(1).total_artigos, 0);
    QCOMPARE(familias.at(1).artigos_ativos, 0);
    QCOMPARE(familias.at(2).nome, QStringLiteral("bolos"));
    QCOMPARE(familias.at(2).total_artigos, 1);

    const QVariantList qml = t.db()->gestaoFamiliasQml();
    // The whole map is compared, so an extra key would fail too. The colour was never set and
    // comes back as an empty text, not as a null.
    QCOMPARE(qml.first().toMap(), (QVariantMap{{"id", 2}, {"nome", "Bebidas"}, {"cor_hex", QString()},
                                               {"total_artigos", 2}, {"artigos_ativos", 1}}));
    // The short list has the same families in the same order, the switched-off one included, with
    // capitals before small letters.
    const QList<ItemSimples> simples = t.db()->familiasSimples();
    QCOMPARE(simples.size(), 3);
    QCOMPARE(simples.at(2).texto, QStringLiteral("bolos"));
    QCOMPARE(t.db()->familiasSimplesQml().first().toMap(), (QVariantMap{{"id", 2}, {"nome", "Bebidas"}}));
}

// A new family gets the highest id plus one. In an empty table that is 1; after 2 and 7 it is 8,
// and the gap from 3 to 6 is not filled. Once 8 is deleted and no article refers to it, 8 is given
// again.
void TstGestaoCatalogo::idDaFamiliaNova()
{
    BdTeste t;
    QVERIFY(t.ok());
    QString erro;
    QVERIFY(t.db()->gestaoSalvarFamilia(0, QStringLiteral("Primeira"), QString(), QString(), erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT MAX(id) FROM familias")).toInt(), 1);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (2, 'Dois'), (7, 'Sete')")));
    QVERIFY(t.db()->gestaoSalvarFamilia(0, QStringLiteral("Oito"), QString(), QString(), erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM familias WHERE nome = 'Oito'")).toInt(), 8);
    QVERIFY(t.db()->gestaoEliminarFamilia(8));
    QVERIFY(t.db()->gestaoSalvarFamilia(0, QStringLiteral("Outra oito"), QString(), QString(), erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM familias WHERE nome = 'Outra oito'")).toInt(), 8);
}

void TstGestaoCatalogo::idDaFamiliaNovaSaltaIdsDeArtigos()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (1, 'Um'), (12, 'Doze')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, familia) VALUES ('x', 12)")));
    // Only family 1 is left after this, so counting families alone would give 2. The article that
    // still points to 12 must be taken into account, which gives 12 + 1 = 13.
    QVERIFY(t.db()->gestaoEliminarFamilia(12));
    QString erro;
    QVERIFY(t.db()->gestaoSalvarFamilia(0, QStringLiteral("Nova"), QString(), QString(), erro));
    // Id 12 is still held by an article of the deleted family: the new one takes 13 and
    // gathers nobody's articles.
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM familias WHERE nome = 'Nova'")).toInt(), 13);
    QCOMPARE(t.db()->gestaoFamilias().last().total_artigos, 0);
}

void TstGestaoCatalogo::guardarFamilia()
{
    BdTeste t;
    QVERIFY(t.ok());
    QString erro;
    // The name is stored with its outer spaces, although a name made only of spaces is refused.
    // The empty image becomes NULL.
    QVERIFY(t.db()->gestaoSalvarFamilia(0, QStringLiteral(" Doces "), QStringLiteral("#abc"), QString(), erro));
    QCOMPARE(t.linhas(QStringLiteral("SELECT nome, cor_hex, img, ativo, length(uid), sync_pendente FROM familias")).first(),
             (QVariantList{QStringLiteral(" Doces "), QStringLiteral("#abc"), nulo(), 1, 36, 1}));
    const QString uid = t.valor(QStringLiteral("SELECT uid FROM familias")).toString();
    // Both flags are set to 0 so that the next save shows which of them it touches: the
    // synchronisation flag returns to 1, while ativo stays 0 and the family is not switched on
    // again.
    QVERIFY(t.sql(QStringLiteral("UPDATE familias SET sync_pendente = 0, ativo = 0")));
    QVERIFY(t.db()->gestaoSalvarFamilia(1, QStringLiteral("Doces"), QStringLiteral("#def"), QStringLiteral("d.png"), erro));
    QCOMPARE(t.linhas(QStringLiteral("SELECT nome, cor_hex, img, ativo, uid, sync_pendente FROM familias")).first(),
             (QVariantList{QStringLiteral("Doces"), QStringLiteral("#def"), QStringLiteral("d.png"), 0, uid, 1}));
    // As with articles, an unknown id succeeds without creating a row.
    QVERIFY(t.db()->gestaoSalvarFamilia(55, QStringLiteral("Ninguém"), QString(), QString(), erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM familias")).toInt(), 1);
}

// The invokable takes no image, so it has to carry over the one already stored; passing an empty
// image on to the store would wipe it. A new family, here id 3 + 1 = 4, simply has none.
void TstGestaoCatalogo::invocavelDaFamiliaGuardaImagem()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, img) VALUES (3, 'Pão', 'pao.png')")));
    QVariantMap r = t.db()->gestaoSalvarFamiliaQml(3, QStringLiteral("Pães"), QStringLiteral("#fff"));
    QVERIFY(r.value(QStringLiteral("ok")).toBool());
    QCOMPARE(t.linhas(QStringLiteral("SELECT nome, img FROM familias WHERE id = 3")).first(),
             (QVariantList{QStringLiteral("Pães"), QStringLiteral("pao.png")}));
    r = t.db()->gestaoSalvarFamiliaQml(0, QStringLiteral("Nova"), QString());
    QVERIFY(r.value(QStringLiteral("ok")).toBool());
    QVERIFY(t.valor(QStringLiteral("SELECT img FROM familias WHERE id = 4")).isNull());
}

// A family in use can be deleted. Its article keeps the id 5, which then points to nothing, and
// deleting the same id a second time still returns true.
void TstGestaoCatalogo::eliminarFamiliaUsada()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (5, 'Vinhos')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, designacao, familia) VALUES (1, 'Tinto', 5)")));
    QVERIFY(t.db()->gestaoEliminarFamiliaQml(5));
    QVERIFY(t.db()->gestaoEliminarFamilia(5));
    QCOMPARE(t.valor(QStringLiteral("SELECT familia FROM artigos WHERE id = 1")).toInt(), 5);
    QVERIFY(t.db()->gestaoFamilias().isEmpty());
    QVERIFY(t.db()->familiasSimples().isEmpty());
}

void TstGestaoCatalogo::comentarios()
{
    BdTeste t;
    QVERIFY(t.ok());
    QString erro;
    QVERIFY(t.db()->gestaoSalvarComentario(0, QStringLiteral("sem sal"), erro));
    QVERIFY(t.db()->gestaoSalvarComentarioQml(0, QStringLiteral("Bem passado")).value(QStringLiteral("ok")).toBool());
    // Sorted by description, not by id: "Bem passado" was added second and comes first.
    QCOMPARE(t.db()->gestaoComentariosQml(),
             (QVariantList{QVariantMap{{"id", 2}, {"descricao", "Bem passado"}}, QVariantMap{{"id", 1}, {"descricao", "sem sal"}}}));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM comentarios WHERE length(uid) = 36 AND sync_pendente = 1")).toInt(), 2);
    const QString uid = t.valor(QStringLiteral("SELECT uid FROM comentarios WHERE id = 1")).toString();
    // Clearing the flag first makes the update's own effect visible: it sets the flag again and
    // leaves the uid as it was.
    QVERIFY(t.sql(QStringLiteral("UPDATE comentarios SET sync_pendente = 0")));
    QVERIFY(t.db()->gestaoSalvarComentario(1, QStringLiteral("Sem sal"), erro));
    QCOMPARE(t.linhas(QStringLiteral("SELECT descricao, uid, sync_pendente FROM comentarios WHERE id = 1")).first(),
             (QVariantList{QStringLiteral("Sem sal"), uid, 1}));
    // Comment 40 does not exist, and both saving and deleting it succeed. The final count of 1
    // shows that the save added no row.
    QVERIFY(t.db()->gestaoSalvarComentario(40, QStringLiteral("Ninguém"), erro));
    QVERIFY(t.db()->gestaoEliminarComentarioQml(2));
    QVERIFY(t.db()->gestaoEliminarComentario(40));
    QCOMPARE(t.db()->gestaoComentarios().size(), 1);
}

// "qual" picks the call to make and "chave" is the key of the message expected. Families ask for a
// name and comments for a designation, so the keys differ.
void TstGestaoCatalogo::gravacoesRecusadasDizemPorque_data()
{
    QTest::addColumn<QString>("qual");
    QTest::addColumn<QString>("chave");
    QTest::newRow("família só com espaços") << "familia" << "erro.nome_obrigatorio";
    QTest::newRow("família pelo invocável") << "familiaQml" << "erro.nome_obrigatorio";
    QTest::newRow("comentário só com espaços") << "comentario" << "erro.designacao_obrigatoria";
    QTest::newRow("comentário pelo invocável") << "comentarioQml" << "erro.designacao_obrigatoria";
}

void TstGestaoCatalogo::gravacoesRecusadasDizemPorque()
{
    QFETCH(QString, qual);
    QFETCH(QString, chave);
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QString erro;
    // Starts as true, so a branch that forgot to store its result would fail the check below
    // instead of passing.
    bool ok = true;
    if (qual == QLatin1String("familia")) {
        ok = db->gestaoSalvarFamilia(0, QStringLiteral("   "), QString(), QString(), erro);
    } else if (qual == QLatin1String("familiaQml")) {
        // A tab counts as blank, like a space.
        const QVariantMap r = db->gestaoSalvarFamiliaQml(0, QStringLiteral(" \t"), QString());
        ok = r.value(QStringLiteral("ok")).toBool();
        erro = r.value(QStringLiteral("erro")).toString();
    } else if (qual == QLatin1String("comentario")) {
        ok = db->gestaoSalvarComentario(0, QStringLiteral("   "), erro);
    } else {
        // This last branch takes every value of "qual" not named above, so a new kind of row needs
        // its own branch before it.
        const QVariantMap r = db->gestaoSalvarComentarioQml(0, QString());
        ok = r.value(QStringLiteral("ok")).toBool();
        erro = r.value(QStringLiteral("erro")).toString();
    }
    QVERIFY(!ok);
    QCOMPARE(erro, I18n::t(chave));
    // The sum over both tables is 0 only if neither kind of refused save left a row.
    QCOMPARE(t.valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM familias) + (SELECT COUNT(*) FROM comentarios)")).toInt(), 0);
}

void TstGestaoCatalogo::invocaveisPelaOrdem()
{
    BdTeste t;
    QVERIFY(t.ok());
    const QMetaObject *mo = t.db()->metaObject();
    // The names must follow one another in exactly this order in the meta-object, which lists
    // methods as the class declares them. Declaring another invokable between two of these, or
    // moving one, makes the test fail.
    const QStringList esperados = {
        "gestaoArtigosQml", "gestaoFamiliasQml", "familiasSimplesQml", "proximoCodigoArtigoQml",
        "gestaoSalvarArtigoQml", "gestaoEliminarArtigoQml", "gestaoSalvarFamiliaQml", "gestaoEliminarFamiliaQml",
        "gestaoComentariosQml", "gestaoSalvarComentarioQml", "gestaoEliminarComentarioQml", "taxasIvaQml",
        "comandaEnviadaLimpar",
    };
    int primeiro = -1;
    // Starts at methodOffset() so that the methods inherited from QObject are skipped.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        if (mo->method(i).name() == "gestaoArtigosQml")
            primeiro = i;
    }
    QVERIFY(primeiro >= 0);
    QStringList obtidos;
    // The second limit stops at the end of the meta-object: if methods are missing, the list comes
    // out shorter and the comparison fails, without reading an index that is not there.
    for (int i = primeiro; i < primeiro + esperados.size() && i < mo->methodCount(); ++i)
        obtidos << QString::fromLatin1(mo->method(i).name());
    QCOMPARE(obtidos, esperados);

    QVariantMap r;
    const QVariantMap dados = {{QStringLiteral("designacao"), QStringLiteral("Pela meta")}};
    // Calls the method by its name, as QML does, so the argument and return types must match the
    // declared ones. Filling r needs a direct call, because Qt cannot return a value from a queued
    // one.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "gestaoSalvarArtigoQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QVariantMap, dados)));
    QVERIFY(r.value(QStringLiteral("ok")).toBool());
}

// Runs with a QCoreApplication, so no display is needed. The .moc file included after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstGestaoCatalogo)
#include "tst_gestaocatalogo.moc"
