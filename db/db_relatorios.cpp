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
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The documents of one till between two date-time texts, both bounds included, read as
// they are; or a period of whole days read from the summaries (`porDias`): the months
// "mesDe" to "mesAte" ("yyyy-MM") from their summaries, the days "antesDe" to "antesAte"
// and "depoisDe" to "depoisAte" ("yyyy-MM-dd") from theirs, and, read as they are, the
// documents that fall after the last second of a day from "lacunaDe" to "lacunaAte" and
// before the first second of the next (except within the months read, whose summaries
// hold them: those from "mesInicio" to the day before "mesFim" that end no month), and
// those after "foraDe" (a date-time text) up to `ate`. A range with nothing in it has its
// first bound after its last. A single day or month read from its summary alone has
// `umResumo` "dia" or "mes", its key in "antesDe".
struct Periodo {
    int posto = 1;
    QString de;
    QString ate;
    bool porDias = false;
    QString umResumo;
    QString mesDe;
    QString mesAte;
    QString antesDe;
    QString antesAte;
    QString depoisDe;
    QString depoisAte;
    QString lacunaDe;
    QString lacunaAte;
    QString mesInicio;
    QString mesFim;
    QString foraDe;

    // The values that the period's statements bind, in their order.
    QVariantList valores() const
    {
        if (!umResumo.isEmpty())
            return {posto, antesDe};
        if (porDias)
            return {lacunaDe, lacunaAte, posto,     mesDe, mesAte, posto, antesDe, antesAte, posto, depoisDe,
                    depoisAte, lacunaAte, mesInicio, mesFim, posto, posto, foraDe,   ate};
        return {posto, de, ate};
    }
};

// A document's date and time as one text, the key of the till's index of its documents.
QString dataHora(const QString &prefixo = QStringLiteral("d."))
{
    return DatabaseManager::sqlDataHoraDoc(prefixo + QStringLiteral("d_doc"), prefixo + QStringLiteral("h_doc"));
}

// Condition on `docs d` that every summary query shares; binds till, lower bound and
// upper bound, in this order.
QString condicaoDocumentos(const char *anulado)
{
    return QStringLiteral("d.posto = ? AND d.anulado = %2 AND %1 >= ? AND %1 <= ?").arg(dataHora(), QLatin1String(anulado));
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

// The groups of documents by operator and rates, with the sums of the totals and of each
// slot's base and VAT, from `origem` (rows of one group each, aliased r), each with the
// name of its operator.
QString documentosPorOperador(const QString &origem)
{
    const QString r_ = QStringLiteral("r.");
    return QStringLiteral("SELECT r.num_operador, MAX(u.nome), %1, SUM(r.n), %2 FROM %3 "
                          "LEFT JOIN utilizadores u ON u.id = r.num_operador GROUP BY r.num_operador, %1")
        .arg(listaColunas(COLUNAS_TAXAS, r_), listaColunas(COLUNAS_SOMADAS, r_, "SUM(%1)"), origem);
}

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

// The same sums over the period's month and day summaries together with the documents
// read as they are, one row each: the sums of sums are the sums. The days between which
// documents may fall come from a list of days that the statement makes itself, each day's
// gap found through the till's index of its documents. `tabela` is the summaries' name
// after "resumo_mes_" and "resumo_dia_", `colunas` their columns that are summed again,
// `colunasDoc` the same from a document `d` with `juncao` joined to it, and `resto` what
// follows the union (aliased r).
QString sobreOsResumos(const QString &tabela, const QString &colunas, const QString &colunasDoc, const QString &juncao,
                       const QString &resto)
{
    const QString dias = QStringLiteral("SELECT %1 FROM resumo_dia_%2 WHERE posto = ? AND dia >= ? AND dia <= ?")
                             .arg(colunas, tabela);
    return QStringLiteral("WITH RECURSIVE lacunas(dia) AS (SELECT ? UNION ALL SELECT date(dia, '+1 day') FROM lacunas "
                          "WHERE dia < ?) %1")
        .arg(resto.arg(
            QStringLiteral("(SELECT %1 FROM resumo_mes_%2 WHERE posto = ? AND mes >= ? AND mes <= ? "
                           "UNION ALL %3 UNION ALL %3 "
                           "UNION ALL SELECT %4 FROM lacunas JOIN docs d ON lacunas.dia <= ? "
                           "AND (lacunas.dia < ? OR lacunas.dia >= ? OR substr(date(lacunas.dia, '+1 day'), 9) = '01') "
                           "AND d.posto = ? AND %5 > lacunas.dia || ' 23:59:59' "
                           "AND %5 < date(lacunas.dia, '+1 day') || ' 00:00:00' AND d.anulado = 0 %6 "
                           "UNION ALL SELECT %4 FROM docs d %6 WHERE d.posto = ? AND d.anulado = 0 "
                           "AND %5 > ? AND %5 <= ?) r")
                .arg(colunas, tabela, dias, colunasDoc, dataHora(), juncao)));
}

const Instrucoes &instrucoesPorDias()
{
    static const Instrucoes i = [] {
        const QString d = QStringLiteral("d.");
        Instrucoes r;
        r.documentos =
            sobreOsResumos(QStringLiteral("documentos"),
                           QStringLiteral("num_operador, %1, n, %2")
                               .arg(listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString())),
                           QStringLiteral("d.num_operador, %1, 1, %2")
                               .arg(listaColunas(COLUNAS_TAXAS, d), listaColunas(COLUNAS_SOMADAS, d)),
                           QString(), documentosPorOperador(QStringLiteral("%1")));
        r.pagamentos = sobreOsResumos(QStringLiteral("pagamentos"), QStringLiteral("metodo_label, n, valor"),
                                      QStringLiteral("p.metodo_label, 1, p.valor"),
                                      QStringLiteral("JOIN doc_pagamentos p ON p.doc_id = d.id"),
                                      QStringLiteral("SELECT r.metodo_label, SUM(r.n), COALESCE(SUM(r.valor), 0) FROM %1 "
                                                     "GROUP BY r.metodo_label ORDER BY SUM(r.valor) DESC"));
        r.linhas = sobreOsResumos(QStringLiteral("artigos"), QStringLiteral("codigo, designacao, quantidade, valor"),
                                  QStringLiteral("l.codigo, l.designacao, l.quantidade, l.valor"),
                                  QStringLiteral("JOIN doc_linhas l ON l.doc_id = d.id"),
                                  QStringLiteral("SELECT CAST(r.codigo AS BLOB), CAST(r.designacao AS BLOB), r.quantidade, "
                                                 "r.valor FROM %1"));
        return r;
    }();
    return i;
}

