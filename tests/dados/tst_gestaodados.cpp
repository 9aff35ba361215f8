// The management console's data: the dashboard's figures, the documents of a day, the
// lines of a document and the numbered second copy with its reprint counter.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/documentosteste.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

namespace {

// A day as ISO text counted from today, so dia(0) is today and dia(-1) would be yesterday.
QString dia(int deslocamento)
{
    return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Documents, lines and payments are put in through the helpers of documentosteste.h, and a
// DocTeste left at its defaults is a complete document of today. The figures and the second copy
// are then read through the C++ call and, in several tests, through its invokable form as well.
class TstGestaoDados : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void estatisticas();
    void estatisticasSemPagamentos();
    void documentosDoDia();
    void linhasImpressas();
    void segundaViaNumerada();
    void segundaViaDados_data();
    void segundaViaDados();
    void segundaViaRecusada_data();
    void segundaViaRecusada();
    void segundaViaComContadorBloqueado();
};

void TstGestaoDados::estatisticas()
{
    BdTeste t;
    QVERIFY(t.ok());
    // Gives a known set of sales for today and yesterday; all the figures checked below come from
    // it.
    QVERIFY(diaDeVendasTeste(t));
    // Outside this month: the same month a year ago, the last day before it and the
    // first day after it.
    const QDate hoje = QDate::currentDate();
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    // The same month a year ago catches a query that compares only the month number, and the first
    // day of next month catches one with no upper limit.
    QList<QDate> foraDoMes { hoje.addYears(-1), inicioMes.addMonths(1) };
    // On the first of a month these two are the same day. The document would then be one of
    // yesterday's and add 500 to vendas_ontem, so it is left out.
    if (inicioMes.addDays(-1) != hoje.addDays(-1))
        foraDoMes << inicioMes.addDays(-1);
    for (const QDate &fora : foraDoMes) {
        DocTeste d;
        d.data = fora.toString(QStringLiteral("yyyy-MM-dd"));
        // Large against the real totals of 35 and 40, so a single document counted by mistake
        // cannot go unnoticed.
        d.total = 500;
        QVERIFY(inserirDocTeste(t, d));
    }

    const EstatisticasGestao e = t.db()->gestaoEstatisticas();
    QCOMPARE(e.docs_hoje, 4);
    QCOMPARE(e.vendas_hoje, 35.0);
    QCOMPARE(e.vendas_ontem, 40.0);
    // Yesterday belongs to this month unless today is the first.
    QCOMPARE(e.vendas_mes, QDate::currentDate().day() == 1 ? 35.0 : 75.0);
    QCOMPARE(e.mesas_abertas, 1);
    QCOMPARE(e.artigos_ativos, 2);

    // Cash: one payment row and the till-2 document; card one row; other forms under code 0.
    QCOMPARE(e.por_metodo.size(), 3);
    QCOMPARE(e.por_metodo.at(0).metodo, QStringLiteral("💵 ") + I18n::t(QStringLiteral("pagamento.metodo_cash")));
    QCOMPARE(e.por_metodo.at(0).n, 2);
    // The three totals, 24 + 6 + 5, add up to the 35 sold today, so no sale is lost or counted
    // twice between payment rows and documents without them.
    QCOMPARE(e.por_metodo.at(0).total, 24.0);
    QCOMPARE(e.por_metodo.at(1).metodo, QStringLiteral("💳 ") + I18n::t(QStringLiteral("pagamento.metodo_mb")));
    QCOMPARE(e.por_metodo.at(1).n, 1);
    QCOMPARE(e.por_metodo.at(1).total, 6.0);
    // Unknown forms share one entry, and its label has no symbol in front, unlike cash and card.
    QCOMPARE(e.por_metodo.at(2).metodo, I18n::t(QStringLiteral("pagamento.metodo_outro_desconhecido")));
    QCOMPARE(e.por_metodo.at(2).n, 2);
    QCOMPARE(e.por_metodo.at(2).total, 5.0);

    const QVariantMap m = t.db()->gestaoEstatisticasQml();
    QCOMPARE(m.value(QStringLiteral("docs_hoje")).toInt(), 4);
    QCOMPARE(m.value(QStringLiteral("vendas_ontem")).toDouble(), 40.0);
    // In the invokable form each payment method is itself a map inside the list.
    const QVariantList porMetodo = m.value(QStringLiteral("por_metodo")).toList();
    QCOMPARE(porMetodo.size(), 3);
    QCOMPARE(porMetodo.first().toMap().value(QStringLiteral("n")).toInt(), 2);
}

void TstGestaoDados::estatisticasSemPagamentos()
{
    // Both payment queries fail: the takings are empty, the other figures stand.
    BdTeste t;
    // A default document is dated today and totals 10, the two figures expected below.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    QVERIFY(t.sql(QStringLiteral("DROP TABLE doc_pagamentos")));
    const EstatisticasGestao e = t.db()->gestaoEstatisticas();
    QCOMPARE(e.docs_hoje, 1);
    QCOMPARE(e.vendas_hoje, 10.0);
    QVERIFY(e.por_metodo.isEmpty());
}

void TstGestaoDados::documentosDoDia()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (7, 'Rita', '7777')")));
    // 205 documents go past the 200 that the list returns. Highest number first, it runs from 205
    // down to 6, and the five oldest fall out.
    for (int i = 1; i <= 205; ++i) {
        DocTeste d;
        d.data = QStringLiteral("2025-03-14");
        d.numero = i;
        // Odd numbers go to till 1 and even ones to till 2, so the order by number has to hold
        // across tills.
        d.posto = i % 2 ? 1 : 2;
        d.anulado = i == 205;
        // Only document 204 has an operator that exists. The others point to user 99, who has no
        // row; they must still be listed, with an empty name.
        d.operador = i == 204 ? QVariant(7) : QVariant(99);
        QVERIFY(inserirDocTeste(t, d));
    }
    DocTeste outroDia;
    outroDia.data = QStringLiteral("2025-03-15");
    QVERIFY(inserirDocTeste(t, outroDia));

