// Sales summaries of a cash session, the sales reports by period and by day, and the
// closing cash receipt's data, against a small store whose figures are worked out by hand.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "db/db_manutencao.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

struct Taxa {
    double taxa, base, iva;
};

struct Doc {
    int id;
    int posto;
    const char *tipo; // "FS" or "FR"
    int numero;
    const char *data;
    const char *hora;
    int operador;
    int formaPag;
    double liquido, iva, total;
    bool anulado;
    QList<Taxa> taxas; // VAT slots 1..4 in order
};

bool inserirDoc(QSqlDatabase &bd, const Doc &d)
{
    QSqlQuery q(bd);
    q.prepare(QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, num_form_pag, "
        "tot_liquido, tot_iva, tot_valor, anulado, doc_serie, doc_type, "
        "suj_taxa1, suj_valor1, suj_iva1, suj_taxa2, suj_valor2, suj_iva2, "
        "suj_taxa3, suj_valor3, suj_iva3, suj_taxa4, suj_valor4, suj_iva4) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A2024', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString tipo = QString::fromLatin1(d.tipo);
    for (const QVariant &v : {QVariant(d.id), QVariant(tipo == QLatin1String("FR") ? 2 : 1), QVariant(d.posto),
                              QVariant(d.numero), QVariant(QString::fromLatin1(d.data)),
                              QVariant(QString::fromLatin1(d.hora)), QVariant(d.operador), QVariant(d.formaPag),
                              QVariant(d.liquido), QVariant(d.iva), QVariant(d.total), QVariant(d.anulado ? 1 : 0),
                              QVariant(tipo)})
        q.addBindValue(v);
    for (int s = 0; s < 4; ++s) {
        const bool tem = s < d.taxas.size();
        q.addBindValue(tem ? QVariant(d.taxas[s].taxa) : QVariant());
        q.addBindValue(tem ? QVariant(d.taxas[s].base) : QVariant());
        q.addBindValue(tem ? QVariant(d.taxas[s].iva) : QVariant());
    }
    if (!q.exec())
        qWarning() << "doc" << d.id << q.lastError().text();
    return !q.lastError().isValid();
}

// A sale by Ana of one article at 23 %: its document (number `id`, till 1) and its line.
bool inserirVenda(BdTeste &t, int id, const char *data, const char *hora, const char *codigo, const char *designacao,
                  double quantidade, double total)
{
    const double liquido = arredondarCentimos(total / 1.23);
    const double iva = arredondarCentimos(total - liquido);
    return inserirDoc(t.db()->baseDados(), {id, 1, "FS", id, data, hora, 501, 2, liquido, iva, total, false, {{23, liquido, iva}}})
           && t.sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                                   "VALUES (?, 1, ?, ?, ?, ?)"),
                    {id, QLatin1String(codigo), QString::fromUtf8(designacao), quantidade, total});
}

// Money and quantities as text, so a whole breakdown compares in one line.
QString dinheiro(double v) { return QString::number(v, 'f', 2); }

QString metodos(const QVariantList &l)
{
    QStringList r;
    for (const QVariant &v : l) {
        const QVariantMap m = v.toMap();
        r << QStringLiteral("%1 %2 %3").arg(m[QStringLiteral("metodo")].toString()).arg(m[QStringLiteral("n")].toInt())
                 .arg(dinheiro(m[QStringLiteral("total")].toDouble()));
    }
    return r.join(QStringLiteral("; "));
}

QString iva(const QVariantList &l)
{
    QStringList r;
    for (const QVariant &v : l) {
        const QVariantMap m = v.toMap();
        r << QStringLiteral("%1: %2/%3").arg(m[QStringLiteral("taxa")].toDouble())
                 .arg(dinheiro(m[QStringLiteral("base")].toDouble()), dinheiro(m[QStringLiteral("valor")].toDouble()));
    }
    return r.join(QStringLiteral("; "));
}

QString artigos(const QVariantList &l)
{
    QStringList r;
    for (const QVariant &v : l) {
        const QVariantMap m = v.toMap();
        r << QStringLiteral("%1 %2 %3 %4").arg(m[QStringLiteral("codigo")].toString(),
                                               m[QStringLiteral("designacao")].toString())
                 .arg(m[QStringLiteral("qtd")].toDouble()).arg(dinheiro(m[QStringLiteral("total")].toDouble()));
    }
    return r.join(QStringLiteral("; "));
}

QString operadores(const QVariantList &l)
{
    QStringList r;
    for (const QVariant &v : l) {
        const QVariantMap m = v.toMap();
        r << QStringLiteral("%1 %2 %3").arg(m[QStringLiteral("operador")].toString()).arg(m[QStringLiteral("n")].toInt())
                 .arg(dinheiro(m[QStringLiteral("total")].toDouble()));
    }
    return r.join(QStringLiteral("; "));
}

QString texto(const ResumoVendasPeriodo &r)
{
    QVariantList m, i, a;
    for (const VendaPorMetodo &v : r.porMetodo)
        m << QVariantMap{{"metodo", v.metodo}, {"n", v.n}, {"total", v.total}};
    for (const ResumoTaxaIva &v : r.resumoIva)
        i << QVariantMap{{"taxa", v.taxa}, {"base", v.base}, {"valor", v.valor}};
    for (const VendaArtigo &v : r.vendasArtigos)
        a << QVariantMap{{"codigo", v.codigo}, {"designacao", v.designacao}, {"qtd", v.qtd}, {"total", v.total}};
    return QStringLiteral("%1 docs %2/%3/%4 | %5 | %6 | %7")
        .arg(r.nDocs)
        .arg(dinheiro(r.totLiquido), dinheiro(r.totIva), dinheiro(r.totValor), metodos(m), iva(i), artigos(a));
}

QString texto(const QVariantMap &r)
{
    return QStringLiteral("%1 docs %2/%3/%4 | %5 | %6 | %7 | %8")
        .arg(r.value(QStringLiteral("nDocs"), -1).toInt())
        .arg(dinheiro(r[QStringLiteral("totLiquido")].toDouble()), dinheiro(r[QStringLiteral("totIva")].toDouble()),
             dinheiro(r[QStringLiteral("totValor")].toDouble()), metodos(r[QStringLiteral("porMetodo")].toList()),
             iva(r[QStringLiteral("resumoIva")].toList()), artigos(r[QStringLiteral("vendasArtigos")].toList()),
             operadores(r[QStringLiteral("vendasOperador")].toList()));
}

} // namespace

// The store: users Ana (501) and Rui (502); operators 998 and 999 match no user.
// Monday 2024-03-04, till 1, session 1 from 09:00:00 to 18:00:00:
//   D5 08:59:59 Ana  100.00 (23%: 81.30/18.70)       CASH 100.00        XXX Extra 1 = 100.00
//   D1 09:00:00 Ana   12.30 (23%: 10.00/2.30)        CASH 12.30         BIT Bitoque 1 = 12.30
//   D2 12:30:00 Rui   17.60 (23%: 10/2.30, 6%: 5/0.30) MB 10.00, CASH 7.60
//                                                    BIT "Bitoque grelhado" 1 = 12.30, AGU Água 2 = 5.30
//   D4 14:00:00 Rui    5.30 cancelled, CASH 5.30     lines 1 PAO "" 1 = 2.65, 2 AGU Água 1 = 2.65
//   D3 18:00:00 Ana   17.50 FR (13.5%: 10/1.35, 23%: 5/1.15) MBWAY 17.50
//                                                    VIN Vinho 1 = 11.35, CAF Café 5 = 6.15
//   D7 19:00:00 999    3.00 (23%: 2.44/0.56) no payment rows, paid in cash   CAF Café 2 = 3.00
//   D8 23:59:59 Rui    4.00 (23%: 3.25/0.75)         CASH 4.00          CAF Café 2 = 4.00
//   D6 10:00:00 till 2, 50.00, CASH 50.00, BIT 50.00
// Tuesday: nothing. Wednesday 2024-03-06, session 2 from 09:00:00 to 22:00:00:
//   D10 10:00:00 Ana  24.60 (23%: 20/4.60)           CASH 24.60         BIT Bitoque 2 = 24.60
//   D11 11:00:00 998   2.00 (23%: 1.63/0.37) no payment rows, paid by card  CAF Café 1 = 2.00
// Thursday 2024-03-07 00:00:00: D9, 9.99.
// Order cancellations: P4 08:00:00, P1 11:00:00 (Mesa 1, BIT, Ana), P2 17:59:59 (no table,
// CAF without description, 999), P3 18:00:01 — all on Monday.
// Runs the event loop a turn at a time until nothing is left to sum, checking after each
// turn that it ran one write transaction of the summing at most: one month more, or days
// and no month. The turns it took.
int voltasAteSomado(BdTeste &t)
{
    const QString contar = QStringLiteral("SELECT (SELECT COUNT(*) FROM resumo_meses) || ' ' || "
                                          "(SELECT COUNT(*) FROM resumo_dias)");
    const auto contagem = [&] {
        const QStringList l = t.valor(contar).toString().split(QLatin1Char(' '));
        return qMakePair(l.value(0).toInt(), l.value(1).toInt());
    };
    int voltas = 0;
    QElapsedTimer tempo;
    tempo.start();
    while (t.db()->resumosPorSomar() && tempo.elapsed() < 30000) {
        const auto antes = contagem();
        QCoreApplication::processEvents();
        const auto depois = contagem();
        if (depois == antes)
            continue;
        ++voltas;
        const int meses = depois.first - antes.first;
        if (meses > 1 || (meses == 1 && depois.second != antes.second)) {
            qWarning() << "uma volta somou" << antes << "->" << depois;
            return -1;
        }
    }
    return voltas;
}

class TstRelatorios : public QObject
{
    Q_OBJECT

private:
    BdTeste *t = nullptr;

private Q_SLOTS:
    void init();
    void cleanup();

    void resumoDaSessao();
    void resumoDeOutroPostoMantemAnulacoesDePedido();
    void resumoDeSessaoInexistenteVazio();
    void resumoDeSessaoAbertaVaiAteAgora();
    void resumoSemPagamentosTemTotais();