// One day or month (`periodo` "dia" or "mes") from its summary alone, which holds one row
// per group already; its articles are read in the order the summary keeps them in,
// without grouping.
Instrucoes instrucoesDeUmResumo(const QString &periodo)
{
    const QString chave = QStringLiteral("WHERE posto = ? AND %1 = ?").arg(periodo);
    Instrucoes r;
    r.documentos = documentosPorOperador(
        QStringLiteral("(SELECT num_operador, %1, n, %2 FROM resumo_%3_documentos %4) r")
            .arg(listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString()), periodo, chave));
    r.pagamentos = QStringLiteral("SELECT metodo_label, SUM(n), COALESCE(SUM(valor), 0) FROM resumo_%1_pagamentos %2 "
                                  "GROUP BY metodo_label ORDER BY SUM(valor) DESC")
                       .arg(periodo, chave);
    r.linhas = QStringLiteral("SELECT CAST(codigo AS BLOB), CAST(designacao AS BLOB), quantidade, valor "
                              "FROM resumo_%1_artigos %2 ORDER BY valor DESC, chave DESC")
                   .arg(periodo, chave);
    return r;
}

const Instrucoes &instrucoesDo(const Periodo &p)
{
    static const Instrucoes dia = instrucoesDeUmResumo(QStringLiteral("dia"));
    static const Instrucoes mes = instrucoesDeUmResumo(QStringLiteral("mes"));
    if (!p.umResumo.isEmpty())
        return p.umResumo == QLatin1String("dia") ? dia : mes;
    return p.porDias ? instrucoesPorDias() : instrucoesDiretas();
}

// The article statements give code and designation as their UTF-8 bytes (CAST ... AS
// BLOB): read as text, the driver has SQLite convert each one to UTF-16 first, which took
// a sixth of a busy month's day-by-day report (thousands of articles a day).
QString textoDosBytes(const QVariant &bytes)
{
    return QString::fromUtf8(bytes.toByteArray());
}

// The rows of `q` (code and designation as UTF-8 bytes, quantity, value) added up by
// code, as the report's statement over the documents groups them: the greatest
// designation (as bytes, as SQLite compares texts), largest total first, equal totals by
// code from the last, no code after every code. The summaries give a few rows per
// article, which SQLite's grouping and sorting would take longer to order than this.
QList<VendaArtigo> artigosSomados(InstrucaoPreparada &q)
{
    struct Soma {
        QByteArray codigo;
        bool semCodigo = false;
        QByteArray designacao;
        bool semDesignacao = true;
        double quantidade = 0;
        double valor = 0;
    };
    std::vector<Soma> somas;
    QHash<QByteArray, std::size_t> porCodigo;
    std::size_t semCodigo = std::size_t(-1);
    while (q.next()) {
        const QVariant codigo = q.value(0);
        const QVariant designacao = q.value(1);
        Soma linha;
        linha.semCodigo = codigo.isNull();
        linha.codigo = codigo.toByteArray();
        linha.semDesignacao = designacao.isNull();
        linha.designacao = designacao.toByteArray();
        linha.quantidade = q.value(2).toDouble();
        linha.valor = q.value(3).toDouble();
        std::size_t *indice = &semCodigo;
        if (!linha.semCodigo) {
            const auto it = porCodigo.find(linha.codigo);
            indice = it == porCodigo.end() ? nullptr : &*it;
        }
        if (!indice || *indice == std::size_t(-1)) {
            if (linha.semCodigo)
                semCodigo = somas.size();
            else
                porCodigo.insert(linha.codigo, somas.size());
            somas.push_back(std::move(linha));
            continue;
        }
        Soma &s = somas[*indice];
        if (!linha.semDesignacao && (s.semDesignacao || linha.designacao > s.designacao)) {
            s.designacao = linha.designacao;
            s.semDesignacao = false;
        }
        s.quantidade += linha.quantidade;
        s.valor += linha.valor;
    }
    std::sort(somas.begin(), somas.end(), [](const Soma &a, const Soma &b) {
        if (a.valor != b.valor)
            return a.valor > b.valor;
        if (a.semCodigo || b.semCodigo)
            return b.semCodigo && !a.semCodigo;
        return a.codigo > b.codigo;
    });
    QList<VendaArtigo> artigos;
    artigos.reserve(qsizetype(somas.size()));
    for (const Soma &s : somas) {
        VendaArtigo v;
        v.codigo = s.semCodigo ? QString() : QString::fromUtf8(s.codigo);
        v.designacao = s.semDesignacao ? QString() : QString::fromUtf8(s.designacao);
        v.qtd = s.quantidade;
        v.total = arredondarCentimos(s.valor);
        artigos << v;
    }
    return artigos;
}

