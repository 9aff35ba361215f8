/*
 * Checks the record types shared by the program: their default values, their passage through Qt's
 * meta-type system and their conversion to and from QVariantMap. Registration runs once before the
 * tests, since some of them look types up by name. The queued-connection test sends records from
 * one small object to another and lets the event loop deliver them. The map tests feed the free
 * conversion functions full, partial and badly typed maps, and for items and payments also convert
 * back to show that nothing is lost.
 */
#include "app/registos.h"

#include <QMetaType>
#include <QTest>
#include <QVariant>

// Sends the records through string-based queued connections, which find argument
// types by their registered names only.
class Emissor : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void artigo(Artigo a);
    void itens(QList<ItemComanda> l);
};

class Recetor : public QObject
{
    Q_OBJECT
public:
    // Both slots raise the same counter, so the test can wait for a single number, 2, before it
    // looks at the stored copies.
    Artigo ultimoArtigo;
    QList<ItemComanda> ultimosItens;
    int recebidos = 0;
public Q_SLOTS:
    void receberArtigo(Artigo a)
    {
        ultimoArtigo = a;
        ++recebidos;
    }
    void receberItens(QList<ItemComanda> l)
    {
        ultimosItens = l;
        ++recebidos;
    }
};

class TstRegistos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QMetaType::fromName finds a custom type only after it has been registered, so this has to
    // come before the tests that use type names.
    void initTestCase() { registarTiposMeta(); }

    void valoresPorOmissao();
    void artigoCriadoPeloSistemaDeMetaTipos();
    void registosPassamPorLigacoesEmFila();

    void itemIdaEVolta();
    void itemDeMapa_data();
    void itemDeMapa();
    void parcelaDeMapa_data();
    void parcelaDeMapa();
    void documentoParaMapa();
    void artigoParaMapa();
};

void TstRegistos::valoresPorOmissao()
{
    const ItemComanda item;
    QCOMPARE(item.artigo_id, 0);
    // Code that fills in a few fields relies on these defaults: an item starts at the 23 rate with
    // quantity 1, not 0, so it already counts as one unit.
    QCOMPARE(item.iva, 23.0);
    QCOMPARE(item.quantidade, 1.0);
    QVERIFY(item.comentarios.isEmpty());

    const ArtigoGestao ag;
    QVERIFY(ag.flg_venda);
    QVERIFY(!ag.flg_compra);
    QVERIFY(!ag.desactivo);
    QVERIFY(!ag.baixa_stock);
    QCOMPARE(ag.iva, 23.0);
    QCOMPARE(ag.iva_compra, 23.0);
    QCOMPARE(ag.unidade, QStringLiteral("un"));
    QCOMPARE(ag.iva_codigo, QStringLiteral("normal"));
    QCOMPARE(ag.iva_compra_codigo, QStringLiteral("normal"));

    const DocumentoEmitido doc;
    // A document that nobody filled in must read as not issued, so the success flag starts false.
    QVERIFY(!doc.ok);
    QVERIFY(!doc.segunda_via);
    QCOMPARE(doc.n_via, 0);
    // QCOMPARE wants the same type on both sides, hence the cast to the 64-bit type of the
    // identifier.
    QCOMPARE(doc.doc_id, qint64(0));
    QVERIFY(doc.d_doc.isEmpty() && doc.h_doc.isEmpty() && doc.adq_nif.isEmpty());
    QVERIFY(doc.pagamentos.isEmpty() && doc.refs_cm.isEmpty());

    const ResumoVendasPeriodo resumo;
    QCOMPARE(resumo.nDocs, 0);
    QCOMPARE(resumo.totValor, 0.0);
    QVERIFY(resumo.porMetodo.isEmpty() && resumo.resumoIva.isEmpty() && resumo.vendasArtigos.isEmpty()
            && resumo.anulacoes.isEmpty() && resumo.pedidosAnulados.isEmpty());
}

void TstRegistos::artigoCriadoPeloSistemaDeMetaTipos()
{
    const QMetaType tipo = QMetaType::fromName("Artigo");
    QVERIFY(tipo.isValid());
    // The name and the C++ type have to lead to the same meta-type, or a lookup by text would
    // produce a different type than the code expects.
    QCOMPARE(tipo, QMetaType::fromType<Artigo>());
    QVERIFY(QMetaType::fromName("QList<ItemComanda>").isValid());

    // create builds the object on the heap from the meta-type alone, and the caller owns it. The
    // values are copied out and the object is destroyed before the comparisons, as a failed one
    // returns early and would leak it. The defaults must hold on this path too, for instance the
    // 23 rate and the active flag.
    void *bruto = tipo.create();
    QVERIFY(bruto);
    const Artigo a = *static_cast<Artigo *>(bruto);
    tipo.destroy(bruto);
    QCOMPARE(a.id, 0);
    QCOMPARE(a.iva, 23.0);
    QVERIFY(a.ativo);
    QVERIFY(a.flg_venda);
    QCOMPARE(a.unidade, QStringLiteral("un"));
    QCOMPARE(a.iva_codigo, QStringLiteral("normal"));
}

