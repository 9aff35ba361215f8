// Sales summaries: the summary of a cash session (closing receipt) and the sales reports
// of a range of days, as one map or day by day. Read-only.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/impressaoraw.h"
#include "db/db_caixa.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The documents of one till between two date-time texts, both bounds included.
struct Periodo {
    int posto = 1;
    QString de;
    QString ate;
};

// Condition on `docs d` that every summary query shares; binds till, lower bound and
// upper bound, in this order.
QString condicaoDocumentos(const char *anulado)
{
    const QString dataHora = DatabaseManager::sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc"));
    return QStringLiteral("d.posto = ? AND d.anulado = %2 AND %1 >= ? AND %1 <= ?")
        .arg(dataHora, QLatin1String(anulado));
}

QString condicaoVendas() { return condicaoDocumentos("0"); }

void avisar(const QString &parte, const QSqlQuery &q)
{
    qWarning().noquote() << "DB:" << parte << "falhou —" << q.lastError().text();
}

// Prepares, binds the period and runs; a failure is logged and leaves no rows.
bool consultarPeriodo(QSqlQuery &q, const QString &sql, const Periodo &p, const QString &parte)
{
    if (!q.prepare(sql)) {
        avisar(parte, q);
        return false;
    }
    q.addBindValue(p.posto);
    q.addBindValue(p.de);
    q.addBindValue(p.ate);
    if (!q.exec()) {
        avisar(parte, q);
        return false;
    }
    return true;
}

struct Totais {
    int nDocs = 0;
    double liquido = 0;
    double iva = 0;
    double valor = 0;
};

bool lerTotais(QSqlDatabase &bd, const Periodo &p, Totais *t)
{
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(d.tot_liquido), 0), COALESCE(SUM(d.tot_iva), 0), "
                                       "COALESCE(SUM(d.tot_valor), 0) FROM docs d WHERE ")
        + condicaoVendas();
    if (!consultarPeriodo(q, sql, p, QStringLiteral("totais de vendas")) || !q.next())
        return false;
    t->nDocs = q.value(0).toInt();
    t->liquido = arredondarCentimos(q.value(1).toDouble());
    t->iva = arredondarCentimos(q.value(2).toDouble());
    t->valor = arredondarCentimos(q.value(3).toDouble());
    return true;
}

QList<VendaPorMetodo> lerPorMetodo(QSqlDatabase &bd, const Periodo &p)
{
    QList<VendaPorMetodo> lista;
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT p.metodo_label, COUNT(*), COALESCE(SUM(p.valor), 0) "
                                       "FROM doc_pagamentos p JOIN docs d ON d.id = p.doc_id WHERE ")
        + condicaoVendas() + QStringLiteral(" GROUP BY p.metodo_label ORDER BY SUM(p.valor) DESC");
    if (!consultarPeriodo(q, sql, p, QStringLiteral("vendas por método de pagamento")))
        return lista;
    while (q.next()) {
        VendaPorMetodo v;
        v.metodo = q.value(0).toString();
        v.n = q.value(1).toInt();
        v.total = arredondarCentimos(q.value(2).toDouble());
        lista << v;
    }
    return lista;
}

// The four VAT slots of the documents merged into one bucket per rate, lowest rate first.
// A slot whose query fails leaves the whole list empty rather than a partial one.
QList<ResumoTaxaIva> lerResumoIva(QSqlDatabase &bd, const Periodo &p)
{
    QMap<double, ResumoTaxaIva> porTaxa;
    for (int slot = 1; slot <= 4; ++slot) {
        QSqlQuery q(bd);
        const QString sql = QStringLiteral("SELECT d.suj_taxa%1, COALESCE(SUM(d.suj_valor%1), 0), "
                                           "COALESCE(SUM(d.suj_iva%1), 0) FROM docs d WHERE ")
                                .arg(slot)
            + condicaoVendas() + QStringLiteral(" AND d.suj_taxa%1 IS NOT NULL GROUP BY d.suj_taxa%1").arg(slot);
        if (!consultarPeriodo(q, sql, p, QStringLiteral("resumo de IVA (taxa %1)").arg(slot)))
            return {};
        while (q.next()) {
            const double taxa = q.value(0).toDouble();
            ResumoTaxaIva &r = porTaxa[taxa];
            r.taxa = taxa;
            r.base += q.value(1).toDouble();
            r.valor += q.value(2).toDouble();
        }
    }
    QList<ResumoTaxaIva> lista;
    for (ResumoTaxaIva r : std::as_const(porTaxa)) {
        r.base = arredondarCentimos(r.base);
        r.valor = arredondarCentimos(r.valor);
        lista << r;
    }
    return lista;
}

