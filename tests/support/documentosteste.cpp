/*
 * Writes documents, payments and lines directly into the test store through BdTeste::sql, with no
 * check that they agree with one another. Inserting a document yields the id that its payment and
 * line rows need, so the document always comes first. The sample day combines these inserts with
 * open bills and articles, and reports success only when each insert worked.
 */
#include "support/documentosteste.h"

#include <QVariantList>

int inserirDocTeste(BdTeste &t, const DocTeste &d)
{
    // The net amount is rounded to cents and the VAT is the remainder: 10 at 23 % gives 8.13 and
    // 1.87, which add up to the total again.
    const double base = qRound(d.total / (1 + d.taxa / 100) * 100) / 100.0;
    QVariant id;
    // The bound values follow the order of the placeholders. Net and VAT are bound twice, for the
    // document's totals and for its first VAT slot.
    if (!t.sql(QStringLiteral(
                   "INSERT INTO docs (tipo_doc, posto, numero, d_doc, h_doc, num_operador, nome_cf, contribuinte, "
                   "num_form_pag, des_form_pag, tot_liquido, tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, "
                   "key_chrs, nr_cert, doc_serie, doc_type, atcud, anulado) "
                   "VALUES (1, ?, ?, ?, '12:30:00', ?, ?, ?, ?, 'CASH', ?, ?, ?, ?, ?, ?, 'AbCd', 0, '260101A', 'FS', "
                   "'ABCD1234-1', ?)"),
            { d.posto, d.numero, d.data, d.operador, d.nomeCf, d.contribuinte, d.numFormPag, base, d.total - base,
                d.total, d.taxa, base, d.total - base, d.anulado ? 1 : 0 },
            &id))
        return 0;
    return id.toInt();
}

bool diaDeVendasTeste(BdTeste &t)
{
    DocTeste a;
    // Inserted ahead of the others because its payment rows below need the id.
    const int docA = inserirDocTeste(t, a);
    DocTeste b;
    b.total = 20;
    b.posto = 2;
    DocTeste c;
    c.total = 3;
    c.numFormPag = 7;
    DocTeste d;
    d.total = 2;
    // An invalid QVariant is bound as NULL, which makes this the document without a payment form.
    d.numFormPag = QVariant();
    DocTeste anulado;
    anulado.total = 100;
    anulado.anulado = true;
    const int docAnulado = inserirDocTeste(t, anulado);
    DocTeste ontem;
    ontem.data = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    ontem.total = 40;
    // An id of 0 ends the chain before any payment is written; rows already inserted stay.
    return docA && docAnulado && inserirDocTeste(t, b) && inserirDocTeste(t, c) && inserirDocTeste(t, d)
        && inserirDocTeste(t, ontem) && pagamentoDocTeste(t, docA, 1, 6) && pagamentoDocTeste(t, docA, 2, 4)
        && pagamentoDocTeste(t, docAnulado, 1, 100)
        && t.sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, total) VALUES (1, 5), (1, 7), (2, 0)"))
        && t.sql(QStringLiteral("INSERT INTO artigos (designacao, desactivo, apagado) VALUES "
                                "('Ativo', 0, 0), ('Inativo', 1, 0), ('Apagado', 0, 1), ('Outro', 0, 0)"));
}

bool pagamentoDocTeste(BdTeste &t, int docId, int codigo, double valor, const QString &rotulo)
{
    return t.sql(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) "
                                "VALUES (?, ?, ?, ?)"),
        { docId, codigo, rotulo, valor });
}

bool linhaDocTeste(BdTeste &t, int docId, int ordem, const QString &designacao, double qtd, double preco, int opr,
    const QString &codigo)
{
    // The rate is fixed at 23 whatever the document's own rate, and the document's totals are left
    // as they were. A quantity of 2 at 1.50 stores a value of 3.
    return t.sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, "
                                "preco_unit, iva, valor, opr) VALUES (?, ?, ?, ?, ?, ?, 23, ?, ?)"),
        { docId, ordem, codigo, designacao, qtd, preco, qtd * preco, opr });
}