    const QList<DocumentoResumo> docs = t.db()->gestaoDocumentos(QStringLiteral("2025-03-14"));
    QCOMPARE(docs.size(), 200);
    QCOMPARE(docs.first().numero, 205);
    QCOMPARE(docs.last().numero, 6);
    // A voided document stays in the day's list and is marked as such.
    QVERIFY(docs.first().anulado);
    QCOMPARE(docs.at(1).operador, QStringLiteral("Rita"));
    QCOMPARE(docs.at(2).operador, QString());
    QCOMPARE(docs.at(0).h_doc, QStringLiteral("12:30:00"));
    QCOMPARE(docs.at(0).doc_serie, QStringLiteral("260101A"));

    const QVariantList qml = t.db()->gestaoDocumentosQml(QStringLiteral("2025-03-14"));
    QCOMPARE(qml.size(), 200);
    const QVariantMap primeiro = qml.first().toMap();
    // Type, series and number are joined into one text for the screen, "FS 260101A/205", and the
    // operator is not passed on.
    QCOMPARE(primeiro.value(QStringLiteral("numDoc")).toString(), QStringLiteral("FS 260101A/205"));
    QCOMPARE(primeiro.value(QStringLiteral("anulado")).toBool(), true);
    QVERIFY(!primeiro.contains(QStringLiteral("operador")));
    QVERIFY(t.db()->gestaoDocumentos(QStringLiteral("2025-03-16")).isEmpty());
}

void TstGestaoDados::linhasImpressas()
{
    BdTeste t;
    const int id = inserirDocTeste(t, DocTeste());
    QVERIFY(linhaDocTeste(t, id, 2, QStringLiteral("Segunda"), 1.5, 2, 1));
    QVERIFY(linhaDocTeste(t, id, 1, QStringLiteral("Primeira"), 1, 3, 1));
    QVERIFY(linhaDocTeste(t, id, 3, QStringLiteral("Anulada"), 1, 1, 0));
    const QList<LinhaDocumento> linhas = t.db()->gestaoLinhasDoc(id);
    QCOMPARE(linhas.size(), 2);
    QCOMPARE(linhas.at(0).designacao, QStringLiteral("Primeira"));
    QCOMPARE(linhas.at(1).quantidade, 1.5);
    // The value is that of the line, 1.5 × 2 = 3, not the unit price.
    QCOMPARE(linhas.at(1).valor, 3.0);
    QCOMPARE(t.db()->gestaoLinhasDocQml(id).size(), 2);
}

