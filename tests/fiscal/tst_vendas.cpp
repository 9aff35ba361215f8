// Recording a sale as a fiscal document: a scripted day at the till checked row by row
// (documents, chain, ATCUDs, payments, stock, consolidated consultations), the document
// type by the amount limit, the payment parts, the VAT slots, every refusal, the
// invokable and the buyer's data. Faults and competing writers: tst_vendas_falhas.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "lojavendas.h"
#include "support/bdteste.h"
#include "support/textoteste.h"
#include "support/vendasteste.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <limits>

namespace {

// One document row as a column -> value map.
QVariantMap linhaDoc(BdTeste &t, qint64 id)
{
    // An id with no row, or a query that fails, gives back an empty map. The callers then read
    // null values from it, so a missing document shows up as failed column comparisons instead of
    // a crash.
    QVariantMap m;
    QSqlQuery q(t.db()->baseDados());
    q.prepare(QStringLiteral("SELECT * FROM docs WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return m;
    // Column names come from the result itself, so a column added to docs appears in the map with
    // no change here.
    for (int i = 0; i < q.record().count(); ++i)
        m.insert(q.record().fieldName(i), q.value(i));
    return m;
}

// What the scripted day hands from one step to the next.
struct DiaDeVendas {
    // Worked out once in diaCompleto, before the first step, and compared with the series stored
    // for FS, FR and CM alike.
    QString serie;
    // The bill opened for table 1. Its id is kept after the sale so that the second step can prove
    // its row is gone from contas_abertas.
    int conta = 0;
    // cm1 and cm2 are the two consultations of the table, v1 the sale that settles them, v2 the
    // counter sale in two parts and v3 the sale above the limit. Later steps use their doc_id
    // values to say which row belongs to which document.
    DocumentoEmitido cm1, cm2, v1, v2, v3;
    // The first sale's stored row.
    QVariantMap d;
};

} // namespace

// Each slot drives the database manager through the shop that the base class opens, then reads the
// tables back with plain SQL, so the stored rows are checked apart from the returned result. The
// steps of the scripted day are private methods and not slots, because Qt Test would otherwise run
// each of them alone, without the state left by the step before.
class TstVendas : public TesteLojaVendas
{
    Q_OBJECT

private:
    // The steps of the scripted day, in order.
    void vendaDaMesaComDuasConsultas(DiaDeVendas &dia);
    void documentoColunaAColuna(DiaDeVendas &dia);
    void vendaAoBalcaoComComprador(DiaDeVendas &dia);
    void faturaReciboAcimaDoLimite(DiaDeVendas &dia);
    void pagamentosESeriesDoDia(DiaDeVendas &dia);
    void stockDoDia(DiaDeVendas &dia);
    void cadeiasDoDia(DiaDeVendas &dia);

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, not just around every test function.
    // The rows rely on this: many of them alter or delete settings, and several queries read docs
    // with no WHERE because they expect a single sale.
    void init() { abrirLoja(); }
    void cleanup() { fecharLoja(); }

    void diaCompleto();
    void tipoPeloLimite_data();
    void tipoPeloLimite();
    void parcelas_data();
    void parcelas();
    void faixasIva_data();
    void faixasIva();
    void recusas_data();
    void recusas();
    void consultaAnuladaOuConsolidadaNaoEntra();
    void invocaveis();
    void invocavelComValoresIlegiveis_data();
    void invocavelComValoresIlegiveis();
    void dadosDoClienteCortadosAsColunas();
};

// A day at the till, a step at a time: each step checks what it recorded and leaves in
// `dia` what the later steps read.
void TstVendas::diaCompleto()
{
    DiaDeVendas dia;
    // Must be set before the loop, since the first step already builds the expected consultation
    // references from it.
    dia.serie = serieEsperada(3);
    using Passo = void (TstVendas::*)(DiaDeVendas &);
    // The order is part of the test. The second step fills `dia.d`, which the payments step reads
    // for its timestamp, and the stock and chain steps expect the three sales to have been
    // recorded already.
    const Passo passos[] = {
        &TstVendas::vendaDaMesaComDuasConsultas, &TstVendas::documentoColunaAColuna,
        &TstVendas::vendaAoBalcaoComComprador,   &TstVendas::faturaReciboAcimaDoLimite,
        &TstVendas::pagamentosESeriesDoDia,      &TstVendas::stockDoDia,
        &TstVendas::cadeiasDoDia,
    };
    for (const Passo passo : passos) {
        (this->*passo)(dia);
        // A failed QVERIFY or QCOMPARE only returns from the step it stands in. Without this check
        // the loop would go on and the later steps would fail on documents that were never made,
        // hiding the first cause.
        if (QTest::currentTestFailed())
            return;
    }
}

// Table 1: the bill, two consultations printed for it, then the sale.
void TstVendas::vendaDaMesaComDuasConsultas(DiaDeVendas &dia)
{
    // References into `dia`, so what is assigned below reaches the later steps.
    const QString &serie = dia.serie;
    int &conta = dia.conta;
    DocumentoEmitido &cm1 = dia.cm1, &cm2 = dia.cm2, &v1 = dia.v1;
    // Three VAT rates on one bill: 2 x 0.80 + 1 x 1.20 + 1 x 9.50 = 12.30, the total used for the
    // bill, the payment and the checks. The order of the lines is also the order expected in
    // doc_linhas and in the stock movements.
    const QList<ItemComanda> mesa = {
        linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 2),
        linhaTeste(agua, QStringLiteral("AGU"), QStringLiteral("Água"), 1.20, 6, 1),
        linhaTeste(bitoque, QStringLiteral("BIT"), QStringLiteral("Bitoque"), 9.50, 13, 1),
    };

    conta = db()->abrirConta(1, 1, QString());
    QVERIFY(conta > 0);
    QVERIFY(db()->atualizarConta(conta, mesa, 12.30));
    // Both consultations carry the id of the bill. That is what lets the sale find the first one,
    // which the caller does not name.
    cm1 = db()->registarConsulta(mesa, 1, QStringLiteral("Salão 1"), 1, conta);
    cm2 = db()->registarConsulta(mesa, 1, QStringLiteral("Salão 1"), 1, conta);
    QVERIFY2(cm1.ok && cm2.ok, qPrintable(cm1.erro + cm2.erro));

    // The second consultation is named by the caller as well: it is linked once.
    v1 = db()->registarVendaReal(conta, mesa, {parcelaTeste(QStringLiteral("cash"), 12.30, 20)}, 1, {int(cm2.doc_id)},
                                 QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v1.ok, qPrintable(v1.erro));
    // 12.30 is below the limit of 100, so the sale becomes an FS and not an FR.
    QCOMPARE(v1.doc_type, QStringLiteral("FS"));
    QCOMPARE(v1.doc_serie, serie);
    QCOMPARE(v1.numero, 1);
    // The ATCUD is the validation code of the series, a hyphen and the document number. The part
    // before the hyphen changes once the manager enters another code, as the counter sale shows.
    QCOMPARE(v1.atcud, QStringLiteral("FA12FA1-1"));
    QCOMPARE(v1.total, 12.30);
    // 20.00 received less 12.30 due.
    QCOMPARE(v1.troco, 7.70);
    // cm1 is listed although only cm2 was passed by id, and cm2 is listed once although it is
    // reached both by id and through the bill.
    QCOMPARE(v1.refs_cm, (QStringList{QStringLiteral("CM %1/1").arg(serie), QStringLiteral("CM %1/2").arg(serie)}));
    QCOMPARE(v1.emit_nif, QStringLiteral("501234567"));
    // With no buyer given, the result carries the generic tax number but an empty name. The stored
    // row is different: there nome_cf holds "Consumidor Final".
    QCOMPARE(v1.adq_nif, QStringLiteral("999999990"));
    QCOMPARE(v1.adq_nome, QString());
    QVERIFY(!v1.segunda_via && v1.n_via == 0);
    QCOMPARE(v1.pagamentos.size(), 1);
    QCOMPARE(v1.pagamentos.first().recebido, 20.0);
}

// Every column of the stored document and its lines; the bill is gone and both
// consultations point to the document.
void TstVendas::documentoColunaAColuna(DiaDeVendas &dia)
{
    const QString &serie = dia.serie;
    const int conta = dia.conta;
    const DocumentoEmitido &cm1 = dia.cm1, &cm2 = dia.cm2, &v1 = dia.v1;
    QVariantMap &d = dia.d;
    // Kept in `dia` because the payments step compares the timestamp of the first payment with
    // this row.
    d = linhaDoc(*t, v1.doc_id);
    // The result carries the signed date and time, for the receipt.
    QCOMPARE(v1.d_doc, d.value("d_doc").toString());
    QCOMPARE(v1.h_doc, d.value("h_doc").toString());
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The VAT is taken out of the price per rate and rounded to the cent: at 6 %, 1.20 / 1.06 =
    // 1.13 and 0.07 of tax; at 13 %, 9.50 / 1.13 = 8.41 and 1.09; at 23 %, 1.60 / 1.23 = 1.30 and
    // 0.30. The bases add up to 10.84 and the taxes to 1.46, which together give 12.30. The used
    // rates fill the slots in ascending order and the fourth stays at zero.
    const QVariantMap esperado = {
        {"tipo_doc", 1}, {"posto", 1}, {"numero", 1}, {"emitido", 1}, {"d_doc", hoje}, {"d_venc", hoje},
        {"d_sys", hoje}, {"num_operador", 1}, {"num_cf", 0}, {"nome_cf", "Consumidor Final"},
        {"contribuinte", "999999990"}, {"cliente_morada", ""}, {"cliente_cp", ""}, {"cliente_localidade", ""},
        {"num_form_pag", 2}, {"des_form_pag", "M:|CASH 12.30|R:20.00|T:7.70"}, {"nr_parcelas", 1}, {"n_dec", 2},
        {"tot_material", 10.84}, {"tot_desconto", 0.0}, {"tot_liquido", 10.84}, {"tot_iva", 1.46},
        {"tot_valor", 12.30}, {"suj_taxa1", 6.0}, {"suj_valor1", 1.13}, {"suj_iva1", 0.07}, {"suj_taxa2", 13.0},
        {"suj_valor2", 8.41}, {"suj_iva2", 1.09}, {"suj_taxa3", 23.0}, {"suj_valor3", 1.30}, {"suj_iva3", 0.30},
        {"suj_taxa4", 0.0}, {"suj_valor4", 0.0}, {"suj_iva4", 0.0}, {"recebido", 20.0}, {"pago", 20.0},
        {"pendente", 0.0}, {"key_chrs", v1.key_chrs}, {"key_version", 1}, {"nr_cert", 0}, {"doc_serie", serie},
        {"doc_type", "FS"}, {"atcud", "FA12FA1-1"},
        {"obs", QStringLiteral("Orig: CM %1/1, CM %1/2").arg(serie)}, {"anulado", 0}, {"n_reimp", 0},
    };
    // The type of the expected value picks the comparison: doubles go through mesmoValor, the rest
    // is compared as text. So 1 and "1" count as equal, whichever type the driver returns, and the
    // name of the failing column is printed. An amount added to the map must be written as a
    // double (0.0, not 0) to be compared as one.
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        const QVariant guardado = d.value(it.key());
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(mesmoValor(guardado.toDouble(), it.value().toDouble()), qPrintable(it.key()));
        else
            QVERIFY2(guardado.toString() == it.value().toString(),
                     qPrintable(it.key() + ": " + guardado.toString()));
    }
    QCOMPARE(d.value("h_doc").toString().size(), 8);
    // A document that was never reprinted has n_reimp at 0 and no reason stored.
    QVERIFY(d.value("motivo_reimp").isNull());
    // A raw SHA-1 digest is 20 bytes long. A hexadecimal text in this column would have 40
    // characters and fail here.
    QCOMPARE(d.value("key_bin").toByteArray().size(), 20);
    // The length of a UUID written with hyphens and without braces.
    QCOMPARE(d.value("uid").toString().size(), 36);

