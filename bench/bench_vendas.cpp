// Time per recorded sale against the bare transaction that writes the same rows, in a
// small store (1,000 earlier documents) and a large one (100,000), measured interleaved in
// one run so both see the same machine. Each sale: 4 lines of articles that control stock,
// one of them by a recipe of two components (5 stock movements), paid in cash at the
// counter. The bare transaction writes the same rows with statements prepared once: the
// document, its 4 lines, its payment, and for each of the 5 movements the article's stock,
// the warehouse row and the movement row. Prints the medians, the 99th percentiles and the
// ratios: sale / bare in each store, and large / small (the growth with the store's size).
// In each round the sales and then the bare transactions of one store run in a row, as a
// till writes alone; the rounds alternate the two stores.

#include "app/databasemanager.h"
#include "bench/medicao.h"
#include "bench/transacaonua.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <vector>

using namespace medicao;
using namespace transacaonua;

namespace {

constexpr int ARTIGOS = 60;
constexpr int RONDAS = 10;
constexpr int VENDAS_POR_RONDA = 40;
constexpr int DOCUMENTOS_PEQUENA = 1000;
constexpr int DOCUMENTOS_GRANDE = 100000;

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

bool executar(QSqlDatabase &bd, const QString &sql)
{
    QSqlQuery q(bd);
    q.prepare(sql);
    return correr(q);
}

// Articles that control stock, and a recipe of two components for the last one.
bool catalogo(QSqlDatabase &bd)
{
    QSqlQuery a(bd);
    a.prepare(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, baixa_stock, stock) "
                             "VALUES (?, ?, ?, ?, ?, 1, 1000000)"));
    for (int i = 1; i <= ARTIGOS; ++i) {
        a.addBindValue(i);
        a.addBindValue(QStringLiteral("A%1").arg(i));
        a.addBindValue(QStringLiteral("Artigo %1").arg(i));
        a.addBindValue(0.5 + (i % 20) * 0.35);
        a.addBindValue(i % 3 == 0 ? 13 : 23);
        if (!correr(a))
            return false;
    }
    return executar(bd, QStringLiteral("INSERT INTO ficha_versoes (id, artigo_id, data_inicio, rendimento) "
                                       "VALUES (1, %1, '2000-01-01', 2)")
                            .arg(ARTIGOS))
        && executar(bd, QStringLiteral("INSERT INTO artigo_componentes (artigo_id, versao_id, ingrediente_id, quantidade) "
                                       "VALUES (%1, 1, 1, 0.5), (%1, 1, 2, 0.25)")
                            .arg(ARTIGOS));
}

// Earlier documents of the current series, 4 lines, one payment and 4 stock movements
// each, and a consultation for every tenth.
bool historico(DatabaseManager &db, int documentos)
{
    QSqlDatabase &bd = db.baseDados();
    const QString serie = db.serieAtual(1);
    if (!bd.transaction())
        return false;
    QSqlQuery d(bd);
    d.prepare(QStringLiteral("INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, d_sys, num_operador, "
                             "num_form_pag, tot_liquido, tot_iva, tot_valor, key_bin, key_chrs, doc_serie, doc_type, "
                             "atcud, uid) VALUES (?, 1, 1, ?, ?, '12:00:00', ?, 1, 2, 8.13, 1.87, 10, ?, 'abc0', ?, "
                             "'FS', ?, ?)"));
    QSqlQuery l(bd);
    l.prepare(QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, codigo, designacao, "
                             "quantidade, preco_unit, iva, valor) VALUES (?, 1, 1, ?, ?, 'A1', 'Artigo 1', 1, 2.5, 23, 2.5)"));
    QSqlQuery p(bd);
    p.prepare(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (?, 2, 'CASH', 10)"));
    QSqlQuery m(bd);
    m.prepare(QStringLiteral("INSERT INTO stock_movimentos (artigo_id, armazem_id, codigo, designacao, tipo, qtd, "
                             "stock_antes, stock_depois, doc_id, doc_type, doc_serie, numero, num_operador, uid) "
                             "VALUES (?, 1, 'A', 'Artigo', 'venda', -1, 100, 99, ?, 'FS', ?, ?, 1, ?)"));
    QSqlQuery c(bd);
    c.prepare(QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, posto, mesa_id, "
                             "conta_aberta_id, tot_valor, key_bin, consolidada, doc_id_final, uid) "
                             "VALUES (10, 'CM', ?, ?, 1, 1, ?, 10, ?, 1, ?, ?)"));
    const QDate inicio = QDate::currentDate().addDays(-300);
    const QByteArray chave(20, 'k');
    for (int id = 1; id <= documentos; ++id) {
        const QString dia = inicio.addDays(qint64(id) * 300 / documentos).toString(QStringLiteral("yyyy-MM-dd"));
        for (const QVariant &v : {QVariant(id), QVariant(id), QVariant(dia), QVariant(dia), QVariant(chave),
                                  QVariant(serie), QVariant(QStringLiteral("FA12FA1-%1").arg(id)),
                                  QVariant(QStringLiteral("hist-%1").arg(id))})
            d.addBindValue(v);
        if (!correr(d))
            return false;
        for (int n = 1; n <= 4; ++n) {
            l.addBindValue(id);
            l.addBindValue(id);
            l.addBindValue(n * 5);
            if (!correr(l))
                return false;
            for (const QVariant &v : {QVariant(1 + (id + n) % ARTIGOS), QVariant(id), QVariant(serie), QVariant(id),
                                      QVariant(QStringLiteral("mov-%1-%2").arg(id).arg(n))})
                m.addBindValue(v);
            if (!correr(m))
                return false;
        }
        p.addBindValue(id);
        if (!correr(p))
            return false;
        if (id % 10 == 0) {
            for (const QVariant &v : {QVariant(serie), QVariant(id / 10), QVariant(id), QVariant(chave), QVariant(id),
                                      QVariant(QStringLiteral("cm-%1").arg(id))})
                c.addBindValue(v);
            if (!correr(c))
                return false;
        }
    }
    return bd.commit() && executar(bd, QStringLiteral("ANALYZE"));
}