void TstGestaoDados::segundaViaNumerada()
{
    BdTeste t;
    const int id = inserirDocTeste(t, DocTeste());
    QList<ItemComanda> itens;
    QString mesa;
    // A marker text: a successful call must leave erro untouched, so callers have to look at ok,
    // not at whether erro is empty.
    QString erro = QStringLiteral("intacto");

    const QDateTime antes = QDateTime::currentDateTime();
    const DocumentoEmitido primeira = t.db()->prepararReimpressao(id, itens, mesa, erro);
    QVERIFY(primeira.ok);
    QCOMPARE(erro, QStringLiteral("intacto"));
    QCOMPARE(primeira.n_via, 1);
    QVERIFY(primeira.segunda_via);
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), 1);
    const QString motivo = t.valor(QStringLiteral("SELECT motivo_reimp FROM docs WHERE id = %1").arg(id)).toString();
    QVERIFY2(motivo.startsWith(QStringLiteral("2a via #1 ")), qPrintable(motivo));
    // The prefix "2a via #1 " is 10 characters long, so the date starts at index 10. A copy number
    // of two digits would move it.
    const QDateTime quando = QDateTime::fromString(motivo.mid(10), QStringLiteral("yyyy-MM-dd HH:mm"));
    QVERIFY(quando.isValid());
    // The stored text has no seconds, so it can lie almost a minute before the real moment. 120
    // seconds leaves room for that and for a slow run.
    QVERIFY(qAbs(quando.secsTo(antes)) < 120);

    const DocumentoEmitido segunda = t.db()->prepararReimpressao(id, itens, mesa, erro);
    QCOMPARE(segunda.n_via, 2);
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), 2);
    QVERIFY(t.valor(QStringLiteral("SELECT motivo_reimp FROM docs WHERE id = %1").arg(id))
                .toString()
                .startsWith(QStringLiteral("2a via #2 ")));

    // The invokable counts as a reprint like the direct call, so the third copy gets number 3.
    // Each successful call uses up a number, even if nothing is printed afterwards.
    const QVariantMap qml = t.db()->prepararReimpressaoQml(id);
    QVERIFY(qml.value(QStringLiteral("ok")).toBool());
    QCOMPARE(qml.value(QStringLiteral("venda")).toMap().value(QStringLiteral("n_via")).toInt(), 3);
    QCOMPARE(qml.value(QStringLiteral("mesaNome")).toString(), QStringLiteral("Consumidor Final"));
}

void TstGestaoDados::segundaViaDados_data()
{
    QTest::addColumn<QString>("nomeCf");
    QTest::addColumn<QVariant>("formaPagamento");
    QTest::addColumn<QList<int>>("codigos");
    QTest::addColumn<QString>("lojaNif");
    QTest::addColumn<QString>("mesa");
    QTest::addColumn<QStringList>("metodos");
    QTest::addColumn<QString>("emitNif");

    // Payment rows take precedence over the form stored in the document: codes 1, 2 and 9 give mb,
    // cash and outros, and form 5 is ignored. The shop's tax number loses its outer spaces.
    QTest::newRow("linhas de pagamento") << "Ana" << QVariant(5) << QList<int> { 1, 2, 9 } << " 501234567 "
                                         << "Ana" << QStringList { "mb", "cash", "outros" } << "501234567";
    // Without payment rows, form 2 yields a single cash payment for the whole total. An empty
    // customer name is shown as a dash.
    QTest::newRow("sem linhas, forma 2") << "" << QVariant(2) << QList<int> {} << ""
                                         << "—" << QStringList { "cash" } << "";
    // Form 5 has no method of its own here, so the copy lists no payment rather than guessing one.
    QTest::newRow("sem linhas, forma 5") << "" << QVariant(5) << QList<int> {} << ""
                                         << "—" << QStringList {} << "";
    QTest::newRow("sem linhas, sem forma") << "Rui" << QVariant() << QList<int> {} << ""
                                           << "Rui" << QStringList {} << "";
}