    // Lines are numbered in steps of five (5, 10, 15) in the order of the bill, and valor is
    // quantity times price, 2 x 0.80 = 1.60 for the coffee. The last expected 1 is the result of
    // `custo_unit IS NULL`: no cost is stored for these lines.
    QCOMPARE(t->linhas(QStringLiteral("SELECT doc_id, tipo_doc, posto, numero, linha_f, codigo, designacao, unidade, "
                                      "quantidade, com_iva, preco_unit, iva, valor, opr, custo_unit IS NULL "
                                      "FROM doc_linhas ORDER BY id")),
             (QList<QVariantList>{
                 {v1.doc_id, 1, 1, 1, 5, "CAF", "Café", "un", 2, 1, 0.8, 23, 1.6, 1, 1},
                 {v1.doc_id, 1, 1, 1, 10, "AGU", "Água", "un", 1, 1, 1.2, 6, 1.2, 1, 1},
                 {v1.doc_id, 1, 1, 1, 15, "BIT", "Bitoque", "un", 1, 1, 9.5, 13, 9.5, 1, 1},
             }));

    // The bill is gone and both consultations point to the document.
    QCOMPARE(contar(*t, QStringLiteral("contas_abertas WHERE id = %1").arg(conta)), 0);
    // The link is kept on both sides: the consultation holds the id of the final document here,
    // and doc_consultas holds the reverse direction with type, series and number, checked next.
    QCOMPARE(t->linhas(QStringLiteral("SELECT id, consolidada, doc_id_final FROM consultas ORDER BY id")),
             (QList<QVariantList>{{cm1.doc_id, 1, v1.doc_id}, {cm2.doc_id, 1, v1.doc_id}}));
    // Exactly two rows: naming cm2 by id on top of the bill must not give it a second link.
    QCOMPARE(t->linhas(QStringLiteral("SELECT doc_id, consulta_id, cm_doc_type, cm_serie, cm_numero "
                                      "FROM doc_consultas ORDER BY consulta_id")),
             (QList<QVariantList>{{v1.doc_id, cm1.doc_id, "CM", serie, 1}, {v1.doc_id, cm2.doc_id, "CM", serie, 2}}));
}