    void relatorioDeUmDia_data();
    void relatorioDeUmDia();
    void relatorioDoPeriodoSeparaOperadoresSemUtilizador();
    void relatorioDiario_data();
    void relatorioDiario();
    void diarioIgualAoRelatorioDeCadaDia();
    void consultaQueFalhaDeixaParteDeFora();
    void ligacaoGuardaUmMesEmMemoria();
    void resumosSeguemCadaAlteracao_data();
    void resumosSeguemCadaAlteracao();
    void resumosIguaisAosDocumentos();
    void gatilhoEmFaltaRefeitoAoAbrir();
    void estruturaDeOutraVersaoRefeitaAoAbrir_data();
    void estruturaDeOutraVersaoRefeitaAoAbrir();
    void somaNaoEsperaPorOutroPrograma_data();
    void somaNaoEsperaPorOutroPrograma();
    void resumosSeguemOutraLigacao_data();
    void resumosSeguemOutraLigacao();
    void diaQueNaoExiste_data();
    void diaQueNaoExiste();
    void periodoAteAoFuturo();
    void artigosDeTotaisIguaisNaOrdemDosDocumentos();
    void primeiroRelatorioDoMesSemEscritaNadaMarca();
    void primeiroRelatorioLeDocumentosESomaDepois();
    void resumosAFrenteDoLeitor();
    void fechadaEntreFatias();
    void marcasDeOutraVersao_data();
    void marcasDeOutraVersao();
    void gatilhosForaNaoEnganamOsLeitores();
    void mesSomadoAosPassos_data();
    void mesSomadoAosPassos();
    void passosDoMesPelasLinhasDosDias();

    void reciboFechoMapa();
    void recibosAberturaEMovimento();
    void imprimirDestinoRecusado();
};

void TstRelatorios::init()
{
    t = new BdTeste;
    QVERIFY(t->ok());
    // What a report leaves to sum runs as soon as the event loop does.
    t->db()->definirEsperaDosResumos(0);
    QSqlDatabase &bd = t->db()->baseDados();
    QVERIFY(t->sql("INSERT INTO utilizadores (id, nome, pin_code) VALUES (501, 'Ana', '1111'), (502, 'Rui', '2222')"));
    QVERIFY(t->sql("INSERT INTO caixa_sessao (id, posto, estado, data_abertura, operador_abertura, saldo_inicial, "
                   "data_fecho, uid) VALUES "
                   "(1, 1, 'fechada', '2024-03-04 09:00:00', 501, 50, '2024-03-04 18:00:00', 'u1'), "
                   "(2, 1, 'fechada', '2024-03-06 09:00:00', 501, 50, '2024-03-06 22:00:00', 'u2')"));

    const QList<Doc> docs = {
        {5, 1, "FS", 5, "2024-03-04", "08:59:59", 501, 2, 81.30, 18.70, 100.00, false, {{23, 81.30, 18.70}}},
        {1, 1, "FS", 1, "2024-03-04", "09:00:00", 501, 2, 10.00, 2.30, 12.30, false, {{23, 10, 2.30}}},
        {2, 1, "FS", 2, "2024-03-04", "12:30:00", 502, 5, 15.00, 2.60, 17.60, false, {{23, 10, 2.30}, {6, 5, 0.30}}},
        {4, 1, "FS", 3, "2024-03-04", "14:00:00", 502, 2, 5.00, 0.30, 5.30, true, {{6, 5, 0.30}}},
        {3, 1, "FR", 1, "2024-03-04", "18:00:00", 501, 3, 15.00, 2.50, 17.50, false, {{13.5, 10, 1.35}, {23, 5, 1.15}}},
        {7, 1, "FS", 6, "2024-03-04", "19:00:00", 999, 2, 2.44, 0.56, 3.00, false, {{23, 2.44, 0.56}}},
        {8, 1, "FS", 7, "2024-03-04", "23:59:59", 502, 2, 3.25, 0.75, 4.00, false, {{23, 3.25, 0.75}}},
        {6, 2, "FS", 1, "2024-03-04", "10:00:00", 501, 2, 40.65, 9.35, 50.00, false, {{23, 40.65, 9.35}}},
        {10, 1, "FS", 8, "2024-03-06", "10:00:00", 501, 2, 20.00, 4.60, 24.60, false, {{23, 20, 4.60}}},
        {11, 1, "FS", 9, "2024-03-06", "11:00:00", 998, 1, 1.63, 0.37, 2.00, false, {{23, 1.63, 0.37}}},
        {9, 1, "FS", 10, "2024-03-07", "00:00:00", 501, 2, 8.12, 1.87, 9.99, false, {{23, 8.12, 1.87}}},
    };
    for (const Doc &d : docs)
        QVERIFY(inserirDoc(bd, d));

    QVERIFY(t->sql("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) VALUES "
                   "(5, 1, 'XXX', 'Extra', 1, 100.00), (1, 1, 'BIT', 'Bitoque', 1, 12.30), "
                   "(2, 1, 'BIT', 'Bitoque grelhado', 1, 12.30), (2, 2, 'AGU', 'Água', 2, 5.30), "
                   "(4, 2, 'AGU', 'Água', 1, 2.65), (4, 1, 'PAO', '', 1, 2.65), "
                   "(3, 1, 'VIN', 'Vinho', 1, 11.35), (3, 2, 'CAF', 'Café', 5, 6.15), "
                   "(7, 1, 'CAF', 'Café', 2, 3.00), (8, 1, 'CAF', 'Café', 2, 4.00), (6, 1, 'BIT', 'Bitoque', 1, 50.00), "
                   "(10, 1, 'BIT', 'Bitoque', 2, 24.60), (11, 1, 'CAF', 'Café', 1, 2.00), (9, 1, 'XXX', 'Extra', 1, 9.99)"));
    QVERIFY(t->sql("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES "
                   "(5, 2, 'CASH', 100.00), (1, 2, 'CASH', 12.30), (2, 1, 'MB', 10.00), (2, 2, 'CASH', 7.60), "
                   "(4, 2, 'CASH', 5.30), (3, 3, 'MBWAY', 17.50), (8, 2, 'CASH', 4.00), (6, 2, 'CASH', 50.00), "
                   "(10, 2, 'CASH', 24.60), (9, 2, 'CASH', 9.99)"));
    QVERIFY(t->sql("INSERT INTO pedido_anulacoes (mesa_nome, codigo, designacao, qtd, num_operador, criado_em) VALUES "
                   "('Mesa 2', 'BIT', 'Bitoque', 1, 501, '2024-03-04 08:00:00'), "
                   "('Mesa 1', 'BIT', 'Bitoque', 1, 501, '2024-03-04 11:00:00'), "
                   "(NULL, 'CAF', '', 2, 999, '2024-03-04 17:59:59'), "
                   "('Mesa 3', 'AGU', 'Água', 1, 502, '2024-03-04 18:00:01')"));
}

void TstRelatorios::cleanup()
{
    delete t;
    t = nullptr;
}

void TstRelatorios::resumoDaSessao()
{
    const ResumoVendasPeriodo r = t->db()->resumoFechoCaixa(1, 1);
    QCOMPARE(texto(r), QStringLiteral("3 docs 40.00/7.40/47.40 | CASH 2 19.90; MBWAY 1 17.50; MB 1 10.00 | "
                                      "6: 5.00/0.30; 13.5: 10.00/1.35; 23: 25.00/5.75 | "
                                      "BIT Bitoque grelhado 2 24.60; VIN Vinho 1 11.35; CAF Café 5 6.15; AGU Água 2 5.30"));

    QCOMPARE(r.anulacoes.size(), 1);
    const DocumentoAnulado &a = r.anulacoes.first();
    QCOMPARE(a.id, 4);
    QCOMPARE(a.doc_type, QStringLiteral("FS"));
    QCOMPARE(a.doc_serie, QStringLiteral("A2024"));
    QCOMPARE(a.numero, 3);
    QCOMPARE(a.h_doc, QStringLiteral("14:00:00"));
    QCOMPARE(a.operador, QStringLiteral("Rui"));
    QVERIFY(mesmoValor(a.tot_valor, 5.30));
    QCOMPARE(a.linhas.size(), 2);
    QCOMPARE(a.linhas[0].codigo, QStringLiteral("PAO"));
    QCOMPARE(a.linhas[1].designacao, QStringLiteral("Água"));
    QVERIFY(mesmoValor(a.linhas[1].valor, 2.65));

    QCOMPARE(r.pedidosAnulados.size(), 2);
    QCOMPARE(r.pedidosAnulados[0].criado_em, QStringLiteral("2024-03-04 11:00:00"));
    QCOMPARE(r.pedidosAnulados[0].mesa_nome, QStringLiteral("Mesa 1"));
    QCOMPARE(r.pedidosAnulados[0].operador, QStringLiteral("Ana"));
    QCOMPARE(r.pedidosAnulados[1].codigo, QStringLiteral("CAF"));
    QCOMPARE(r.pedidosAnulados[1].operador, QString());
    QCOMPARE(r.pedidosAnulados[1].qtd, 2.0);

    const ResumoVendasPeriodo quarta = t->db()->resumoFechoCaixa(2, 1);
    QCOMPARE(texto(quarta), QStringLiteral("2 docs 21.63/4.97/26.60 | CASH 1 24.60 | 23: 21.63/4.97 | "
                                           "BIT Bitoque 2 24.60; CAF Café 1 2.00"));
    QVERIFY(quarta.anulacoes.isEmpty());
    QVERIFY(quarta.pedidosAnulados.isEmpty());
}

void TstRelatorios::resumoDeOutroPostoMantemAnulacoesDePedido()
{
    const ResumoVendasPeriodo r = t->db()->resumoFechoCaixa(1, 2);
    QCOMPARE(texto(r), QStringLiteral("1 docs 40.65/9.35/50.00 | CASH 1 50.00 | 23: 40.65/9.35 | BIT Bitoque 1 50.00"));
    QVERIFY(r.anulacoes.isEmpty());
    QCOMPARE(r.pedidosAnulados.size(), 2);
}

void TstRelatorios::resumoDeSessaoInexistenteVazio()
{
    const ResumoVendasPeriodo r = t->db()->resumoFechoCaixa(77, 1);
    QCOMPARE(texto(r), QStringLiteral("0 docs 0.00/0.00/0.00 |  |  | "));
    QVERIFY(r.anulacoes.isEmpty());
    QVERIFY(r.pedidosAnulados.isEmpty());
}

