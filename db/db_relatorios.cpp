// Sales summaries: the summary of a cash session (closing receipt) and the sales reports
// of a range of days, as one map or day by day. The reports keep the sums of the days and
// months they read in summary tables of the store (see "Day summaries" below); nothing
// else is written.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/impressaoraw.h"
#include "db/db_caixa.h"
#include "db/db_relatorios.h"
#include "db/instrucaopreparada.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The documents of one till between two date-time texts, both bounds included. A period
// of whole days may be read from the summaries (`porDias`): the days "diaDe" to "diaAte"
// ("yyyy-MM-dd") then come from the day summaries, except the articles of its whole
// months "mesDe" to "mesAte" ("yyyy-MM"), which come from the month summaries (with
// those of the days before and after them from the day summaries), and only the
// documents out of shape are read as they are. A range with nothing in it has its first
// bound after its last.
struct Periodo {
    int posto = 1;
    QString de;
    QString ate;
    bool porDias = false;
    QString diaDe;
    QString diaAte;
    QString mesDe;
    QString mesAte;
    QString antesDe;
    QString antesAte;
    QString depoisDe;
    QString depoisAte;
    // None of the period's documents is out of shape.
    bool soEmForma = false;

    // The values that the period's statements bind, in their order.
    QVariantList valores() const
    {
        if (porDias)
            return {posto, diaDe, diaAte, posto, de, ate};
        return {posto, de, ate};
    }
    QVariantList valoresArtigos() const
    {
        if (porDias)
            return {posto, mesDe, mesAte, posto, antesDe, antesAte, posto, depoisDe, depoisAte, posto, de, ate};
        return valores();
    }
    // One day whose articles are read in the order they were summed in.
    bool umDiaEmOrdem() const { return porDias && soEmForma && diaDe == diaAte; }
};

// Condition on `docs d` that every summary query shares; binds till, lower bound and
// upper bound, in this order.
QString condicaoDocumentos(const char *anulado)
{
    const QString dataHora = DatabaseManager::sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc"));
    return QStringLiteral("d.posto = ? AND d.anulado = %2 AND %1 >= ? AND %1 <= ?")
        .arg(dataHora, QLatin1String(anulado));
}

// A document in shape has a real date "yyyy-MM-dd" and a time "HH:mm:ss": its date and
// time then fall within its own day's bounds, and a period of whole days holds it exactly
// when its date is one of those days. Only such documents are summed per day; the few
// others are read as they are, so every report counts what the date-time bounds say.
// `prefixo` is the table's alias with its dot, or nothing.
QString condicaoEmForma(const QString &prefixo)
{
    return QStringLiteral("date(%1d_doc) IS %1d_doc AND %1h_doc GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' "
                          "AND %1h_doc <= '23:59:59'")
        .arg(prefixo);
}