// The manager enters the real validation code of the FS series; then a counter sale in
// two parts, with buyer data.
void TstVendas::vendaAoBalcaoComComprador(DiaDeVendas &dia)
{
    DocumentoEmitido &v2 = dia.v2;
    // The row is looked up by document type 1, the FS. It is there because the sale of table 1 has
    // already used the series, so this step cannot run before the first one.
    const int serieFs = t->valor(QStringLiteral("SELECT id FROM series_at WHERE tipo_doc = 1")).toInt();
    QString erro;
    // Changing the code must not restart the numbering: the next FS is number 2 and only the text
    // before the hyphen differs, FA12FA1-1 and then JJ37KL2M-2.
    QVERIFY(db()->guardarSerieAt(serieFs, QStringLiteral("JJ37KL2M"), true, &erro));

    // A counter sale in two parts, with buyer data.
    const QList<ItemComanda> balcao = {
        linhaTeste(agua, QStringLiteral("AGU"), QStringLiteral("Água"), 1.20, 6, 3),
        linhaTeste(0, QStringLiteral(" CAF "), QStringLiteral("Café"), 0.80, 23, 1),
    };
    // Bill 0 means a sale with no open table. The lines cost 3 x 1.20 + 0.80 = 4.40, paid as 3.00
    // by card and 1.40 in cash out of 5.00. The coffee line has article id 0 and a code with
    // spaces around it, so its stock can only be found through the code; stockDoDia checks that it
    // was.
    v2 = db()->registarVendaReal(
        0, balcao, {parcelaTeste(QStringLiteral("mb"), 3.00), parcelaTeste(QStringLiteral("cash"), 1.40, 5.00)}, 1, {},
        QStringLiteral("  Ana Silva "), QStringLiteral("123456789"), QStringLiteral("Rua A, 1"),
        QStringLiteral("1000-001"), QStringLiteral("Lisboa"));
    QVERIFY2(v2.ok, qPrintable(v2.erro));
    QCOMPARE(v2.numero, 2);
    QCOMPARE(v2.atcud, QStringLiteral("JJ37KL2M-2"));
    // Only the cash part gives change: 5.00 - 1.40 = 3.60.
    QCOMPARE(v2.troco, 3.60);
    QCOMPARE(v2.refs_cm, QStringList());
    // The result holds the trimmed name, while the row checked below keeps the spaces as typed.
    QCOMPARE(v2.adq_nome, QStringLiteral("Ana Silva"));
    QCOMPARE(v2.adq_nif, QStringLiteral("123456789"));
    // Payment form 5 stands for a sale paid in more than one part, whatever the methods. R is the
    // sum received, 3.00 + 5.00 = 8.00. nr_parcelas stays at 1 even with two parts, and obs is
    // NULL because no consultation was consolidated.
    QCOMPARE(t->linhas(QStringLiteral("SELECT num_form_pag, des_form_pag, nr_parcelas, nome_cf, contribuinte, "
                                      "cliente_morada, cliente_cp, cliente_localidade, obs IS NULL, recebido "
                                      "FROM docs WHERE id = %1")
                           .arg(v2.doc_id)),
             (QList<QVariantList>{{5, "M:|MB 3.00+CASH 1.40|R:8.00|T:3.60", 1, "  Ana Silva ", "123456789",
                                   "Rua A, 1", "1000-001", "Lisboa", 1, 8.0}}));
}

// Over the FS limit: an invoice-receipt, numbered on its own.
void TstVendas::faturaReciboAcimaDoLimite(DiaDeVendas &dia)
{
    DocumentoEmitido &v3 = dia.v3;
    // 11 x 9.50 = 104.50, above the limit of 100. Eleven steaks also take eleven portions of meat
    // through the recipe, which the stock step counts.
    v3 = db()->registarVendaReal(
        0, {linhaTeste(bitoque, QStringLiteral("BIT"), QStringLiteral("Bitoque"), 9.50, 13, 11)},
        {parcelaTeste(QStringLiteral("mbway"), 104.50)}, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v3.ok, qPrintable(v3.erro));
    QCOMPARE(v3.doc_type, QStringLiteral("FR"));
    // The FR starts at 1 although two FS documents exist with the same series text: numbers run
    // per document type.
    QCOMPARE(v3.numero, 1);
    // The code entered for the FS series does not reach the FR series, which keeps its own.
    QCOMPARE(v3.atcud, QStringLiteral("FA12FA1-1"));
}

// Payments of the day, in order; the series register now holds the three kinds of the day.
void TstVendas::pagamentosESeriesDoDia(DiaDeVendas &dia)
{
    const QString &serie = dia.serie;
    const QVariantMap &d = dia.d;
    const DocumentoEmitido &v1 = dia.v1, &v2 = dia.v2, &v3 = dia.v3;
    // criado_em must be the signed date and time of the document joined by a space, not a second
    // reading of the clock.
    const QString quando1 = d.value("d_doc").toString() + ' ' + d.value("h_doc").toString();
    const QList<QVariantList> pagamentos = t->linhas(
        QStringLiteral("SELECT doc_id, metodo_cod, metodo_label, valor, criado_em FROM doc_pagamentos ORDER BY id"));
    // Checked before the rows are read: QCOMPARE returns on a mismatch, so at() below never goes
    // past the end of the list.
    QCOMPARE(pagamentos.size(), 4);
    // Only the first payment is compared with its timestamp, as only the row of v1 was kept. The
    // others are cut to four columns with mid(0, 4).
    QCOMPARE(pagamentos.at(0), (QVariantList{v1.doc_id, 2, "CASH", 12.3, quando1}));
    QCOMPARE(pagamentos.at(1).mid(0, 4), (QVariantList{v2.doc_id, 1, "MB", 3.0}));
    QCOMPARE(pagamentos.at(2).mid(0, 4), (QVariantList{v2.doc_id, 2, "CASH", 1.4}));
    QCOMPARE(pagamentos.at(3).mid(0, 4), (QVariantList{v3.doc_id, 3, "MBWAY", 104.5}));

    // The series register now holds the three kinds of the day.
    QCOMPARE(t->linhas(QStringLiteral("SELECT tipo_doc, doc_type, doc_serie, posto, ano, ativa FROM series_at "
                                      "ORDER BY tipo_doc")),
             (QList<QVariantList>{{1, "FS", serie, 1, QDate::currentDate().year(), 1},
                                  {2, "FR", serie, 1, QDate::currentDate().year(), 1},
                                  {10, "CM", serie, 1, QDate::currentDate().year(), 1}}));
}