void TstRelatorios::resumoDeSessaoAbertaVaiAteAgora()
{
    const QDateTime agora = QDateTime::currentDateTime();
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString abertura = agora.addSecs(-3600).toString(fmt);
    QVERIFY(t->sql(QStringLiteral("INSERT INTO caixa_sessao (id, posto, estado, data_abertura, uid) "
                                  "VALUES (3, 1, 'aberta', '%1', 'u3')").arg(abertura)));
    // At the opening second, a second before it, a minute ago, and a minute ahead (stamped
    // while the clock ran ahead: the till's moment is now that one, and the session holds
    // it, as its closing will).
    const QList<QDateTime> stamps = {agora.addSecs(-3600), agora.addSecs(-3601), agora.addSecs(-60), agora.addSecs(60)};
    int id = 100;
    for (const QDateTime &s : stamps) {
        const QByteArray d = s.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const QByteArray h = s.toString(QStringLiteral("HH:mm:ss")).toLatin1();
        QVERIFY(inserirDoc(t->db()->baseDados(), {id, 1, "FS", id, d.constData(), h.constData(), 501, 2, 1, 0, 1,
                                                  false, {}}));
        ++id;
    }
    const ResumoVendasPeriodo r = t->db()->resumoFechoCaixa(3, 1);
    QCOMPARE(r.nDocs, 3);
    QVERIFY(mesmoValor(r.totValor, 3.00));
}

void TstRelatorios::resumoSemPagamentosTemTotais()
{
    QVERIFY(t->sql("DELETE FROM doc_pagamentos"));
    const ResumoVendasPeriodo r = t->db()->resumoFechoCaixa(1, 1);
    QCOMPARE(r.nDocs, 3);
    QVERIFY(mesmoValor(r.totValor, 47.40));
    QVERIFY(r.porMetodo.isEmpty());
}

void TstRelatorios::relatorioDeUmDia_data()
{
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("segunda, de 00:00:00 a 23:59:59")
        << "2024-03-04"
        << "6 docs 126.99/27.41/154.40 | CASH 4 123.90; MBWAY 1 17.50; MB 1 10.00 | "
           "6: 5.00/0.30; 13.5: 10.00/1.35; 23: 111.99/25.76 | "
           "XXX Extra 1 100.00; BIT Bitoque grelhado 2 24.60; CAF Café 9 13.15; VIN Vinho 1 11.35; AGU Água 2 5.30 | "
           "Ana 3 129.80; Rui 2 21.60; — 1 3.00";
    QTest::newRow("terça sem documentos") << "2024-03-05"
                                          << "0 docs 0.00/0.00/0.00 |  |  |  | ";
    QTest::newRow("quarta") << "2024-03-06"
                            << "2 docs 21.63/4.97/26.60 | CASH 1 24.60 | 23: 21.63/4.97 | "
                               "BIT Bitoque 2 24.60; CAF Café 1 2.00 | Ana 1 24.60; — 1 2.00";
}

void TstRelatorios::relatorioDeUmDia()
{
    QFETCH(QString, dia);
    QFETCH(QString, esperado);
    QCOMPARE(texto(t->db()->relatorioVendasQml(dia, dia)), esperado);
}

void TstRelatorios::relatorioDoPeriodoSeparaOperadoresSemUtilizador()
{
    const QVariantMap r = t->db()->relatorioVendasQml(QStringLiteral("2024-03-04"), QStringLiteral("2024-03-06"), 1);
    QCOMPARE(r[QStringLiteral("nDocs")].toInt(), 8);
    QVERIFY(mesmoValor(r[QStringLiteral("totValor")].toDouble(), 181.00));
    QCOMPARE(operadores(r[QStringLiteral("vendasOperador")].toList()),
             QStringLiteral("Ana 4 154.40; Rui 2 21.60; — 1 3.00; — 1 2.00"));

    const QVariantMap invertido = t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-04"));
    QCOMPARE(texto(invertido), QStringLiteral("0 docs 0.00/0.00/0.00 |  |  |  | "));
}

void TstRelatorios::relatorioDiario_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QStringList>("dias");
    QTest::addColumn<QList<int>>("nDocs");
    QTest::newRow("segunda a quarta") << "2024-03-04" << "2024-03-06"
                                      << QStringList{"2024-03-04", "2024-03-06"} << QList<int>{6, 2};
    QTest::newRow("até quinta") << "2024-03-05" << "2024-03-07"
                                << QStringList{"2024-03-06", "2024-03-07"} << QList<int>{2, 1};
    QTest::newRow("um só dia vazio") << "2024-03-05" << "2024-03-05" << QStringList{} << QList<int>{};
    QTest::newRow("de depois de até") << "2024-03-06" << "2024-03-04" << QStringList{} << QList<int>{};
    QTest::newRow("de não é data") << "ontem" << "2024-03-06" << QStringList{} << QList<int>{};
}

void TstRelatorios::relatorioDiario()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QStringList, dias);
    QFETCH(QList<int>, nDocs);
    const QVariantList l = t->db()->relatorioVendasDiarioQml(de, ate);
    QStringList obtidos;
    QList<int> n;
    for (const QVariant &v : l) {
        obtidos << v.toMap()[QStringLiteral("data")].toString();
        n << v.toMap()[QStringLiteral("nDocs")].toInt();
    }
    QCOMPARE(obtidos, dias);
    QCOMPARE(n, nDocs);
    if (!l.isEmpty() && dias.first() == QLatin1String("2024-03-04"))
        QCOMPARE(texto(l.first().toMap()), texto(t->db()->relatorioVendasQml(dias.first(), dias.first())));
}

