// A sale under faults and competing writers: faults injected half-way through a sale,
// which must leave nothing behind; a transaction already open on the connection; a second
// program selling on the same store at the same moment; a document recorded after another
// program held the write lock; a clock set back; a connection opened again on another file.

#include "app/databasemanager.h"
#include "lojavendas.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"
#include "support/registolog.h"
#include "support/segundoprograma.h"
#include "support/vendasteste.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstVendasFalhas : public TesteLojaVendas
{
    Q_OBJECT

private Q_SLOTS:
    void init() { abrirLoja(); }
    void cleanup() { fecharLoja(); }

    void falhaInjetada_data();
    void falhaInjetada();
    void transacaoRecusada();
    void doisProgramasAVenderAoMesmoTempo();
    void momentoLidoDepoisDeOutroProgramaEscrever_data();
    void momentoLidoDepoisDeOutroProgramaEscrever();
    void relogioAtrasadoNaoRecuaNaSerie_data();
    void relogioAtrasadoNaoRecuaNaSerie();
    void ligacaoReabertaPreparaDeNovo();
};

void TstVendasFalhas::falhaInjetada_data()
{
    QTest::addColumn<QString>("gatilho");

    // Every step reports the database's text as a failed save ("Erro ao gravar: ...").
    const QString modelo = QStringLiteral("CREATE TRIGGER falha_injetada %1 BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
    QTest::newRow("documento") << modelo.arg(QStringLiteral("BEFORE INSERT ON docs"));
    QTest::newRow("segunda linha") << modelo.arg(QStringLiteral("BEFORE INSERT ON doc_linhas WHEN NEW.linha_f = 10"));
    QTest::newRow("pagamento") << modelo.arg(QStringLiteral("BEFORE INSERT ON doc_pagamentos"));
    QTest::newRow("registo da serie") << modelo.arg(QStringLiteral("BEFORE INSERT ON series_at WHEN NEW.tipo_doc = 1"));
    QTest::newRow("ligacao da consulta") << modelo.arg(QStringLiteral("BEFORE INSERT ON doc_consultas"));
    QTest::newRow("consolidacao") << modelo.arg(QStringLiteral("BEFORE UPDATE ON consultas"));
    QTest::newRow("apagar a conta") << modelo.arg(QStringLiteral("BEFORE DELETE ON contas_abertas"));
}

void TstVendasFalhas::falhaInjetada()
{
    QFETCH(QString, gatilho);

    const QList<ItemComanda> itens = {
        linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 2),
        linhaTeste(bitoque, QStringLiteral("BIT"), QStringLiteral("Bitoque"), 9.50, 13, 1),
    };
    const int conta = db()->abrirConta(1, 1, QString());
    QVERIFY(db()->atualizarConta(conta, itens, 11.10));
    const DocumentoEmitido cm = db()->registarConsulta(itens, 1, QStringLiteral("Salão 1"), 1, conta);
    QVERIFY(cm.ok);
    const QList<QVariantList> stockAntes = t->linhas(QStringLiteral("SELECT id, stock FROM artigos ORDER BY id"));
    const QList<QVariantList> seriesAntes = t->linhas(QStringLiteral("SELECT * FROM series_at ORDER BY id"));

    QVERIFY(t->sql(gatilho));
    const QList<ParcelaPagamento> paga = {parcelaTeste(QStringLiteral("cash"), 11.10, 20)};
    const DocumentoEmitido falhada =
        db()->registarVendaReal(conta, itens, paga, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY(!falhada.ok);
    QVERIFY2(falhada.erro.contains(QStringLiteral("falha injetada")), qPrintable(falhada.erro));
    QVERIFY2(falhada.erro.startsWith(QStringLiteral("Erro ao gravar: ")), qPrintable(falhada.erro));

    // Nothing of the sale is left: no document, line, payment, movement or link, the
    // stock and the series register as they were, the bill and its consultation open.
    for (const char *tabela : {"docs", "doc_linhas", "doc_pagamentos", "doc_consultas", "stock_movimentos",
                               "stock_armazem"})
        QVERIFY2(contar(*t, QLatin1String(tabela)) == 0, tabela);
    QCOMPARE(t->linhas(QStringLiteral("SELECT id, stock FROM artigos ORDER BY id")), stockAntes);
    QCOMPARE(t->linhas(QStringLiteral("SELECT * FROM series_at ORDER BY id")), seriesAntes);
    QCOMPARE(contar(*t, QStringLiteral("contas_abertas WHERE id = %1").arg(conta)), 1);
    QCOMPARE(t->valor(QStringLiteral("SELECT consolidada FROM consultas")).toInt(), 0);

    // With the fault gone the sale goes through and takes number 1: no number was used up.
    QVERIFY(t->sql(QStringLiteral("DROP TRIGGER falha_injetada")));
    const DocumentoEmitido v =
        db()->registarVendaReal(conta, itens, paga, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v.ok, qPrintable(v.erro));
    QCOMPARE(v.numero, 1);
    QCOMPARE(v.refs_cm.size(), 1);
}

void TstVendasFalhas::transacaoRecusada()
{
    // A transaction already open on the connection: the sale cannot begin its own and
    // must not write outside one.
    QSqlDatabase &bd = db()->baseDados();
    QVERIFY(bd.transaction());
    const DocumentoEmitido v = vender({parcelaTeste(QStringLiteral("mb"), 12.30)});
    QVERIFY(!v.ok);
    QVERIFY2(v.erro.startsWith(QStringLiteral("Erro ao gravar: ")), qPrintable(v.erro));
    QCOMPARE(contar(*t, QStringLiteral("docs")), 0);
    QVERIFY(bd.rollback());
}

// A second program selling on the same store at the same moment (a second start of the
// till does this) loses nothing: every sale of both is recorded, numbered once and chained.
void TstVendasFalhas::doisProgramasAVenderAoMesmoTempo()
{
    const int vendas = 40;
    SegundoPrograma outro(QStringLiteral("vendedor"), t->caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QString::number(cafe)},
                           {QStringLiteral("POS_SEGUNDO_N"), QString::number(vendas)}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    outro.enviar("vai");

    QStringList falhas;
    for (int i = 0; i < vendas; ++i) {
        const DocumentoEmitido v = vender({parcelaTeste(QStringLiteral("mb"), 12.30)});
        if (!v.ok)
            falhas << v.erro;
    }
    // Ended normally within two minutes, with no sale failed.
    const int codigoDoOutro = outro.esperarFim(120000);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    QVERIFY2(codigoDoOutro == 0, qPrintable(outro.erros()));

    // Both programs' sales, numbered 1 to 80 without a gap, each chained to the one before.
    QCOMPARE(t->linhas(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT numero), MIN(numero), MAX(numero) FROM docs")),
             (QList<QVariantList>{{2 * vendas, 2 * vendas, 1, 2 * vendas}}));
    QCOMPARE(t->linhas(QStringLiteral("SELECT num_operador, COUNT(*) FROM docs GROUP BY num_operador ORDER BY 1")),
             (QList<QVariantList>{{1, vendas}, {2, vendas}}));
    QByteArray anterior;
    const QList<QVariantList> docs =
        t->linhas(QStringLiteral("SELECT d_doc, h_doc, doc_serie, numero, tot_valor, key_bin FROM docs ORDER BY numero"));
    for (const QVariantList &d : docs) {
        const QByteArray texto = textoHashTeste(d.at(0).toString(), d.at(1).toString(), QStringLiteral("FS"),
                                                d.at(2).toString(), d.at(3).toInt(), d.at(4).toDouble(), anterior);
        QCOMPARE(d.at(5).toByteArray(), QCryptographicHash::hash(texto, QCryptographicHash::Sha1));
        anterior = d.at(5).toByteArray();
    }
    QCOMPARE(t->valor(QStringLiteral("SELECT stock FROM artigos WHERE id = %1").arg(cafe)).toDouble(), 100.0 - vendas);
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), vendas);
}