// Stock: direct deductions for coffee and water (also matched by its code), the recipe's
// meat for the steak, whose own stock is not controlled.
void TstVendas::stockDoDia(DiaDeVendas &dia)
{
    const DocumentoEmitido &v1 = dia.v1, &v2 = dia.v2, &v3 = dia.v3;
    // Coffee goes 100 - 2 - 1 = 97 and water 50 - 1 - 3 = 46. Each steak takes 0.2 of meat, so 10
    // - 0.2 - 11 x 0.2 = 7.6, and the steak itself stays at 0.
    QCOMPARE(t->linhas(QStringLiteral("SELECT id, stock FROM artigos ORDER BY id")),
             (QList<QVariantList>{{cafe, 97}, {agua, 46}, {bitoque, 0}, {carne, 7.6}}));
    // The warehouse table holds the same deductions counted from zero, hence the negative figures:
    // 3 coffees, 4 waters and 2.4 of meat. The steak gets no row.
    QCOMPARE(t->linhas(QStringLiteral("SELECT artigo_id, stock FROM stock_armazem ORDER BY artigo_id")),
             (QList<QVariantList>{{cafe, -3}, {agua, -4}, {carne, -2.4}}));
    // Each movement starts where the previous one for the same article ended: water goes 50 to 49
    // in the first sale and 49 to 46 in the second. The counter coffee was sold with article id 0,
    // yet its movement carries the real id. Meat taken through a recipe names the dish in obs,
    // while direct deductions leave it NULL.
    QCOMPARE(t->linhas(QStringLiteral("SELECT doc_id, artigo_id, tipo, qtd, stock_antes, stock_depois, doc_type, "
                                      "numero, IFNULL(obs, 'NULL') FROM stock_movimentos ORDER BY id")),
             (QList<QVariantList>{
                 {v1.doc_id, cafe, "venda", -2, 100, 98, "FS", 1, "NULL"},
                 {v1.doc_id, agua, "venda", -1, 50, 49, "FS", 1, "NULL"},
                 {v1.doc_id, carne, "venda", -0.2, 10, 9.8, "FS", 1, "Ficha: Bitoque"},
                 {v2.doc_id, agua, "venda", -3, 49, 46, "FS", 2, "NULL"},
                 {v2.doc_id, cafe, "venda", -1, 98, 97, "FS", 2, "NULL"},
                 {v3.doc_id, carne, "venda", -2.2, 9.8, 7.6, "FR", 1, "Ficha: Bitoque"},
             }));
}

// The chains: each stored digest is the SHA-1 of its own fields and its predecessor's digest.
void TstVendas::cadeiasDoDia(DiaDeVendas &)
{
    for (const QString &tabela : {QStringLiteral("docs"), QStringLiteral("consultas")}) {
        // Last digest of each chain. It is declared inside the loop so that the consultations do
        // not continue from the chains of docs.
        QMap<QString, QByteArray> ultimo;
        // Sorting by number within each chain is essential: the digest of a document can only be
        // worked out after that of its predecessor.
        const QList<QVariantList> docs = t->linhas(
            QStringLiteral("SELECT doc_type, doc_serie, tipo_doc, numero, d_doc, d_sys, h_doc, tot_valor, key_bin, "
                           "key_chrs FROM %1 ORDER BY doc_type, doc_serie, tipo_doc, numero")
                .arg(tabela));
        // Guards the loop below, which would pass without checking anything on an empty table.
        QCOMPARE(docs.size(), tabela == QLatin1String("docs") ? 3 : 2);
        for (const QVariantList &r : docs) {
            // FS and FR share the series text, so the type must be part of the key. The three
            // sales make two chains: v1 then v2, and v3 alone.
            const QString cadeia = r.at(0).toString() + r.at(1).toString() + r.at(2).toString();
            QCOMPARE(r.at(5).toString(), r.at(4).toString());
            // The first document of a chain has no entry in the map, so value() hands over an
            // empty array as the predecessor. For v2 it hands over the digest of v1, so a change
            // to a field of v1 that enters the hash would break both.
            const QByteArray esperadoHash = QCryptographicHash::hash(
                textoHashTeste(r.at(4).toString(), r.at(6).toString(), r.at(0).toString(), r.at(1).toString(),
                               r.at(3).toInt(), r.at(7).toDouble(), ultimo.value(cadeia)),
                QCryptographicHash::Sha1);
            QCOMPARE(r.at(8).toByteArray(), esperadoHash);
            const QString b64 = QString::fromLatin1(esperadoHash.toBase64());
            // The short key is made of the characters at positions 0, 10 and 20 of the Base64
            // digest, followed by '0'. The 20 bytes of a SHA-1 give 28 Base64 characters, so
            // position 20 always exists.
            QCOMPARE(r.at(9).toString(), QString(b64.at(0)) + b64.at(10) + b64.at(20) + QLatin1Char('0'));
            ultimo[cadeia] = esperadoHash;
        }
    }
}

// The limit itself still gives an FS and one cent more gives an FR. A missing, zero or negative
// limit counts as 100, so a bad setting neither turns every sale into an FR nor lifts the limit.
void TstVendas::tipoPeloLimite_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("tipo");

    // Filled in per row by arg(). Rows with an empty `preparar` run with the limit the shop is
    // opened with.
    const QString limite = QStringLiteral("UPDATE tipos_docs SET limite_maxim = %1 WHERE numero = 1");
    QTest::newRow("igual ao limite") << QString() << 100.00 << "FS";
    QTest::newRow("um centimo acima") << QString() << 100.01 << "FR";
    QTest::newRow("limite proprio") << limite.arg(50) << 50.01 << "FR";
    QTest::newRow("limite proprio igual") << limite.arg(50) << 50.00 << "FS";
    // If zero were taken literally, 99.99 would be above the limit and give an FR.
    QTest::newRow("limite zero vale 100") << limite.arg(0) << 99.99 << "FS";
    QTest::newRow("limite negativo vale 100") << limite.arg(-5) << 100.00 << "FS";
    QTest::newRow("sem linha vale 100") << QStringLiteral("DELETE FROM tipos_docs WHERE numero = 1") << 100.00 << "FS";
    QTest::newRow("sem linha acima") << QStringLiteral("DELETE FROM tipos_docs WHERE numero = 1") << 100.01 << "FR";
}

