// Sales summaries: the summary of a cash session (closing receipt) and the sales reports
// of a range of days, as one map or day by day. Read-only.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/impressaoraw.h"
#include "db/db_caixa.h"
#include "db/instrucaopreparada.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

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

void avisar(const QString &parte, const QString &erro)
{
    qWarning().noquote() << "DB:" << parte << "falhou —" << erro;
}

void avisar(const QString &parte, const QSqlQuery &q)
{
    avisar(parte, q.lastError().text());
}

// Runs a statement of the report for the period; a failure (or a statement that could
// not be prepared) is logged and leaves no rows.
bool consultarPeriodo(InstrucaoPreparada &q, const Periodo &p, const QString &parte)
{
    if (q.correr({p.posto, p.de, p.ate}))
        return true;
    avisar(parte, q.erro());
    return false;
}

struct Totais {
    int nDocs = 0;
    double liquido = 0;
    double iva = 0;
    double valor = 0;
};

// The sales of one operator (documents grouped by `num_operador`).
struct VendaOperador {
    QString nome; // null when the operator has no user row
    int n = 0;
    double total = 0;
};

// What a report holds for one period; the totals only when their statement ran.
struct Relatorio {
    bool comTotais = false;
    Totais totais;
    QList<VendaPorMetodo> porMetodo;
    QList<ResumoTaxaIva> resumoIva;
    QList<VendaArtigo> vendasArtigos;
    QList<VendaOperador> vendasOperador;
};

// The rows of `tabela` ("name alias") of the period's documents, grouped by `grupo`:
// `colunas`, then the sum of their "valor"; the largest sum first.
QString sqlPorDocumento(const QString &colunas, const QString &tabela, const QString &grupo)
{
    const QString alias = tabela.section(QLatin1Char(' '), 1);
    return QStringLiteral("SELECT %1, COALESCE(SUM(%2.valor), 0) FROM %3 JOIN docs d ON d.id = %2.doc_id "
                          "WHERE %4 GROUP BY %5 ORDER BY SUM(%2.valor) DESC")
        .arg(colunas, alias, tabela, condicaoVendas(), grupo);
}

// One row per operator and combination of the four slots' rates (a handful of groups):
// the sums of the totals and of each slot's base and VAT.
const QString &sqlDocumentos()
{
    static const QString sql = [] {
        QStringList colunas;
        for (const char *c : {"tot_liquido", "tot_iva", "tot_valor", "suj_valor1", "suj_iva1", "suj_valor2",
                              "suj_iva2", "suj_valor3", "suj_iva3", "suj_valor4", "suj_iva4"})
            colunas << QStringLiteral("SUM(d.%1)").arg(QLatin1String(c));
        const QString taxas = QStringLiteral("d.suj_taxa1, d.suj_taxa2, d.suj_taxa3, d.suj_taxa4");
        return QStringLiteral("SELECT d.num_operador, MAX(u.nome), %1, COUNT(*), %2 FROM docs d "
                              "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE %3 "
                              "GROUP BY d.num_operador, %1")
            .arg(taxas, colunas.join(QStringLiteral(", ")), condicaoVendas());
    }();
    return sql;
}

const QString &sqlPagamentos()
{
    static const QString sql = sqlPorDocumento(QStringLiteral("p.metodo_label, COUNT(*)"),
                                               QStringLiteral("doc_pagamentos p"), QStringLiteral("p.metodo_label"));
    return sql;
}

const QString &sqlLinhas()
{
    static const QString sql =
        sqlPorDocumento(QStringLiteral("l.codigo, MAX(l.designacao), COALESCE(SUM(l.quantidade), 0)"),
                        QStringLiteral("doc_linhas l"), QStringLiteral("l.codigo"));
    return sql;
}

