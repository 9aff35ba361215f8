// The bare transaction of a sale: the rows one recorded sale writes (the document, its
// lines, its payment in cash, and for each stock movement the article's stock, the
// warehouse row and the movement row), written by statements prepared once on a
// connection of its own, in a series of its own, without any of the sale's reading. What
// a sale costs beyond it is the program's own path. Header-only, like medicao.h.

#pragma once

#include "app/registos.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace transacaonua {

// One stock movement of the sale: the article, the signed quantity and its note (empty
// for an article sold directly).
struct Movimento {
    int artigo;
    // Negative for goods that leave the store: mover adds this number to the stock as it is, so -2
    // takes a stock of 10 down to 8.
    double qtd;
    QString obs;
};

// The sale's total: its lines' values, each rounded to cents.
inline double totalDe(const QList<ItemComanda> &itens)
{
    double total = 0;
    // The rounding comes before the sum: two lines worth 0.333 each count 0.33 + 0.33 = 0.66,
    // where rounding the sum would give 0.67. An empty list gives 0.
    for (const ItemComanda &i : itens)
        total += qRound64(i.preco_unit * i.quantidade * 100) / 100.0;
    return total;
}

// The movements of a sale whose every line's article is sold directly.
inline QList<Movimento> movimentosDiretos(const QList<ItemComanda> &itens)
{
    QList<Movimento> m;
    for (const ItemComanda &i : itens)
        m.append({i.artigo_id, -i.quantidade, QString()});
    return m;
}