void TstVendas::tipoPeloLimite()
{
    QFETCH(QString, preparar);
    QFETCH(double, total);
    QFETCH(QString, tipo);
    if (!preparar.isEmpty())
        QVERIFY(t->sql(preparar));
    // One line whose price is the whole total, paid exactly, so that the amount against the limit
    // is the only thing that can change the type.
    const DocumentoEmitido v = db()->registarVendaReal(
        0, {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Menu"), total, 23, 1)},
        {parcelaTeste(QStringLiteral("mb"), total)}, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v.ok, qPrintable(v.erro));
    QCOMPARE(v.doc_type, tipo);
    // The number stored in the row must agree with the letters in the result: 1 for FS and 2 for
    // FR.
    QCOMPARE(t->valor(QStringLiteral("SELECT tipo_doc FROM docs")).toInt(), tipo == QLatin1String("FS") ? 1 : 2);
}

// Each row gives the parts offered for a sale of 12.30 and what must come out: the payment form,
// the text stored on the document, the change, and the rows of doc_pagamentos. A dropped part must
// be absent from both the text and the rows.
void TstVendas::parcelas_data()
{
    QTest::addColumn<QVariantList>("pagamentos");
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("troco");
    QTest::addColumn<QList<QVariantList>>("linhas");

    // A received amount of 0 means that none was stated, and the value of the part is then used.
    auto p = [](const char *metodo, double valor, double recebido = 0) {
        return QVariant::fromValue(parcelaTeste(QString::fromLatin1(metodo), valor, recebido));
    };
    QTest::newRow("numerario com troco") << QVariantList{p("cash", 12.30, 20)} << 2 << "M:|CASH 12.30|R:20.00|T:7.70"
                                         << 7.70 << QList<QVariantList>{{2, "CASH", 12.3}};
    // The card counts for its value and the cash for what was handed over: 10.00 + 5.00 = 15.00
    // received, 15.00 - 12.30 = 2.70 of change.
    QTest::newRow("duas parcelas") << QVariantList{p("mb", 10), p("cash", 2.30, 5)} << 5
                                   << "M:|MB 10.00+CASH 2.30|R:15.00|T:2.70" << 2.70
                                   << QList<QVariantList>{{1, "MB", 10.0}, {2, "CASH", 2.3}};
    // The 50 stated as received is ignored for a card: it settles exactly its value, so no change
    // can come out of it.
    QTest::newRow("cartao entrega o valor") << QVariantList{p("mb", 12.30, 50)} << 1 << "M:|MB 12.30|R:12.30|T:0.00"
                                            << 0.0 << QList<QVariantList>{{1, "MB", 12.3}};
    // Cash received below the value of the part is raised to that value, 10 to 12.30, so the
    // change cannot be negative.
    QTest::newRow("numerario abaixo do valor sobe") << QVariantList{p("cash", 12.30, 10)} << 2
                                                    << "M:|CASH 12.30|R:12.30|T:0.00" << 0.0
                                                    << QList<QVariantList>{{2, "CASH", 12.3}};
    // The method must match exactly, so "MB" in capitals is dropped, as are the zero and the
    // negative parts. Only what is left is summed, and 12.30 settles the sale.
    QTest::newRow("parcelas invalidas caem")
        << QVariantList{p("MB", 5), p("cash", 0), p("outros", -1), p("mbway", 12.30)} << 3
        << "M:|MBWAY 12.30|R:12.30|T:0.00" << 0.0 << QList<QVariantList>{{3, "MBWAY", 12.3}};
    // A cent off the total is accepted; the stored parts settle the total all the same.
    QTest::newRow("um centimo a mais") << QVariantList{p("outros", 12.31)} << 4 << "M:|OUTROS 12.30|R:12.30|T:0.00"
                                       << 0.0 << QList<QVariantList>{{4, "OUTROS", 12.3}};
    QTest::newRow("um centimo a menos") << QVariantList{p("mb", 12.29)} << 1 << "M:|MB 12.30|R:12.30|T:0.00" << 0.0
                                        << QList<QVariantList>{{1, "MB", 12.3}};
    // The parts add up to 12.31. The extra cent comes off the cash, 2.31 to 2.30, and the change
    // follows the corrected part: 5.00 - 2.30 = 2.70.
    QTest::newRow("um centimo a mais em numerario") << QVariantList{p("mb", 10), p("cash", 2.31, 5)} << 5
                                                    << "M:|MB 10.00+CASH 2.30|R:15.00|T:2.70" << 2.70
                                                    << QList<QVariantList>{{1, "MB", 10.0}, {2, "CASH", 2.3}};
    // 0.004 rounds to zero cents, so the card part disappears and the payment form is plain cash
    // (2), not mixed (5).
    QTest::newRow("parcela abaixo de meio centimo cai")
        << QVariantList{p("mb", 0.004), p("cash", 12.30)} << 2 << "M:|CASH 12.30|R:12.30|T:0.00" << 0.0
        << QList<QVariantList>{{2, "CASH", 12.3}};
    QTest::newRow("meio centimo arredonda para cima") << QVariantList{p("cash", 12.295)} << 2
                                                      << "M:|CASH 12.30|R:12.30|T:0.00" << 0.0
                                                      << QList<QVariantList>{{2, "CASH", 12.3}};
}

// Runs one sale through the helper of the base class and compares the result with the stored
// payments.
void TstVendas::parcelas()
{
    QFETCH(QVariantList, pagamentos);
    QFETCH(int, forma);
    QFETCH(QString, texto);
    QFETCH(double, troco);
    QFETCH(QList<QVariantList>, linhas);

    QList<ParcelaPagamento> parcelas;
    for (const QVariant &v : pagamentos)
        parcelas << v.value<ParcelaPagamento>();
    // The helper has to sell exactly 12.30: the expected texts and the cent tolerance in the data
    // rows are built on that total, and it is checked below.
    const DocumentoEmitido v = vender(parcelas);
    QVERIFY2(v.ok, qPrintable(v.erro));
    QVERIFY(mesmoValor(v.troco, troco));
    QCOMPARE(v.total, 12.30);
    QCOMPARE(v.pagamentos.size(), linhas.size());
    // Holds for each part that is kept, whatever the caller stated. The comparison is made in
    // cents so that binary fractions cannot upset it.
    for (const ParcelaPagamento &p : v.pagamentos)
        QVERIFY(emCentimos(p.recebido) >= emCentimos(p.valor));
    QCOMPARE(t->linhas(QStringLiteral("SELECT num_form_pag, des_form_pag, nr_parcelas FROM docs")),
             (QList<QVariantList>{{forma, texto, 1}}));
    QCOMPARE(t->linhas(QStringLiteral("SELECT metodo_cod, metodo_label, valor FROM doc_pagamentos ORDER BY id")),
             linhas);
}

// The document has four VAT slots. Used rates are put in ascending order from the first slot on,
// and the slots left over show a fixed rate with zero amounts: 13 in the second, 6 in the third
// and 0 in the fourth.
void TstVendas::faixasIva_data()
{
    QTest::addColumn<QList<double>>("taxas");
    QTest::addColumn<QList<QVariantList>>("faixas");
    QTest::addColumn<double>("liquido");
    QTest::addColumn<double>("iva");

    // Lines of 10.00 each.
    QTest::newRow("so 23") << QList<double>{23} << QList<QVariantList>{{23, 8.13, 1.87}, {13, 0, 0}, {6, 0, 0}, {0, 0, 0}}
                           << 8.13 << 1.87;
    // 10.00 / 1.06 = 9.43 and 0.57 of tax. The rate 6 shows up twice, once as the used rate and
    // once as the fixed rate of the empty third slot.
    QTest::newRow("so 6") << QList<double>{6} << QList<QVariantList>{{6, 9.43, 0.57}, {13, 0, 0}, {6, 0, 0}, {0, 0, 0}}
                          << 9.43 << 0.57;
    // Five rates for four slots: 0, 6, 13 and 21 are placed and 23 finds no room. The totals must
    // still include its 8.13 and 1.87, giving 44.67 net and 5.33 of tax, 50.00 in all, so they
    // cannot be worked out from the slots.
    QTest::newRow("cinco taxas, a maior fica fora das faixas")
        << QList<double>{23, 6, 13, 0, 21}
        << QList<QVariantList>{{0, 10, 0}, {6, 9.43, 0.57}, {13, 8.85, 1.15}, {21, 8.26, 1.74}}
        << (10 + 9.43 + 8.85 + 8.26 + 8.13) << (0.57 + 1.15 + 1.74 + 1.87);
}

void TstVendas::faixasIva()
{
    QFETCH(QList<double>, taxas);
    QFETCH(QList<QVariantList>, faixas);
    QFETCH(double, liquido);
    QFETCH(double, iva);

    QList<ItemComanda> itens;
    for (double taxa : taxas)
        itens << linhaTeste(0, QStringLiteral("X"), QStringLiteral("Linha"), 10.0, taxa, 1);
    const double total = 10.0 * taxas.size();
    const DocumentoEmitido v = db()->registarVendaReal(0, itens, {parcelaTeste(QStringLiteral("mb"), total)}, 1, {},
                                                       QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v.ok, qPrintable(v.erro));
    const QVariantMap d = linhaDoc(*t, v.doc_id);
    for (int i = 0; i < 4; ++i) {
        // The columns are numbered from 1 and the expected list from 0.
        const QString n = QString::number(i + 1);
        QVERIFY2(mesmoValor(d.value("suj_taxa" + n).toDouble(), faixas.at(i).at(0).toDouble()), qPrintable(n));
        QVERIFY2(mesmoValor(d.value("suj_valor" + n).toDouble(), faixas.at(i).at(1).toDouble()), qPrintable(n));
        QVERIFY2(mesmoValor(d.value("suj_iva" + n).toDouble(), faixas.at(i).at(2).toDouble()), qPrintable(n));
    }
    // Compared apart from the slots, because with five rates the slots add up to less than the
    // totals.
    QVERIFY(mesmoValor(d.value("tot_liquido").toDouble(), liquido));
    QVERIFY(mesmoValor(d.value("tot_iva").toDouble(), iva));
    QVERIFY(mesmoValor(d.value("tot_valor").toDouble(), total));
}

// Each row spoils one thing in a sale that would otherwise go through and names the exact message
// expected. "*" stands for a database error, whose wording is not fixed.
void TstVendas::recusas_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QVariantList>("itens");
    QTest::addColumn<QVariantList>("pagamentos");
    QTest::addColumn<QString>("erro");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The order of the arguments differs from linhaTeste: here the quantity comes before the rate,
    // there the rate comes first. The swap in the call is intended.
    auto item = [](double preco, double qtd = 1, double iva = 23) {
        return QVariant::fromValue(linhaTeste(0, QStringLiteral("X"), QStringLiteral("Menu"), preco, iva, qtd));
    };
    auto p = [](const char *metodo, double valor, double recebido = 0) {
        return QVariant::fromValue(parcelaTeste(QString::fromLatin1(metodo), valor, recebido));
    };
    // The valid bill and the valid payment that the rows share, so a refusal can only come from
    // the part a row replaces.
    const QVariantList conta = {item(12.30)};
    const QVariantList paga = {p("cash", 12.30)};

    QTest::newRow("sem linhas") << QString() << QVariantList() << paga << tx("erro.conta_vazia");
    QTest::newRow("sem pagamento") << QString() << conta << QVariantList() << tx("erro.forma_pagamento_falta");
    QTest::newRow("caixa fechada") << QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'") << conta << paga
                                   << tx("erro.caixa_fechada_venda");
    // An unknown method and a zero value are both dropped, which leaves no part at all. The
    // message is therefore that of a missing payment and not that of a wrong sum.
    QTest::newRow("nenhuma parcela aceite") << QString() << conta << QVariantList{p("dinheiro", 12.30), p("mb", 0)}
                                            << tx("erro.forma_pagamento_falta");
    // 12.28 is two cents short and refused, whereas 12.29 is accepted in parcelas_data: the
    // tolerance is one cent.
    QTest::newRow("soma dois centimos abaixo")
        << QString() << conta << QVariantList{p("mb", 12.28)}
        << tx("erro.soma_pagamentos", {{"pago", "12.28"}, {"total", "12.30"}});
    QTest::newRow("soma acima") << QString() << conta << QVariantList{p("mb", 10), p("cash", 5)}
                                << tx("erro.soma_pagamentos", {{"pago", "15.00"}, {"total", "12.30"}});
    QTest::newRow("preco NaN") << QString() << QVariantList{item(nan)} << paga << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("quantidade infinita") << QString() << QVariantList{item(1, inf)} << paga << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("pagamento NaN") << QString() << conta << QVariantList{p("mb", nan)} << tx("pagamento.valor_insuficiente_titulo");
    // The value of the part is fine here. The received amount needs its own check, since the
    // change is worked out from it.
    QTest::newRow("recebido infinito") << QString() << conta << QVariantList{p("cash", 12.30, inf)}
                                       << tx("pagamento.valor_insuficiente_titulo");
    // A finite number, so a test for NaN and infinity alone would let it through, yet far beyond
    // what a 64-bit count of cents can hold.
    QTest::newRow("valor absurdo") << QString() << QVariantList{item(1e300)} << paga << tx("pagamento.valor_insuficiente_titulo");
    // A rate below 0 or at 100 % and above is no VAT rate (-100 % stored a base of 0).
    QTest::newRow("taxa -100") << QString() << QVariantList{item(12.30, 1, -100)} << paga
                               << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("taxa -0.01") << QString() << QVariantList{item(12.30, 1, -0.01)} << paga
                                << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("taxa 100") << QString() << QVariantList{item(12.30, 1, 100)} << paga
                              << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("taxa 1e6") << QString() << QVariantList{item(12.30, 1, 1e6)} << paga
                              << tx("pagamento.valor_insuficiente_titulo");
    QTest::newRow("taxa NaN") << QString() << QVariantList{item(12.30, 1, nan)} << paga
                              << tx("pagamento.valor_insuficiente_titulo");
    // The series row is put in place beforehand under the name the sale will use, so the sale
    // meets a disabled series instead of registering a new one.
    QTest::newRow("serie desativada")
        << QStringLiteral("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, ano, ativa) "
                          "VALUES (1, 'FS', '%1', 1, 2000, 0)")
               .arg(serieEsperada(3))
        << conta << paga
        << tx("fis.serie_at_desativada_erro", {{"doc_type", "FS"}, {"serie", serieEsperada(3)}});
    // Only 1 counts as active: 2 is refused just like 0, so a test for "not zero" would not be
    // enough.
    QTest::newRow("serie com ativa 2")
        << QStringLiteral("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, ano, ativa) "
                          "VALUES (1, 'FS', '%1', 1, 2000, 2)")
               .arg(serieEsperada(3))
        << conta << paga
        << tx("fis.serie_at_desativada_erro", {{"doc_type", "FS"}, {"serie", serieEsperada(3)}});
    // Without an answer to "is the till open?" nothing is sold.
    QTest::newRow("consulta da caixa falha") << QStringLiteral("ALTER TABLE caixa_sessao RENAME TO caixa_sessao_x")
                                             << conta << paga << QStringLiteral("*");
}