// Each row is one group of (operator, the four slots' rates). The totals and the
// operators add every row; each slot with a rate adds its base and VAT to that rate's
// bucket (rates equal as doubles, lowest first).
void lerDocumentos(DatabaseManager *db, const Periodo &p, Relatorio *r)
{
    InstrucaoPreparada documentos(db, sqlDocumentos());
    if (!consultarPeriodo(documentos, p, QStringLiteral("totais, IVA e operadores das vendas")))
        return;
    enum { Operador, Nome, Taxa1, Contagem = Taxa1 + 4, Liquido, Iva, Valor, Slot1 };
    Totais t;
    QMap<double, ResumoTaxaIva> porTaxa;
    QList<VendaOperador> operadores;
    QHash<QString, int> indiceOperador;
    while (documentos.next()) {
        t.nDocs += documentos.value(Contagem).toInt();
        t.liquido += documentos.value(Liquido).toDouble();
        t.iva += documentos.value(Iva).toDouble();
        t.valor += documentos.value(Valor).toDouble();
        const QVariant operador = documentos.value(Operador);
        const QString chave = operador.isNull() ? QString() : QStringLiteral("#") + operador.toString();
        auto it = indiceOperador.find(chave);
        if (it == indiceOperador.end()) {
            it = indiceOperador.insert(chave, int(operadores.size()));
            operadores.append(VendaOperador{documentos.value(Nome).toString(), 0, 0});
        }
        VendaOperador &o = operadores[*it];
        o.n += documentos.value(Contagem).toInt();
        o.total += documentos.value(Valor).toDouble();
        for (int slot = 0; slot < 4; ++slot) {
            const QVariant taxa = documentos.value(Taxa1 + slot);
            if (taxa.isNull())
                continue;
            ResumoTaxaIva &b = porTaxa[taxa.toDouble()];
            b.taxa = taxa.toDouble();
            b.base += documentos.value(Slot1 + 2 * slot).toDouble();
            b.valor += documentos.value(Slot1 + 2 * slot + 1).toDouble();
        }
    }
    r->comTotais = true;
    r->totais.nDocs = t.nDocs;
    r->totais.liquido = arredondarCentimos(t.liquido);
    r->totais.iva = arredondarCentimos(t.iva);
    r->totais.valor = arredondarCentimos(t.valor);
    for (ResumoTaxaIva b : std::as_const(porTaxa)) {
        b.base = arredondarCentimos(b.base);
        b.valor = arredondarCentimos(b.valor);
        r->resumoIva << b;
    }
    // Largest total first; operators of equal totals in the order of their ids.
    std::stable_sort(operadores.begin(), operadores.end(),
                     [](const VendaOperador &a, const VendaOperador &b) { return a.total > b.total; });
    for (VendaOperador &o : operadores) {
        o.total = arredondarCentimos(o.total);
        r->vendasOperador << o;
    }
}

// A sales summary of the period: three passes over the period's documents, one over
// the documents themselves (totals, the four VAT slots and the operators), one over their
// payments and one over their lines. They are kept prepared on the connection
// (InstrucaoPreparada), so the day-by-day report prepares them once for its whole range.
Relatorio lerRelatorio(DatabaseManager *db, const Periodo &p)
{
    Relatorio r;
    lerDocumentos(db, p, &r);
    {
        InstrucaoPreparada pagamentos(db, sqlPagamentos());
        if (consultarPeriodo(pagamentos, p, QStringLiteral("vendas por método de pagamento"))) {
            while (pagamentos.next()) {
                VendaPorMetodo v;
                v.metodo = pagamentos.value(0).toString();
                v.n = pagamentos.value(1).toInt();
                v.total = arredondarCentimos(pagamentos.value(2).toDouble());
                r.porMetodo << v;
            }
        }
    }
    InstrucaoPreparada linhas(db, sqlLinhas());
    if (consultarPeriodo(linhas, p, QStringLiteral("vendas por artigo"))) {
        while (linhas.next()) {
            VendaArtigo v;
            v.codigo = linhas.value(0).toString();
            v.designacao = linhas.value(1).toString();
            v.qtd = linhas.value(2).toDouble();
            v.total = arredondarCentimos(linhas.value(3).toDouble());
            r.vendasArtigos << v;
        }
    }
    return r;
}