void TstRegistos::registosPassamPorLigacoesEmFila()
{
    Emissor emissor;
    Recetor recetor;
    // The signatures are matched as text at run time, so a misspelt one still compiles; connect
    // then returns false, which the check catches.
    QVERIFY(connect(&emissor, SIGNAL(artigo(Artigo)), &recetor, SLOT(receberArtigo(Artigo)), Qt::QueuedConnection));
    QVERIFY(connect(&emissor, SIGNAL(itens(QList<ItemComanda>)), &recetor,
                    SLOT(receberItens(QList<ItemComanda>)), Qt::QueuedConnection));

    Artigo a;
    a.id = 7;
    a.designacao = QStringLiteral("Bica");
    ItemComanda i;
    i.designacao = QStringLiteral("Prego");
    i.comentarios = {QStringLiteral("Bem passado")};
    // A queued emission copies its arguments into an event and returns at once, so the temporary
    // list in the next call may die before delivery. No slot has run yet at this point.
    Q_EMIT emissor.artigo(a);
    Q_EMIT emissor.itens({i, ItemComanda()});

    // This wait runs the event loop, which is what delivers the two queued calls; a plain QCOMPARE
    // here would still see 0.
    QTRY_COMPARE(recetor.recebidos, 2);
    QCOMPARE(recetor.ultimoArtigo.id, 7);
    QCOMPARE(recetor.ultimoArtigo.designacao, QStringLiteral("Bica"));
    QCOMPARE(recetor.ultimosItens.size(), 2);
    QCOMPARE(recetor.ultimosItens.at(0).comentarios, QStringList{QStringLiteral("Bem passado")});
}

void TstRegistos::itemIdaEVolta()
{
    ItemComanda item;
    item.artigo_id = 12;
    item.codigo = QStringLiteral("12");
    item.designacao = QStringLiteral("Água 0,5L");
    item.preco_unit = 1.2;
    item.iva = 0;
    item.quantidade = 2.5;
    item.comentarios = {QStringLiteral("Fresca"), QStringLiteral("Sem gás")};

    const QVariantMap m = itemParaMapa(item);
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical and not in field
    // order. A key added to the map has to be added here as well.
    QCOMPARE(m.keys(), (QStringList{"artigo_id", "codigo", "comentarios", "designacao", "iva", "preco_unit",
                                    "quantidade"}));
    // The leading :: is needed because the test class has a member of the same name, which would
    // hide the free function.
    const ItemComanda volta = ::itemDeMapa(m);
    QCOMPARE(volta.artigo_id, 12);
    QCOMPARE(volta.codigo, item.codigo);
    QCOMPARE(volta.designacao, item.designacao);
    QCOMPARE(volta.preco_unit, 1.2);
    QCOMPARE(volta.iva, 0.0); // a zero rate is kept, not replaced by the default
    QCOMPARE(volta.quantidade, 2.5);
    QCOMPARE(volta.comentarios, item.comentarios);
}

void TstRegistos::itemDeMapa_data()
{
    QTest::addColumn<QVariantMap>("mapa");
    QTest::addColumn<int>("artigo_id");
    QTest::addColumn<double>("preco_unit");
    QTest::addColumn<double>("iva");
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<QStringList>("comentarios");

    // An absent key takes the record's default, here 23 for the rate and 1 for the quantity.
    QTest::newRow("vazio") << QVariantMap() << 0 << 0.0 << 23.0 << 1.0 << QStringList();
    QTest::newRow("texto numerico convertido")
        << QVariantMap{{"artigo_id", "5"}, {"preco_unit", "2.5"}, {"iva", "6"}, {"quantidade", "3"}}
        << 5 << 2.5 << 6.0 << 3.0 << QStringList();
    // A key that is present but unreadable gives 0 and not the default: "x" makes the rate 0,
    // while the missing quantity stays at 1.
    QTest::newRow("texto nao numerico da zero")
        << QVariantMap{{"preco_unit", "abc"}, {"iva", "x"}} << 0 << 0.0 << 0.0 << 1.0 << QStringList();
    // A list of variants has to be accepted like a string list, with the order kept.
    QTest::newRow("comentarios como lista de variantes")
        << QVariantMap{{"comentarios", QVariantList{"Sem sal", "Mal passado"}}} << 0 << 0.0 << 23.0 << 1.0
        << QStringList{"Sem sal", "Mal passado"};
}

void TstRegistos::itemDeMapa()
{
    QFETCH(QVariantMap, mapa);
    const ItemComanda item = ::itemDeMapa(mapa);
    // QTEST compares with the named column of the current row, so these names must match those
    // declared in the data function.
    QTEST(item.artigo_id, "artigo_id");
    QTEST(item.preco_unit, "preco_unit");
    QTEST(item.iva, "iva");
    QTEST(item.quantidade, "quantidade");
    QTEST(item.comentarios, "comentarios");
}

