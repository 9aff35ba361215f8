// Sales summaries: the summary of a cash session (closing receipt) and the sales reports
// of a range of days, as one map or day by day. The reports read the sums of the days and
// months that the store keeps (db/db_resumos.cpp) where they are current, and the
// documents themselves where not; the only writes they make are of those sums.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/impressaoraw.h"
#include "db/db_caixa.h"
#include "db/db_resumos.h"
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

QString dataHora(const QString &prefixo = QStringLiteral("d.")) { return db_dataHoraResumos(prefixo); }
QString condicaoDocumentos(const char *anulado) { return db_condicaoDocumentos(anulado); }
QString condicaoVendas() { return condicaoDocumentos("0"); }
QString textoDia(const QDate &dia) { return db_textoDia(dia); }
QString textoMes(const QDate &dia) { return db_textoMes(dia); }
QString ultimoSegundo(const QDate &dia) { return db_ultimoSegundo(dia); }
QString primeiroSegundo(const QDate &dia) { return db_primeiroSegundo(dia); }

using Plano = PlanoResumos;
using Faltas = FaltasResumos;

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
// of the store in which its summaries are all up to date, after summing the day or two
// they lack when needed; with no plan when they cannot be (a month or more days missing,
// which are asked for later; another program writing; a transaction of the caller's; a
// failure): `ler` then reads the documents themselves.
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
        if (!db_planearResumos(db, posto, inicio, fim, hoje, porDia, &plano, &erro)
            || !db_faltasDosResumos(db, plano, &faltas, &erro)) {
            avisar(QStringLiteral("resumos dos dias"), erro);
            break;
        }
        if (faltas.nenhuma())
            return ler(&plano);
        if (vez > 0 || !leitura.dePropria())
            break;
        if (!db_somarAntesDeLer(faltas)) {
            db_pedirResumos(db, posto, inicio, fim, porDia);
            return ler(nullptr);
        }
        leitura.terminar();
        if (!db_somarAntesDaLeitura(db, posto, inicio, fim, hoje, porDia))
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
