// Time per recorded sale, one after another, into a store that is empty and into one
// that already holds 100,000 documents of the current series (with their lines and
// payments). Each sale: 4 lines of articles that control stock, one of them by recipe,
// paid in cash; every tenth is a table sale that consolidates a printed consultation.
// Prints the median and the 99th percentile in milliseconds; the two stores should
// show the same figures.

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace medicao;

namespace {

constexpr int DOCUMENTOS = 100000;
constexpr int VENDAS = 500;
constexpr int ARTIGOS = 60;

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

// Articles that control stock, and a recipe for the last one.
bool catalogo(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery a(bd);
    a.prepare(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, baixa_stock, stock) "
                             "VALUES (?, ?, ?, ?, ?, 1, 100000)"));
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

// 100,000 earlier documents of the current series, 4 lines and one payment each, and the
// consultations of their tables.
bool historico(DatabaseManager &db)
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
    QSqlQuery c(bd);
    c.prepare(QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, posto, mesa_id, "
                             "conta_aberta_id, tot_valor, key_bin, consolidada, doc_id_final, uid) "
                             "VALUES (10, 'CM', ?, ?, 1, 1, ?, 10, ?, 1, ?, ?)"));
    const QDate inicio = QDate::currentDate().addDays(-300);
    const QByteArray chave(20, 'k');
    for (int id = 1; id <= DOCUMENTOS; ++id) {
        const QString dia = inicio.addDays(id * 300 / DOCUMENTOS).toString(QStringLiteral("yyyy-MM-dd"));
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

struct Tempos {
    double mediana = 0;
    double p99 = 0;
    int falhas = 0;
};

// Records VENDAS sales and returns the time of each registarVendaReal call.
Tempos vender(DatabaseManager &db)
{
    std::vector<double> tempos;
    tempos.reserve(VENDAS);
    Tempos r;
    for (int n = 0; n < VENDAS; ++n) {
        QList<ItemComanda> itens;
        for (int k = 0; k < 4; ++k) {
            ItemComanda item;
            item.artigo_id = k == 3 ? ARTIGOS : 1 + (n * 7 + k * 13) % (ARTIGOS - 1);
            item.codigo = QStringLiteral("A%1").arg(item.artigo_id);
            item.designacao = QStringLiteral("Artigo %1").arg(item.artigo_id);
            item.preco_unit = 0.5 + (item.artigo_id % 20) * 0.35;
            item.iva = item.artigo_id % 3 == 0 ? 13 : 23;
            item.quantidade = 1 + (n + k) % 3;
            itens.append(item);
        }
        double total = 0;
        for (const ItemComanda &i : itens)
            total += qRound64(i.preco_unit * i.quantidade * 100) / 100.0;

        int conta = 0;
        if (n % 10 == 0) {
            conta = db.abrirConta(1, 1, QString());
            db.atualizarConta(conta, itens, total);
            db.registarConsulta(itens, 1, QStringLiteral("Mesa 1"), 1, conta);
        }
        ParcelaPagamento p;
        p.metodo = QStringLiteral("cash");
        p.valor = total;
        p.recebido = 100;

        QElapsedTimer t;
        t.start();
        const DocumentoEmitido doc =
            db.registarVendaReal(conta, itens, {p}, 1, {}, QString(), QString(), QString(), QString(), QString());
        tempos.push_back(t.nsecsElapsed() / 1e6);
        if (!doc.ok) {
            ++r.falhas;
            QTextStream(stderr) << "venda falhou: " << doc.erro << '\n';
        }
    }
    r.mediana = percentil(tempos, 0.5);
    r.p99 = percentil(tempos, 0.99);
    return r;
}

void mostrar(const char *nome, const Tempos &t)
{
    saida() << qSetFieldWidth(34) << Qt::left << nome << qSetFieldWidth(0) << "mediana " << QString::number(t.mediana, 'f', 2)
            << " ms   p99 " << QString::number(t.p99, 'f', 2) << " ms" << (t.falhas ? "   FALHAS: " : "")
            << (t.falhas ? QString::number(t.falhas) : QString()) << Qt::endl;
}

bool preparar(DatabaseManager &db, const QString &pasta, bool comHistorico)
{
    QString erro;
    if (!db.ligarSqlite(pasta + QStringLiteral("/loja.sqlite")) || !catalogo(db))
        return false;
    if (comHistorico && !historico(db))
        return false;
    return db.caixaAbrir(1, 100, &erro, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The signer's fallback warning and the stock lines would swamp the timings.
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));

    saida() << VENDAS << " vendas seguidas, 4 linhas cada, uma por ficha técnica; 1 em 10 de mesa com consulta"
            << Qt::endl;

    QTemporaryDir vazia;
    DatabaseManager dbVazia;
    if (!preparar(dbVazia, vazia.path(), false)) {
        QTextStream(stderr) << "não foi possível preparar a loja vazia\n";
        return 1;
    }
    mostrar("loja sem documentos:", vender(dbVazia));

    QTemporaryDir cheia;
    DatabaseManager dbCheia;
    QElapsedTimer povoar;
    povoar.start();
    if (!preparar(dbCheia, cheia.path(), true)) {
        QTextStream(stderr) << "não foi possível preparar a loja com histórico\n";
        return 1;
    }
    saida() << "(histórico de " << DOCUMENTOS << " documentos criado em " << povoar.elapsed() / 1000.0 << " s)"
            << Qt::endl;
    mostrar("loja com 100 000 documentos:", vender(dbCheia));
    return 0;
}
