#include "support/documentosteste.h"

#include <QSqlQuery>
#include <QVariantList>

namespace {

bool inserirComValores(BdTeste &t, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(t.db()->baseDados());
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

int inserirDocTeste(BdTeste &t, const DocTeste &d)
{
    const double base = qRound(d.total / (1 + d.taxa / 100) * 100) / 100.0;
    QSqlQuery q(t.db()->baseDados());
    q.prepare(QStringLiteral(
        "INSERT INTO docs (tipo_doc, posto, numero, d_doc, h_doc, num_operador, nome_cf, contribuinte, num_form_pag, "
        "des_form_pag, tot_liquido, tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, key_chrs, nr_cert, doc_serie, "
        "doc_type, atcud, anulado) "
        "VALUES (1, ?, ?, ?, '12:30:00', ?, ?, ?, ?, 'CASH', ?, ?, ?, ?, ?, ?, 'AbCd', 0, '260101A', 'FS', "
        "'ABCD1234-1', ?)"));
    for (const QVariant &v : { QVariant(d.posto), QVariant(d.numero), QVariant(d.data), d.operador, QVariant(d.nomeCf),
             QVariant(d.contribuinte), d.numFormPag, QVariant(base), QVariant(d.total - base), QVariant(d.total),
             QVariant(d.taxa), QVariant(base), QVariant(d.total - base), QVariant(d.anulado ? 1 : 0) })
        q.addBindValue(v);
    if (!q.exec())
        return 0;
    return q.lastInsertId().toInt();
}

bool diaDeVendasTeste(BdTeste &t)
{
    DocTeste a;
    const int docA = inserirDocTeste(t, a);
    DocTeste b;
    b.total = 20;
    b.posto = 2;
    DocTeste c;
    c.total = 3;
    c.numFormPag = 7;
    DocTeste d;
    d.total = 2;
    d.numFormPag = QVariant();
    DocTeste anulado;
    anulado.total = 100;
    anulado.anulado = true;
    const int docAnulado = inserirDocTeste(t, anulado);
    DocTeste ontem;
    ontem.data = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    ontem.total = 40;
    return docA && docAnulado && inserirDocTeste(t, b) && inserirDocTeste(t, c) && inserirDocTeste(t, d)
        && inserirDocTeste(t, ontem) && pagamentoDocTeste(t, docA, 1, 6) && pagamentoDocTeste(t, docA, 2, 4)
        && pagamentoDocTeste(t, docAnulado, 1, 100)
        && t.sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, total) VALUES (1, 5), (1, 7), (2, 0)"))
        && t.sql(QStringLiteral("INSERT INTO artigos (designacao, desactivo, apagado) VALUES "
                                "('Ativo', 0, 0), ('Inativo', 1, 0), ('Apagado', 0, 1), ('Outro', 0, 0)"));
}

bool pagamentoDocTeste(BdTeste &t, int docId, int codigo, double valor, const QString &rotulo)
{
    return inserirComValores(t,
        QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) "
                       "VALUES (?, ?, ?, ?)"),
        { docId, codigo, rotulo, valor });
}

bool linhaDocTeste(BdTeste &t, int docId, int ordem, const QString &designacao, double qtd, double preco, int opr,
    const QString &codigo)
{
    return inserirComValores(t,
        QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, "
                       "preco_unit, iva, valor, opr) VALUES (?, ?, ?, ?, ?, ?, 23, ?, ?)"),
        { docId, ordem, codigo, designacao, qtd, preco, qtd * preco, opr });
}