void TstVendasFalhas::momentoLidoDepoisDeOutroProgramaEscrever_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::newRow("venda") << QStringLiteral("docs");
    QTest::newRow("consulta") << QStringLiteral("consultas");
}

// Another program holds the write lock for a second and a half and records a document in
// it: the document recorded here waits for the lock, takes the next number, and its time
// is not earlier than the other's.
void TstVendasFalhas::momentoLidoDepoisDeOutroProgramaEscrever()
{
    QFETCH(QString, tabela);
    SegundoPrograma escritor(QStringLiteral("escritor"), t->caminho(),
                             {{QStringLiteral("POS_SEGUNDO_TABELA"), tabela},
                              {QStringLiteral("POS_SEGUNDO_SERIE"), serieEsperada(3)},
                              {QStringLiteral("POS_SEGUNDO_ESPERA"), QStringLiteral("1500")}});
    QVERIFY2(escritor.iniciar(), qPrintable(escritor.erros()));
    const QList<ItemComanda> linhas{linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 1)};
    const DocumentoEmitido d = tabela == QLatin1String("docs")
        ? db()->registarVendaReal(0, linhas, {parcelaTeste(QStringLiteral("mb"), 0.80)}, 1, {}, QString(), QString(),
                                  QString(), QString(), QString())
        : db()->registarConsulta(linhas, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY2(d.ok, qPrintable(d.erro));
    QCOMPARE(escritor.esperarFim(), 0);

    const QList<QVariantList> docs = t->linhas(
        QStringLiteral("SELECT numero, d_doc || ' ' || h_doc FROM %1 ORDER BY numero").arg(tabela));
    QCOMPARE(docs.size(), 2);
    QCOMPARE(d.numero, 2);
    QCOMPARE(docs.at(1).at(1).toString(), d.d_doc + QLatin1Char(' ') + d.h_doc);
    QVERIFY2(docs.at(1).at(1).toString() >= docs.at(0).at(1).toString(),
             qPrintable(docs.at(0).at(1).toString() + QStringLiteral(" > ") + docs.at(1).at(1).toString()));
}