void TstRegistos::parcelaDeMapa_data()
{
    QTest::addColumn<QVariantMap>("mapa");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("recebido");

    QTest::newRow("numerario com troco")
        << QVariantMap{{"metodo", "cash"}, {"valor", 12.5}, {"recebido", 20.0}} << "cash" << 12.5 << 20.0;
    // Without a received amount the payment counts as exact: 7.3 due gives 7.3 received, so no
    // change. The cash row above has 20.00 - 12.50 = 7.50 of change.
    QTest::newRow("recebido em falta iguala o valor")
        << QVariantMap{{"metodo", "mb"}, {"valor", 7.3}} << "mb" << 7.3 << 7.3;
    QTest::newRow("vazio") << QVariantMap() << "" << 0.0 << 0.0;
}

void TstRegistos::parcelaDeMapa()
{
    QFETCH(QVariantMap, mapa);
    const ParcelaPagamento p = ::parcelaDeMapa(mapa);
    QTEST(p.metodo, "metodo");
    QTEST(p.valor, "valor");
    QTEST(p.recebido, "recebido");

    // The cash row is the one that proves the received amount is written to the map: if it were
    // lost, 20.0 would come back as 12.5, while in the other rows both amounts are equal anyway.
    const ParcelaPagamento volta = ::parcelaDeMapa(parcelaParaMapa(p));
    QCOMPARE(volta.metodo, p.metodo);
    QCOMPARE(volta.valor, p.valor);
    QCOMPARE(volta.recebido, p.recebido);
}

void TstRegistos::documentoParaMapa()
{
    DocumentoEmitido doc;
    doc.ok = true;
    // Too large for 32 bits, whose signed maximum is 2147483647, so an identifier narrowed on the
    // way into the map would come back changed.
    doc.doc_id = 5000000000LL;
    doc.doc_type = QStringLiteral("FR");
    doc.numero = 42;
    doc.adq_nif = QStringLiteral("999999990");
    doc.refs_cm = {QStringLiteral("CM A/1"), QStringLiteral("CM A/2")};
    doc.segunda_via = true;
    doc.n_via = 2;
    doc.d_doc = QStringLiteral("2024-05-01");
    ParcelaPagamento p1{QStringLiteral("cash"), 12.5, 20.0};
    ParcelaPagamento p2{QStringLiteral("mb"), 3.0, 3.0};
    doc.pagamentos = {p1, p2};

    const QVariantMap m = ::documentoParaMapa(doc);
    // The count fixes the set of keys, so a field added to the map or dropped from it shows up
    // here. Fields left unset above must still have their key, as the contains checks below
    // confirm.
    QCOMPARE(m.size(), 23);
    QCOMPARE(m.value("ok").toBool(), true);
    QCOMPARE(m.value("doc_id").toLongLong(), 5000000000LL);
    QCOMPARE(m.value("doc_type").toString(), QStringLiteral("FR"));
    QCOMPARE(m.value("numero").toInt(), 42);
    QCOMPARE(m.value("refs_cm").toStringList(), doc.refs_cm);
    QCOMPARE(m.value("segunda_via").toBool(), true);
    QCOMPARE(m.value("n_via").toInt(), 2);
    QCOMPARE(m.value("d_doc").toString(), QStringLiteral("2024-05-01"));
    QVERIFY(m.contains("h_doc") && m.contains("erro") && m.contains("adq_localidade"));

    // Payments are nested as a list of maps, in the order in which they were added.
    const QVariantList pagamentos = m.value("pagamentos").toList();
    QCOMPARE(pagamentos.size(), 2);
    const QVariantMap primeiro = pagamentos.at(0).toMap();
    QCOMPARE(primeiro.value("metodo").toString(), QStringLiteral("cash"));
    QCOMPARE(primeiro.value("valor").toDouble(), 12.5);
    QCOMPARE(primeiro.value("recebido").toDouble(), 20.0);
    QCOMPARE(pagamentos.at(1).toMap().value("metodo").toString(), QStringLiteral("mb"));
}

void TstRegistos::artigoParaMapa()
{
    Artigo a;
    a.id = 3;
    a.preco = 1.1;
    a.familia_id = 2;
    a.cor_hex = QStringLiteral("#e07b00");
    // Set against its default of true, so the check shows that the value is copied. The sale flag,
    // unit and VAT code are left alone and have to arrive with their defaults.
    a.ativo = false;
    const QVariantMap m = ::artigoParaMapa(a);
    QCOMPARE(m.keys(), (QStringList{"ativo", "codigo", "cor_hex", "designacao", "familia_id", "familia_nome",
                                    "flg_venda", "id", "img", "iva", "iva_codigo", "preco", "unidade"}));
    QCOMPARE(m.value("id").toInt(), 3);
    QCOMPARE(m.value("preco").toDouble(), 1.1);
    QCOMPARE(m.value("ativo").toBool(), false);
    QCOMPARE(m.value("flg_venda").toBool(), true);
    QCOMPARE(m.value("unidade").toString(), QStringLiteral("un"));
    QCOMPARE(m.value("iva_codigo").toString(), QStringLiteral("normal"));
}

// No widgets are used, so a QCoreApplication is enough: it supplies the event loop for the queued
// calls and needs no display.
QTEST_GUILESS_MAIN(TstRegistos)
#include "tst_registos.moc"