// The lines of the n-th sale: three articles sold directly and the recipe article.
QList<ItemComanda> linhasDaVenda(int n)
{
    QList<ItemComanda> itens;
    for (int k = 0; k < 4; ++k) {
        ItemComanda item;
        item.artigo_id = k == 3 ? ARTIGOS : 3 + (n * 7 + k * 13) % (ARTIGOS - 3);
        item.codigo = QStringLiteral("A%1").arg(item.artigo_id);
        item.designacao = QStringLiteral("Artigo %1").arg(item.artigo_id);
        item.preco_unit = 0.5 + (item.artigo_id % 20) * 0.35;
        item.iva = item.artigo_id % 3 == 0 ? 13 : 23;
        item.quantidade = 1 + (n + k) % 3;
        itens.append(item);
    }
    return itens;
}

// The movements of the n-th sale: three articles sold directly, and the recipe's two
// components for the fourth line (as the sale's stock deduction writes them).
QList<Movimento> movimentosDaVenda(const QList<ItemComanda> &itens)
{
    QList<Movimento> m = movimentosDiretos(itens.mid(0, 3));
    const QString ficha = QStringLiteral("Ficha: ") + itens.at(3).designacao;
    m.append({1, -0.25 * itens.at(3).quantidade, ficha});
    m.append({2, -0.125 * itens.at(3).quantidade, ficha});
    return m;
}

struct Loja {
    Loja(const char *nome, int documentos)
        : nome(nome)
        , documentos(documentos)
    {
    }
    const char *nome;
    int documentos;
    QTemporaryDir pasta;
    QString caminho() const { return pasta.path() + QStringLiteral("/loja.sqlite"); }
    TransacaoNua nua;
    // Elapsed time, and processor time (which a loaded machine's waits leave out).
    std::vector<double> venda, transacao, vendaCpu, transacaoCpu;
    int falhas = 0;
};

bool preparar(DatabaseManager &db, Loja &loja)
{
    QString erro;
    if (!db.ligarSqlite(loja.caminho()) || !catalogo(db.baseDados()) || !historico(db, loja.documentos)
        || !db.caixaAbrir(1, 100, &erro, 1))
        return false;
    return loja.nua.abrir(loja.caminho(), QStringLiteral("nua_%1").arg(QLatin1String(loja.nome)));
}