// Each row is one group of (operator, the four slots' rates). The totals and the
// operators add every row; each slot with a rate adds its base and VAT to that rate's
// bucket (rates equal as doubles, lowest first).
void lerDocumentos(DatabaseManager *db, const Periodo &p, Relatorio *r)
{
    InstrucaoPreparada documentos(db, instrucoesDo(p).documentos);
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
    const Instrucoes &instrucoes = instrucoesDo(p);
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
    InstrucaoPreparada linhas(db, instrucoes.linhas);
    if (consultarPeriodo(linhas, p.valores(), QStringLiteral("vendas por artigo"))) {
        if (p.porDias && p.umResumo.isEmpty()) {
            r.vendasArtigos = artigosSomados(linhas);
        } else {
            while (linhas.next()) {
                VendaArtigo v;
                v.codigo = textoDosBytes(linhas.value(0));
                v.designacao = textoDosBytes(linhas.value(1));
                v.qtd = linhas.value(2).toDouble();
                v.total = arredondarCentimos(linhas.value(3).toDouble());
                r.vendasArtigos << v;
            }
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

// The period of the days `de` to `ate` ("yyyy-MM-dd"), both whole, read as they are.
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
// of them with their lines each time it is shown. Their sums are kept instead, per month
// and per day of each till: "resumo_mes_documentos", "resumo_mes_pagamentos" and
// "resumo_mes_artigos" hold the groups of a month's documents up to a day (all whose date
// and time lie between the month's first second and that day's last), marked in
// "resumo_meses"; "resumo_dia_documentos", "resumo_dia_pagamentos" and
// "resumo_dia_artigos" hold those of a day, marked in "resumo_dias". A month is summed
// once a report has read it whole, in one pass over its documents as a report of the
// month would make; a day once a report has read it on its own (day by day, or at the
// edges of a range). The store's triggers drop the mark of a day, and of its month
// when the month's summary reaches that day, whenever one of the day's documents, lines or
// payments is added, changed, replaced or removed (by a sale, a restore, a clearing or any
// other program on the file), so the next report sums them again.
//
// A report reads only the days from the first to the last that hold a document of the
// till in its range, and never after the till's day, from the summaries; the rare
// documents whose date and time fall between two days ("2024-03-05 24:00:00", "2024-02-30
// 12:00:00") outside a month's summary, and those of days still to come, are read as they
// are. So every report counts exactly the documents that its date-time bounds hold, and
// costs what they do, whatever its range.
//
// The marks are read, and what is missing summed, in one write transaction; a report then
// reads the summaries in one snapshot of the store in which it finds them all up to date.
// When another program is writing, a report does not wait for it: it reads the documents
// themselves and leaves the summing to a later report.
//
// Summing a month costs a little more than reading it once. So a report that lacks a
// month, or most of its days, reads its documents as they are, which is what it would
// cost without any summary, and the summing follows a moment later from the event loop,
// once the screen has shown the report, a month at a time; the next report of those days
// reads the summaries. A report that lacks only a few of its days (today's, during
// service) sums them at once and reads the rest from the summaries.

const char DIA_FORMATO[] = "yyyy-MM-dd";

// A day as "yyyy-MM-dd", a month as "yyyy-MM": the keys of the summaries.
QString textoDia(const QDate &dia) { return dia.toString(QLatin1String(DIA_FORMATO)); }
QString textoMes(const QDate &dia) { return dia.toString(QStringLiteral("yyyy-MM")); }

// The first and the last second of a day, as the documents' date-time texts are compared.
QString primeiroSegundo(const QDate &dia) { return textoDia(dia) + QStringLiteral(" 00:00:00"); }
QString ultimoSegundo(const QDate &dia) { return textoDia(dia) + QStringLiteral(" 23:59:59"); }

const QStringList TABELAS_DOS_RESUMOS = {
    QStringLiteral("resumo_dias"),           QStringLiteral("resumo_meses"),
    QStringLiteral("resumo_dia_documentos"), QStringLiteral("resumo_dia_pagamentos"),
    QStringLiteral("resumo_dia_artigos"),    QStringLiteral("resumo_mes_documentos"),
    QStringLiteral("resumo_mes_pagamentos"), QStringLiteral("resumo_mes_artigos")};

// The triggers' statements that drop the marks of the day of a document of till `posto`
// with date-time text `dataHora` (SQL expressions), and of its month when the month's
// summary reaches that day. A document between two days is in no day's summary: the mark
// it drops, if any, is only summed again.
QString apagarMarcas(const QString &posto, const QString &dataHora)
{
    return QStringLiteral("DELETE FROM resumo_dias WHERE posto = %1 AND dia = substr(%2, 1, 10); "
                          "DELETE FROM resumo_meses WHERE posto = %1 AND mes = substr(%2, 1, 7) "
                          "AND ate_dia >= substr(%2, 1, 10);")
        .arg(posto, dataHora);
}

// The same for the documents that `condicao` picks from `docs` (the document of a line,
// rows that a write is about to replace). With more than one, a month's mark may go
// that need not: it is only summed again.
QString apagarMarcasDe(const QString &condicao)
{
    return QStringLiteral("DELETE FROM resumo_dias WHERE (posto, dia) IN (SELECT posto, substr(%1, 1, 10) FROM docs "
                          "WHERE %2); "
                          "DELETE FROM resumo_meses WHERE (posto, mes) IN (SELECT posto, substr(%1, 1, 7) FROM docs "
                          "WHERE %2) AND ate_dia >= (SELECT MIN(substr(%1, 1, 10)) FROM docs WHERE %2);")
        .arg(dataHora(QString()), condicao);
}

QStringList estruturasDosResumos()
{
    const QString taxas = listaColunas(COLUNAS_TAXAS, QString());
    const QString somas = listaColunas(COLUNAS_SOMADAS, QString());
    QStringList l = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dias (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "PRIMARY KEY (posto, dia)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_meses (posto INTEGER NOT NULL, mes TEXT NOT NULL, "
                       "ate_dia TEXT NOT NULL, PRIMARY KEY (posto, mes)) WITHOUT ROWID"),
    };
    for (const char *periodo : {"dia", "mes"}) {
        const QString chave = QLatin1String(periodo);
        l << QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_%1_documentos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
                            "num_operador INTEGER, %2, n INTEGER NOT NULL, %3)")
                 .arg(chave, listaColunas(COLUNAS_TAXAS, QString(), "%1 REAL"),
                      listaColunas(COLUNAS_SOMADAS, QString(), "%1 REAL"))
          << QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_%1_pagamentos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
                            "metodo_label TEXT, n INTEGER NOT NULL, valor REAL)")
                 .arg(chave);
        for (const char *parte : {"documentos", "pagamentos"})
            l << QStringLiteral("CREATE INDEX IF NOT EXISTS idx_resumo_%1_%2 ON resumo_%1_%2(posto, %1)")
                     .arg(chave, QLatin1String(parte));
    }
    // A day's or a month's articles are kept in the order in which a report of it lists
    // them, read from the last: by total, and among equal totals by code ("chave": the
    // code as stored, 0 for none, which SQLite orders before every text).
    for (const char *periodo : {"dia", "mes"})
        l << QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_%1_artigos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
                            "valor REAL NOT NULL, chave NOT NULL, codigo TEXT, designacao TEXT, quantidade REAL, "
                            "PRIMARY KEY (posto, %1, valor, chave)) WITHOUT ROWID")
                 .arg(QLatin1String(periodo));

    // A document's own columns that a report reads, and its id, which its lines and
    // payments name.
    const QString colunasDoc = QStringLiteral("id, posto, d_doc, h_doc, anulado, num_operador, %1, %2").arg(taxas, somas);
    const auto marcasDe = [](const char *linha) {
        const QString prefixo = QLatin1String(linha) + QLatin1Char('.');
        return apagarMarcas(prefixo + QStringLiteral("posto"), dataHora(prefixo));
    };
    // A row that an INSERT OR REPLACE or UPDATE OR REPLACE is about to replace: another
    // program's connection may delete it without its delete trigger.
    const QString substituidos = QStringLiteral("id = NEW.id OR uid = NEW.uid");
    const QString sobrepostos = QStringLiteral("(id = NEW.id OR uid = NEW.uid) AND id <> OLD.id");
    l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_novo AFTER INSERT ON docs BEGIN %1 END")
             .arg(marcasDe("NEW"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_alterado AFTER UPDATE OF %1 ON docs BEGIN %2 %3 END")
             .arg(colunasDoc, marcasDe("OLD"), marcasDe("NEW"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_apagado AFTER DELETE ON docs BEGIN %1 END")
             .arg(marcasDe("OLD"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_substituir BEFORE INSERT ON docs "
                        "WHEN EXISTS (SELECT 1 FROM docs WHERE %1) BEGIN %2 END")
             .arg(substituidos, apagarMarcasDe(substituidos))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_sobrepor BEFORE UPDATE OF id, uid ON docs "
                        "WHEN EXISTS (SELECT 1 FROM docs WHERE %1) BEGIN %2 END")
             .arg(sobrepostos, apagarMarcasDe(sobrepostos));
    const struct {
        const char *tabela;
        const char *nome;
        const char *colunas;
    } filhas[] = {{"doc_linhas", "linhas", "id, doc_id, codigo, designacao, quantidade, valor"},
                  {"doc_pagamentos", "pagamentos", "id, doc_id, metodo_label, valor"}};
    for (const auto &f : filhas) {
        const QString tabela = QLatin1String(f.tabela);
        const QString nome = QLatin1String(f.nome);
        const QString doDocumento = QStringLiteral("id = %1.doc_id");
        const QString daSubstituida = QStringLiteral("id = (SELECT doc_id FROM %1 WHERE id = NEW.id)").arg(tabela);
        l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_novo AFTER INSERT ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("NEW"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_alterado AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                 .arg(nome, QLatin1String(f.colunas), tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("OLD"))),
                      apagarMarcasDe(doDocumento.arg(QLatin1String("NEW"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_apagado AFTER DELETE ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("OLD"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_substituir BEFORE INSERT ON %2 "
                            "WHEN EXISTS (SELECT 1 FROM %2 WHERE id = NEW.id) BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(daSubstituida))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_sobrepor BEFORE UPDATE OF id ON %2 "
                            "WHEN NEW.id <> OLD.id AND EXISTS (SELECT 1 FROM %2 WHERE id = NEW.id) BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(daSubstituida));
    }
    return l;
}

// Structures that earlier versions kept for the summaries and that are no longer used.
const QStringList ESTRUTURAS_ANTIGAS = {QStringLiteral("idx_docs_fora_de_forma")};

// The statements that sum a day or a month (`periodo` "dia" or "mes") of a till anew,
// binding the till, the day or month, the till again and the first and last second of
// its documents: the groups of the documents between them, as a report of those bounds
// makes them.
QStringList instrucoesDeSomar(const char *periodo)
{
    const QString d = QStringLiteral("d.");
    const QString taxas = listaColunas(COLUNAS_TAXAS, d);
    const QString chave = QLatin1String(periodo);
    const QString doPeriodo = QStringLiteral("WHERE %1 GROUP BY").arg(condicaoVendas());
    return {QStringLiteral("INSERT INTO resumo_%1_documentos (posto, %1, num_operador, %2, n, %3) "
                           "SELECT ?, ?, d.num_operador, %4, COUNT(*), %5 FROM docs d %6 d.num_operador, %4")
                .arg(chave, listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString()), taxas,
                     listaColunas(COLUNAS_SOMADAS, d, "SUM(%1)"), doPeriodo),
            QStringLiteral("INSERT INTO resumo_%1_pagamentos (posto, %1, metodo_label, n, valor) "
                           "SELECT ?, ?, p.metodo_label, COUNT(*), SUM(p.valor) FROM docs d "
                           "JOIN doc_pagamentos p ON p.doc_id = d.id %2 p.metodo_label")
                .arg(chave, doPeriodo),
            QStringLiteral("INSERT INTO resumo_%1_artigos (posto, %1, chave, codigo, designacao, quantidade, valor) "
                           "SELECT ?, ?, COALESCE(l.codigo, 0), l.codigo, MAX(l.designacao), SUM(l.quantidade), "
                           "SUM(l.valor) FROM docs d JOIN doc_linhas l ON l.doc_id = d.id %2 l.codigo")
                .arg(chave, doPeriodo)};
}

// Sums a day or a month (`periodo` "dia" or "mes", key `chave`) of till `posto` anew,
// its documents from `de` to `ate` (date-time texts), and marks it with `marca`, inside
// the caller's transaction. False with the reason in *erro.
bool somar(DatabaseManager *db, const char *periodo, int posto, const QString &chave, const QString &de,
           const QString &ate, const QString &marca, const QVariantList &valoresDaMarca, QString *erro)
{
    static const QStringList somarDia = instrucoesDeSomar("dia");
    static const QStringList somarMes = instrucoesDeSomar("mes");
    const QString nome = QLatin1String(periodo);
    QList<QPair<QString, QVariantList>> passos;
    for (const char *parte : {"documentos", "pagamentos", "artigos"})
        passos << qMakePair(QStringLiteral("DELETE FROM resumo_%1_%2 WHERE posto = ? AND %1 = ?").arg(nome, QLatin1String(parte)),
                            QVariantList{posto, chave});
    for (const QString &sql : nome == QLatin1String("dia") ? somarDia : somarMes)
        passos << qMakePair(sql, QVariantList{posto, chave, posto, de, ate});
    passos << qMakePair(marca, valoresDaMarca);
    for (const auto &passo : std::as_const(passos)) {
        InstrucaoPreparada q(db, passo.first);
        if (!q.correr(passo.second)) {
            *erro = q.erro();
            return false;
        }
    }
    return true;
}

bool somarDia(DatabaseManager *db, int posto, const QDate &dia, QString *erro)
{
    const QString texto = textoDia(dia);
    return somar(db, "dia", posto, texto, primeiroSegundo(dia), ultimoSegundo(dia),
                 QStringLiteral("INSERT OR REPLACE INTO resumo_dias (posto, dia) VALUES (?, ?)"), {posto, texto}, erro);
}

// The month beginning `mes`, up to day `ateDia`.
bool somarMes(DatabaseManager *db, int posto, const QDate &mes, const QDate &ateDia, QString *erro)
{
    const QString texto = textoMes(mes);
    return somar(db, "mes", posto, texto, primeiroSegundo(mes), ultimoSegundo(ateDia),
                 QStringLiteral("INSERT OR REPLACE INTO resumo_meses (posto, mes, ate_dia) VALUES (?, ?, ?)"),
                 {posto, texto, textoDia(ateDia)}, erro);
}

// The last day that the summary of the month beginning `mes` covers: the month's end, or
// the day before the till's day `hoje`, so that the sales of the day leave the summary of
// their month standing.
QDate fimResumido(const QDate &mes, const QDate &hoje)
{
    return std::min(QDate(mes.year(), mes.month(), mes.daysInMonth()), hoje.addDays(-1));
}

// What the summaries serve of a report of the days `inicio` to `fim` of till `posto`, on
// the till's day `hoje`, as the store stands.
struct Plano {
    int posto = 1;
    QDate inicio;
    QDate fim;
    QDate hoje;
    // The days that the summaries serve: from the first to the last day of the period
    // that holds a document of the till, never after `hoje`; none when `de` is invalid.
    QDate de;
    QDate ate;
    // The months (their first days) read whole from their summaries, the last up to
    // `mesesAte`; none when `mesDe` is invalid. The other days are read from their own.
    QDate mesDe;
    QDate mesAte;
    QDate mesesAte;

    bool vazio() const { return !de.isValid(); }
    bool comMeses() const { return mesDe.isValid(); }
    bool doMes(const QDate &dia) const { return comMeses() && dia >= mesDe && dia <= mesesAte; }
};

// The last day among `de` to `ate` whose first second is not after the date-time text
// `e` (the first is not): the day that holds `e`, or after whose last second it falls.
QDate diaQueContem(const QString &e, const QDate &de, const QDate &ate)
{
    qint64 antes = de.toJulianDay();
    qint64 depois = ate.toJulianDay();
    while (antes < depois) {
        const qint64 meio = antes + (depois - antes + 1) / 2;
        if (primeiroSegundo(QDate::fromJulianDay(meio)) <= e)
            antes = meio;
        else
            depois = meio - 1;
    }
    return QDate::fromJulianDay(antes);
}

// The date-time text of the first (or the last) document of till `posto` between two
// date-time texts, found through the till's index; empty when there is none.
bool documentoExtremo(DatabaseManager *db, int posto, const QString &de, const QString &ate, bool ultimo, QString *e,
                      QString *erro)
{
    InstrucaoPreparada q(db, QStringLiteral("SELECT %1 FROM docs d WHERE d.posto = ? AND %1 >= ? AND %1 <= ? "
                                            "ORDER BY %1 %2 LIMIT 1")
                                 .arg(dataHora(), ultimo ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    if (!q.correr({posto, de, ate})) {
        *erro = q.erro();
        return false;
    }
    *e = q.next() ? q.value(0).toString() : QString();
    return true;
}

// The plan of a report; with `porDia`, every day is read on its own (day by day).
bool planear(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje, bool porDia,
             Plano *p, QString *erro)
{
    *p = Plano();
    p->posto = posto;
    p->inicio = inicio;
    p->fim = fim;
    p->hoje = hoje;
    QString primeiro, ultimo;
    if (!documentoExtremo(db, posto, primeiroSegundo(inicio), ultimoSegundo(fim), false, &primeiro, erro)
        || !documentoExtremo(db, posto, primeiroSegundo(inicio), ultimoSegundo(fim), true, &ultimo, erro))
        return false;
    if (primeiro.isEmpty())
        return true;
    const QDate de = diaQueContem(primeiro, inicio, fim);
    const QDate ate = std::min(diaQueContem(ultimo, inicio, fim), hoje);
    if (ate < de)
        return true;
    p->de = de;
    p->ate = ate;
    if (porDia)
        return true;
    // The months that begin within the period, meet those days and are summed up to a day
    // within the period; only the current one ends before its last day.
    QDate mes(inicio.year(), inicio.month(), 1);
    if (mes < inicio)
        mes = mes.addMonths(1);
    mes = std::max(mes, QDate(de.year(), de.month(), 1));
    for (; mes <= ate; mes = mes.addMonths(1)) {
        const QDate cobre = fimResumido(mes, hoje);
        if (cobre < mes || cobre < de || cobre > fim)
            break;
        if (!p->comMeses())
            p->mesDe = mes;
        p->mesAte = mes;
        p->mesesAte = cobre;
    }
    return true;
}

// What the summaries of a plan lack, as the store stands: the days read on their own
// without a mark, and the months whose summary is missing or covers other days.
struct Faltas {
    QList<QDate> dias;
    QList<QDate> meses;

    bool nenhuma() const { return dias.isEmpty() && meses.isEmpty(); }
};

bool faltasDoPlano(DatabaseManager *db, const Plano &p, Faltas *f, QString *erro)
{
    *f = Faltas();
    if (p.vazio())
        return true;
    QSet<QString> marcados;
    {
        InstrucaoPreparada q(db, QStringLiteral("SELECT dia FROM resumo_dias WHERE posto = ? AND dia >= ? AND dia <= ?"));
        if (!q.correr({p.posto, textoDia(p.de), textoDia(p.ate)})) {
            *erro = q.erro();
            return false;
        }
        while (q.next())
            marcados.insert(q.value(0).toString());
    }
    for (QDate dia = p.de; dia <= p.ate; dia = dia.addDays(1)) {
        if (!p.doMes(dia) && !marcados.contains(textoDia(dia)))
            f->dias << dia;
    }
    if (!p.comMeses())
        return true;
    QHash<QString, QString> meses; // month -> the last day its summary covers
    InstrucaoPreparada q(db, QStringLiteral("SELECT mes, ate_dia FROM resumo_meses WHERE posto = ? AND mes >= ? "
                                            "AND mes <= ?"));
    if (!q.correr({p.posto, textoMes(p.mesDe), textoMes(p.mesAte)})) {
        *erro = q.erro();
        return false;
    }
    while (q.next())
        meses.insert(q.value(0).toString(), q.value(1).toString());
    for (QDate mes = p.mesDe; mes <= p.mesAte; mes = mes.addMonths(1)) {
        if (meses.value(textoMes(mes)) != textoDia(fimResumido(mes, p.hoje)))
            f->meses << mes;
    }
    return true;
}

// Whether a report that lacks `f` of plan `p` sums it before reading: when no month is
// missing and at most half of its days are, what it sums costs less than reading the
// days as they are.
bool somarAntesDeLer(const Plano &p, const Faltas &f)
{
    return f.meses.isEmpty() && 2 * qint64(f.dias.size()) <= p.de.daysTo(p.ate) + 1;
}

// The days that one write transaction sums when a report's summing is split: a month's.
constexpr qsizetype DIAS_DE_UMA_VEZ = 31;

// Sums what the summaries of a report lack in one write transaction, in which the plan
// and the marks are read again: what another program wrote before it is in the sums.
// With `umaParte`, only up to a month's worth: the first DIAS_DE_UMA_VEZ missing days, or
// when no day is missing the first missing month, and *resta tells whether more is left.
// False when the store is busy with another program's write (not waited for) or a
// statement fails, which is logged.
bool somarEmFalta(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje, bool porDia,
                  bool umaParte = false, bool *resta = nullptr)
{
    bool iniciada = false;
    bool falta = false;
    QString erro;
    // Sums need not reach the disk at their commit: lost in a power cut, they are taken
    // again from the documents, and the next sale's commit brings them to the disk with
    // its own (the store's log is written in order).
    QSqlQuery pragma(db->baseDados());
    const QString sincronia = pragma.exec(QStringLiteral("PRAGMA synchronous")) && pragma.next()
                                  ? pragma.value(0).toString()
                                  : QString();
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    const bool ok = db->emTransacaoSemEsperar(
        [&](QString *e) {
            iniciada = true;
            Plano p;
            Faltas f;
            if (!planear(db, posto, inicio, fim, hoje, porDia, &p, e) || !faltasDoPlano(db, p, &f, e))
                return false;
            const qsizetype dias = umaParte ? std::min<qsizetype>(f.dias.size(), DIAS_DE_UMA_VEZ) : f.dias.size();
            for (qsizetype i = 0; i < dias; ++i) {
                if (!somarDia(db, posto, f.dias.at(i), e))
                    return false;
            }
            if (umaParte && dias > 0) {
                falta = f.dias.size() > dias || !f.meses.isEmpty();
                return true;
            }
            for (const QDate &mes : std::as_const(f.meses)) {
                if (!somarMes(db, posto, mes, fimResumido(mes, hoje), e))
                    return false;
                if (umaParte) {
                    falta = f.meses.size() > 1;
                    break;
                }
            }
            return true;
        },
        &erro);
    if (!sincronia.isEmpty())
        pragma.exec(QStringLiteral("PRAGMA synchronous = %1").arg(sincronia.toInt()));
    if (!ok && iniciada)
        avisar(QStringLiteral("resumos dos dias"), erro);
    if (resta)
        *resta = ok && falta;
    return ok;
}

// Sums what a report of the days `inicio` to `fim` of till `posto` lacked once the
// program is back in its event loop, after `espera` ms, as the store and the till's day
// then stand: up to a month's worth of days a transaction, then a month a transaction,
// each in a turn of the event loop of its own, so that the console answers between them
// and no other program waits for more than a month's summing. At most `vezes` turns.
void somarAosPoucos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, bool porDia, int espera,
                    int vezes)
{
    QTimer::singleShot(espera, db, [db, posto, inicio, fim, porDia, vezes] {
        bool resta = false;
        if (somarEmFalta(db, posto, inicio, fim, db->agoraLocal().date(), porDia, true, &resta) && resta && vezes > 1)
            somarAosPoucos(db, posto, inicio, fim, porDia, 0, vezes - 1);
    });
}

// Sums `faltas`, what a report of those days lacked, later (somarAosPoucos), once the
// screen has had the store's wait to show the report; in as many turns as they take and
// one more: other programs that keep dropping marks meanwhile leave the rest to the next
// report.
void somarDepois(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, bool porDia,
                 const Faltas &faltas)
{
    const qsizetype vezes = faltas.meses.size() + (faltas.dias.size() + DIAS_DE_UMA_VEZ - 1) / DIAS_DE_UMA_VEZ + 1;
    somarAosPoucos(db, posto, inicio, fim, porDia, db->esperaDosResumos(), int(vezes));
}

// One snapshot of the store for every statement of a report: a read transaction, which
// takes no lock that a writer waits for (the store is in WAL mode). Within a transaction
// of the caller's, that one's snapshot serves.
class Leitura
{
public:
    explicit Leitura(DatabaseManager *db)
        : db(db)
    {
        InstrucaoPreparada q(db, QStringLiteral("BEGIN"));
        propria = q.correr({});
    }
    ~Leitura() { terminar(); }
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;

    // Whether the transaction is this one's own (not the caller's).
    bool dePropria() const { return propria; }
    void terminar()
    {
        if (!propria)
            return;
        propria = false;
        InstrucaoPreparada q(db, QStringLiteral("COMMIT"));
        if (!q.correr({}))
            db->baseDados().rollback();
    }

private:
    DatabaseManager *db;
    bool propria = false;
};

// Runs `ler` with the plan of the days `inicio` to `fim` of till `posto` in one snapshot
// of the store in which its summaries are all up to date, after summing the few days they
// lack when needed; with no plan when they cannot be (a month or most days missing, which
// are summed later; another program writing; a transaction of the caller's; a failure):
// `ler` then reads the documents themselves.
template<typename Ler>
auto comResumos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, bool porDia, Ler ler)
{
    const QDate hoje = db->agoraLocal().date();
    // A second look only after summing: another program that writes between the sums and
    // the reading sends the report to the documents.
    for (int vez = 0; vez < 2; ++vez) {
        Leitura leitura(db);
        Plano plano;
        Faltas faltas;
        QString erro;
        if (!planear(db, posto, inicio, fim, hoje, porDia, &plano, &erro)
            || !faltasDoPlano(db, plano, &faltas, &erro)) {
            avisar(QStringLiteral("resumos dos dias"), erro);
            break;
        }
        if (faltas.nenhuma())
            return ler(&plano);
        if (vez > 0 || !leitura.dePropria())
            break;
        if (!somarAntesDeLer(plano, faltas)) {
            somarDepois(db, posto, inicio, fim, porDia, faltas);
            return ler(nullptr);
        }
        leitura.terminar();
        if (!somarEmFalta(db, posto, inicio, fim, hoje, porDia))
            break;
    }
    Leitura leitura(db);
    return ler(nullptr);
}

// The period of a report read from the summaries of a plan (read as they are when the
// plan has no day with documents).
Periodo periodoDoPlano(const Plano &p)
{
    Periodo r = periodoDosDias(textoDia(p.inicio), textoDia(p.fim), p.posto);
    if (p.vazio())
        return r;
    r.porDias = true;
    // One month's summary holds every document of the period: the period begins at the
    // month's first day or after it, with no document before its first, and ends at the
    // last day it covers.
    if (p.comMeses() && p.mesDe == p.mesAte && p.inicio >= p.mesDe && p.fim == p.mesesAte) {
        r.umResumo = QStringLiteral("mes");
        r.antesDe = textoMes(p.mesDe);
        return r;
    }
    r.lacunaDe = textoDia(p.de);
    r.lacunaAte = textoDia(p.ate.addDays(-1));
    // A month's summary holds its documents up to its last second read, also those after
    // the last day with documents.
    r.foraDe = ultimoSegundo(p.comMeses() ? std::max(p.ate, p.mesesAte) : p.ate);
    r.antesDe = textoDia(p.de);
    // A range of days or months with nothing in it.
    const QString nada = QStringLiteral("9"), nadaFim = QStringLiteral("0");
    if (p.comMeses()) {
        r.mesDe = textoMes(p.mesDe);
        r.mesAte = textoMes(p.mesAte);
        r.antesAte = textoDia(p.mesDe.addDays(-1));
        r.depoisDe = textoDia(p.mesesAte.addDays(1));
        r.depoisAte = textoDia(p.ate);
        r.mesInicio = textoDia(p.mesDe);
        r.mesFim = textoDia(p.mesesAte);
    } else {
        r.mesDe = r.depoisDe = r.mesInicio = r.mesFim = nada;
        r.mesAte = r.depoisAte = nadaFim;
        r.antesAte = textoDia(p.ate);
    }
    return r;
}

// Day `dia` of till `posto` from its summary alone.
Periodo periodoDeUmDia(int posto, const QString &dia)
{
    Periodo p = periodoDosDias(dia, dia, posto);
    p.porDias = true;
    p.umResumo = QStringLiteral("dia");
    p.antesDe = dia;
    return p;
}

// The days of a plan whose summaries hold documents, in order.
QStringList diasDosResumos(DatabaseManager *db, const Plano &p)
{
    QStringList dias;
    InstrucaoPreparada q(db, QStringLiteral("SELECT DISTINCT dia FROM resumo_dia_documentos WHERE posto = ? "
                                            "AND dia >= ? AND dia <= ? ORDER BY dia"));
    if (!consultarPeriodo(q, {p.posto, textoDia(p.de), textoDia(p.ate)}, QStringLiteral("dias dos resumos")))
        return dias;
    while (q.next())
        dias << q.value(0).toString();
    return dias;
}

// The days from `de` to `ate` whose first and last second hold a document of till
// `posto`, in order, found through the till's index from one document to the next: the
// days without documents cost nothing, however many.
QList<QDate> diasComDocumentos(DatabaseManager *db, int posto, const QDate &de, const QDate &ate)
{
    QList<QDate> dias;
    if (ate < de)
        return dias;
    const QString sql = QStringLiteral("SELECT %1 FROM docs d WHERE d.posto = ? AND %1 %2 ? AND %1 <= ? "
                                       "ORDER BY %1 LIMIT 1");
    InstrucaoPreparada desde(db, sql.arg(dataHora(), QStringLiteral(">=")));
    InstrucaoPreparada depois(db, sql.arg(dataHora(), QStringLiteral(">")));
    const QString fim = ultimoSegundo(ate);
    QString limite = primeiroSegundo(de);
    bool incluido = true;
    for (;;) {
        InstrucaoPreparada &q = incluido ? desde : depois;
        if (!consultarPeriodo(q, {posto, limite, fim}, QStringLiteral("dias com documentos")) || !q.next())
            break;
        const QString e = q.value(0).toString();
        const QDate dia = QDate::fromString(e.left(10), QLatin1String(DIA_FORMATO));
        if (dia.isValid() && textoDia(dia) == e.left(10) && e >= primeiroSegundo(dia) && e <= ultimoSegundo(dia)) {
            dias << dia;
            if (dia >= ate)
                break;
            limite = primeiroSegundo(dia.addDays(1));
            incluido = true;
        } else {
            // Between two days: in none of them.
            limite = e;
            incluido = false;
        }
    }
    return dias;
}

// The days `de` to `ate` as dates, when both are days in "yyyy-MM-dd" and in order.
bool diasDoPeriodo(const QString &de, const QString &ate, QDate *inicio, QDate *fim)
{
    *inicio = QDate::fromString(de, QLatin1String(DIA_FORMATO));
    *fim = QDate::fromString(ate, QLatin1String(DIA_FORMATO));
    return inicio->isValid() && fim->isValid() && *inicio <= *fim && textoDia(*inicio) == de && textoDia(*fim) == ate;
}

} // namespace

bool db_prepararResumosDosDias(DatabaseManager *db, QString *erro)
{
    return db_prepararDerivados(db, estruturasDosResumos(), TABELAS_DOS_RESUMOS, erro, ESTRUTURAS_ANTIGAS);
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
    return comResumos(this, posto, inicio, fim, false, [&](const Plano *plano) {
        return mapaRelatorio(lerRelatorio(this, plano ? periodoDoPlano(*plano) : periodoDosDias(de, ate, posto)));
    });
}

QVariantList DatabaseManager::relatorioVendasDiarioQml(const QString &de, const QString &ate, int posto)
{
    const QString formato = QLatin1String(DIA_FORMATO);
    const QDate inicio = QDate::fromString(de, formato);
    const QDate fim = QDate::fromString(ate, formato);
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return QVariantList();
    return comResumos(this, posto, inicio, fim, true, [&](const Plano *plano) {
        QVariantList dias;
        const auto juntar = [&](const QString &dia, const Periodo &p) {
            QVariantMap mapa = mapaRelatorio(lerRelatorio(this, p));
            if (mapa.value(QStringLiteral("nDocs"), 0).toInt() > 0) {
                mapa.insert(QStringLiteral("data"), dia);
                dias << mapa;
            }
        };
        // The days of the summaries, then those after them (still to come) read as they are.
        QDate resto = inicio;
        if (plano && !plano->vazio()) {
            for (const QString &dia : diasDosResumos(this, *plano))
                juntar(dia, periodoDeUmDia(posto, dia));
            resto = plano->ate.addDays(1);
        }
        for (const QDate &dia : diasComDocumentos(this, posto, resto, fim))
            juntar(textoDia(dia), periodoDosDias(textoDia(dia), textoDia(dia), posto));
        return dias;
    });
}

QVariantMap DatabaseManager::imprimirTextoQml(const QString &destino, const QString &texto)
{
    QString erro;
    const bool ok = imprimirTexto(destino, texto, &erro);
    return db_resultado(ok, erro);
}