QList<DocumentoAnulado> lerAnulacoes(DatabaseManager *db, const Periodo &p)
{
    QList<DocumentoAnulado> lista;
    {
        const QString sql = QStringLiteral("SELECT d.id, d.doc_type, d.doc_serie, d.numero, d.h_doc, d.tot_valor, "
                                           "COALESCE(u.nome, '') FROM docs d "
                                           "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE ")
            + condicaoDocumentos("1") + QStringLiteral(" ORDER BY d.id");
        InstrucaoPreparada q(db, sql);
        if (!consultarPeriodo(q, p, QStringLiteral("documentos anulados")))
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
    }

    QSqlQuery l(db->baseDados());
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

QVariantMap mapaRelatorio(const Relatorio &r)
{
    QVariantMap mapa;
    if (r.comTotais) {
        mapa.insert(QStringLiteral("nDocs"), r.totais.nDocs);
        mapa.insert(QStringLiteral("totLiquido"), r.totais.liquido);
        mapa.insert(QStringLiteral("totIva"), r.totais.iva);
        mapa.insert(QStringLiteral("totValor"), r.totais.valor);
    }

    QVariantList metodos;
    for (const VendaPorMetodo &v : r.porMetodo)
        metodos << QVariantMap{{QStringLiteral("metodo"), v.metodo},
                               {QStringLiteral("n"), v.n},
                               {QStringLiteral("total"), v.total}};
    mapa.insert(QStringLiteral("porMetodo"), metodos);

    QVariantList iva;
    for (const ResumoTaxaIva &b : r.resumoIva)
        iva << QVariantMap{{QStringLiteral("taxa"), b.taxa},
                           {QStringLiteral("base"), b.base},
                           {QStringLiteral("valor"), b.valor}};
    mapa.insert(QStringLiteral("resumoIva"), iva);

    QVariantList artigos;
    for (const VendaArtigo &v : r.vendasArtigos)
        artigos << QVariantMap{{QStringLiteral("codigo"), v.codigo},
                               {QStringLiteral("designacao"), v.designacao},
                               {QStringLiteral("qtd"), v.qtd},
                               {QStringLiteral("total"), v.total}};
    mapa.insert(QStringLiteral("vendasArtigos"), artigos);

    QVariantList operadores;
    for (const VendaOperador &o : r.vendasOperador)
        operadores << QVariantMap{{QStringLiteral("operador"), o.nome.isNull() ? QStringLiteral("—") : o.nome},
                                  {QStringLiteral("n"), o.n},
                                  {QStringLiteral("total"), o.total}};
    mapa.insert(QStringLiteral("vendasOperador"), operadores);
    return mapa;
}

// The period of the days `de` to `ate` ("yyyy-MM-dd"), both whole.
Periodo periodoDosDias(const QString &de, const QString &ate, int posto)
{
    Periodo p;
    p.posto = posto;
    p.de = de + QStringLiteral(" 00:00:00");
    p.ate = ate + QStringLiteral(" 23:59:59");
    return p;
}

} // namespace

ResumoVendasPeriodo DatabaseManager::resumoFechoCaixa(int sessaoId, int posto)
{
    ResumoVendasPeriodo r;
    Periodo p;
    p.posto = posto;
    if (!periodoSessaoCaixa(sessaoId, &p.de, &p.ate))
        return r;
    // An open session runs up to the till's moment, which no document of it is after.
    if (p.ate.isEmpty())
        p.ate = momentoNuncaAtras(posto).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const Relatorio vendas = lerRelatorio(this, p);
    r.nDocs = vendas.totais.nDocs;
    r.totLiquido = vendas.totais.liquido;
    r.totIva = vendas.totais.iva;
    r.totValor = vendas.totais.valor;
    r.porMetodo = vendas.porMetodo;
    r.resumoIva = vendas.resumoIva;
    r.vendasArtigos = vendas.vendasArtigos;
    r.anulacoes = lerAnulacoes(this, p);
    r.pedidosAnulados = lerPedidosAnulados(bd, p.de, p.ate);
    return r;
}

QVariantMap DatabaseManager::relatorioVendasQml(const QString &de, const QString &ate, int posto)
{
    return mapaRelatorio(lerRelatorio(this, periodoDosDias(de, ate, posto)));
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
        QVariantMap mapa = mapaRelatorio(lerRelatorio(this, periodoDosDias(texto, texto, posto)));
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