// Besides the message, a refusal must leave the tables as they were: no document, line, payment or
// stock movement, and no new series.
void TstVendas::recusas()
{
    QFETCH(QString, preparar);
    QFETCH(QVariantList, itens);
    QFETCH(QVariantList, pagamentos);
    QFETCH(QString, erro);

    if (!preparar.isEmpty())
        QVERIFY(t->sql(preparar));
    QList<ItemComanda> linhas;
    for (const QVariant &v : itens)
        linhas << v.value<ItemComanda>();
    QList<ParcelaPagamento> parcelas;
    for (const QVariant &v : pagamentos)
        parcelas << v.value<ParcelaPagamento>();
    // Counted after the preparation, since some rows insert a series themselves. A refused sale
    // must not register one of its own.
    const int seriesAntes = contar(*t, QStringLiteral("series_at"));

    const DocumentoEmitido v =
        db()->registarVendaReal(0, linhas, parcelas, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY(!v.ok);
    // The fixed prefix is 16 characters long, so a longer text means that the cause of the error
    // was added after it.
    if (erro == QLatin1String("*"))
        QVERIFY2(v.erro.startsWith(QStringLiteral("Erro ao gravar: ")) && v.erro.size() > 16, qPrintable(v.erro));
    else
        QCOMPARE(v.erro, erro);
    QCOMPARE(contar(*t, QStringLiteral("docs")), 0);
    QCOMPARE(contar(*t, QStringLiteral("doc_linhas")), 0);
    QCOMPARE(contar(*t, QStringLiteral("doc_pagamentos")), 0);
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), 0);
    QCOMPARE(contar(*t, QStringLiteral("series_at")), seriesAntes);
}