void TstVendasFalhas::relogioAtrasadoNaoRecuaNaSerie_data()
{
    momentoLidoDepoisDeOutroProgramaEscrever_data();
}

// The clock goes back (the autumn hour change, a clock set by hand): within the series the
// documents keep the last document's date and time until the clock passes it again, the
// chain is signed over the stored moments, and each step back is logged.
void TstVendasFalhas::relogioAtrasadoNaoRecuaNaSerie()
{
    QFETCH(QString, tabela);
    const bool consulta = tabela == QLatin1String("consultas");
    const QList<ItemComanda> linhas{linhaTeste(cafe, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 1)};
    const QList<QDateTime> relogio{
        QDateTime(QDate(2026, 10, 25), QTime(1, 59, 30)),
        QDateTime(QDate(2026, 10, 25), QTime(1, 0, 10)),
        QDateTime(QDate(2026, 10, 24), QTime(23, 0, 0)),
        QDateTime(QDate(2026, 10, 25), QTime(2, 10, 0)),
    };
    const QStringList esperados{QStringLiteral("2026-10-25 01:59:30"), QStringLiteral("2026-10-25 01:59:30"),
                                QStringLiteral("2026-10-25 01:59:30"), QStringLiteral("2026-10-25 02:10:00")};
    // The till was opened before all of it (a document is never stamped before its session).
    QVERIFY(t->sql(QStringLiteral("UPDATE caixa_sessao SET data_abertura = '2026-10-24 22:00:00'")));
    RegistoLog log;
    for (int i = 0; i < relogio.size(); ++i) {
        fixarRelogio(db(), relogio.at(i));
        const DocumentoEmitido d = consulta
            ? db()->registarConsulta(linhas, 1, QStringLiteral("Salão 1"), 1, 0)
            : db()->registarVendaReal(0, linhas, {parcelaTeste(QStringLiteral("mb"), 0.80)}, 1, {}, QString(),
                                      QString(), QString(), QString(), QString());
        QVERIFY2(d.ok, qPrintable(d.erro));
        QCOMPARE(d.numero, i + 1);
        QCOMPARE(d.d_doc + QLatin1Char(' ') + d.h_doc, esperados.at(i));
    }
    // A sale takes the till's moment, which says once that the clock fell behind the last
    // stamp; a consultation's own series says each step back.
    QCOMPARE(log.contar(QStringLiteral("DB: o relógio")), consulta ? 2 : 1);

    const QString serie = serieEsperada(3).replace(0, 2, QStringLiteral("26"));
    const QList<QVariantList> docs = t->linhas(
        QStringLiteral("SELECT d_doc, h_doc, doc_serie, numero, tot_valor, key_bin FROM %1 ORDER BY numero").arg(tabela));
    QCOMPARE(docs.size(), esperados.size());
    QByteArray anterior;
    for (int i = 0; i < docs.size(); ++i) {
        const QVariantList &d = docs.at(i);
        QCOMPARE(d.at(0).toString() + QLatin1Char(' ') + d.at(1).toString(), esperados.at(i));
        QCOMPARE(d.at(2).toString(), serie);
        const QByteArray texto = textoHashTeste(d.at(0).toString(), d.at(1).toString(),
                                                consulta ? QStringLiteral("CM") : QStringLiteral("FS"),
                                                serie, d.at(3).toInt(), d.at(4).toDouble(), anterior);
        QCOMPARE(d.at(5).toByteArray(), QCryptographicHash::hash(texto, QCryptographicHash::Sha1));
        anterior = d.at(5).toByteArray();
    }
}

// The statements kept prepared belong to one connection: opened again on another file (as
// a restore does), the sale goes to the file now open, and back again to the first.
void TstVendasFalhas::ligacaoReabertaPreparaDeNovo()
{
    QVERIFY(vender({parcelaTeste(QStringLiteral("mb"), 12.30)}).ok);

    QTemporaryDir outra;
    QVERIFY(db()->ligarSqlite(outra.filePath(QStringLiteral("loja.sqlite"))));
    QVERIFY(abrirCaixaTeste(*t));
    const DocumentoEmitido v = vender({parcelaTeste(QStringLiteral("mb"), 12.30)});
    QVERIFY2(v.ok, qPrintable(v.erro));
    QCOMPARE(v.numero, 1);
    QCOMPARE(contar(*t, QStringLiteral("docs")), 1);

    QVERIFY(db()->ligarSqlite(t->caminho()));
    const DocumentoEmitido w = vender({parcelaTeste(QStringLiteral("mb"), 12.30)});
    QVERIFY2(w.ok, qPrintable(w.erro));
    QCOMPARE(w.numero, 2);
    QCOMPARE(contar(*t, QStringLiteral("docs")), 2);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstVendasFalhas teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_vendas_falhas.moc"
