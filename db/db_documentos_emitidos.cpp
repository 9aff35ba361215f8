// Issued documents as the management console browses them: the documents of a day, the
// lines of one document, and the numbered second copy of its receipt.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "printing/segundavia.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const int LIMITE_DOCUMENTOS_DIA = 200;

QString textoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QList<DocumentoResumo> DatabaseManager::gestaoDocumentos(const QString &data)
{
    QList<DocumentoResumo> lista;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral(
            "SELECT d.id, d.doc_type, d.doc_serie, d.numero, d.d_doc, d.h_doc, d.tot_valor, d.tot_iva, d.tot_liquido, "
            "d.des_form_pag, d.nome_cf, d.contribuinte, d.anulado, u.nome AS operador "
            "FROM docs d LEFT JOIN utilizadores u ON u.id = d.num_operador "
            "WHERE d.d_doc = ? ORDER BY d.id DESC LIMIT ?"))) {
        erroTexto = q.lastError().text();
        return lista;
    }
    q.addBindValue(data);
    q.addBindValue(LIMITE_DOCUMENTOS_DIA);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return lista;
    }
    while (q.next()) {
        DocumentoResumo d;
        d.id = q.value(0).toInt();
        d.doc_type = textoDe(q.value(1));
        d.doc_serie = textoDe(q.value(2));
        d.numero = q.value(3).toInt();
        d.d_doc = textoDe(q.value(4));
        d.h_doc = textoDe(q.value(5));
        d.tot_valor = q.value(6).toDouble();
        d.tot_iva = q.value(7).toDouble();
        d.tot_liquido = q.value(8).toDouble();
        d.des_form_pag = textoDe(q.value(9));
        d.nome_cf = textoDe(q.value(10));
        d.contribuinte = textoDe(q.value(11));
        d.anulado = q.value(12).toBool();
        d.operador = textoDe(q.value(13));
        lista << d;
    }
    return lista;
}

QList<LinhaDocumento> DatabaseManager::gestaoLinhasDoc(int doc_id)
{
    QList<LinhaDocumento> linhas;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT designacao, quantidade, preco_unit, iva, valor FROM doc_linhas "
                                  "WHERE doc_id = ? AND opr = 1 ORDER BY linha_f"))) {
        erroTexto = q.lastError().text();
        return linhas;
    }
    q.addBindValue(doc_id);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return linhas;
    }
    while (q.next()) {
        LinhaDocumento l;
        l.designacao = textoDe(q.value(0));
        l.quantidade = q.value(1).toDouble();
        l.preco_unit = q.value(2).toDouble();
        l.iva = q.value(3).toDouble();
        l.valor = q.value(4).toDouble();
        linhas << l;
    }
    return linhas;
}