// Three consultations with different fates and one sale that names them all: only the live one may
// be consolidated.
void TstVendas::consultaAnuladaOuConsolidadaNaoEntra()
{
    const QList<ItemComanda> itens = {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Menu"), 12.30, 23, 1)};
    const int conta = db()->abrirConta(2, 1, QString());
    // The first two belong to the bill and the third to no bill. They are numbered 1, 2 and 3 in
    // the order they are made, which is why the live one is later expected as CM number 2.
    const DocumentoEmitido anulada = db()->registarConsulta(itens, 2, QStringLiteral("Salão 2"), 1, conta);
    const DocumentoEmitido viva = db()->registarConsulta(itens, 2, QStringLiteral("Salão 2"), 1, conta);
    const DocumentoEmitido outra = db()->registarConsulta(itens, 3, QStringLiteral("Salão 3"), 1, 0);
    QVERIFY(anulada.ok && viva.ok && outra.ok);
    QVERIFY(t->sql(QStringLiteral("UPDATE consultas SET anulado = 1 WHERE id = %1").arg(anulada.doc_id)));
    // 999 is an arbitrary document id. It must still be there after the sale, which proves that an
    // earlier link is not overwritten.
    QVERIFY(t->sql(QStringLiteral("UPDATE consultas SET consolidada = 1, doc_id_final = 999 WHERE id = %1")
                       .arg(outra.doc_id)));

    // Named by id as well: cancelled and already consolidated consultations stay out.
    const DocumentoEmitido v = db()->registarVendaReal(
        conta, itens, {parcelaTeste(QStringLiteral("mb"), 12.30)}, 1,
        {int(anulada.doc_id), int(outra.doc_id), int(viva.doc_id), 424242}, QString(), QString(), QString(),
        QString(), QString());
    QVERIFY2(v.ok, qPrintable(v.erro));
    // The id 424242 matches no consultation and is passed over without making the sale fail.
    QCOMPARE(v.refs_cm, QStringList{QStringLiteral("CM %1/2").arg(serieEsperada(3))});
    QCOMPARE(t->linhas(QStringLiteral("SELECT id, consolidada, IFNULL(doc_id_final, 'NULL') FROM consultas ORDER BY id")),
             (QList<QVariantList>{{anulada.doc_id, 0, "NULL"}, {viva.doc_id, 1, v.doc_id}, {outra.doc_id, 1, 999}}));
    // The live consultation is reached through the bill and by id, yet linked once.
    QCOMPARE(contar(*t, QStringLiteral("doc_consultas")), 1);
}

// Calls by name through the meta-object, as QML does, so a changed signature or a lost Q_INVOKABLE
// makes invokeMethod return false here even though the C++ code still compiles.
void TstVendas::invocaveis()
{
    const QVariantList itens = {QVariantMap{{"artigo_id", cafe}, {"codigo", "CAF"}, {"designacao", "Café"},
                                            {"preco_unit", 0.80}, {"quantidade", 2}}};
    const QVariantList pagamentos = {QVariantMap{{"metodo", "cash"}, {"valor", 1.60}}};
    QVariantMap m;
    // Only the first four arguments are passed, which works as long as the remaining ones keep
    // their default values.
    QVERIFY(QMetaObject::invokeMethod(db(), "registarVendaRealQml", Q_RETURN_ARG(QVariantMap, m), Q_ARG(int, 0),
                                      Q_ARG(QVariantList, itens), Q_ARG(QVariantList, pagamentos), Q_ARG(int, 1)));
    QVERIFY2(m.value("ok").toBool(), qPrintable(m.value("erro").toString()));
    // QVariantMap::keys() returns the keys sorted, so this list must stay in alphabetical order
    // when a key is added.
    const QStringList chaves = {"adq_cp", "adq_localidade", "adq_morada", "adq_nif", "adq_nome", "atcud",
                                "d_doc", "doc_id", "doc_serie", "doc_type", "emit_nif", "erro", "h_doc",
                                "key_chrs", "n_via", "nr_cert", "numero", "ok", "refs_cm", "segunda_via",
                                "total", "troco"};
    QCOMPARE(m.keys(), chaves);
    // The map fills in the name that the plain result leaves empty for a sale without buyer data.
    QCOMPARE(m.value("adq_nome").toString(), QStringLiteral("Consumidor Final"));
    QCOMPARE(m.value("total").toDouble(), 1.60);
    // A missing "iva" is 23 %, a missing "recebido" the part's value.
    QCOMPARE(t->linhas(QStringLiteral("SELECT iva, quantidade FROM doc_linhas")), (QList<QVariantList>{{23, 2}}));
    QCOMPARE(t->valor(QStringLiteral("SELECT des_form_pag FROM docs")).toString(),
             QStringLiteral("M:|CASH 1.60|R:1.60|T:0.00"));

    // Every argument given; a failure still carries every key.
    const QVariantList ids = {7};
    QVERIFY(QMetaObject::invokeMethod(db(), "registarVendaRealQml", Q_RETURN_ARG(QVariantMap, m), Q_ARG(int, 0),
                                      Q_ARG(QVariantList, QVariantList()), Q_ARG(QVariantList, QVariantList()),
                                      Q_ARG(int, 1), Q_ARG(QVariantList, ids),
                                      Q_ARG(QString, QStringLiteral("Ana")), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(QString, QString())));
    // The same keys on failure, so the caller can read any of them without first testing `ok`.
    QCOMPARE(m.keys(), chaves);
    QCOMPARE(m.value("ok").toBool(), false);
    // With both lists empty, the missing lines are reported before the missing payment.
    QCOMPARE(m.value("erro").toString(), tx("erro.conta_vazia"));

    QVariantList presets;
    QVERIFY(QMetaObject::invokeMethod(db(), "presetsNumerarioQml", Q_RETURN_ARG(QVariantList, presets)));
    QCOMPARE(presets, (QVariantList{5, 10, 20, 50}));
}

// Each row replaces one field of a sale that is valid as it stands, 1.5 due and 1.5 paid, so the
// refusal can only come from that field.
void TstVendas::invocavelComValoresIlegiveis_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QVariantMap>("pagamento");

    const QVariantMap item{{"artigo_id", 0}, {"codigo", "X"}, {"designacao", "Menu"}, {"preco_unit", 1.5}};
    const QVariantMap paga{{"metodo", "cash"}, {"valor", 1.5}};
    // The map is taken by value, so the changed copy leaves the base item and payment as they were
    // for the following rows.
    auto com = [](QVariantMap m, const char *chave, const QVariant &v) {
        m.insert(QString::fromLatin1(chave), v);
        return m;
    };
    QTest::newRow("preco com virgula") << com(item, "preco_unit", "1,5") << paga;
    QTest::newRow("preco texto") << com(item, "preco_unit", "abc") << paga;
    QTest::newRow("quantidade texto") << com(item, "quantidade", "uma") << paga;
    QTest::newRow("iva com virgula") << com(item, "iva", "13,5") << paga;
    QTest::newRow("valor com virgula") << item << com(paga, "valor", "1,5");
    QTest::newRow("recebido texto") << item << com(paga, "recebido", "vinte");
    // A key that is present with a null value is refused, unlike an absent "recebido", which falls
    // back to the value of the part.
    QTest::newRow("valor nulo") << item << com(paga, "valor", QVariant());
}

