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

// A report reads its period as one, or split into days.
enum class Divisao { Periodo, Dias };

// The document's date-time as the period's bounds compare it.
QString dataHoraDocumento()
{
    return DatabaseManager::sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc"));
}

// Split into days, every statement starts with the day of the row ("yyyy-MM-dd", the first
// ten characters of its date-time) and keeps only the rows that the report of that day
// alone would take: a date-time between the day's " 00:00:00" and " 23:59:59". So one pass
// over the range's documents gives each day's report exactly as if it were asked alone.
QString colunaDia(Divisao divisao)
{
    return divisao == Divisao::Dias ? QStringLiteral("substr(%1, 1, 10), ").arg(dataHoraDocumento()) : QString();
}

QString condicaoDia(Divisao divisao)
{
    if (divisao == Divisao::Periodo)
        return QString();
    const QString dh = dataHoraDocumento();
    return QStringLiteral(" AND %1 >= substr(%1, 1, 10) || ' 00:00:00' AND %1 <= substr(%1, 1, 10) || ' 23:59:59'")
        .arg(dh);
}

// Groups and orders by the day first when split.
QString antesPorDia(Divisao divisao, const QString &resto)
{
    return divisao == Divisao::Dias ? QStringLiteral("1, ") + resto : resto;
}

// The rows of `tabela` ("name alias") of the period's documents, grouped by `grupo`:
// `colunas`, then the sum of their "valor"; the largest sum first.
QString sqlPorDocumento(Divisao divisao, const QString &colunas, const QString &tabela, const QString &grupo)
{
    const QString alias = tabela.section(QLatin1Char(' '), 1);
    return QStringLiteral("SELECT %6%1, COALESCE(SUM(%2.valor), 0) FROM %3 JOIN docs d ON d.id = %2.doc_id "
                          "WHERE %4%7 GROUP BY %5 ORDER BY %8")
        .arg(colunas, alias, tabela, condicaoVendas(), antesPorDia(divisao, grupo), colunaDia(divisao),
             condicaoDia(divisao), antesPorDia(divisao, QStringLiteral("SUM(%1.valor) DESC").arg(alias)));
}

// One row per operator and combination of the four slots' rates (a handful of groups):
// the sums of the totals and of each slot's base and VAT.
QString sqlDocumentos(Divisao divisao)
{
    QStringList colunas;
    for (const char *c : {"tot_liquido", "tot_iva", "tot_valor", "suj_valor1", "suj_iva1", "suj_valor2", "suj_iva2",
                          "suj_valor3", "suj_iva3", "suj_valor4", "suj_iva4"})
        colunas << QStringLiteral("SUM(d.%1)").arg(QLatin1String(c));
    const QString taxas = QStringLiteral("d.suj_taxa1, d.suj_taxa2, d.suj_taxa3, d.suj_taxa4");
    // Split into days, the operators of each day come in the order of their ids, as the
    // grouping gives them in one period.
    const QString ordem = divisao == Divisao::Dias ? QStringLiteral(" ORDER BY 1, d.num_operador") : QString();
    return QStringLiteral("SELECT %5d.num_operador, MAX(u.nome), %1, COUNT(*), %2 FROM docs d "
                          "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE %3%6 "
                          "GROUP BY %4%7")
        .arg(taxas, colunas.join(QStringLiteral(", ")), condicaoVendas(),
             antesPorDia(divisao, QStringLiteral("d.num_operador, ") + taxas), colunaDia(divisao),
             condicaoDia(divisao), ordem);
}

QString sqlPagamentos(Divisao divisao)
{
    return sqlPorDocumento(divisao, QStringLiteral("p.metodo_label, COUNT(*)"), QStringLiteral("doc_pagamentos p"),
                           QStringLiteral("p.metodo_label"));
}

QString sqlLinhas(Divisao divisao)
{
    return sqlPorDocumento(divisao, QStringLiteral("l.codigo, MAX(l.designacao), COALESCE(SUM(l.quantidade), 0)"),
                           QStringLiteral("doc_linhas l"), QStringLiteral("l.codigo"));
}

// The day of a row of a split statement, or the one key of a period read as one.
QString chaveDaLinha(InstrucaoPreparada &q, Divisao divisao)
{
    return divisao == Divisao::Dias ? q.value(0).toString() : QString();
}

// What the documents' statement adds up for one report before it is rounded.
struct SomasDocumentos {
    Totais totais;
    QMap<double, ResumoTaxaIva> porTaxa;
    QList<VendaOperador> operadores;
    QHash<QString, int> indiceOperador;
};