// Holds one connection and the six statements prepared on it. The calls go abrir, then escrever
// once per sale, then fechar; escrever relies on abrir having returned true.
class TransacaoNua
{
public:
    // `nome` is the key of the connection in Qt's list and must differ from the others, since
    // addDatabase replaces a connection that already has it. SQLite compiles each statement here,
    // so a missing table or column already gives false.
    bool abrir(const QString &caminho, const QString &nome)
    {
        bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        bd.setDatabaseName(caminho);
        if (!bd.open())
            return false;
        QSqlQuery p(bd);
        // While another connection holds the write lock, SQLite waits up to 5000 ms before it
        // reports the database as busy.
        p.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        // With FULL, SQLite syncs to the disk at each commit, so that wait is part of the time
        // escrever takes.
        p.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        doc = QSqlQuery(bd);
        linha = QSqlQuery(bd);
        pagamento = QSqlQuery(bd);
        stock = QSqlQuery(bd);
        armazem = QSqlQuery(bd);
        movimento = QSqlQuery(bd);
        QStringList marcas;
        // One placeholder for each of the 48 columns named below; `valores` in escrever must hold
        // as many values, in the same order.
        for (int i = 0; i < 48; ++i)
            marcas << QStringLiteral("?");
        return doc.prepare(QStringLiteral(
                   "INSERT INTO docs (tipo_doc, posto, numero, emitido, d_doc, h_doc, d_venc, d_sys, num_operador, "
                   "num_cf, nome_cf, contribuinte, cliente_morada, cliente_cp, cliente_localidade, num_form_pag, "
                   "des_form_pag, nr_parcelas, n_dec, tot_material, tot_desconto, tot_liquido, tot_iva, tot_valor, "
                   "suj_taxa1, suj_valor1, suj_iva1, suj_taxa2, suj_valor2, suj_iva2, suj_taxa3, suj_valor3, "
                   "suj_iva3, suj_taxa4, suj_valor4, suj_iva4, recebido, pago, pendente, key_bin, key_chrs, "
                   "key_version, nr_cert, doc_serie, doc_type, atcud, obs, uid) VALUES (%1)")
                               .arg(marcas.join(QStringLiteral(", "))))
            && linha.prepare(QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, codigo, "
                                            "designacao, unidade, quantidade, com_iva, preco_unit, iva, valor, opr) "
                                            "VALUES (?, 1, 1, ?, ?, ?, ?, 'un', ?, 1, ?, ?, ?, 1)"))
            && pagamento.prepare(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor, "
                                                "criado_em) VALUES (?, 2, 'CASH', ?, ?)"))
            && stock.prepare(QStringLiteral("UPDATE artigos SET stock = ROUND(stock + ?, 3) WHERE id = ?"))
            && armazem.prepare(QStringLiteral("INSERT INTO stock_armazem (artigo_id, armazem_id, stock) "
                                              "VALUES (?, 1, ROUND(?, 3)) ON CONFLICT (artigo_id, armazem_id) "
                                              "DO UPDATE SET stock = ROUND(stock + ?, 3)"))
            && movimento.prepare(QStringLiteral("INSERT INTO stock_movimentos (artigo_id, armazem_id, codigo, designacao, "
                                                "tipo, qtd, stock_antes, stock_depois, doc_id, doc_type, doc_serie, "
                                                "numero, num_operador, obs, uid) "
                                                "VALUES (?, 1, ?, ?, 'venda', ?, 0, 0, ?, 'FS', 'NUA', ?, 1, ?, ?)"));
    }

    void fechar()
    {
        // The statements must let go of the connection before removeDatabase, otherwise Qt warns
        // that it is still in use.
        for (QSqlQuery *q : {&doc, &linha, &pagamento, &stock, &armazem, &movimento})
            *q = QSqlQuery();
        // Read now, because `bd` has no name left once it is reset below, and removeDatabase needs
        // it.
        const QString nome = bd.connectionName();
        bd.close();
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }

    // Writes one sale as one transaction and returns true when its COMMIT succeeds. `ok` carries
    // the first failure to the end: later statements are skipped and the rows already written are
    // rolled back.
    bool escrever(const QList<ItemComanda> &itens, const QList<Movimento> &movimentos)
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const QString d = agora.toString(QStringLiteral("yyyy-MM-dd"));
        const QString h = agora.toString(QStringLiteral("HH:mm:ss"));
        const double total = totalDe(itens);
        ++numero;
        QSqlQuery inicio(bd);
        // IMMEDIATE takes the write lock at once, so a wait for another writer happens here and
        // not halfway through the rows.
        if (!inicio.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        // Bound by position, in the order of the columns in abrir. The whole total goes to the
        // 23.0 group with no tax worked out, the other groups stay at zero value, and the empty
        // QVariant stores NULL in obs.
        const QVariantList valores = {1, 1, numero, 1, d, h, d, d, 1, 0, QStringLiteral("Consumidor Final"),
                                      QStringLiteral("999999990"), QString(), QString(), QString(), 2,
                                      QStringLiteral("M:|CASH"), 1, 2, total, 0.0, total, 0.0, total, 23.0, total,
                                      0.0, 13.0, 0.0, 0.0, 6.0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0, 100.0, 0.0,
                                      QByteArray(20, 'n'), QStringLiteral("nua0"), 1, 0, QStringLiteral("NUA"),
                                      QStringLiteral("FS"), QStringLiteral("NUA-%1").arg(numero), QVariant(),
                                      QUuid::createUuid().toString(QUuid::WithoutBraces)};
        for (const QVariant &v : valores)
            doc.addBindValue(v);
        bool ok = doc.exec();
        const qint64 docId = doc.lastInsertId().toLongLong();
        // Lines are numbered in steps of five: 5, 10, 15.
        int linhaF = 5;
        for (const ItemComanda &i : itens) {
            for (const QVariant &v : {QVariant(docId), QVariant(numero), QVariant(linhaF), QVariant(i.codigo),
                                      QVariant(i.designacao), QVariant(i.quantidade), QVariant(i.preco_unit),
                                      QVariant(i.iva), QVariant(i.preco_unit * i.quantidade)})
                linha.addBindValue(v);
            ok = ok && linha.exec();
            linhaF += 5;
        }
        pagamento.addBindValue(docId);
        pagamento.addBindValue(total);
        pagamento.addBindValue(d + QLatin1Char(' ') + h);
        ok = ok && pagamento.exec();
        for (const Movimento &m : movimentos)
            ok = ok && mover(m, docId);
        QSqlQuery fim(bd);
        if (!ok) {
            fim.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        return fim.exec(QStringLiteral("COMMIT"));
    }

private:
    bool mover(const Movimento &m, qint64 docId)
    {
        stock.addBindValue(m.qtd);
        stock.addBindValue(m.artigo);
        armazem.addBindValue(m.artigo);
        // Bound twice because the statement uses it in two places: as the stock of a new warehouse
        // row, or as the amount added to an existing one. With -2, a missing row starts at -2 and
        // a row of 10 becomes 8.
        armazem.addBindValue(m.qtd);
        armazem.addBindValue(m.qtd);
        // Code and name are built from the id ("A7" and "Artigo 7" for article 7), which spares a
        // read of the article.
        for (const QVariant &v : {QVariant(m.artigo), QVariant(QStringLiteral("A%1").arg(m.artigo)),
                                  QVariant(QStringLiteral("Artigo %1").arg(m.artigo)), QVariant(m.qtd), QVariant(docId),
                                  QVariant(numero), m.obs.isEmpty() ? QVariant() : QVariant(m.obs),
                                  QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces))})
            movimento.addBindValue(v);
        return stock.exec() && armazem.exec() && movimento.exec();
    }

    QSqlDatabase bd;
    QSqlQuery doc, linha, pagamento, stock, armazem, movimento;
    // Number of the last sale tried, failed ones included. It starts at 0 and is not read from the
    // store, so a new object begins again at 1.
    int numero = 0;
};

} // namespace transacaonua