DocumentoEmitido DatabaseManager::prepararReimpressao(
    int doc_id, QList<ItemComanda> &itens, QString &mesaNome, QString &erro)
{
    itens.clear();
    mesaNome.clear();
    DocumentoEmitido r;
    if (doc_id < 1) {
        erro = I18n::t(QStringLiteral("erro.documento_invalido"));
        return r;
    }

    // An older database may lack the reprint counter; on a current one the column exists
    // and the statement fails harmlessly.
    {
        QSqlQuery alterar(bd);
        alterar.exec(QStringLiteral("ALTER TABLE `docs` ADD COLUMN `n_reimp` SMALLINT UNSIGNED NOT NULL DEFAULT 0"));
    }

    // The counter is read and raised under one write lock: a copy number never repeats,
    // and a copy whose number cannot be recorded is not made.
    const QString naoEncontrado = I18n::t(QStringLiteral("erro.documento_nao_encontrado"));
    const QString erroReimprimir = I18n::t(QStringLiteral("gestao.erro_reimprimir"));
    if (!iniciarTransacao()) {
        erro = erroReimprimir;
        return r;
    }
    auto desistir = [this, &erro, &itens, &mesaNome](const QString &motivo) {
        bd.rollback();
        itens.clear();
        mesaNome.clear();
        erro = motivo;
        return DocumentoEmitido();
    };

    QSqlQuery q(bd);
    if (!q.prepare(
            QStringLiteral("SELECT doc_type, doc_serie, numero, d_doc, h_doc, nome_cf, contribuinte, tot_valor, "
                           "key_chrs, nr_cert, atcud, COALESCE(n_reimp,0), num_form_pag, suj_taxa1, suj_valor1, "
                           "suj_iva1, suj_taxa2, suj_valor2, suj_iva2, suj_taxa3, suj_valor3, suj_iva3, suj_taxa4, "
                           "suj_valor4, suj_iva4 FROM docs WHERE id = ?")))
        return desistir(naoEncontrado);
    q.addBindValue(doc_id);
    if (!q.exec() || !q.next())
        return desistir(naoEncontrado);

    r.ok = true;
    r.doc_id = doc_id;
    r.doc_type = textoDe(q.value(0));
    r.doc_serie = textoDe(q.value(1));
    r.numero = q.value(2).toInt();
    r.d_doc = textoDe(q.value(3));
    r.h_doc = textoDe(q.value(4));
    const QString nomeCf = textoDe(q.value(5));
    r.adq_nif = textoDe(q.value(6));
    r.total = q.value(7).toDouble();
    r.key_chrs = textoDe(q.value(8));
    r.nr_cert = q.value(9).toInt();
    r.atcud = textoDe(q.value(10));
    r.segunda_via = true;
    r.n_via = q.value(11).toInt() + 1;
    const int formaPagamento = q.value(12).toInt();
    DocumentoGuardado guardado;
    guardado.total = r.total;
    for (int slot = 0; slot < 4; ++slot) {
        const int coluna = 13 + 3 * slot;
        // A row that holds no slot (none written) leaves its rates to the lines.
        if (q.value(coluna).isNull() || q.value(coluna + 1).isNull() || q.value(coluna + 2).isNull())
            break;
        guardado.faixas.append(
            { q.value(coluna).toDouble(), q.value(coluna + 1).toDouble(), q.value(coluna + 2).toDouble() });
    }
    q.finish();

    // The customer's name is printed where the table's name goes.
    mesaNome = nomeCf.isEmpty() ? QStringLiteral("—") : nomeCf;
    r.emit_nif = configStr(QStringLiteral("loja_nif")).trimmed();

    QSqlQuery p(bd);
    if (p.prepare(QStringLiteral("SELECT metodo_cod, valor FROM doc_pagamentos WHERE doc_id = ? ORDER BY id"))) {
        p.addBindValue(doc_id);
        if (p.exec()) {
            while (p.next()) {
                const QString metodo = db_codigoMetodoPagamento(p.value(0).toInt());
                r.pagamentos << ParcelaPagamento { metodo.isEmpty() ? QStringLiteral("outros") : metodo,
                    p.value(1).toDouble(), 0 };
            }
        }
    }
    // A document stored without payment rows is paid in full by its single method.
    if (r.pagamentos.isEmpty()) {
        const QString metodo = db_codigoMetodoPagamento(formaPagamento);
        if (!metodo.isEmpty())
            r.pagamentos << ParcelaPagamento { metodo, r.total, 0 };
    }

    // Every line of the document, whatever it printed as. The receipt joins the lines of
    // one article into one row; the stored lines keep the article's code and description,
    // not its id, so the lines that share both get one number in place of the id (not the
    // catalogue's) and the copy prints the rows the original printed.
    QSqlQuery l(bd);
    if (l.prepare(QStringLiteral("SELECT designacao, quantidade, preco_unit, iva, codigo, valor FROM doc_linhas "
                                 "WHERE doc_id = ? ORDER BY linha_f"))) {
        l.addBindValue(doc_id);
        if (l.exec()) {
            QHash<QPair<QString, QString>, int> artigoDasLinhas;
            while (l.next()) {
                ItemComanda item;
                item.designacao = textoDe(l.value(0));
                item.quantidade = l.value(1).toDouble();
                item.preco_unit = l.value(2).toDouble();
                item.iva = l.value(3).toDouble();
                item.codigo = textoDe(l.value(4));
                const QPair<QString, QString> artigo(item.codigo, item.designacao);
                item.artigo_id = artigoDasLinhas.value(artigo, int(artigoDasLinhas.size()) + 1);
                artigoDasLinhas.insert(artigo, item.artigo_id);
                itens << item;
                guardado.valores << l.value(5).toDouble();
            }
        }
    }
    // The copy prints the figures the document was issued with: its stored VAT slots and
    // total, and its rows by the rule it was issued under.
    guardado.itens = itens;
    const FigurasImpressas figuras = figurasImpressas(guardado);
    r.ivas_guardados = figuras.ivas;
    r.totais_artigos_guardados = figuras.totaisArtigos;

    const QString motivo = QStringLiteral("2a via #%1 %2")
                               .arg(r.n_via)
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QSqlQuery u(bd);
    if (!u.prepare(QStringLiteral("UPDATE docs SET n_reimp = n_reimp + 1, motivo_reimp = ? WHERE id = ?")))
        return desistir(erroReimprimir);
    u.addBindValue(motivo);
    u.addBindValue(doc_id);
    if (!u.exec() || u.numRowsAffected() != 1 || !bd.commit()) {
        erroTexto = u.lastError().isValid() ? u.lastError().text() : bd.lastError().text();
        return desistir(erroReimprimir);
    }
    return r;
}