// The day-by-day form reads the range in one pass, split into days; each day's map is the
// report of that day asked alone, also for date-times stored out of shape: an empty time
// is before a day's first second (in a range of days, not in that day's report), and a
// date that carries its own time ("2024-03-06 21:15") counts on its day.
void TstRelatorios::diarioIgualAoRelatorioDeCadaDia()
{
    QSqlDatabase &bd = t->db()->baseDados();
    QVERIFY(inserirDoc(bd, {20, 1, "FS", 20, "2024-03-05", "", 502, 2, 8.13, 1.87, 10.00, false, {{23, 8.13, 1.87}}}));
    QVERIFY(inserirDoc(bd, {21, 1, "FS", 21, "2024-03-06 21:15", "x", 502, 2, 1.63, 0.37, 2.00, false,
                            {{23, 1.63, 0.37}}}));
    QVERIFY(t->sql("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) VALUES "
                   "(20, 1, 'BIT', 'Bitoque', 1, 10.00), (21, 1, 'CAF', 'Café', 1, 2.00)"));
    QVERIFY(t->sql("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES "
                   "(20, 1, 'MB', 10.00), (21, 2, 'CASH', 2.00)"));

    // Hand-worked: Tuesday's document is in the range but in no day; the 21:15 one is
    // Wednesday's third.
    QCOMPARE(t->db()->relatorioVendasQml(QStringLiteral("2024-03-04"), QStringLiteral("2024-03-06"))
                 .value(QStringLiteral("nDocs")).toInt(), 10);
    QCOMPARE(texto(t->db()->relatorioVendasQml(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"))),
             QStringLiteral("0 docs 0.00/0.00/0.00 |  |  |  | "));
    QCOMPARE(texto(t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06"))),
             QStringLiteral("3 docs 23.26/5.34/28.60 | CASH 2 26.60 | 23: 23.26/5.34 | "
                            "BIT Bitoque 2 24.60; CAF Café 2 4.00 | Ana 1 24.60; Rui 1 2.00; — 1 2.00"));

    const QVariantList diario = t->db()->relatorioVendasDiarioQml(QStringLiteral("2024-03-01"),
                                                                  QStringLiteral("2024-03-31"));
    QStringList dias;
    for (const QVariant &v : diario) {
        const QString dia = v.toMap().value(QStringLiteral("data")).toString();
        dias << dia;
        QCOMPARE(texto(v.toMap()), texto(t->db()->relatorioVendasQml(dia, dia)));
    }
    QCOMPARE(dias, (QStringList{QStringLiteral("2024-03-04"), QStringLiteral("2024-03-06"),
                                QStringLiteral("2024-03-07")}));
}

// A failing query leaves its part out (no totals keys), the other parts still come.
void TstRelatorios::consultaQueFalhaDeixaParteDeFora()
{
    QVERIFY(t->sql("ALTER TABLE doc_pagamentos RENAME TO doc_pagamentos_x"));
    const QString antes = t->db()->ultimoErro();
    // The failure is not silent: the log names the part and the database's error.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^DB: vendas por método de pagamento falhou .*doc_pagamentos")));
    const QVariantMap r = t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06"));
    QCOMPARE(r[QStringLiteral("porMetodo")].toList().size(), 0);
    QCOMPARE(r[QStringLiteral("nDocs")].toInt(), 2);
    QCOMPARE(r[QStringLiteral("vendasArtigos")].toList().size(), 2);
    QCOMPARE(t->db()->ultimoErro(), antes);

    QVERIFY(t->sql("ALTER TABLE docs RENAME TO docs_x"));
    const QVariantMap semDocs = t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06"));
    QVERIFY(!semDocs.contains(QStringLiteral("nDocs")));
    QVERIFY(!semDocs.contains(QStringLiteral("totValor")));
    for (const char *k : {"porMetodo", "resumoIva", "vendasArtigos", "vendasOperador"})
        QVERIFY(semDocs.contains(QLatin1String(k)) && semDocs[QLatin1String(k)].toList().isEmpty());
}

// A month of a busy store (tens of MB of documents, lines and payments) stays in the
// connection's page cache between the report's statements, instead of being read from
// the file again by each of them.
void TstRelatorios::ligacaoGuardaUmMesEmMemoria()
{
    QSqlQuery q(t->db()->baseDados());
    QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size")) && q.next());
    const qint64 tamanho = q.value(0).toLongLong();
    QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
    // A negative size is in KiB, a positive one in pages.
    const qint64 kib = tamanho < 0 ? -tamanho : tamanho * q.value(0).toLongLong() / 1024;
    QVERIFY2(kib >= 32 * 1024, qPrintable(QString::number(kib)));
}

void TstRelatorios::resumosSeguemCadaAlteracao_data()
{
    QTest::addColumn<QStringList>("alteracoes");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<int>("docsDoMes");
    const QString semD11 = QStringLiteral("1 docs 20.00/4.60/24.60 | CASH 1 24.60 | 23: 20.00/4.60 | "
                                          "BIT Bitoque 2 24.60 | Ana 1 24.60");
    const QString soD11 = QStringLiteral("1 docs 1.63/0.37/2.00 |  | 23: 1.63/0.37 | CAF Café 1 2.00 | — 1 2.00");
    QTest::newRow("documento anulado") << QStringList{"UPDATE docs SET anulado = 1 WHERE id = 11"} << "2024-03-06"
                                       << semD11 << 8;
    QTest::newRow("venda nova no dia")
        << QStringList{"INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, tot_liquido, "
                       "tot_iva, tot_valor, doc_serie, doc_type, suj_taxa1, suj_valor1, suj_iva1) VALUES "
                       "(12, 1, 1, 11, '2024-03-06', '12:00:00', 502, 4.07, 0.93, 5.00, 'A2024', 'FS', 23, 4.07, 0.93)",
                       "INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                       "VALUES (12, 1, 'AGU', 'Água', 2, 5.00)",
                       "INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (12, 1, 'MB', 5.00)"}
        << "2024-03-06"
        << "3 docs 25.70/5.90/31.60 | CASH 1 24.60; MB 1 5.00 | 23: 25.70/5.90 | "
           "BIT Bitoque 2 24.60; AGU Água 2 5.00; CAF Café 1 2.00 | Ana 1 24.60; Rui 1 5.00; — 1 2.00" << 10;
    QTest::newRow("linha alterada") << QStringList{"UPDATE doc_linhas SET quantidade = 2, valor = 3.00 WHERE doc_id = 11"}
                                    << "2024-03-06"
                                    << "2 docs 21.63/4.97/26.60 | CASH 1 24.60 | 23: 21.63/4.97 | "
                                       "BIT Bitoque 2 24.60; CAF Café 2 3.00 | Ana 1 24.60; — 1 2.00" << 9;
    QTest::newRow("pagamento noutro método")
        << QStringList{"UPDATE doc_pagamentos SET metodo_label = 'MB' WHERE doc_id = 10"} << "2024-03-06"
        << "2 docs 21.63/4.97/26.60 | MB 1 24.60 | 23: 21.63/4.97 | BIT Bitoque 2 24.60; CAF Café 1 2.00 | "
           "Ana 1 24.60; — 1 2.00" << 9;
    QTest::newRow("documento apagado") << QStringList{"DELETE FROM doc_linhas WHERE doc_id = 10",
                                                      "DELETE FROM doc_pagamentos WHERE doc_id = 10",
                                                      "DELETE FROM docs WHERE id = 10"}
                                       << "2024-03-06" << soD11 << 8;
    QTest::newRow("linha apagada") << QStringList{"DELETE FROM doc_linhas WHERE doc_id = 11"} << "2024-03-06"
                                   << "2 docs 21.63/4.97/26.60 | CASH 1 24.60 | 23: 21.63/4.97 | "
                                      "BIT Bitoque 2 24.60 | Ana 1 24.60; — 1 2.00" << 9;
    QTest::newRow("documento que sai do dia") << QStringList{"UPDATE docs SET d_doc = '2024-03-05' WHERE id = 11"}
                                              << "2024-03-06" << semD11 << 9;
    QTest::newRow("documento que entra no dia") << QStringList{"UPDATE docs SET d_doc = '2024-03-05' WHERE id = 11"}
                                                << "2024-03-05" << soD11 << 9;
    QTest::newRow("documento noutro posto") << QStringList{"UPDATE docs SET posto = 2 WHERE id = 10"} << "2024-03-06"
                                            << soD11 << 8;
    QTest::newRow("hora fora de forma") << QStringList{"UPDATE docs SET h_doc = '24:00:00' WHERE id = 11"}
                                        << "2024-03-06" << semD11 << 9;
    QTest::newRow("utilizador com outro nome") << QStringList{"UPDATE utilizadores SET nome = 'Ana M.' WHERE id = 501"}
                                               << "2024-03-06"
                                               << "2 docs 21.63/4.97/26.60 | CASH 1 24.60 | 23: 21.63/4.97 | "
                                                  "BIT Bitoque 2 24.60; CAF Café 1 2.00 | Ana M. 1 24.60; — 1 2.00"
                                               << 9;
}

// Each day's sums are kept once a report has read them: every change to a document, a
// line or a payment of that day, whoever makes it, is in the next report of the day, of
// the month and of the month day by day.
void TstRelatorios::resumosSeguemCadaAlteracao()
{
    QFETCH(QStringList, alteracoes);
    QFETCH(QString, dia);
    QFETCH(QString, esperado);
    QFETCH(int, docsDoMes);
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 9);
    somarOQueFicouPorSomar(t->db());
    QCOMPARE(t->valor(QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE mes = '2024-03'")).toString(),
             QStringLiteral("2024-03-31"));
    t->db()->relatorioVendasQml(dia, dia);
    somarOQueFicouPorSomar(t->db());

    for (const QString &sql : alteracoes)
        QVERIFY2(t->sql(sql), qPrintable(sql));

    QCOMPARE(texto(t->db()->relatorioVendasQml(dia, dia)), esperado);
    const int n = esperado.section(QLatin1Char(' '), 0, 0).toInt();
    QString doDiario;
    for (const QVariant &v : t->db()->relatorioVendasDiarioQml(de, ate)) {
        if (v.toMap().value(QStringLiteral("data")).toString() == dia)
            doDiario = texto(v.toMap());
    }
    QCOMPARE(doDiario, n > 0 ? esperado : QString());
    // A time out of shape ("24:00:00") is in no day, but within the month's bounds.
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), docsDoMes);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
}

// A store of two months, with documents out of shape, several tills, cancellations and
// articles of one code under two names, read in ranges that start and end anywhere,
// some of whose days are summed already and some not, and again after sales on days
// that are summed: every report is the one the documents themselves give.
void TstRelatorios::resumosIguaisAosDocumentos()
{
    QSqlDatabase &bd = t->db()->baseDados();
    QRandomGenerator aleatorio(20240301);
    const char *const horasForaDeForma[] = {"", "24:00:00", "7:05", "23:59:59.5", "x"};
    const char *const artigos[][2] = {{"BIT", "Bitoque"}, {"BIT", "Bitoque grelhado"}, {"CAF", "Café"},
                                      {"AGU", "Água"},    {"VIN", "Vinho"},            {"PAO", ""}};
    const char *const metodos[] = {"CASH", "MB", "MBWAY"};
    int id = 100;
    auto vender = [&](const QDate &dia, int quantos) {
        for (int k = 0; k < quantos; ++k, ++id) {
            const bool foraDeForma = aleatorio.bounded(12) == 0;
            QString data = dia.toString(QStringLiteral("yyyy-MM-dd"));
            QString hora = QTime(0, 0).addSecs(aleatorio.bounded(86400)).toString(QStringLiteral("HH:mm:ss"));
            if (foraDeForma) {
                if (aleatorio.bounded(2) == 0)
                    hora = QLatin1String(horasForaDeForma[aleatorio.bounded(5)]);
                else
                    data += QStringLiteral(" 21:15");
            }
            const double total = (100 + aleatorio.bounded(5000)) / 100.0;
            const double liquido = arredondarCentimos(total / 1.23);
            Doc d{id, 1 + aleatorio.bounded(3) / 2, "FS", id, "", "", 501 + aleatorio.bounded(3),
                  2, liquido, arredondarCentimos(total - liquido), total, aleatorio.bounded(10) == 0,
                  {{aleatorio.bounded(2) ? 23.0 : 13.5, liquido, arredondarCentimos(total - liquido)}}};
            const QByteArray dataL = data.toLatin1(), horaL = hora.toLatin1();
            d.data = dataL.constData();
            d.hora = horaL.constData();
            QVERIFY(inserirDoc(bd, d));
            const int linhas = 1 + aleatorio.bounded(3);
            for (int l = 0; l < linhas; ++l) {
                const auto &a = artigos[aleatorio.bounded(6)];
                QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, "
                                              "quantidade, valor) VALUES (?, ?, ?, ?, ?, ?)"),
                               {id, l + 1, QLatin1String(a[0]), QString::fromUtf8(a[1]),
                                (1 + aleatorio.bounded(6)) / 2.0, arredondarCentimos(total / linhas)}));
            }
            if (aleatorio.bounded(5) != 0)
                QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) "
                                              "VALUES (?, 1, ?, ?)"),
                               {id, QLatin1String(metodos[aleatorio.bounded(3)]), total}));
        }
    };
    for (QDate dia(2024, 2, 20); dia <= QDate(2024, 4, 10); dia = dia.addDays(1))
        vender(dia, aleatorio.bounded(9));
    QVERIFY(t->valor(QStringLiteral("SELECT COUNT(*) FROM docs WHERE posto = 2 AND d_doc LIKE '2024-03-%'")).toInt() > 20);

    const QList<QPair<QString, QString>> periodos = {
        {"2024-03-10", "2024-03-12"}, {"2024-03-01", "2024-03-31"}, {"2024-02-25", "2024-03-15"},
        {"2024-03-11", "2024-03-11"}, {"2024-02-01", "2024-04-30"}, {"2024-03-31", "2024-04-01"},
        {"2024-02-29", "2024-02-29"}};
    auto tudoIgual = [&] {
        for (const auto &p : periodos) {
            for (int posto : {1, 2})
                QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second, posto), QString());
        }
    };
    tudoIgual();
    // Sales on days already summed, some of them out of shape, then everything again.
    for (const QDate &dia : {QDate(2024, 3, 11), QDate(2024, 3, 31), QDate(2024, 2, 29)})
        vender(dia, 6);
    tudoIgual();

    // On 20 March, March is summed up to the 19th: the day's sales leave its summary
    // standing, an earlier day's drop it, and a later month is read by days.
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 3, 20), QTime(12, 0)); });
    tudoIgual();
    const QString marcaDeMarco = QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'");
    QCOMPARE(t->valor(marcaDeMarco).toString(), QStringLiteral("2024-03-19"));
    vender(QDate(2024, 3, 20), 8);
    QCOMPARE(t->valor(marcaDeMarco).toString(), QStringLiteral("2024-03-19"));
    tudoIgual();
    vender(QDate(2024, 3, 19), 3);
    vender(QDate(2024, 4, 2), 3);
    QVERIFY(t->valor(marcaDeMarco).isNull());
    tudoIgual();
}