QString condicaoForaDeForma(const QString &prefixo)
{
    return QStringLiteral("NOT (%1)").arg(condicaoEmForma(prefixo));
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
bool consultarPeriodo(InstrucaoPreparada &q, const QVariantList &valores, const QString &parte)
{
    if (q.correr(valores))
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

// The columns of a document that the totals, the VAT slots and the operators add up, and
// the four slots' rates that the documents are grouped by.
const char *const COLUNAS_SOMADAS[] = {"tot_liquido", "tot_iva",   "tot_valor", "suj_valor1", "suj_iva1", "suj_valor2",
                                       "suj_iva2",    "suj_valor3", "suj_iva3", "suj_valor4", "suj_iva4"};
const char *const COLUNAS_TAXAS[] = {"suj_taxa1", "suj_taxa2", "suj_taxa3", "suj_taxa4"};

// The columns of `colunas`, each with `prefixo` and put into `formato` ("%1" for the column).
template<size_t N>
QString listaColunas(const char *const (&colunas)[N], const QString &prefixo, const char *formato = "%1")
{
    QStringList l;
    for (const char *c : colunas)
        l << QString::fromLatin1(formato).arg(prefixo + QLatin1String(c));
    return l.join(QStringLiteral(", "));
}

// The three statements of a report (documents by operator and rates; payments by method;
// lines by article), over the period's documents or over its day summaries.
struct Instrucoes {
    QString documentos;
    QString pagamentos;
    QString linhas;
};

const Instrucoes &instrucoesDiretas()
{
    static const Instrucoes i = [] {
        const QString d = QStringLiteral("d.");
        const QString taxas = listaColunas(COLUNAS_TAXAS, d);
        Instrucoes r;
        // One row per operator and combination of the four slots' rates (a handful of
        // groups): the sums of the totals and of each slot's base and VAT.
        r.documentos = QStringLiteral("SELECT d.num_operador, MAX(u.nome), %1, COUNT(*), %2 FROM docs d "
                                      "LEFT JOIN utilizadores u ON u.id = d.num_operador WHERE %3 "
                                      "GROUP BY d.num_operador, %1")
                           .arg(taxas, listaColunas(COLUNAS_SOMADAS, d, "SUM(%1)"), condicaoVendas());
        r.pagamentos = QStringLiteral("SELECT p.metodo_label, COUNT(*), COALESCE(SUM(p.valor), 0) FROM doc_pagamentos p "
                                      "JOIN docs d ON d.id = p.doc_id WHERE %1 GROUP BY p.metodo_label "
                                      "ORDER BY SUM(p.valor) DESC")
                           .arg(condicaoVendas());
        r.linhas = QStringLiteral("SELECT CAST(l.codigo AS BLOB), CAST(MAX(l.designacao) AS BLOB), "
                                  "COALESCE(SUM(l.quantidade), 0), "
                                  "COALESCE(SUM(l.valor), 0) FROM doc_linhas l JOIN docs d ON d.id = l.doc_id "
                                  "WHERE %1 GROUP BY l.codigo ORDER BY SUM(l.valor) DESC")
                       .arg(condicaoVendas());
        return r;
    }();
    return i;
}

// The same sums over the day summaries of the period's days together with the period's
// documents out of shape, one row each: the sums of sums are the sums.
const Instrucoes &instrucoesPorDias()
{
    static const Instrucoes i = [] {
        const QString d = QStringLiteral("d.");
        const QString r_ = QStringLiteral("r.");
        const QString dias = QStringLiteral("posto = ? AND dia >= ? AND dia <= ?");
        const QString foraDeForma = condicaoVendas() + QStringLiteral(" AND ") + condicaoForaDeForma(d);
        Instrucoes r;
        r.documentos =
            QStringLiteral("SELECT r.num_operador, MAX(u.nome), %1, SUM(r.n), %2 FROM ("
                           "SELECT num_operador, %3, n, %4 FROM resumo_dia_documentos WHERE %5 UNION ALL "
                           "SELECT d.num_operador, %6, 1, %7 FROM docs d WHERE %8) r "
                           "LEFT JOIN utilizadores u ON u.id = r.num_operador GROUP BY r.num_operador, %1")
                .arg(listaColunas(COLUNAS_TAXAS, r_), listaColunas(COLUNAS_SOMADAS, r_, "SUM(%1)"),
                     listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString()), dias,
                     listaColunas(COLUNAS_TAXAS, d), listaColunas(COLUNAS_SOMADAS, d), foraDeForma);
        r.pagamentos = QStringLiteral("SELECT r.metodo_label, SUM(r.n), COALESCE(SUM(r.valor), 0) FROM ("
                                      "SELECT metodo_label, n, valor FROM resumo_dia_pagamentos WHERE %1 UNION ALL "
                                      "SELECT p.metodo_label, 1, p.valor FROM doc_pagamentos p "
                                      "JOIN docs d ON d.id = p.doc_id WHERE %2) r "
                                      "GROUP BY r.metodo_label ORDER BY SUM(r.valor) DESC")
                           .arg(dias, foraDeForma);
        const QString artigosDosDias =
            QStringLiteral("SELECT codigo, designacao, quantidade, valor FROM resumo_dia_artigos WHERE %1").arg(dias);
        r.linhas = QStringLiteral("SELECT CAST(r.codigo AS BLOB), CAST(MAX(r.designacao) AS BLOB), "
                                  "COALESCE(SUM(r.quantidade), 0), "
                                  "COALESCE(SUM(r.valor), 0) FROM ("
                                  "SELECT codigo, designacao, quantidade, valor FROM resumo_mes_artigos "
                                  "WHERE posto = ? AND mes >= ? AND mes <= ? "
                                  "UNION ALL %1 UNION ALL %1 "
                                  "UNION ALL SELECT l.codigo, l.designacao, l.quantidade, l.valor FROM doc_linhas l "
                                  "JOIN docs d ON d.id = l.doc_id WHERE %2) r "
                                  "GROUP BY r.codigo ORDER BY SUM(r.valor) DESC")
                       .arg(artigosDosDias, foraDeForma);
        return r;
    }();
    return i;
}

// The article statements give code and designation as their UTF-8 bytes (CAST ... AS
// BLOB): read as text, the driver has SQLite convert each one to UTF-16 first, which took
// a sixth of a busy month's day-by-day report (thousands of articles a day).
QString textoDosBytes(const QVariant &bytes)
{
    return QString::fromUtf8(bytes.toByteArray());
}

// Each row is one group of (operator, the four slots' rates). The totals and the
// operators add every row; each slot with a rate adds its base and VAT to that rate's
// bucket (rates equal as doubles, lowest first).
void lerDocumentos(DatabaseManager *db, const Periodo &p, Relatorio *r)
{
    InstrucaoPreparada documentos(db, (p.porDias ? instrucoesPorDias() : instrucoesDiretas()).documentos);
    if (!consultarPeriodo(documentos, p.valores(), QStringLiteral("totais, IVA e operadores das vendas")))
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
    const Instrucoes &instrucoes = p.porDias ? instrucoesPorDias() : instrucoesDiretas();
    lerDocumentos(db, p, &r);
    {
        InstrucaoPreparada pagamentos(db, instrucoes.pagamentos);
        if (consultarPeriodo(pagamentos, p.valores(), QStringLiteral("vendas por método de pagamento"))) {
            while (pagamentos.next()) {
                VendaPorMetodo v;
                v.metodo = pagamentos.value(0).toString();
                v.n = pagamentos.value(1).toInt();
                v.total = arredondarCentimos(pagamentos.value(2).toDouble());
                r.porMetodo << v;
            }
        }
    }
    // A day's summary holds one row per article already, kept in the order of its total.
    InstrucaoPreparada linhas(db, p.umDiaEmOrdem() ? QStringLiteral("SELECT CAST(codigo AS BLOB), CAST(designacao AS "
                                                                    "BLOB), quantidade, valor FROM resumo_dia_artigos "
                                                                    "WHERE posto = ? AND dia = ? ORDER BY valor DESC")
                                                   : instrucoes.linhas);
    if (consultarPeriodo(linhas, p.umDiaEmOrdem() ? QVariantList{p.posto, p.diaDe} : p.valoresArtigos(),
                         QStringLiteral("vendas por artigo"))) {
        while (linhas.next()) {
            VendaArtigo v;
            v.codigo = textoDosBytes(linhas.value(0));
            v.designacao = textoDosBytes(linhas.value(1));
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
        if (!consultarPeriodo(q, p.valores(), QStringLiteral("documentos anulados")))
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

// ---- Day summaries ---------------------------------------------------------------------
// A store holds years of documents, and a month's report would add up tens of thousands
// of them with their lines each time it is shown. The sums of each till's days are kept
// instead: "resumo_dia_documentos", "resumo_dia_pagamentos" and "resumo_dia_artigos" hold
// a day's groups, and "resumo_dias" marks the days whose groups are up to date. A day is
// summed the first time a report reads it; the store's triggers drop a day's mark
// whenever one of its documents, lines or payments is added, changed or removed (by a
// sale, a restore, a clearing or any other program on the file), so the next report sums
// that day again. A report reads the marked days' groups and adds the documents out of
// shape as they are.

const char DIA_FORMATO[] = "yyyy-MM-dd";

// A day as "yyyy-MM-dd", a month as "yyyy-MM": the keys of the summaries.
QString textoDia(const QDate &dia) { return dia.toString(QLatin1String(DIA_FORMATO)); }
QString textoMes(const QDate &dia) { return dia.toString(QStringLiteral("yyyy-MM")); }

const QStringList TABELAS_DOS_RESUMOS = {QStringLiteral("resumo_dias"),           QStringLiteral("resumo_meses"),
                                         QStringLiteral("resumo_dia_documentos"), QStringLiteral("resumo_dia_pagamentos"),
                                         QStringLiteral("resumo_dia_artigos"),    QStringLiteral("resumo_mes_artigos")};

// The triggers' statements that drop the marks of the day of document `doc`
// ("NEW.doc_id") and of its month, when the month's summary reaches that day.
QString apagarMarcaDoDocumento(const QString &doc)
{
    return QStringLiteral("DELETE FROM resumo_dias WHERE (posto, dia) IN (SELECT posto, d_doc FROM docs WHERE id = %1); "
                          "DELETE FROM resumo_meses WHERE (posto, mes) IN "
                          "(SELECT posto, substr(d_doc, 1, 7) FROM docs WHERE id = %1) "
                          "AND ate_dia >= (SELECT d_doc FROM docs WHERE id = %1);")
        .arg(doc);
}

QStringList estruturasDosResumos()
{
    const QString taxas = listaColunas(COLUNAS_TAXAS, QString());
    const QString somas = listaColunas(COLUNAS_SOMADAS, QString());
    QStringList l = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dias (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "PRIMARY KEY (posto, dia)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dia_documentos (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "num_operador INTEGER, %1, n INTEGER NOT NULL, %2)")
            .arg(listaColunas(COLUNAS_TAXAS, QString(), "%1 REAL"), listaColunas(COLUNAS_SOMADAS, QString(), "%1 REAL")),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dia_pagamentos (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "metodo_label TEXT, n INTEGER NOT NULL, valor REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dia_artigos (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "codigo TEXT, designacao TEXT, quantidade REAL, valor REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_meses (posto INTEGER NOT NULL, mes TEXT NOT NULL, "
                       "ate_dia TEXT NOT NULL, PRIMARY KEY (posto, mes)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_mes_artigos (posto INTEGER NOT NULL, mes TEXT NOT NULL, "
                       "codigo TEXT, designacao TEXT, quantidade REAL, valor REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_resumo_mes_artigos ON resumo_mes_artigos(posto, mes)"),
        // A day's articles are read from the index alone, in the order of their totals.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_resumo_dia_artigos ON resumo_dia_artigos(posto, dia, valor, "
                       "codigo, designacao, quantidade)"),
    };
    for (const char *tabela : {"resumo_dia_documentos", "resumo_dia_pagamentos"})
        l << QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1 ON %1(posto, dia)").arg(QLatin1String(tabela));
    // The documents out of shape of a period, found without reading the period's others.
    l << QStringLiteral("CREATE INDEX IF NOT EXISTS idx_docs_fora_de_forma ON docs(posto, (d_doc || ' ' || h_doc)) "
                        "WHERE %1")
             .arg(condicaoForaDeForma(QString()));

    // A document's own columns that a report reads.
    const QString colunasDoc = QStringLiteral("posto, d_doc, h_doc, anulado, num_operador, %1, %2").arg(taxas, somas);
    const QString apagar = QStringLiteral("DELETE FROM resumo_dias WHERE posto = %1.posto AND dia = %1.d_doc; "
                                          "DELETE FROM resumo_meses WHERE posto = %1.posto AND mes = substr(%1.d_doc, 1, 7) "
                                          "AND ate_dia >= %1.d_doc;");
    const QString apagarNovo = apagar.arg(QLatin1String("NEW"));
    const QString apagarAntigo = apagar.arg(QLatin1String("OLD"));
    l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_novo AFTER INSERT ON docs BEGIN %1 END")
             .arg(apagarNovo)
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_alterado AFTER UPDATE OF %1 ON docs BEGIN %2 %3 END")
             .arg(colunasDoc, apagarAntigo, apagarNovo)
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_apagado AFTER DELETE ON docs BEGIN %1 END")
             .arg(apagarAntigo);
    const struct {
        const char *tabela;
        const char *nome;
        const char *colunas;
    } filhas[] = {{"doc_linhas", "linhas", "doc_id, codigo, designacao, quantidade, valor"},
                  {"doc_pagamentos", "pagamentos", "doc_id, metodo_label, valor"}};
    for (const auto &f : filhas) {
        const QString tabela = QLatin1String(f.tabela);
        const QString nome = QLatin1String(f.nome);
        l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_novo AFTER INSERT ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcaDoDocumento(QStringLiteral("NEW.doc_id")))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_alterado AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                 .arg(nome, QLatin1String(f.colunas), tabela, apagarMarcaDoDocumento(QStringLiteral("OLD.doc_id")),
                      apagarMarcaDoDocumento(QStringLiteral("NEW.doc_id")))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_apagado AFTER DELETE ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcaDoDocumento(QStringLiteral("OLD.doc_id")));
    }
    return l;
}

// The statements that sum the days of a run, binding till, first day's first second and
// last day's last second: the groups of the documents in shape, by day.
const QStringList &instrucoesDeSomarDias()
{
    static const QStringList l = [] {
        const QString d = QStringLiteral("d.");
        const QString condicao = condicaoVendas() + QStringLiteral(" AND ") + condicaoEmForma(d);
        const QString taxas = listaColunas(COLUNAS_TAXAS, d);
        return QStringList{
            QStringLiteral("INSERT INTO resumo_dia_documentos (posto, dia, num_operador, %1, n, %2) "
                           "SELECT d.posto, d.d_doc, d.num_operador, %3, COUNT(*), %4 FROM docs d WHERE %5 "
                           "GROUP BY d.d_doc, d.num_operador, %3")
                .arg(listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString()), taxas,
                     listaColunas(COLUNAS_SOMADAS, d, "SUM(%1)"), condicao),
            QStringLiteral("INSERT INTO resumo_dia_pagamentos (posto, dia, metodo_label, n, valor) "
                           "SELECT d.posto, d.d_doc, p.metodo_label, COUNT(*), SUM(p.valor) FROM doc_pagamentos p "
                           "JOIN docs d ON d.id = p.doc_id WHERE %1 GROUP BY d.d_doc, p.metodo_label")
                .arg(condicao),
            QStringLiteral("INSERT INTO resumo_dia_artigos (posto, dia, codigo, designacao, quantidade, valor) "
                           "SELECT d.posto, d.d_doc, l.codigo, MAX(l.designacao), SUM(l.quantidade), SUM(l.valor) "
                           "FROM doc_linhas l JOIN docs d ON d.id = l.doc_id WHERE %1 GROUP BY d.d_doc, l.codigo")
                .arg(condicao),
        };
    }();
    return l;
}