// One round in a store: the manager reopens it (as a restore would) and records the
// round's sales, then the bare connection writes the same rows. Each side starts with one
// untimed run, which warms its statements and its page cache: the two connections write
// the same file, and each one's commits empty the other's cache.
bool ronda(DatabaseManager &db, Loja &loja, int &n)
{
    if (!db.ligarSqlite(loja.caminho()))
        return false;
    ParcelaPagamento p;
    p.metodo = QStringLiteral("cash");
    p.recebido = 100;
    const int primeira = n;
    for (int k = -1; k < VENDAS_POR_RONDA; ++k) {
        const QList<ItemComanda> itens = linhasDaVenda(primeira + k);
        p.valor = totalDe(itens);
        DocumentoEmitido doc;
        const Duracao d = cronometrar([&] {
            doc = db.registarVendaReal(0, itens, {p}, 1, {}, QString(), QString(), QString(), QString(), QString());
        });
        if (!doc.ok) {
            ++loja.falhas;
            QTextStream(stderr) << "venda falhou: " << doc.erro << '\n';
        }
        if (k >= 0) {
            loja.venda.push_back(d.ms);
            loja.vendaCpu.push_back(d.cpuMs);
        }
    }
    for (int k = -1; k < VENDAS_POR_RONDA; ++k) {
        const QList<ItemComanda> itens = linhasDaVenda(primeira + k);
        bool escrita = false;
        const Duracao d = cronometrar([&] { escrita = loja.nua.escrever(itens, movimentosDaVenda(itens)); });
        if (!escrita) {
            QTextStream(stderr) << "transação nua falhou\n";
            return false;
        }
        if (k >= 0) {
            loja.transacao.push_back(d.ms);
            loja.transacaoCpu.push_back(d.cpuMs);
        }
    }
    n += VENDAS_POR_RONDA;
    return true;
}

QString ms(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The signer's fallback warning and the stock lines would swamp the timings.
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));

    Loja pequena("pequena", DOCUMENTOS_PEQUENA);
    Loja grande("grande", DOCUMENTOS_GRANDE);
    DatabaseManager db;
    QElapsedTimer povoar;
    povoar.start();
    for (Loja *loja : {&pequena, &grande}) {
        if (!preparar(db, *loja)) {
            QTextStream(stderr) << "não foi possível preparar a loja " << loja->nome << ": " << db.ultimoErro() << '\n';
            return 1;
        }
    }
    saida() << "lojas com " << DOCUMENTOS_PEQUENA << " e " << DOCUMENTOS_GRANDE << " documentos criadas em "
            << povoar.elapsed() / 1000.0 << " s" << Qt::endl;
    saida() << RONDAS << " rondas de " << VENDAS_POR_RONDA
            << " vendas por loja, alternadas; cada venda: 4 linhas com stock, uma por ficha técnica (5 movimentos)"
            << Qt::endl;

    int n = 0;
    for (int r = 0; r < RONDAS; ++r) {
        for (Loja *loja : {&pequena, &grande}) {
            if (!ronda(db, *loja, n))
                return 1;
        }
    }
    db.fechar();

    // Medians (and 99th percentiles) of elapsed time; processor-time medians beside them.
    struct Linha {
        Loja *loja;
        double venda, nua, venda99, nua99, vendaCpu, nuaCpu;
    };
    std::vector<Linha> linhas;
    for (Loja *loja : {&pequena, &grande}) {
        std::vector<double> v = loja->venda, t = loja->transacao, vc = loja->vendaCpu, tc = loja->transacaoCpu;
        linhas.push_back({loja, percentil(v, 0.5), percentil(t, 0.5), percentil(v, 0.99), percentil(t, 0.99),
                          percentil(vc, 0.5), percentil(tc, 0.5)});
    }
    saida() << "loja      documentos  venda ms: mediana (p99) cpu   nua ms: mediana (p99) cpu   venda/nua  cpu venda/nua"
            << Qt::endl;
    for (const Linha &l : linhas) {
        saida() << QString::asprintf("%-8s  %10d  %8s (%7s) %5s   %8s (%7s) %5s   %9.2f  %13.2f", l.loja->nome,
                                     l.loja->documentos, qPrintable(ms(l.venda)), qPrintable(ms(l.venda99)),
                                     qPrintable(ms(l.vendaCpu)), qPrintable(ms(l.nua)), qPrintable(ms(l.nua99)),
                                     qPrintable(ms(l.nuaCpu)), l.venda / l.nua, l.vendaCpu / l.nuaCpu)
                << (l.loja->falhas ? QStringLiteral("   FALHAS: %1").arg(l.loja->falhas) : QString()) << Qt::endl;
    }
    saida() << QString::asprintf("crescimento grande/pequena: venda %.2f (cpu %.2f), transação nua %.2f (cpu %.2f)",
                                 linhas[1].venda / linhas[0].venda, linhas[1].vendaCpu / linhas[0].vendaCpu,
                                 linhas[1].nua / linhas[0].nua, linhas[1].nuaCpu / linhas[0].nuaCpu)
            << Qt::endl;
    pequena.nua.fechar();
    grande.nua.fechar();
    return 0;
}