// A store opened without one of the summaries' triggers (damaged, or changed by another
// tool) gets it back, and the summaries kept meanwhile, which may have missed changes,
// are summed again.
void TstRelatorios::gatilhoEmFaltaRefeitoAoAbrir()
{
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    QVERIFY(t->sql(QStringLiteral("DROP TRIGGER resumo_linhas_novo")));
    QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                                  "VALUES (10, 2, 'AGU', 'Água', 1, 1.00)")));
    QVERIFY(t->db()->ligarSqlite(t->caminho()));
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'resumo_linhas_novo'")).toInt(),
             1);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    const QString quarta = texto(t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06")));
    QVERIFY2(quarta.contains(QStringLiteral("AGU Água 1 1.00")), qPrintable(quarta));
}

void TstRelatorios::estruturaDeOutraVersaoRefeitaAoAbrir_data()
{
    QTest::addColumn<QStringList>("alteracoes");
    QTest::addColumn<QString>("verificacao"); // a query that gives 1 once the store is current
    QTest::addColumn<bool>("esquecidos");     // the summaries kept before are forgotten
    QTest::newRow("sem alteração") << QStringList()
                                   << "SELECT COUNT(*) FROM resumo_meses WHERE mes = '2024-03'" << false;
    // An earlier version marked a month without the last day its summary covers.
    QTest::newRow("marcas dos meses sem o último dia")
        << QStringList{"DROP TABLE resumo_meses",
                       "CREATE TABLE resumo_meses (posto INTEGER NOT NULL, mes TEXT NOT NULL, "
                       "PRIMARY KEY (posto, mes)) WITHOUT ROWID",
                       "INSERT INTO resumo_meses VALUES (1, '2024-03')"}
        << "SELECT COUNT(*) FROM pragma_table_info('resumo_meses') WHERE name = 'ate_dia'" << true;
    // A trigger of an earlier version that a change of a document's id went past.
    QTest::newRow("gatilho sem o id")
        << QStringList{"DROP TRIGGER resumo_docs_alterado",
                       "CREATE TRIGGER resumo_docs_alterado AFTER UPDATE OF posto, d_doc ON docs BEGIN "
                       "DELETE FROM resumo_dias WHERE posto = NEW.posto; END"}
        << "SELECT COUNT(*) FROM sqlite_master WHERE name = 'resumo_docs_alterado' AND sql LIKE '%OF id, posto%'"
        << true;
    QTest::newRow("índice de outra versão")
        << QStringList{"CREATE INDEX idx_docs_fora_de_forma ON docs(posto, (d_doc || ' ' || h_doc)) "
                       "WHERE NOT (date(d_doc) IS d_doc)"}
        << "SELECT COUNT(*) = 0 FROM sqlite_master WHERE name = 'idx_docs_fora_de_forma'" << true;
}

// A store left by another version of the program, whose summaries' tables, triggers or
// indexes differ from this one's by more than their names, gets them as this version
// makes them at the next open, and the summaries kept meanwhile are summed again; a store
// that has them all is left as it is.
void TstRelatorios::estruturaDeOutraVersaoRefeitaAoAbrir()
{
    QFETCH(QStringList, alteracoes);
    QFETCH(QString, verificacao);
    QFETCH(bool, esquecidos);
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    for (const QString &sql : alteracoes)
        QVERIFY2(t->sql(sql), qPrintable(sql));
    QVERIFY(t->db()->ligarSqlite(t->caminho()));
    QCOMPARE(t->valor(verificacao).toInt(), 1);
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_mes_artigos")).toInt() == 0, esquecidos);
    QVERIFY(t->sql(QStringLiteral("UPDATE docs SET id = 50 WHERE id = 10")));
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
}

void TstRelatorios::somaNaoEsperaPorOutroPrograma_data()
{
    QTest::addColumn<QString>("lidoAntes");   // the month read first ("2024-02" or "2024-03")
    QTest::addColumn<QDateTime>("relogioAntes");
    QTest::addColumn<QDateTime>("relogio");   // while the other program writes, and after
    QTest::addColumn<QString>("escrita");     // its statements, one a line
    QTest::addColumn<int>("docsAntes");       // March's documents before its commit
    QTest::addColumn<int>("docsDepois");      // and after
    const QString tosta = QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, tot_liquido, tot_iva, tot_valor, "
        "doc_serie, doc_type, suj_taxa1, suj_valor1, suj_iva1) VALUES (%1, 1, 1, %1, '%2', '%3', 502, 2.85, 0.65, "
        "3.50, 'A2024', 'FS', 23, 2.85, 0.65)\n"
        "INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
        "VALUES (%1, 1, 'TOS', 'Tosta', 1, 3.50)\n"
        "INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (%1, 2, 'CASH', 3.50)\n");
    // The till's day has turned: March is summed up to its last day, whose summary is
    // there, while another till commits a sale of that day's last second.
    QTest::newRow("venda do último segundo do mês noutro posto")
        << "2024-03" << QDateTime(QDate(2024, 3, 31), QTime(23, 50)) << QDateTime(QDate(2024, 4, 1), QTime(0, 5))
        << tosta.arg(31).arg(QLatin1String("2024-03-31"), QLatin1String("23:59:59")) << 10 << 11;
    // A history restore: the summaries forgotten, documents written and one gone.
    QTest::newRow("restauro do histórico")
        << "2024-02" << QDateTime(QDate(2024, 4, 10), QTime(12, 0)) << QDateTime(QDate(2024, 4, 10), QTime(12, 0))
        << QStringLiteral("DELETE FROM resumo_dias\nDELETE FROM resumo_meses\nDELETE FROM resumo_dia_artigos\n"
                          "DELETE FROM resumo_mes_artigos\nDELETE FROM doc_linhas WHERE doc_id = 9\n"
                          "DELETE FROM docs WHERE id = 9\n")
               + tosta.arg(32).arg(QLatin1String("2024-03-12"), QLatin1String("09:00:00"))
               + tosta.arg(33).arg(QLatin1String("2024-03-31"), QLatin1String("23:59:59"))
        << 10 << 11;
}

// While another program holds the store's write lock, a report does not wait for it: it
// reads the documents as they stand and sums nothing. What that program then writes is in
// the next report, which sums again: no month is summed from a day's sums that its commit
// made stale, whenever it comes.
void TstRelatorios::somaNaoEsperaPorOutroPrograma()
{
    QFETCH(QString, lidoAntes);
    QFETCH(QDateTime, relogioAntes);
    QFETCH(QDateTime, relogio);
    QFETCH(QString, escrita);
    QFETCH(int, docsAntes);
    QFETCH(int, docsDepois);
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    // A sale of the month's last day, which its summary holds.
    QVERIFY(inserirVenda(*t, 30, "2024-03-31", "12:00:00", "TOS", "Tosta", 1, 3.50));
    t->db()->definirRelogio([relogioAntes] { return relogioAntes; });
    const QDate mes = QDate::fromString(lidoAntes + QStringLiteral("-01"), Qt::ISODate);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, mes.toString(Qt::ISODate),
                                             mes.addMonths(1).addDays(-1).toString(Qt::ISODate)),
             QString());
    t->db()->definirRelogio([relogio] { return relogio; });

    SegundoPrograma outro(QStringLiteral("escritor"), t->caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QStringLiteral("1500")},
                           {QStringLiteral("POS_SEGUNDO_SQL"), escrita}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QElapsedTimer espera;
    espera.start();
    const QVariantMap durante = t->db()->relatorioVendasQml(de, ate);
    const QVariantList diario = t->db()->relatorioVendasDiarioQml(de, ate);
    QVERIFY2(espera.elapsed() < 750, qPrintable(QString::number(espera.elapsed())));
    QCOMPARE(durante.value(QStringLiteral("nDocs")).toInt(), docsAntes);
    QCOMPARE(diario.size(), 4);
    QCOMPARE(outro.esperarFim(), 0);

    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), docsDepois);
    somarOQueFicouPorSomar(t->db());
    // The month is summed again, now that the store is free.
    QCOMPARE(t->valor(QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'")).toString(),
             ate);
}

void TstRelatorios::resumosSeguemOutraLigacao_data()
{
    QTest::addColumn<QString>("escrita");
    // Line 12 is doc 10's (6 March), 13 doc 11's (6 March), 14 doc 9's (7 March);
    // payment 9 is doc 10's.
    QTest::newRow("documento substituído com outro dia")
        << "INSERT OR REPLACE INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, tot_liquido, "
           "tot_iva, tot_valor, doc_serie, doc_type, suj_taxa1, suj_valor1, suj_iva1) VALUES (10, 1, 1, 8, "
           "'2024-03-20', '10:00:00', 501, 20.00, 4.60, 24.60, 'A2024', 'FS', 23, 20.00, 4.60)";
    QTest::newRow("documento substituído pelo uid")
        << "INSERT OR REPLACE INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, tot_liquido, "
           "tot_iva, tot_valor, doc_serie, doc_type, uid) VALUES (40, 1, 1, 40, '2024-03-21', '10:00:00', 502, "
           "4.07, 0.93, 5.00, 'A2024', 'FS', 'uid-11')";
    QTest::newRow("linha substituída noutro documento")
        << "INSERT OR REPLACE INTO doc_linhas (id, doc_id, linha_f, codigo, designacao, quantidade, valor) "
           "VALUES (12, 9, 2, 'CAF', 'Café', 3, 3.30)";
    QTest::newRow("pagamento substituído noutro documento")
        << "INSERT OR REPLACE INTO doc_pagamentos (id, doc_id, metodo_cod, metodo_label, valor) "
           "VALUES (9, 9, 1, 'MB', 24.60)";
    QTest::newRow("id do documento mudado") << "UPDATE docs SET id = 50 WHERE id = 10";
    QTest::newRow("documento que toma o id de outro") << "UPDATE OR REPLACE docs SET id = 11 WHERE id = 9";
    QTest::newRow("linha que toma o id de outra") << "UPDATE OR REPLACE doc_linhas SET id = 13 WHERE id = 14";
}