// Sums the days `primeiro` to `ultimo` of till `posto` anew and marks them, inside the
// caller's transaction. False with the reason in *erro.
bool somarDias(DatabaseManager *db, int posto, const QDate &primeiro, const QDate &ultimo, QString *erro)
{
    const QString de = textoDia(primeiro);
    const QString ate = textoDia(ultimo);
    for (const char *tabela : {"resumo_dia_documentos", "resumo_dia_pagamentos", "resumo_dia_artigos"}) {
        InstrucaoPreparada apagar(
            db, QStringLiteral("DELETE FROM %1 WHERE posto = ? AND dia >= ? AND dia <= ?").arg(QLatin1String(tabela)));
        if (!apagar.correr({posto, de, ate})) {
            *erro = apagar.erro();
            return false;
        }
    }
    const Periodo periodo = periodoDosDias(de, ate, posto);
    for (const QString &sql : instrucoesDeSomarDias()) {
        InstrucaoPreparada somar(db, sql);
        if (!somar.correr(periodo.valores())) {
            *erro = somar.erro();
            return false;
        }
    }
    InstrucaoPreparada marcar(db, QStringLiteral("INSERT OR REPLACE INTO resumo_dias (posto, dia) VALUES (?, ?)"));
    for (QDate dia = primeiro; dia <= ultimo; dia = dia.addDays(1)) {
        if (!marcar.correr({posto, textoDia(dia)})) {
            *erro = marcar.erro();
            return false;
        }
    }
    return true;
}