QList<VendaArtigo> lerVendasArtigos(QSqlDatabase &bd, const Periodo &p)
{
    QList<VendaArtigo> lista;
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT l.codigo, MAX(l.designacao), COALESCE(SUM(l.quantidade), 0), "
                                       "COALESCE(SUM(l.valor), 0) FROM doc_linhas l JOIN docs d ON d.id = l.doc_id WHERE ")
        + condicaoVendas() + QStringLiteral(" GROUP BY l.codigo ORDER BY SUM(l.valor) DESC");
    if (!consultarPeriodo(q, sql, p, QStringLiteral("vendas por artigo")))
        return lista;
    while (q.next()) {
        VendaArtigo v;
        v.codigo = q.value(0).toString();
        v.designacao = q.value(1).toString();
        v.qtd = q.value(2).toDouble();
        v.total = arredondarCentimos(q.value(3).toDouble());
        lista << v;
    }
    return lista;
}

QList<DocumentoAnulado> lerAnulacoes(QSqlDatabase &bd, const Periodo &p)
{
    QList<DocumentoAnulado> lista;
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT d.id, d.doc_type, d.doc_serie, d.numero, d.h_doc, d.tot_valor, "
                                       "COALESCE(u.nome, '') FROM docs d "
                                       "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE ")
        + condicaoDocumentos("1") + QStringLiteral(" ORDER BY d.id");
    if (!consultarPeriodo(q, sql, p, QStringLiteral("documentos anulados")))
        return lista;
    while (q.next()) {
        DocumentoAnulado a;
        a.id = q.value(0).toInt();
        a.doc_type = q.value(1).toString();
        a.doc_serie = q.value(2).toString();
        a.numero = q.value(3).toInt();
        a.h_doc = q.value(4).toString();
        a.tot_valor = q.value(5).toDouble();
        a.operador = q.value(6).toString();
        lista << a;
    }
    q.finish();

    QSqlQuery l(bd);
    if (!l.prepare(QStringLiteral("SELECT codigo, designacao, quantidade, valor FROM doc_linhas "
                                  "WHERE doc_id = ? ORDER BY linha_f"))) {
        avisar(QStringLiteral("linhas dos documentos anulados"), l);
        return lista;
    }
    for (DocumentoAnulado &a : lista) {
        l.addBindValue(a.id);
        if (!l.exec()) {
            avisar(QStringLiteral("linhas do documento anulado %1").arg(a.id), l);
            continue;
        }
        while (l.next()) {
            LinhaAnulada linha;
            linha.codigo = l.value(0).toString();
            linha.designacao = l.value(1).toString();
            linha.quantidade = l.value(2).toDouble();
            linha.valor = l.value(3).toDouble();
            a.linhas << linha;
        }
    }
    return lista;
}

// Order cancellations carry no till: every till's cancellations of the window are listed.
QList<PedidoAnulado> lerPedidosAnulados(QSqlDatabase &bd, const QString &de, const QString &ate)
{
    QList<PedidoAnulado> lista;
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT a.mesa_nome, a.designacao, a.codigo, a.criado_em, COALESCE(u.nome, ''), a.qtd "
                             "FROM pedido_anulacoes a LEFT JOIN utilizadores u ON u.id = a.num_operador "
                             "WHERE a.criado_em >= ? AND a.criado_em <= ? ORDER BY a.criado_em"));
    q.addBindValue(de);
    q.addBindValue(ate);
    if (!q.exec()) {
        avisar(QStringLiteral("pedidos anulados"), q);
        return lista;
    }
    while (q.next()) {
        PedidoAnulado a;
        a.mesa_nome = q.value(0).toString();
        a.designacao = q.value(1).toString();
        a.codigo = q.value(2).toString();
        a.criado_em = q.value(3).toString();
        a.operador = q.value(4).toString();
        a.qtd = q.value(5).toDouble();
        lista << a;
    }
    return lista;
}