// A peer's or a repair tool's own connection (without recursive triggers) that replaces
// rows, or changes a document's id, leaves the reports and the kept row counts as the
// documents give them.
void TstRelatorios::resumosSeguemOutraLigacao()
{
    QFETCH(QString, escrita);
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    QCOMPARE(t->valor(QStringLiteral("PRAGMA recursive_triggers")).toInt(), 1);
    QVERIFY(t->sql(QStringLiteral("UPDATE docs SET uid = 'uid-' || id")));
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    for (const QString &dia : {QStringLiteral("2024-03-06"), QStringLiteral("2024-03-07")})
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, dia, dia), QString());
    QCOMPARE(resumoDiferenteDasTabelas(*t), QStringList());

    QVERIFY(noFicheiro(t->caminho(), [&](QSqlQuery &q) {
        return q.exec(QStringLiteral("PRAGMA recursive_triggers")) && q.next() && q.value(0).toInt() == 0
               && q.exec(escrita);
    }));

    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    for (const QString &dia : {QStringLiteral("2024-03-06"), QStringLiteral("2024-03-07")})
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, dia, dia), QString());
    QCOMPARE(resumoDiferenteDasTabelas(*t), QStringList());
}

void TstRelatorios::diaQueNaoExiste_data()
{
    QTest::addColumn<bool>("depoisDeSomado");
    QTest::newRow("escrito depois de somados os dias") << true;
    QTest::newRow("escrito antes") << false;
}

// A document dated on a day that the calendar does not have ("2024-02-30") lies after the
// last second of 29 February and before the first of 1 March, as the bounds of the reports
// compare it: counted in every range that holds both, in no single day, as the documents
// themselves give it, whether the days around it were summed before or after it came.
void TstRelatorios::diaQueNaoExiste()
{
    QFETCH(bool, depoisDeSomado);
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    const QList<QPair<QString, QString>> periodos = {{"2024-02-01", "2024-02-29"},
                                                     {"2024-03-01", "2024-03-31"},
                                                     {"2024-02-01", "2024-03-31"},
                                                     {"2024-02-29", "2024-03-01"}};
    const QList<int> docs = {0, 9, 10, 1};
    if (depoisDeSomado) {
        for (const auto &p : periodos)
            QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second), QString());
    }
    QVERIFY(inserirVenda(*t, 40, "2024-02-30", "12:00:00", "CAF", "Café", 2, 1.60));
    for (int i = 0; i < periodos.size(); ++i) {
        const auto &p = periodos.at(i);
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second), QString());
        QCOMPARE(t->db()->relatorioVendasQml(p.first, p.second).value(QStringLiteral("nDocs")).toInt(), docs.at(i));
    }
    QStringList dias;
    for (const QVariant &v : t->db()->relatorioVendasDiarioQml(QStringLiteral("2024-02-01"), QStringLiteral("2024-03-31")))
        dias << v.toMap().value(QStringLiteral("data")).toString();
    QCOMPARE(dias, (QStringList{"2024-03-04", "2024-03-06", "2024-03-07"}));
}

// A range that reaches far into the future, or starts at the calendar's first day, costs
// what its documents do: only the days from the till's first document of the range to
// its last, and never after the till's day, are summed; a document dated after the till's
// day is read as it is.
void TstRelatorios::periodoAteAoFuturo()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QVERIFY(t->sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, "
                                  "tot_liquido, tot_iva, tot_valor, doc_serie, doc_type) "
                                  "VALUES (40, 1, 1, 40, '2030-01-01', '10:00:00', 501, 1.30, 0.30, 1.60, 'A2024', 'FS')")));
    QElapsedTimer tempo;
    tempo.start();
    const QList<QPair<QString, QString>> periodos = {
        {"2024-03-01", "9999-12-31"}, {"0001-01-01", "9999-12-31"}, {"2024-04-11", "9999-12-31"}};
    const QList<int> docs = {10, 10, 1};
    for (int i = 0; i < periodos.size(); ++i) {
        const auto &p = periodos.at(i);
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second), QString());
        QCOMPARE(t->db()->relatorioVendasQml(p.first, p.second).value(QStringLiteral("nDocs")).toInt(), docs.at(i));
    }
    // Each range read over all its calendar days would take minutes.
    QVERIFY2(tempo.elapsed() < 5000, qPrintable(QString::number(tempo.elapsed())));
    // From the first document's day (4 March) to the till's day; the months up to the day
    // before it.
    QCOMPARE(t->linhasTexto(QStringLiteral("SELECT MIN(dia), MAX(dia), COUNT(*) FROM resumo_dias")),
             QStringList{QStringLiteral("2024-03-04|2024-04-10|38")});
    QCOMPARE(t->linhasTexto(QStringLiteral("SELECT mes, ate_dia FROM resumo_meses ORDER BY mes")),
             (QStringList{QStringLiteral("2024-03|2024-03-31"), QStringLiteral("2024-04|2024-04-09")}));
}

// Articles of equal totals (one of them without a code) come in the order the documents
// themselves give them, in a day, a month and a range, read from the summaries.
void TstRelatorios::artigosDeTotaisIguaisNaOrdemDosDocumentos()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) VALUES "
                                  "(10, 2, 'ZZZ', 'Zimbro', 1, 2.00), (10, 3, NULL, 'Sem código', 1, 2.00), "
                                  "(10, 4, 'AAA', 'Amêndoa', 1, 2.00), (11, 2, 'MMM', 'Mel', 2, 2.00), "
                                  "(9, 2, 'AAA', 'Amêndoa', 1, 1.00), (9, 3, 'BBB', NULL, 1, 3.00)")));
    for (const auto &p : QList<QPair<QString, QString>>{{"2024-03-06", "2024-03-06"},
                                                         {"2024-03-01", "2024-03-31"},
                                                         {"2024-03-05", "2024-04-10"}})
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second), QString());
    // Hand-worked, 6 March: BIT 24.60, then the four of 2.00 by code from the last, the one
    // without a code after them.
    QCOMPARE(artigos(t->db()->relatorioVendasQml(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06"))
                         .value(QStringLiteral("vendasArtigos"))
                         .toList()),
             QStringLiteral("BIT Bitoque 2 24.60; ZZZ Zimbro 1 2.00; MMM Mel 2 2.00; CAF Café 1 2.00; "
                            "AAA Amêndoa 1 2.00;  Sem código 1 2.00"));
}

// When the month's summaries cannot be written, the first report is still the documents'
// own, whole, and the month stays unmarked, with none of its rows half written; the next
// report sums it.
void TstRelatorios::primeiroRelatorioDoMesSemEscritaNadaMarca()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    // Each step of the month's summing fails at its end, with its rows written.
    QVERIFY(t->sql(QStringLiteral("CREATE TEMP TRIGGER recusar BEFORE INSERT ON main.resumo_meses "
                                  "BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DB: resumos dos dias falhou .*recusado")));
    const QVariantMap primeiro = t->db()->relatorioVendasQml(de, ate);
    somarOQueFicouPorSomar(t->db());
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_meses")).toInt(), 0);
    for (const char *tabela : {"documentos", "pagamentos", "artigos"})
        QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_mes_%1").arg(QLatin1String(tabela))).toInt(), 0);
    QVERIFY(t->sql(QStringLiteral("DROP TRIGGER temp.recusar")));
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    QCOMPARE(texto(t->db()->relatorioVendasQml(de, ate)), texto(primeiro));
    somarOQueFicouPorSomar(t->db());
    QCOMPARE(t->valor(QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'")).toString(),
             ate);
}

// A month's first report, and a month's first reading day by day, read the documents as
// they are (what they cost without any summary) and sum nothing while the screen shows
// them; the summing follows once the event loop has run past the wait, and the next
// reading is the same report from the summaries. A report that lacks only a few of its
// days (today's, with a sale just made) sums them at once.
void TstRelatorios::primeiroRelatorioLeDocumentosESomaDepois()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 3, 20), QTime(12, 0)); });
    t->db()->definirEsperaDosResumos(200);
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    const QString marca = QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'");
    const QString dias = QStringLiteral("SELECT COUNT(*) FROM resumo_dias WHERE posto = 1");
    QElapsedTimer tempo;
    tempo.start();
    const QString mes = texto(t->db()->relatorioVendasQml(de, ate));
    somarOQueFicouPorSomar(t->db());
    if (tempo.elapsed() < 150) {
        QVERIFY(t->valor(marca).isNull());
        QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_mes_artigos")).toInt(), 0);
    }
    // Up to the day before the till's day, from its days with documents, 4 to 7 March.
    QTRY_COMPARE(t->valor(marca).toString(), QStringLiteral("2024-03-19"));
    QCOMPARE(t->valor(dias).toInt(), 4);
    QCOMPARE(texto(t->db()->relatorioVendasQml(de, ate)), mes);

    QVERIFY(t->sql(QStringLiteral("DELETE FROM resumo_dias")));
    tempo.restart();
    const QVariantList diario = t->db()->relatorioVendasDiarioQml(de, ate);
    somarOQueFicouPorSomar(t->db());
    if (tempo.elapsed() < 150)
        QCOMPARE(t->valor(dias).toInt(), 0);
    // From the first day with a document to the last, 4 to 7 March.
    QTRY_COMPARE(t->valor(dias).toInt(), 4);
    QCOMPARE(t->db()->relatorioVendasDiarioQml(de, ate), diario);

    // Today's sale: the month's report sums that day before it reads, and the month's
    // summary stands.
    QVERIFY(inserirVenda(*t, 30, "2024-03-20", "12:00:00", "TOS", "Tosta", 1, 3.50));
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 10);
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_dias WHERE dia = '2024-03-20'")).toInt(), 1);
    QCOMPARE(t->valor(marca).toString(), QStringLiteral("2024-03-19"));
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());

    // Three months not summed (their marks gone, as after a restore), and days: one write
    // transaction a turn of the event loop at most, so that the console answers between
    // them: a turn adds one month, or days and no month.
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    t->db()->definirEsperaDosResumos(0);
    QVERIFY(t->sql(QStringLiteral("DELETE FROM resumo_meses")));
    QVERIFY(inserirVenda(*t, 31, "2024-02-10", "12:00:00", "TOS", "Tosta", 1, 3.50));
    QVERIFY(inserirVenda(*t, 32, "2024-04-02", "12:00:00", "TOS", "Tosta", 1, 3.50));
    const QString meses = QStringLiteral("SELECT group_concat(mes || ' ' || ate_dia, ', ') FROM "
                                         "(SELECT mes, ate_dia FROM resumo_meses WHERE posto = 1 ORDER BY mes)");
    QVERIFY(t->valor(meses).isNull());
    QCOMPARE(t->db()->relatorioVendasQml(QStringLiteral("2024-02-01"), QStringLiteral("2024-04-30"))
                 .value(QStringLiteral("nDocs"))
                 .toInt(),
             12);
    QVERIFY(t->valor(meses).isNull());
    QVERIFY(voltasAteSomado(*t) >= 5);
    QCOMPARE(t->valor(meses).toString(),
             QStringLiteral("2024-02 2024-02-29, 2024-03 2024-03-31, 2024-04 2024-04-09"));
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, QStringLiteral("2024-02-01"), QStringLiteral("2024-04-30")), QString());
    // Day by day, the 53 days from 10 February to 2 April.
    QVERIFY(t->sql(QStringLiteral("DELETE FROM resumo_dias")));
    QCOMPARE(t->db()->relatorioVendasDiarioQml(QStringLiteral("2024-02-01"), QStringLiteral("2024-04-30")).size(), 6);
    QVERIFY(voltasAteSomado(*t) >= 1);
    QCOMPARE(t->valor(dias).toInt(), 53);
}