// The whole months within the days `inicio` to `fim`: the first day of the first and the
// last day of the last. False when no month lies wholly within them.
bool mesesInteiros(const QDate &inicio, const QDate &fim, QDate *primeiro, QDate *ultimo)
{
    *primeiro = inicio.day() == 1 ? inicio : QDate(inicio.year(), inicio.month(), 1).addMonths(1);
    *ultimo = fim.day() == fim.daysInMonth() ? fim : QDate(fim.year(), fim.month(), 1).addDays(-1);
    return *primeiro < *ultimo;
}

// The whole months of the days `inicio` to `fim` whose articles come from the month
// summaries: from `primeiro` (the first day of the first) up to `cobertoAte`. A month is
// summed up to the day before the till's day `hoje` at most, so that the sales of the day
// leave the summary of their month standing; the days after `cobertoAte` are read from
// the day summaries. False when the summaries cover no day of the period.
bool mesesResumidos(const QDate &inicio, const QDate &fim, const QDate &hoje, QDate *primeiro, QDate *cobertoAte)
{
    QDate ultimo;
    if (!mesesInteiros(inicio, fim, primeiro, &ultimo))
        return false;
    *cobertoAte = std::min(ultimo, hoje.addDays(-1));
    return *primeiro <= *cobertoAte;
}