QVariantList DatabaseManager::gestaoDocumentosQml(const QString &data)
{
    QVariantList lista;
    const QList<DocumentoResumo> docs = gestaoDocumentos(data);
    for (const DocumentoResumo &d : docs)
        lista << QVariantMap { { QStringLiteral("id"), d.id },
            { QStringLiteral("numDoc"), QStringLiteral("%1 %2/%3").arg(d.doc_type, d.doc_serie).arg(d.numero) },
            { QStringLiteral("h_doc"), d.h_doc }, { QStringLiteral("nome_cf"), d.nome_cf },
            { QStringLiteral("contribuinte"), d.contribuinte }, { QStringLiteral("des_form_pag"), d.des_form_pag },
            { QStringLiteral("tot_valor"), d.tot_valor }, { QStringLiteral("anulado"), d.anulado } };
    return lista;
}

QVariantList DatabaseManager::gestaoLinhasDocQml(int doc_id)
{
    QVariantList lista;
    const QList<LinhaDocumento> linhas = gestaoLinhasDoc(doc_id);
    for (const LinhaDocumento &l : linhas)
        lista << QVariantMap { { QStringLiteral("designacao"), l.designacao },
            { QStringLiteral("quantidade"), l.quantidade }, { QStringLiteral("preco_unit"), l.preco_unit },
            { QStringLiteral("iva"), l.iva }, { QStringLiteral("valor"), l.valor } };
    return lista;
}

QVariantMap DatabaseManager::prepararReimpressaoQml(int doc_id)
{
    QList<ItemComanda> itens;
    QString mesaNome;
    QString erro;
    const DocumentoEmitido doc = prepararReimpressao(doc_id, itens, mesaNome, erro);
    if (!doc.ok)
        return db_resultado(false, erro);

    // Each line with the number that joins the lines of one article into one row, so a
    // receipt made of this map prints the rows the page's copy prints.
    QVariantList listaItens;
    for (const ItemComanda &i : itens)
        listaItens << QVariantMap { { QStringLiteral("artigo_id"), i.artigo_id },
            { QStringLiteral("designacao"), i.designacao }, { QStringLiteral("preco_unit"), i.preco_unit },
            { QStringLiteral("iva"), i.iva }, { QStringLiteral("quantidade"), i.quantidade } };
    // The figures the document was issued with, so a receipt made of this map prints them.
    QVariantList ivas;
    for (const ResumoTaxaIva &i : doc.ivas_guardados)
        ivas << QVariantMap { { QStringLiteral("taxa"), i.taxa }, { QStringLiteral("base"), i.base },
            { QStringLiteral("valor"), i.valor } };
    QVariantList totais;
    for (const double total : doc.totais_artigos_guardados)
        totais << total;
    QVariantList pagamentos;
    for (const ParcelaPagamento &p : doc.pagamentos)
        pagamentos << QVariantMap { { QStringLiteral("metodo"), p.metodo }, { QStringLiteral("valor"), p.valor } };
    const QVariantMap venda { { QStringLiteral("doc_type"), doc.doc_type },
        { QStringLiteral("doc_serie"), doc.doc_serie }, { QStringLiteral("numero"), doc.numero },
        { QStringLiteral("atcud"), doc.atcud }, { QStringLiteral("key_chrs"), doc.key_chrs },
        { QStringLiteral("nr_cert"), doc.nr_cert }, { QStringLiteral("total"), doc.total },
        { QStringLiteral("troco"), doc.troco }, { QStringLiteral("emit_nif"), doc.emit_nif },
        { QStringLiteral("adq_nif"), doc.adq_nif }, { QStringLiteral("segunda_via"), doc.segunda_via },
        { QStringLiteral("n_via"), doc.n_via }, { QStringLiteral("d_doc"), doc.d_doc },
        { QStringLiteral("h_doc"), doc.h_doc }, { QStringLiteral("refs_cm"), doc.refs_cm },
        { QStringLiteral("ivas_guardados"), ivas }, { QStringLiteral("totais_artigos_guardados"), totais } };
    return { { QStringLiteral("ok"), true }, { QStringLiteral("erro"), QString() }, { QStringLiteral("venda"), venda },
        { QStringLiteral("itens"), listaItens }, { QStringLiteral("pagamentos"), pagamentos },
        { QStringLiteral("mesaNome"), mesaNome } };
}