// With the summaries kept ahead (as the program keeps them), the event loop sums every day
// and month of the till's history up to yesterday while nobody touches the screen, and a
// year's first report then reads them: it asks for nothing more. A touch holds the summing
// off for the store's wait; another program's write lock postpones it, and it goes on
// once the lock is free.
void TstRelatorios::resumosAFrenteDoLeitor()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QVERIFY(inserirVenda(*t, 31, "2024-02-10", "12:00:00", "TOS", "Tosta", 1, 3.50));
    QVERIFY(inserirVenda(*t, 32, "2024-04-02", "12:00:00", "TOS", "Tosta", 1, 3.50));
    const QString marcas = QStringLiteral("SELECT (SELECT group_concat(mes || ' ' || ate_dia, ', ') FROM (SELECT mes, "
                                          "ate_dia FROM resumo_meses ORDER BY mes)) || ' / ' || (SELECT COUNT(*) FROM "
                                          "resumo_dias)");
    const QString todas = QStringLiteral("2024-02 2024-02-29, 2024-03 2024-03-31, 2024-04 2024-04-09 / 53");
    // The summing leaves the connection's own limit on its log as it found it.
    QVERIFY(t->sql(QStringLiteral("PRAGMA wal_autocheckpoint = 1234")));
    t->db()->manterResumosEmDia(true);
    QVERIFY(t->db()->resumosPorSomar());
    QVERIFY(voltasAteSomado(*t) > 1);
    QCOMPARE(t->valor(marcas).toString(), todas);
    QCOMPARE(t->valor(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt(), 1234);
    const QVariantMap ano = t->db()->relatorioVendasQml(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    QCOMPARE(ano.value(QStringLiteral("nDocs")).toInt(), 11);
    QVERIFY(!t->db()->resumosPorSomar());
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")), QString());

    // A touch of the screen: nothing is summed within the wait after it.
    t->db()->definirEsperaDosResumos(400);
    QVERIFY(t->sql(QStringLiteral("DELETE FROM resumo_meses")));
    t->db()->manterResumosEmDia(true);
    QObject ecra;
    QEvent toque(QEvent::MouseButtonPress);
    QCoreApplication::sendEvent(&ecra, &toque);
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < 200)
        QCoreApplication::processEvents();
    if (tempo.elapsed() < 350)
        QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_meses")).toInt(), 0);
    QTRY_COMPARE(t->valor(marcas).toString(), todas);

    // Another program holds the write lock: the slices wait, the work stays.
    t->db()->definirEsperaDosResumos(0);
    QVERIFY(t->sql(QStringLiteral("DELETE FROM resumo_meses")));
    t->db()->manterResumosEmDia(true);
    QVERIFY(noFicheiro(t->caminho(), [&](QSqlQuery &q) {
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        tempo.restart();
        while (tempo.elapsed() < 600)
            QCoreApplication::processEvents();
        return q.exec(QStringLiteral("COMMIT"));
    }));
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_meses")).toInt(), 0);
    QVERIFY(t->db()->resumosPorSomar());
    QTRY_COMPARE(t->valor(marcas).toString(), todas);
}

// The store closed and opened again right after slices of the summing, as a restore or the
// program's end does, while the copy of the log that follows each slice may still run on
// its thread: the store stays whole, the summing goes on after the open, and every report
// is the documents' own.
void TstRelatorios::fechadaEntreFatias()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QVERIFY(inserirVenda(*t, 31, "2024-02-10", "12:00:00", "TOS", "Tosta", 1, 3.50));
    const QString contar = QStringLiteral("SELECT (SELECT COUNT(*) FROM resumo_meses) * 1000 + "
                                          "(SELECT COUNT(*) FROM resumo_dias)");
    for (int vez = 0; vez < 12; ++vez) {
        t->db()->manterResumosEmDia(true);
        if (!t->db()->resumosPorSomar())
            break;
        const int antes = t->valor(contar).toInt();
        QElapsedTimer tempo;
        tempo.start();
        while (t->valor(contar).toInt() == antes && t->db()->resumosPorSomar() && tempo.elapsed() < 10000)
            QCoreApplication::processEvents();
        t->db()->fechar();
        QVERIFY(t->db()->ligarSqlite(t->caminho()));
    }
    QCOMPARE(t->valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    t->db()->manterResumosEmDia(true);
    QVERIFY(voltasAteSomado(*t) >= 0);
    QVERIFY(!t->db()->resumosPorSomar());
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")), QString());
    QCOMPARE(t->db()->relatorioVendasQml(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"))
                 .value(QStringLiteral("nDocs"))
                 .toInt(),
        10);
}

void TstRelatorios::marcasDeOutraVersao_data()
{
    QTest::addColumn<QString>("hora");
    QTest::addColumn<int>("dias"); // the days with documents day by day
    QTest::newRow("sem segundos") << QStringLiteral("12:00") << 1;
    QTest::newRow("sem segundos de manhã") << QStringLiteral("09:30") << 1;
    // After the day's last second: in the month, in no day.
    QTest::newRow("com fração") << QStringLiteral("23:59:59.5") << 0;
}

// Another version of the program (or a peer's SQL) empties the marks and writes its own
// for a month whose only document has a time of another shape, with that month's summary
// as it sums it: this version takes none of it as its own, and every report of the month,
// its days and its year is the documents' own, at once and after the summing.
void TstRelatorios::marcasDeOutraVersao()
{
    QFETCH(QString, hora);
    QFETCH(int, dias);
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    QVERIFY(inserirVenda(*t, 31, "2024-02-10", "12:00:00", "TOS", "Tosta", 1, 152.10));
    QVERIFY(t->sql(QStringLiteral("UPDATE docs SET h_doc = ? WHERE id = 31"), {hora}));
    const QString de = QStringLiteral("2024-02-01"), ate = QStringLiteral("2024-02-29");
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    QVERIFY(noFicheiro(t->caminho(), [](QSqlQuery &q) {
        for (const char *sql : {"DELETE FROM resumo_dias", "DELETE FROM resumo_meses", "DELETE FROM resumo_mes_documentos",
                                "DELETE FROM resumo_mes_pagamentos", "DELETE FROM resumo_mes_artigos",
                                "DELETE FROM resumo_dia_documentos", "DELETE FROM resumo_dia_artigos",
                                "INSERT INTO resumo_meses (posto, mes, ate_dia) VALUES (1, '2024-02', '2024-02-29')",
                                "INSERT INTO resumo_meses (posto, mes, ate_dia) VALUES (1, '2024-03', '2024-03-31')",
                                "INSERT INTO resumo_dias (posto, dia) VALUES (1, '2024-02-10')"}) {
            if (!q.exec(QLatin1String(sql)))
                return false;
        }
        return true;
    }));
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 1);
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("totValor")).toDouble(), 152.10);
    QCOMPARE(t->db()->relatorioVendasDiarioQml(de, ate).size(), dias);
    for (const auto &p : QList<QPair<QString, QString>>{{de, ate},
                                                         {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
                                                         {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}})
        QCOMPARE(relatorioDiferenteDosDocumentos(*t, p.first, p.second), QString());
}