// An amount given as text that does not read as a number is refused, never taken as 0.
void TstVendas::invocavelComValoresIlegiveis()
{
    QFETCH(QVariantMap, item);
    QFETCH(QVariantMap, pagamento);
    const QVariantMap m = db()->registarVendaRealQml(0, {item}, {pagamento}, 1);
    QCOMPARE(m.value("ok").toBool(), false);
    // The same message as for NaN in recusas_data: a text that cannot be read ends like an amount
    // that is not a number.
    QCOMPARE(m.value("erro").toString(), tx("pagamento.valor_insuficiente_titulo"));
    // Must come before the readable sale below, which does store a document.
    QCOMPARE(contar(*t, QStringLiteral("docs")), 0);

    // Amounts written as readable text ("1.5") are taken.
    const QVariantMap legivel{{"artigo_id", 0}, {"codigo", "X"}, {"designacao", "Menu"}, {"preco_unit", "1.5"},
                              {"quantidade", "1"}, {"iva", "23"}};
    const QVariantMap ok = db()->registarVendaRealQml(0, {legivel}, {QVariantMap{{"metodo", "cash"}, {"valor", "1.5"}}}, 1);
    QVERIFY2(ok.value("ok").toBool(), qPrintable(ok.value("erro").toString()));
}

// The buyer's texts are kept within their columns, on the document and on the receipt.
void TstVendas::dadosDoClienteCortadosAsColunas()
{
    // Each text is longer than its column: 130 for 120, 30 for 20, 160 for 150, 25 for 20 and 90
    // for 80. The sale must go through with the texts cut, not be refused.
    const QString nome = QString(130, QLatin1Char('N'));
    const QString nif = QStringLiteral("PT") + QString(28, QLatin1Char('9'));
    const QString morada = QString(160, QLatin1Char('M'));
    const QString cp = QString(25, QLatin1Char('1'));
    const QString localidade = QString(90, QLatin1Char('L'));
    const DocumentoEmitido v = db()->registarVendaReal(
        0, {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Menu"), 12.30, 23, 1)},
        {parcelaTeste(QStringLiteral("mb"), 12.30)}, 1, {}, nome, nif, morada, cp, localidade);
    QVERIFY2(v.ok, qPrintable(v.erro));
    // The tax number is compared in full and not just by length, which shows that the first 20
    // characters are kept: "PT" and 18 nines.
    QCOMPARE(t->linhas(QStringLiteral("SELECT length(nome_cf), contribuinte, length(cliente_morada), "
                                      "length(cliente_cp), length(cliente_localidade) FROM docs")),
             (QList<QVariantList>{{120, nif.left(20), 150, 20, 80}}));
    // The receipt is printed from the result, so it has to carry the same cut texts as the stored
    // row.
    QCOMPARE(v.adq_nome, nome.left(120));
    QCOMPARE(v.adq_nif, nif.left(20));
    QCOMPARE(v.adq_morada.size(), 150);
    QCOMPARE(v.adq_cp.size(), 20);
    QCOMPARE(v.adq_localidade.size(), 80);
}

// Runs with a QCoreApplication and no display. The .moc file is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstVendas)
#include "tst_vendas.moc"