// The last day that the summary of the month of `primeiroDia` covers, up to `cobertoAte`.
QDate fimDoMesResumido(const QDate &primeiroDia, const QDate &cobertoAte)
{
    return std::min(primeiroDia.addMonths(1).addDays(-1), cobertoAte);
}

// Sums the month of `primeiroDia` of till `posto` anew, up to `ateDia`, from its days'
// summaries (up to date already) and marks it, inside the caller's transaction. False
// with the reason in *erro.
bool somarMes(DatabaseManager *db, int posto, const QDate &primeiroDia, const QDate &ateDia, QString *erro)
{
    const QString mes = textoMes(primeiroDia);
    const QString de = textoDia(primeiroDia);
    const QString ate = textoDia(ateDia);
    const struct {
        const char *sql;
        QVariantList valores;
    } passos[] = {
        {"DELETE FROM resumo_mes_artigos WHERE posto = ? AND mes = ?", {posto, mes}},
        {"INSERT INTO resumo_mes_artigos (posto, mes, codigo, designacao, quantidade, valor) "
         "SELECT posto, ?, codigo, MAX(designacao), SUM(quantidade), SUM(valor) FROM resumo_dia_artigos "
         "WHERE posto = ? AND dia >= ? AND dia <= ? GROUP BY codigo",
         {mes, posto, de, ate}},
        {"INSERT OR REPLACE INTO resumo_meses (posto, mes, ate_dia) VALUES (?, ?, ?)", {posto, mes, ate}},
    };
    for (const auto &passo : passos) {
        InstrucaoPreparada q(db, QLatin1String(passo.sql));
        if (!q.correr(passo.valores)) {
            *erro = q.erro();
            return false;
        }
    }
    return true;
}