void TstGestaoDados::segundaViaDados()
{
    QFETCH(QString, nomeCf);
    QFETCH(QVariant, formaPagamento);
    QFETCH(QList<int>, codigos);
    QFETCH(QString, lojaNif);
    QFETCH(QString, mesa);
    QFETCH(QStringList, metodos);
    QFETCH(QString, emitNif);

    BdTeste t;
    // An empty value stands for a setting that does not exist at all, so the row is deleted
    // instead of being saved empty.
    if (!lojaNif.isEmpty())
        QVERIFY(t.db()->configSet(QStringLiteral("loja_nif"), lojaNif));
    else
        QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'loja_nif'")));
    DocTeste d;
    d.nomeCf = nomeCf;
    d.numFormPag = formaPagamento;
    d.total = 12.5;
    d.contribuinte = QStringLiteral("123456789");
    const int id = inserirDocTeste(t, d);
    // Each row pays 2.5 while the document totals 12.5, so the amounts show whether a payment came
    // from its row or from the total.
    for (int codigo : codigos)
        QVERIFY(pagamentoDocTeste(t, id, codigo, 2.5));
    // Every line prints on the copy, the ones the detail leaves out too.
    QVERIFY(linhaDocTeste(t, id, 2, QStringLiteral("Bica"), 2, 0.8, 1));
    QVERIFY(linhaDocTeste(t, id, 1, QStringLiteral("Tosta"), 1, 3.5, 0));

    // Both outputs start with old content, so the checks prove that the call replaces the list and
    // the name instead of adding to them.
    QList<ItemComanda> itens { ItemComanda() };
    QString mesaNome = QStringLiteral("antes");
    QString erro;
    const DocumentoEmitido doc = t.db()->prepararReimpressao(id, itens, mesaNome, erro);
    QVERIFY(doc.ok);
    QCOMPARE(mesaNome, mesa);
    QCOMPARE(doc.emit_nif, emitNif);
    QCOMPARE(doc.adq_nif, QStringLiteral("123456789"));
    // The customer's name goes to mesaNome; the buyer's name stays empty even when the document
    // has one.
    QVERIFY(doc.adq_nome.isEmpty());
    QCOMPARE(doc.total, 12.5);
    QCOMPARE(doc.troco, 0.0);
    QCOMPARE(doc.doc_type, QStringLiteral("FS"));
    QCOMPARE(doc.atcud, QStringLiteral("ABCD1234-1"));
    QCOMPARE(doc.key_chrs, QStringLiteral("AbCd"));
    QCOMPARE(doc.d_doc, dia(0));
    QCOMPARE(doc.h_doc, QStringLiteral("12:30:00"));
    QCOMPARE(doc.doc_id, qint64(id));

    QStringList obtidos;
    for (const ParcelaPagamento &p : doc.pagamentos) {
        obtidos << p.metodo;
        QCOMPARE(p.recebido, 0.0);
        // Amounts received are not known for a copy, so they are 0, like the change above.
        QCOMPARE(p.valor, codigos.isEmpty() ? 12.5 : 2.5);
    }
    QCOMPARE(obtidos, metodos);

    QCOMPARE(itens.size(), 2);
    QCOMPARE(itens.at(0).designacao, QStringLiteral("Tosta"));
    QCOMPARE(itens.at(1).quantidade, 2.0);
    QCOMPARE(itens.at(1).preco_unit, 0.8);
    // Two articles: the receipt must not join them into one row.
    QVERIFY(itens.at(0).artigo_id > 0);
    QVERIFY(itens.at(1).artigo_id > 0);
    QVERIFY(itens.at(0).artigo_id != itens.at(1).artigo_id);
    QVERIFY(itens.at(1).codigo.isEmpty());
}

// Zero and negative ids are refused as invalid; a positive id with no document gets a different
// message.
void TstGestaoDados::segundaViaRecusada_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("chave");
    QTest::newRow("zero") << 0 << "erro.documento_invalido";
    QTest::newRow("negativo") << -4 << "erro.documento_invalido";
    QTest::newRow("inexistente") << 9999 << "erro.documento_nao_encontrado";
}

void TstGestaoDados::segundaViaRecusada()
{
    QFETCH(int, id);
    QFETCH(QString, chave);
    BdTeste t;
    QVERIFY(inserirDocTeste(t, DocTeste()));
    QList<ItemComanda> itens;
    QString mesa;
    QString erro;
    const DocumentoEmitido doc = t.db()->prepararReimpressao(id, itens, mesa, erro);
    QVERIFY(!doc.ok);
    QCOMPARE(erro, I18n::t(chave));
    QVERIFY(itens.isEmpty());
    // The one document in the table was not asked for, and its counter must still be 0.
    QCOMPARE(t.valor(QStringLiteral("SELECT SUM(n_reimp) FROM docs")).toInt(), 0);

    const QVariantMap qml = t.db()->prepararReimpressaoQml(id);
    // On refusal the map holds these two keys and no sale. The order is alphabetical because a
    // QVariantMap keeps its keys sorted.
    QCOMPARE(qml.keys(), (QStringList { QStringLiteral("erro"), QStringLiteral("ok") }));
    QCOMPARE(qml.value(QStringLiteral("erro")).toString(), I18n::t(chave));
}

void TstGestaoDados::segundaViaComContadorBloqueado()
{
    BdTeste t;
    const int id = inserirDocTeste(t, DocTeste());
    // The trigger aborts any update of the counter while reading still works, so the failure comes
    // exactly at the step that numbers the copy.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_reimpressao BEFORE UPDATE OF n_reimp ON docs "
                                 "BEGIN SELECT RAISE(ABORT, 'contador bloqueado'); END")));
    QList<ItemComanda> itens;
    QString mesa;
    QString erro;
    const DocumentoEmitido doc = t.db()->prepararReimpressao(id, itens, mesa, erro);
    QVERIFY(!doc.ok);
    QCOMPARE(erro, I18n::t(QStringLiteral("gestao.erro_reimprimir")));
    // Without a number there is no copy: the lines and the name must not be handed over, or an
    // uncounted copy could be printed.
    QVERIFY(itens.isEmpty());
    QVERIFY(mesa.isEmpty());
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), 0);
    // The failed attempt leaves no transaction open behind it.
    QVERIFY(t.sql(QStringLiteral("DROP TRIGGER sem_reimpressao")));
    // The same document now gets number 1, so the failed attempt used up none.
    QVERIFY(t.db()->prepararReimpressao(id, itens, mesa, erro).ok);
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstGestaoDados)
#include "tst_gestaodados.moc"