QVariantList vendasOperador(QSqlDatabase &bd, const Periodo &p)
{
    QVariantList lista;
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT MAX(u.nome), COUNT(*), COALESCE(SUM(d.tot_valor), 0) FROM docs d "
                                       "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE ")
        + condicaoVendas() + QStringLiteral(" GROUP BY d.num_operador ORDER BY SUM(d.tot_valor) DESC");
    if (!consultarPeriodo(q, sql, p, QStringLiteral("vendas por operador")))
        return lista;
    while (q.next()) {
        const QString nome = q.value(0).isNull() ? QStringLiteral("—") : q.value(0).toString();
        lista << QVariantMap{
            {QStringLiteral("operador"), nome},
            {QStringLiteral("n"), q.value(1).toInt()},
            {QStringLiteral("total"), arredondarCentimos(q.value(2).toDouble())},
        };
    }
    return lista;
}

QVariantMap relatorio(QSqlDatabase &bd, const Periodo &p)
{
    QVariantMap mapa;
    Totais t;
    if (lerTotais(bd, p, &t)) {
        mapa.insert(QStringLiteral("nDocs"), t.nDocs);
        mapa.insert(QStringLiteral("totLiquido"), t.liquido);
        mapa.insert(QStringLiteral("totIva"), t.iva);
        mapa.insert(QStringLiteral("totValor"), t.valor);
    }

    QVariantList metodos;
    for (const VendaPorMetodo &v : lerPorMetodo(bd, p))
        metodos << QVariantMap{{QStringLiteral("metodo"), v.metodo},
                               {QStringLiteral("n"), v.n},
                               {QStringLiteral("total"), v.total}};
    mapa.insert(QStringLiteral("porMetodo"), metodos);

    QVariantList iva;
    for (const ResumoTaxaIva &r : lerResumoIva(bd, p))
        iva << QVariantMap{{QStringLiteral("taxa"), r.taxa},
                           {QStringLiteral("base"), r.base},
                           {QStringLiteral("valor"), r.valor}};
    mapa.insert(QStringLiteral("resumoIva"), iva);

    QVariantList artigos;
    for (const VendaArtigo &v : lerVendasArtigos(bd, p))
        artigos << QVariantMap{{QStringLiteral("codigo"), v.codigo},
                               {QStringLiteral("designacao"), v.designacao},
                               {QStringLiteral("qtd"), v.qtd},
                               {QStringLiteral("total"), v.total}};
    mapa.insert(QStringLiteral("vendasArtigos"), artigos);

    mapa.insert(QStringLiteral("vendasOperador"), vendasOperador(bd, p));
    return mapa;
}

} // namespace

ResumoVendasPeriodo DatabaseManager::resumoFechoCaixa(int sessaoId, int posto)
{
    ResumoVendasPeriodo r;
    Periodo p;
    p.posto = posto;
    if (!periodoSessaoCaixa(sessaoId, &p.de, &p.ate))
        return r;
    if (p.ate.isEmpty())
        p.ate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    Totais t;
    if (lerTotais(bd, p, &t)) {
        r.nDocs = t.nDocs;
        r.totLiquido = t.liquido;
        r.totIva = t.iva;
        r.totValor = t.valor;
    }
    r.porMetodo = lerPorMetodo(bd, p);
    r.resumoIva = lerResumoIva(bd, p);
    r.vendasArtigos = lerVendasArtigos(bd, p);
    r.anulacoes = lerAnulacoes(bd, p);
    r.pedidosAnulados = lerPedidosAnulados(bd, p.de, p.ate);
    return r;
}

QVariantMap DatabaseManager::relatorioVendasQml(const QString &de, const QString &ate, int posto)
{
    Periodo p;
    p.posto = posto;
    p.de = de + QStringLiteral(" 00:00:00");
    p.ate = ate + QStringLiteral(" 23:59:59");
    return relatorio(bd, p);
}

QVariantList DatabaseManager::relatorioVendasDiarioQml(const QString &de, const QString &ate, int posto)
{
    QVariantList dias;
    const QString formato = QStringLiteral("yyyy-MM-dd");
    const QDate inicio = QDate::fromString(de, formato);
    const QDate fim = QDate::fromString(ate, formato);
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return dias;
    for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1)) {
        const QString texto = dia.toString(formato);
        QVariantMap mapa = relatorioVendasQml(texto, texto, posto);
        if (mapa.value(QStringLiteral("nDocs"), 0).toInt() > 0) {
            mapa.insert(QStringLiteral("data"), texto);
            dias << mapa;
        }
    }
    return dias;
}

QVariantMap DatabaseManager::imprimirTextoQml(const QString &destino, const QString &texto)
{
    QString erro;
    const bool ok = imprimirTexto(destino, texto, &erro);
    return db_resultado(ok, erro);
}