// Makes the summaries of the days `inicio` to `fim` of till `posto`, and of the months
// among them (mesesResumidos), up to date: the days without a mark are summed again, each
// run of them with one pass over its documents, then the months without a mark that
// reaches as far as they should from their days, all in one transaction. False when they
// could not be (the store busy with another program's write, say): the report then reads
// the documents themselves.
bool resumosAtualizados(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje)
{
    QSet<QString> dias;
    {
        InstrucaoPreparada q(db, QStringLiteral("SELECT dia FROM resumo_dias WHERE posto = ? AND dia >= ? AND dia <= ?"));
        if (!q.correr({posto, textoDia(inicio), textoDia(fim)}))
            return false;
        while (q.next())
            dias.insert(q.value(0).toString());
    }
    QList<QPair<QDate, QDate>> porSomar;
    for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1)) {
        if (dias.contains(textoDia(dia)))
            continue;
        if (!porSomar.isEmpty() && porSomar.last().second.addDays(1) == dia)
            porSomar.last().second = dia;
        else
            porSomar.append({dia, dia});
    }
    QList<QDate> mesesPorSomar;
    QDate primeiroMes, cobertoAte;
    if (mesesResumidos(inicio, fim, hoje, &primeiroMes, &cobertoAte)) {
        QHash<QString, QString> meses;
        InstrucaoPreparada q(db, QStringLiteral("SELECT mes, ate_dia FROM resumo_meses WHERE posto = ? AND mes >= ? "
                                                "AND mes <= ?"));
        if (!q.correr({posto, textoMes(primeiroMes), textoMes(cobertoAte)}))
            return false;
        while (q.next())
            meses.insert(q.value(0).toString(), q.value(1).toString());
        for (QDate mes = primeiroMes; mes <= cobertoAte; mes = mes.addMonths(1)) {
            if (meses.value(textoMes(mes)) != textoDia(fimDoMesResumido(mes, cobertoAte)))
                mesesPorSomar << mes;
        }
    }
    if (porSomar.isEmpty() && mesesPorSomar.isEmpty())
        return true;

    QString erro;
    const bool ok = db->emTransacao(
        [&](QString *e) {
            for (const auto &dias : std::as_const(porSomar)) {
                if (!somarDias(db, posto, dias.first, dias.second, e))
                    return false;
            }
            for (const QDate &mes : std::as_const(mesesPorSomar)) {
                if (!somarMes(db, posto, mes, fimDoMesResumido(mes, cobertoAte), e))
                    return false;
            }
            return true;
        },
        &erro);
    if (!ok)
        avisar(QStringLiteral("resumos dos dias"), erro);
    return ok;
}