// Each row is one group of (operator, the four slots' rates), of one day when split. The
// totals and the operators add every row; each slot with a rate adds its base and VAT to
// that rate's bucket (rates equal as doubles, lowest first). Every report that has a row
// gets its totals; read as one period, the period's report gets them even without rows.
void lerDocumentos(DatabaseManager *db, const Periodo &p, Divisao divisao, QMap<QString, Relatorio> *relatorios)
{
    InstrucaoPreparada documentos(db, sqlDocumentos(divisao));
    if (!consultarPeriodo(documentos, p, QStringLiteral("totais, IVA e operadores das vendas")))
        return;
    const int c = divisao == Divisao::Dias ? 1 : 0;
    const int operador = c, nome = c + 1, taxa1 = c + 2, contagem = taxa1 + 4, liquido = contagem + 1,
              iva = liquido + 1, valor = iva + 1, slot1 = valor + 1;
    QMap<QString, SomasDocumentos> somas;
    if (divisao == Divisao::Periodo)
        somas.insert(QString(), SomasDocumentos());
    while (documentos.next()) {
        SomasDocumentos &s = somas[chaveDaLinha(documentos, divisao)];
        Totais &t = s.totais;
        t.nDocs += documentos.value(contagem).toInt();
        t.liquido += documentos.value(liquido).toDouble();
        t.iva += documentos.value(iva).toDouble();
        t.valor += documentos.value(valor).toDouble();
        const QVariant idOperador = documentos.value(operador);
        const QString chave = idOperador.isNull() ? QString() : QStringLiteral("#") + idOperador.toString();
        auto it = s.indiceOperador.find(chave);
        if (it == s.indiceOperador.end()) {
            it = s.indiceOperador.insert(chave, int(s.operadores.size()));
            s.operadores.append(VendaOperador{documentos.value(nome).toString(), 0, 0});
        }
        VendaOperador &o = s.operadores[*it];
        o.n += documentos.value(contagem).toInt();
        o.total += documentos.value(valor).toDouble();
        for (int slot = 0; slot < 4; ++slot) {
            const QVariant taxa = documentos.value(taxa1 + slot);
            if (taxa.isNull())
                continue;
            ResumoTaxaIva &b = s.porTaxa[taxa.toDouble()];
            b.taxa = taxa.toDouble();
            b.base += documentos.value(slot1 + 2 * slot).toDouble();
            b.valor += documentos.value(slot1 + 2 * slot + 1).toDouble();
        }
    }
    for (auto it = somas.begin(); it != somas.end(); ++it) {
        Relatorio &r = (*relatorios)[it.key()];
        SomasDocumentos &s = it.value();
        r.comTotais = true;
        r.totais.nDocs = s.totais.nDocs;
        r.totais.liquido = arredondarCentimos(s.totais.liquido);
        r.totais.iva = arredondarCentimos(s.totais.iva);
        r.totais.valor = arredondarCentimos(s.totais.valor);
        for (ResumoTaxaIva b : std::as_const(s.porTaxa)) {
            b.base = arredondarCentimos(b.base);
            b.valor = arredondarCentimos(b.valor);
            r.resumoIva << b;
        }
        // Largest total first; operators of equal totals in the order of their ids.
        std::stable_sort(s.operadores.begin(), s.operadores.end(),
                         [](const VendaOperador &a, const VendaOperador &b) { return a.total > b.total; });
        for (VendaOperador &o : s.operadores) {
            o.total = arredondarCentimos(o.total);
            r.vendasOperador << o;
        }
    }
}

// The sales summaries of the period, as one report (under the empty key) or one per day
// that has documents (under the day): three passes over the period's documents, one over
// the documents themselves (totals, the four VAT slots and the operators), one over their
// payments and one over their lines. They are kept prepared on the connection
// (InstrucaoPreparada).
QMap<QString, Relatorio> lerRelatorios(DatabaseManager *db, const Periodo &p, Divisao divisao)
{
    QMap<QString, Relatorio> relatorios;
    if (divisao == Divisao::Periodo)
        relatorios.insert(QString(), Relatorio());
    lerDocumentos(db, p, divisao, &relatorios);
    const int c = divisao == Divisao::Dias ? 1 : 0;
    {
        InstrucaoPreparada pagamentos(db, sqlPagamentos(divisao));
        if (consultarPeriodo(pagamentos, p, QStringLiteral("vendas por método de pagamento"))) {
            while (pagamentos.next()) {
                VendaPorMetodo v;
                v.metodo = pagamentos.value(c).toString();
                v.n = pagamentos.value(c + 1).toInt();
                v.total = arredondarCentimos(pagamentos.value(c + 2).toDouble());
                relatorios[chaveDaLinha(pagamentos, divisao)].porMetodo << v;
            }
        }
    }
    InstrucaoPreparada linhas(db, sqlLinhas(divisao));
    if (consultarPeriodo(linhas, p, QStringLiteral("vendas por artigo"))) {
        while (linhas.next()) {
            VendaArtigo v;
            v.codigo = linhas.value(c).toString();
            v.designacao = linhas.value(c + 1).toString();
            v.qtd = linhas.value(c + 2).toDouble();
            v.total = arredondarCentimos(linhas.value(c + 3).toDouble());
            relatorios[chaveDaLinha(linhas, divisao)].vendasArtigos << v;
        }
    }
    return relatorios;
}

Relatorio lerRelatorio(DatabaseManager *db, const Periodo &p)
{
    return lerRelatorios(db, p, Divisao::Periodo).value(QString());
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
    if (p.ate.isEmpty())
        p.ate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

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
    // One pass over the range, split into days; only the calendar days of the range
    // count (a date-time whose first ten characters are no such day has no day's report).
    const QMap<QString, Relatorio> porDia
        = lerRelatorios(this, periodoDosDias(inicio.toString(formato), fim.toString(formato), posto), Divisao::Dias);
    for (auto it = porDia.cbegin(); it != porDia.cend(); ++it) {
        const QDate dia = QDate::fromString(it.key(), formato);
        if (!dia.isValid() || dia < inicio || dia > fim || dia.toString(formato) != it.key())
            continue;
        QVariantMap mapa = mapaRelatorio(it.value());
        if (mapa.value(QStringLiteral("nDocs"), 0).toInt() > 0) {
            mapa.insert(QStringLiteral("data"), it.key());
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
