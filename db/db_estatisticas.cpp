// The management dashboard's figures: sales of today, yesterday and this month, today's
// documents and takings per payment method, open tables and active articles. Read-only.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The machine's local dates as SQLite computes them; documents keep d_doc as "yyyy-MM-dd".
const char *const HOJE = "date('now','localtime')";
const char *const ONTEM = "date('now','localtime','-1 day')";
// The current month as a range of d_doc texts, so the month's sum reads the date index
// instead of converting the date of every document ever issued.
const char *const INICIO_MES = "date('now','localtime','start of month')";
const char *const INICIO_MES_SEGUINTE = "date('now','localtime','start of month','+1 month')";

// Runs a statement without values and leaves the query on its first row; false when it
// fails or has no row, so the figure keeps its zero.
bool primeiraLinha(QSqlQuery &q, const QString &sql)
{
    return q.exec(sql) && q.next();
}

// Adds the rows of a (code, count, sum) query to the takings per method code.
void juntarPorMetodo(QSqlQuery &q, bool codigoDeFormaPagamento, QMap<int, ResumoMetodoPagamento> &porCodigo)
{
    while (q.next()) {
        int codigo = q.value(0).toInt();
        // A document without payment rows counts under its payment form when that names
        // one method; several methods (5), none or an unknown form count as "other".
        if (codigoDeFormaPagamento && (codigo < 1 || codigo > 4))
            codigo = 0;
        ResumoMetodoPagamento &r = porCodigo[codigo];
        r.metodo = DatabaseManager::rotuloMetodoPagamento(codigo);
        r.n += q.value(1).toInt();
        r.total = arredondarCentimos(r.total + q.value(2).toDouble());
    }
}

} // namespace

QString DatabaseManager::rotuloMetodoPagamento(int codigo)
{
    static const QHash<QString, QString> icones{
        {QStringLiteral("mb"), QStringLiteral("💳 ")},
        {QStringLiteral("cash"), QStringLiteral("💵 ")},
        {QStringLiteral("mbway"), QStringLiteral("📱 ")},
        {QStringLiteral("outros"), QStringLiteral("📄 ")},
    };
    const QString metodo = db_codigoMetodoPagamento(codigo);
    if (metodo.isEmpty())
        return I18n::t(QStringLiteral("pagamento.metodo_outro_desconhecido"));
    return icones.value(metodo) + I18n::t(QStringLiteral("pagamento.metodo_") + metodo);
}

EstatisticasGestao DatabaseManager::gestaoEstatisticas()
{
    EstatisticasGestao e;
    QSqlQuery q(bd);
    const QString hoje = QString::fromLatin1(HOJE);

    if (primeiraLinha(q,
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(tot_valor),0) FROM docs WHERE d_doc = %1 AND anulado = 0")
                .arg(hoje))) {
        e.docs_hoje = q.value(0).toInt();
        e.vendas_hoje = arredondarCentimos(q.value(1).toDouble());
    }
    if (primeiraLinha(q,
            QStringLiteral("SELECT COALESCE(SUM(tot_valor),0) FROM docs WHERE d_doc = %1 AND anulado = 0")
                .arg(QLatin1String(ONTEM))))
        e.vendas_ontem = arredondarCentimos(q.value(0).toDouble());
    if (primeiraLinha(q,
            QStringLiteral("SELECT COALESCE(SUM(tot_valor),0) FROM docs WHERE d_doc >= %1 AND d_doc < %2 "
                           "AND anulado = 0")
                .arg(QLatin1String(INICIO_MES), QLatin1String(INICIO_MES_SEGUINTE))))
        e.vendas_mes = arredondarCentimos(q.value(0).toDouble());
    if (primeiraLinha(q, QStringLiteral("SELECT COUNT(DISTINCT mesa_id) FROM contas_abertas WHERE total > 0")))
        e.mesas_abertas = q.value(0).toInt();
    if (primeiraLinha(
            q, QStringLiteral("SELECT COUNT(*) FROM artigos WHERE desactivo = 0 AND COALESCE(apagado, 0) = 0")))
        e.artigos_ativos = q.value(0).toInt();

    QMap<int, ResumoMetodoPagamento> porCodigo;
    if (q.exec(QStringLiteral("SELECT dp.metodo_cod, COUNT(*), COALESCE(SUM(dp.valor),0) FROM doc_pagamentos dp "
                              "JOIN docs d ON d.id = dp.doc_id WHERE d.d_doc = %1 AND d.anulado = 0 "
                              "GROUP BY dp.metodo_cod")
                   .arg(hoje)))
        juntarPorMetodo(q, false, porCodigo);
    if (q.exec(QStringLiteral("SELECT d.num_form_pag, COUNT(*), COALESCE(SUM(d.tot_valor),0) FROM docs d "
                              "WHERE d.d_doc = %1 AND d.anulado = 0 AND NOT EXISTS "
                              "(SELECT 1 FROM doc_pagamentos dp WHERE dp.doc_id = d.id) GROUP BY d.num_form_pag")
                   .arg(hoje)))
        juntarPorMetodo(q, true, porCodigo);

    // Ascending code first, so equal totals keep that order after the stable sort.
    e.por_metodo = porCodigo.values();
    std::stable_sort(
        e.por_metodo.begin(), e.por_metodo.end(), [](const ResumoMetodoPagamento &a, const ResumoMetodoPagamento &b) {
            return emCentimos(a.total) > emCentimos(b.total);
        });
    return e;
}

QVariantMap DatabaseManager::gestaoEstatisticasQml()
{
    const EstatisticasGestao e = gestaoEstatisticas();
    QVariantList porMetodo;
    for (const ResumoMetodoPagamento &r : e.por_metodo)
        porMetodo << QVariantMap { { QStringLiteral("metodo"), r.metodo }, { QStringLiteral("n"), r.n },
            { QStringLiteral("total"), r.total } };
    return { { QStringLiteral("vendas_hoje"), e.vendas_hoje }, { QStringLiteral("vendas_ontem"), e.vendas_ontem },
        { QStringLiteral("vendas_mes"), e.vendas_mes }, { QStringLiteral("docs_hoje"), e.docs_hoje },
        { QStringLiteral("mesas_abertas"), e.mesas_abertas }, { QStringLiteral("artigos_ativos"), e.artigos_ativos },
        { QStringLiteral("por_metodo"), porMetodo } };
}