// Whether a document of the period is out of shape; also when that cannot be told.
bool haForaDeForma(DatabaseManager *db, const Periodo &p)
{
    InstrucaoPreparada q(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM docs d WHERE %1 AND %2)")
                                 .arg(condicaoVendas(), condicaoForaDeForma(QStringLiteral("d."))));
    return !q.correr({p.posto, p.de, p.ate}) || !q.next() || q.value(0).toInt() != 0;
}

// The days `de` to `ate` as dates, when both are days in "yyyy-MM-dd" and in order.
bool diasDoPeriodo(const QString &de, const QString &ate, QDate *inicio, QDate *fim)
{
    *inicio = QDate::fromString(de, QLatin1String(DIA_FORMATO));
    *fim = QDate::fromString(ate, QLatin1String(DIA_FORMATO));
    return inicio->isValid() && fim->isValid() && *inicio <= *fim && textoDia(*inicio) == de && textoDia(*fim) == ate;
}

// The period of the days `inicio` to `fim`, read from their summaries when `resumos`
// says they are up to date (for the till's day `hoje`).
Periodo periodoDosDias(DatabaseManager *db, const QDate &inicio, const QDate &fim, int posto, bool resumos,
                       const QDate &hoje)
{
    const QString de = textoDia(inicio);
    const QString ate = textoDia(fim);
    Periodo p = periodoDosDias(de, ate, posto);
    if (!resumos)
        return p;
    p.porDias = true;
    p.diaDe = de;
    p.diaAte = ate;
    const QString nada = QStringLiteral("9"), nadaFim = QStringLiteral("0");
    QDate primeiroMes, cobertoAte;
    if (mesesResumidos(inicio, fim, hoje, &primeiroMes, &cobertoAte)) {
        p.mesDe = textoMes(primeiroMes);
        p.mesAte = textoMes(cobertoAte);
        p.antesDe = de;
        p.antesAte = textoDia(primeiroMes.addDays(-1));
        p.depoisDe = textoDia(cobertoAte.addDays(1));
        p.depoisAte = ate;
    } else {
        p.mesDe = p.depoisDe = nada;
        p.mesAte = p.depoisAte = nadaFim;
        p.antesDe = de;
        p.antesAte = ate;
    }
    p.soEmForma = inicio == fim && !haForaDeForma(db, p);
    return p;
}

} // namespace

bool db_prepararResumosDosDias(DatabaseManager *db, QString *erro)
{
    return db_prepararDerivados(db, estruturasDosResumos(), TABELAS_DOS_RESUMOS, erro);
}

bool db_esquecerResumos(QSqlDatabase &bd, QString *erro)
{
    return db_esvaziarSeExistirem(bd, TABELAS_DOS_RESUMOS, erro);
}

ResumoVendasPeriodo DatabaseManager::resumoFechoCaixa(int sessaoId, int posto)
{
    ResumoVendasPeriodo r;
    Periodo p;
    p.posto = posto;
    if (!periodoSessaoCaixa(sessaoId, &p.de, &p.ate))
        return r;
    // An open session runs up to the till's moment, which no document of it is after.
    if (p.ate.isEmpty())
        p.ate = dataHoraTexto(momentoNuncaAtras(posto));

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
    QDate inicio, fim;
    if (!diasDoPeriodo(de, ate, &inicio, &fim))
        return mapaRelatorio(lerRelatorio(this, periodoDosDias(de, ate, posto)));
    const QDate hoje = agoraLocal().date();
    const bool resumos = resumosAtualizados(this, posto, inicio, fim, hoje);
    return mapaRelatorio(lerRelatorio(this, periodoDosDias(this, inicio, fim, posto, resumos, hoje)));
}

QVariantList DatabaseManager::relatorioVendasDiarioQml(const QString &de, const QString &ate, int posto)
{
    QVariantList dias;
    const QString formato = QLatin1String(DIA_FORMATO);
    const QDate inicio = QDate::fromString(de, formato);
    const QDate fim = QDate::fromString(ate, formato);
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return dias;
    const QDate hoje = agoraLocal().date();
    const bool resumos = resumosAtualizados(this, posto, inicio, fim, hoje);
    for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1)) {
        const QString texto = textoDia(dia);
        QVariantMap mapa = mapaRelatorio(lerRelatorio(this, periodoDosDias(this, dia, dia, posto, resumos, hoje)));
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