// A bulk job that takes the triggers off commits its deletes first and makes them again in
// a transaction after: in between (or for good, when it is killed there) every reader
// finds them missing and reads the documents, nothing is summed, and another program's
// sale then is in every report; made again, they leave nothing kept from before.
void TstRelatorios::gatilhosForaNaoEnganamOsLeitores()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    const QStringList tabelas = {QStringLiteral("docs"), QStringLiteral("doc_linhas"), QStringLiteral("doc_pagamentos")};
    const QString gatilhos =
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name GLOB 'resumo_*'");
    const int feitos = t->valor(gatilhos).toInt();
    QVERIFY(feitos > 0);
    GatilhosPorRepor porRepor;
    QString erro;
    QVERIFY2(t->db()->emTransacao(
                 [&](QString *e) {
                     return db_semGatilhos(
                         t->db()->baseDados(), tabelas,
                         [&](QString *e2) {
                             QSqlQuery q(t->db()->baseDados());
                             if (q.exec(QStringLiteral("DELETE FROM doc_linhas WHERE doc_id = 9"))
                                 && q.exec(QStringLiteral("DELETE FROM doc_pagamentos WHERE doc_id = 9"))
                                 && q.exec(QStringLiteral("DELETE FROM docs WHERE id = 9")))
                                 return true;
                             *e2 = q.lastError().text();
                             return false;
                         },
                         e, &porRepor);
                 },
                 &erro),
             qPrintable(erro));
    QVERIFY(!porRepor.instrucoes.isEmpty());
    QCOMPARE(t->valor(gatilhos).toInt(), 0);
    // Another program sells meanwhile: no trigger drops a mark.
    QVERIFY(noFicheiro(t->caminho(), [](QSqlQuery &q) {
        return q.exec(QStringLiteral("INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, "
                                     "tot_liquido, tot_iva, tot_valor, doc_serie, doc_type, suj_taxa1, suj_valor1, "
                                     "suj_iva1) VALUES (40, 1, 1, 40, '2024-03-06', '15:00:00', 502, 2.85, 0.65, 3.50, "
                                     "'A2024', 'FS', 23, 2.85, 0.65)"))
               && q.exec(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                                        "VALUES (40, 1, 'TOS', 'Tosta', 1, 3.50)"));
    }));
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 9);
    somarOQueFicouPorSomar(t->db());
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM resumo_meses")).toInt(), 0);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());

    QVERIFY2(db_reporGatilhos(t->db(), porRepor, &erro), qPrintable(erro));
    QCOMPARE(t->valor(gatilhos).toInt(), feitos);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 9);
    QCOMPARE(resumoDiferenteDasTabelas(*t), QStringList());
}

void TstRelatorios::mesSomadoAosPassos_data()
{
    QTest::addColumn<QString>("dia"); // of a sale written while the month is half summed
    QTest::addColumn<QString>("ateDepois"); // where the month's mark stands right after it
    // After the days summed so far: the month goes on from where it stands.
    QTest::newRow("depois do que está somado") << QStringLiteral("2024-03-20") << QStringLiteral("2024-03-08");
    // Within them: the month's mark goes, and it is summed again from its first day.
    QTest::newRow("dentro do que está somado") << QStringLiteral("2024-03-06") << QString();
}

// A month of a large store is summed a few days a step, each going on from what the last
// left. A sale written between two steps leaves every report the documents' own: one
// after the days summed so far is in a later step, one within them sends the month back
// to its start.
void TstRelatorios::mesSomadoAosPassos()
{
    QFETCH(QString, dia);
    QFETCH(QString, ateDepois);
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    const QString marca = QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'");
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 9);
    QElapsedTimer tempo;
    tempo.start();
    while (t->valor(marca).toString() != QLatin1String("2024-03-08") && tempo.elapsed() < 10000)
        QCoreApplication::processEvents();
    QCOMPARE(t->valor(marca).toString(), QStringLiteral("2024-03-08"));
    QVERIFY(inserirVenda(*t, 40, dia.toLatin1().constData(), "13:00:00", "TOS", "Tosta", 1, 3.50));
    QCOMPARE(t->valor(marca).toString(), ateDepois);
    somarOQueFicouPorSomar(t->db());
    QCOMPARE(t->valor(marca).toString(), ate);
    QCOMPARE(t->db()->relatorioVendasQml(de, ate).value(QStringLiteral("nDocs")).toInt(), 10);
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
}

// The steps of a month's summing take its days while their articles' rows stay few: a day
// that sold thousands of different articles ends a step (or is one on its own), quiet days
// go several to a step.
void TstRelatorios::passosDoMesPelasLinhasDosDias()
{
    t->db()->definirRelogio([] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); });
    for (int id : { 50, 51 }) {
        QVERIFY(inserirVenda(*t, id, id == 50 ? "2024-03-11" : "2024-03-12", "13:00:00", "TOS", "Tosta", 1, 3.50));
        QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                                      "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                      "SELECT ?, i, 'A' || i, 'Artigo', 1, 0 FROM n"),
            { id }));
    }
    const QString de = QStringLiteral("2024-03-01"), ate = QStringLiteral("2024-03-31");
    const QString marca = QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = 1 AND mes = '2024-03'");
    t->db()->relatorioVendasQml(de, ate);
    QStringList marcas;
    QElapsedTimer tempo;
    tempo.start();
    while (t->db()->resumosPorSomar() && tempo.elapsed() < 20000) {
        QCoreApplication::processEvents();
        const QString m = t->valor(marca).toString();
        if (!m.isEmpty() && (marcas.isEmpty() || marcas.constLast() != m))
            marcas << m;
    }
    // 1-8 March in one step; 9-11, where the first busy day fits; the second busy day
    // with the seven quiet days after it; the rest.
    QCOMPARE(marcas.join(QStringLiteral(", ")),
        QStringLiteral("2024-03-08, 2024-03-11, 2024-03-19, 2024-03-27, 2024-03-31"));
    QCOMPARE(relatorioDiferenteDosDocumentos(*t, de, ate), QString());
}

void TstRelatorios::reciboFechoMapa()
{
    // Through the meta-object entry without the till: the summary of till 1.
    QVariantMap m;
    QVERIFY(QMetaObject::invokeMethod(t->db(), "prepararCaixaReciboFechoQml", Q_RETURN_ARG(QVariantMap, m),
                                      Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("Ana")),
                                      Q_ARG(QString, QStringLiteral("Rui")), Q_ARG(double, 80.0), Q_ARG(bool, false),
                                      Q_ARG(double, 0.0), Q_ARG(double, 0.0)));
    QCOMPARE(m[QStringLiteral("tipo")].toString(), QStringLiteral("fecho"));
    QCOMPARE(m[QStringLiteral("lojaNome")].toString(), AppFiscal::marca());
    QCOMPARE(m[QStringLiteral("dataAbertura")].toString(), QStringLiteral("2024-03-04 09:00:00"));
    QCOMPARE(m[QStringLiteral("dataFecho")].toString(), QStringLiteral("2024-03-04 18:00:00"));
    QCOMPARE(m[QStringLiteral("nDocs")].toInt(), 3);
    QVERIFY(mesmoValor(m[QStringLiteral("totValor")].toDouble(), 47.40));
    QVERIFY(m.contains(QStringLiteral("saldoContado")) && m.contains(QStringLiteral("diferenca")));
    QVERIFY(!m.contains(QStringLiteral("totLiquido")));
    QCOMPARE(m[QStringLiteral("resumoIva")].toList()[1].toMap()[QStringLiteral("taxa")].toDouble(), 13.5);
    QCOMPARE(m[QStringLiteral("vendasArtigos")].toList()[0].toMap()[QStringLiteral("designacao")].toString(),
             QStringLiteral("Bitoque grelhado"));

    const QVariantMap anulado = m[QStringLiteral("anulacoes")].toList().value(0).toMap();
    QCOMPARE(anulado[QStringLiteral("hDoc")].toString(), QStringLiteral("14:00"));
    QCOMPARE(anulado[QStringLiteral("docType")].toString(), QStringLiteral("FS"));
    const QVariantList linhas = anulado[QStringLiteral("linhas")].toList();
    QCOMPARE(linhas.size(), 2);
    QCOMPARE(linhas[0].toMap()[QStringLiteral("designacao")].toString(), QStringLiteral("PAO"));
    QVERIFY(linhas[0].toMap().contains(QStringLiteral("quantidade")));

    const QVariantList pedidos = m[QStringLiteral("pedidosAnulados")].toList();
    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(pedidos[0].toMap()[QStringLiteral("criadoEm")].toString(), QStringLiteral("11:00"));
    QCOMPARE(pedidos[1].toMap()[QStringLiteral("mesaNome")].toString(), QString());
    QCOMPARE(pedidos[1].toMap()[QStringLiteral("designacao")].toString(), QStringLiteral("CAF"));

    // A missing session: the values passed in and an empty summary.
    const QVariantMap vazio = t->db()->prepararCaixaReciboFechoQml(77, QString(), QString(), 1.5, true, 2.0, 0.5, 1);
    QCOMPARE(vazio[QStringLiteral("dataAbertura")].toString(), QString());
    QCOMPARE(vazio[QStringLiteral("nDocs")].toInt(), 0);
    QCOMPARE(vazio[QStringLiteral("diferenca")].toDouble(), 0.5);
    QVERIFY(vazio[QStringLiteral("porMetodo")].toList().isEmpty());
}

void TstRelatorios::recibosAberturaEMovimento()
{
    QVERIFY(t->db()->configSet(QStringLiteral("loja_nome"), QStringLiteral("Tasca do Rio")));
    AppFiscal::carregar(t->db());
    const QVariantMap abertura = t->db()->prepararCaixaReciboAberturaQml(4, QStringLiteral("Ana"), 50.0);
    QCOMPARE(abertura[QStringLiteral("tipo")].toString(), QStringLiteral("abertura"));
    QCOMPARE(abertura[QStringLiteral("lojaNome")].toString(), QStringLiteral("Tasca do Rio"));
    QVERIFY(QDateTime::fromString(abertura[QStringLiteral("dataHora")].toString(), QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                .isValid());

    const QVariantMap mov =
        t->db()->prepararCaixaReciboMovimentoQml(4, QStringLiteral("Sangria"), QStringLiteral("Ana"), -20.0,
                                                 QStringLiteral("  depósito"), 30.0);
    QCOMPARE(mov[QStringLiteral("tipoMov")].toString(), QStringLiteral("Sangria"));
    QCOMPARE(mov[QStringLiteral("valor")].toDouble(), -20.0);
    QCOMPARE(mov[QStringLiteral("motivo")].toString(), QStringLiteral("  depósito"));
    QCOMPARE(mov[QStringLiteral("saldoApos")].toDouble(), 30.0);
    QVERIFY(t->db()->configSet(QStringLiteral("loja_nome"), QString()));
    AppFiscal::carregar(t->db());
}

void TstRelatorios::imprimirDestinoRecusado()
{
    const QVariantMap r = t->db()->imprimirTextoQml(QString(), QStringLiteral("teste"));
    QCOMPARE(r[QStringLiteral("ok")].toBool(), false);
    QVERIFY(!r[QStringLiteral("erro")].toString().isEmpty());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstRelatorios teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_relatorios.moc"
