// Table consultation documents ("CM"): numbering, ATCUD, their own hash chain, the stored
// rows and lines, refusals and injected faults; and the order screen's print, leave and
// pay buttons on the way from a printed consultation to the sale that consolidates it.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/textoteste.h"
#include "support/vendasteste.h"
#include "ui/front/comandawidget.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <limits>

namespace {

// Builds the series name for store 0: two digits of the year, two of the store and "01", then "A".
// In 2024 that is "240001A". The year comes from the clock, so the expected name follows the date
// of the run.
QString serieAtualTeste()
{
    return QStringLiteral("%1%2%3A")
        .arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'))
        .arg(0, 2, 10, QLatin1Char('0'))
        .arg(1, 2, 10, QLatin1Char('0'));
}

// Reads the stored SHA-1 of one consultation as raw bytes. The next document's hash text ends with
// this key, so the chain tests pass it to textoHashTeste as the previous key.
QByteArray chaveDe(BdTeste &t, qint64 id)
{
    return t.valor(QStringLiteral("SELECT key_bin FROM consultas WHERE id = %1").arg(id)).toByteArray();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts on a fresh database. That is why the tests can expect number 1, and can count or select
// rows without a WHERE clause.
class TstConsultas : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture: created in init() and deleted in cleanup(). db() dereferences it, so
    // it may be called only between the two.
    BdTeste *t = nullptr;
    DatabaseManager *db() { return t->db(); }
    // The two-line bill most tests record. Its lines round to 1.85 and 1.00, which gives the 2.85
    // expected throughout.
    QList<ItemComanda> conta;

private Q_SLOTS:
    void init();
    void cleanup();

    void primeiraConsulta();
    void duasSeguidasEncadeadas();
    void anuladaMaisAltaContinuaNumeracao();
    void semMesaNemConta();
    void recusas_data();
    void recusas();
    void falhaInjetada_data();
    void falhaInjetada();
    void transacaoRecusada();
    void invocavel();
    void taxaOuValorIlegivelRecusado_data();
    void taxaOuValorIlegivelRecusado();
    void daComandaAoDocumento();
    void consultaFalhadaNoEcra();
};

void TstConsultas::init()
{
    t = new BdTeste;
    QVERIFY(t->ok());
    // The spaces around the tax number are deliberate: primeiraConsulta expects emit_nif without
    // them, so the trimming is tested too.
    QVERIFY(t->sql(QStringLiteral("UPDATE config SET valor = ' 501234567 ' WHERE chave = 'loja_nif'")));
    // Prices with three and four decimals and a fractional quantity make rounding visible.
    // Rounding each line gives 1.85 + 1.00 = 2.85, and rounding the sum 2.85075 gives 2.85 as
    // well, so the document and the order screen agree on the total.
    conta = {linhaTeste(0, QStringLiteral("PRG"), QStringLiteral("Prego"), 1.2345, 23, 1.5),
             linhaTeste(0, QStringLiteral("PAO"), QStringLiteral("Pão"), 0.333, 6, 3)};
}

void TstConsultas::cleanup()
{
    // The answers set by the screen tests capture local variables by reference. They must be
    // removed here, because those locals are gone once the test function returns.
    definirRespostaModal(RespostaModal());
    delete t;
    t = nullptr;
}

void TstConsultas::primeiraConsulta()
{
    // No open till is needed for a consultation.
    const DocumentoEmitido cm = db()->registarConsulta(conta, 4, QStringLiteral("Salão 4"), 1, 7);
    QVERIFY2(cm.ok, qPrintable(cm.erro));
    QVERIFY(cm.doc_id >= 1);
    QCOMPARE(cm.doc_type, QStringLiteral("CM"));
    QCOMPARE(cm.doc_serie, serieAtualTeste());
    QCOMPARE(cm.numero, 1);
    // The ATCUD is the series' validation code, a hyphen and the document number. The code
    // "FA12FA1" is the one found in the series_at row further down.
    QCOMPARE(cm.atcud, QStringLiteral("FA12FA1-1"));
    QCOMPARE(cm.total, 2.85);
    QCOMPARE(cm.troco, 0.0);
    QCOMPARE(cm.emit_nif, QStringLiteral("501234567"));
    // The call names no customer, yet the document still carries a customer tax number.
    QCOMPARE(cm.adq_nif, QStringLiteral("999999990"));
    QCOMPARE(cm.d_doc, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The time of issue can't be known in advance, so only the length of "hh:mm:ss" is checked.
    // The hash check below reads the stored time back instead.
    QCOMPARE(cm.h_doc.size(), 8);
    QVERIFY(cm.refs_cm.isEmpty() && cm.pagamentos.isEmpty());
    QVERIFY(cm.adq_nome.isEmpty() && !cm.segunda_via && cm.n_via == 0);

    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The checks below address these columns by position: 0 to 10 identify the document, 11 to 13
    // are the amounts, 14 to 21 the signature and state, 22 the time and 23 the key. A column
    // added in the middle shifts all that follow it.
    const QList<QVariantList> linha = t->linhas(
        QStringLiteral("SELECT tipo_doc, doc_type, doc_serie, numero, posto, d_doc, d_sys, mesa_id, mesa_nome, "
                       "conta_aberta_id, num_operador, tot_liquido, tot_iva, tot_valor, key_chrs, key_version, "
                       "nr_cert, atcud, anulado, consolidada, doc_id_final IS NULL, length(uid), h_doc, key_bin "
                       "FROM consultas"));
    QCOMPARE(linha.size(), 1);
    const QVariantList r = linha.first();
    // 1.2345 x 1.5 = 1.85 at 23 % and 0.333 x 3 = 1.00 at 6 %.
    QCOMPARE(r.mid(0, 11), (QVariantList{10, "CM", serieAtualTeste(), 1, 1, hoje, hoje, 4, "Salão 4", 7, 1}));
    // Net value per line, rounded to the cent: 1.85 / 1.23 = 1.50 and 1.00 / 1.06 = 0.94. The tax
    // is what remains, 0.35 and 0.06, so net 2.44 and tax 0.41 add up to 2.85 again. mesmoValor
    // compares in cents because sums of doubles may differ in their last bits.
    QVERIFY(mesmoValor(r.at(11).toDouble(), 1.50 + 0.94));
    QVERIFY(mesmoValor(r.at(12).toDouble(), 0.35 + 0.06));
    QVERIFY(mesmoValor(r.at(13).toDouble(), 2.85));
    // A new consultation is neither cancelled nor consolidated and has no final document yet. The
    // uid has 36 characters, the length of a UUID with hyphens and no braces.
    QCOMPARE(r.mid(14, 8), (QVariantList{cm.key_chrs, 1, 0, "FA12FA1-1", 0, 0, 1, 36}));

    // First of its chain: the hash text ends with ";".
    const QByteArray hash = QCryptographicHash::hash(
        textoHashTeste(hoje, r.at(22).toString(), QStringLiteral("CM"), serieAtualTeste(), 1, 2.85, QByteArray()),
        QCryptographicHash::Sha1);
    // Checks the expected text itself: the total has two decimals and nothing follows the last
    // separator, since the first document has no previous key.
    QVERIFY(textoHashTeste(hoje, r.at(22).toString(), "CM", serieAtualTeste(), 1, 2.85, {}).endsWith(";2.85;"));
    QCOMPARE(r.at(23).toByteArray(), hash);

    // Lines: prices and quantities unrounded, values to the cent, unit "UN".
    QCOMPARE(t->linhas(QStringLiteral("SELECT consulta_id, linha_f, codigo, designacao, unidade, quantidade, "
                                      "preco_unit, iva, valor FROM consulta_linhas ORDER BY id")),
             (QList<QVariantList>{{cm.doc_id, 5, "PRG", "Prego", "UN", 1.5, 1.2345, 23, 1.85},
                                  {cm.doc_id, 10, "PAO", "Pão", "UN", 3, 0.333, 6, 1.0}}));
    // Recording the first document also registers its series, as active and for the current year.
    QCOMPARE(t->linhas(QStringLiteral("SELECT tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa "
                                      "FROM series_at")),
             (QList<QVariantList>{{10, "CM", serieAtualTeste(), 1, "FA12FA1", QDate::currentDate().year(), 1}}));
    // A consultation is not a sale: it writes no sales document and moves no stock.
    QCOMPARE(contar(*t, QStringLiteral("docs")), 0);
    QCOMPARE(contar(*t, QStringLiteral("stock_movimentos")), 0);
}

void TstConsultas::duasSeguidasEncadeadas()
{
    const int contaId = db()->abrirConta(1, 1, QString());
    QVERIFY(db()->atualizarConta(contaId, conta, 2.85));
    // Kept to compare at the end, since printing must not alter the bill's stored items.
    const QVariant itensAntes = t->valor(QStringLiteral("SELECT itens FROM contas_abertas"));

    const DocumentoEmitido a = db()->registarConsulta(conta, 1, QStringLiteral("Salão 1"), 1, contaId);
    const DocumentoEmitido b = db()->registarConsulta(conta, 1, QStringLiteral("Salão 1"), 1, contaId);
    QVERIFY(a.ok && b.ok);
    QCOMPARE(b.numero, a.numero + 1);
    QCOMPARE(b.atcud, QStringLiteral("FA12FA1-2"));
    // DISTINCT leaves one row only if both consultations point to the same open bill.
    QCOMPARE(t->linhas(QStringLiteral("SELECT DISTINCT conta_aberta_id FROM consultas")),
             (QList<QVariantList>{{contaId}}));

    // The hash covers the stored date and time, so they are read back from the row rather than
    // taken from the clock, which may have moved on.
    const QList<QVariantList> r = t->linhas(QStringLiteral("SELECT d_doc, h_doc FROM consultas WHERE id = %1").arg(b.doc_id));
    const QByteArray esperado = QCryptographicHash::hash(
        textoHashTeste(r.first().at(0).toString(), r.first().at(1).toString(), QStringLiteral("CM"), serieAtualTeste(),
                       2, 2.85, chaveDe(*t, a.doc_id)),
        QCryptographicHash::Sha1);
    QCOMPARE(chaveDe(*t, b.doc_id), esperado);

    // The open bill is left as it was.
    QCOMPARE(t->valor(QStringLiteral("SELECT itens FROM contas_abertas")), itensAntes);
}

void TstConsultas::anuladaMaisAltaContinuaNumeracao()
{
    const DocumentoEmitido a = db()->registarConsulta(conta, 1, QString(), 1, 0);
    const DocumentoEmitido b = db()->registarConsulta(conta, 1, QString(), 1, 0);
    // Cancels the highest number. A next number taken only from documents still valid would give 2
    // a second time.
    QVERIFY(t->sql(QStringLiteral("UPDATE consultas SET anulado = 1 WHERE id = %1").arg(b.doc_id)));
    const DocumentoEmitido c = db()->registarConsulta(conta, 1, QString(), 1, 0);
    QVERIFY(a.ok && b.ok && c.ok);
    // A cancelled number is never given again, and the chain keeps running through it:
    // the cancellation does not move a signed document out of the chain.
    QCOMPARE(c.numero, 3);
    const QList<QVariantList> r = t->linhas(QStringLiteral("SELECT d_doc, h_doc FROM consultas WHERE id = %1").arg(c.doc_id));
    QCOMPARE(chaveDe(*t, c.doc_id),
             QCryptographicHash::hash(textoHashTeste(r.first().at(0).toString(), r.first().at(1).toString(),
                                                     QStringLiteral("CM"), serieAtualTeste(), 3, 2.85,
                                                     chaveDe(*t, b.doc_id)),
                                      QCryptographicHash::Sha1));
}

void TstConsultas::semMesaNemConta()
{
    const DocumentoEmitido cm = db()->registarConsulta(conta, 0, QString(), 1, 0);
    QVERIFY(cm.ok);
    // Table 0, a null name and bill 0 mean "none" and are stored as NULL, not as 0 or empty text.
    QCOMPARE(t->linhas(QStringLiteral("SELECT mesa_id IS NULL, mesa_nome IS NULL, conta_aberta_id IS NULL FROM consultas")),
             (QList<QVariantList>{{1, 1, 1}}));
}

// Each row gives the SQL to run first, the price of the single line, whether the bill is empty,
// the expected message and how many series must exist afterwards. The price is unused when the
// bill is empty.
void TstConsultas::recusas_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<double>("preco");
    QTest::addColumn<bool>("vazia");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("series");

    QTest::newRow("conta vazia") << QString() << 1.0 << true << tx("erro.conta_vazia") << 0;
    // NaN makes every ordered comparison false, so a plain check such as "price < 0" would let it
    // through.
    QTest::newRow("preco NaN") << QString() << std::numeric_limits<double>::quiet_NaN() << false
                               << tx("pagamento.valor_insuficiente_titulo") << 0;
    // The series already exists but is switched off, so the count stays at 1. Its year is 2000 and
    // it is still the row that blocks the document, so the refusal does not depend on the year.
    QTest::newRow("serie desativada")
        << QStringLiteral("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, ano, ativa) "
                          "VALUES (10, 'CM', '%1', 1, 2000, 0)")
               .arg(serieAtualTeste())
        << 1.0 << false << tx("fis.serie_at_desativada_erro", {{"doc_type", "CM"}, {"serie", serieAtualTeste()}})
        << 1;
}

void TstConsultas::recusas()
{
    QFETCH(QString, preparar);
    QFETCH(double, preco);
    QFETCH(bool, vazia);
    QFETCH(QString, erro);
    QFETCH(int, series);

    if (!preparar.isEmpty())
        QVERIFY(t->sql(preparar));
    const QList<ItemComanda> itens =
        vazia ? QList<ItemComanda>() : QList<ItemComanda>{linhaTeste(0, "X", "Menu", preco, 23, 1)};
    const DocumentoEmitido cm = db()->registarConsulta(itens, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY(!cm.ok);
    QCOMPARE(cm.erro, erro);
    QCOMPARE(contar(*t, QStringLiteral("consultas")), 0);
    QCOMPARE(contar(*t, QStringLiteral("consulta_linhas")), 0);
    // A refusal must not leave a newly registered series behind either.
    QCOMPARE(contar(*t, QStringLiteral("series_at")), series);
}

void TstConsultas::falhaInjetada_data()
{
    QTest::addColumn<QString>("gatilho");
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so earlier
    // inserts disappear only if registarConsulta rolls back. All the triggers share one name so
    // that a single DROP removes whichever was made.
    const QString modelo = QStringLiteral("CREATE TRIGGER falha_injetada %1 BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
    QTest::newRow("consulta") << modelo.arg(QStringLiteral("BEFORE INSERT ON consultas"));
    // Lines are numbered 5, 10 and so on, so this fails on the second line, when the first has
    // already been inserted.
    QTest::newRow("segunda linha") << modelo.arg(QStringLiteral("BEFORE INSERT ON consulta_linhas WHEN NEW.linha_f = 10"));
    QTest::newRow("registo da serie") << modelo.arg(QStringLiteral("BEFORE INSERT ON series_at"));
}

void TstConsultas::falhaInjetada()
{
    QFETCH(QString, gatilho);
    QVERIFY(t->sql(gatilho));
    const DocumentoEmitido falhada = db()->registarConsulta(conta, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY(!falhada.ok);
    QVERIFY2(falhada.erro.contains(QStringLiteral("falha injetada")), qPrintable(falhada.erro));
    for (const char *tabela : {"consultas", "consulta_linhas", "series_at"})
        QVERIFY2(contar(*t, QLatin1String(tabela)) == 0, tabela);

    // With the trigger gone, the same connection must record normally. Number 1 shows that the
    // failure used up no number, and success shows that no transaction was left open, which would
    // be refused as in transacaoRecusada.
    QVERIFY(t->sql(QStringLiteral("DROP TRIGGER falha_injetada")));
    const DocumentoEmitido cm = db()->registarConsulta(conta, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY2(cm.ok, qPrintable(cm.erro));
    QCOMPARE(cm.numero, 1);
}

void TstConsultas::transacaoRecusada()
{
    // A transaction already open on the connection: the consultation cannot begin its own,
    // so it is refused as a failed save and writes nothing.
    QSqlDatabase &bd = db()->baseDados();
    QVERIFY(bd.transaction());
    const DocumentoEmitido cm = db()->registarConsulta(conta, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY(!cm.ok);
    QVERIFY2(cm.erro.startsWith(QStringLiteral("Erro ao gravar: ")), qPrintable(cm.erro));
    QCOMPARE(contar(*t, QStringLiteral("consultas")), 0);
    // The rollback succeeds only if the test's own transaction is still open, so the refused call
    // must not have ended it.
    QVERIFY(bd.rollback());
}

void TstConsultas::invocavel()
{
    const QVariantList itens = {QVariantMap{{"codigo", "CAF"}, {"designacao", "Café"}, {"preco_unit", 0.80}}};
    QVariantMap m;
    // Called by name through the meta-object system, as QML does. This fails if the method is no
    // longer invokable or its parameter types change.
    QVERIFY(QMetaObject::invokeMethod(db(), "registarConsultaQml", Q_RETURN_ARG(QVariantMap, m), Q_ARG(int, 2),
                                      Q_ARG(QString, QStringLiteral("Salão 2")), Q_ARG(int, 1),
                                      Q_ARG(QVariantList, itens)));
    QVERIFY2(m.value("ok").toBool(), qPrintable(m.value("erro").toString()));
    // QVariantMap returns its keys sorted, so the list is alphabetical. It is the exact set handed
    // to QML: a key added, removed or renamed fails here.
    QCOMPARE(m.keys(), (QStringList{"adq_nif", "atcud", "d_doc", "doc_id", "doc_serie", "doc_type", "emit_nif", "erro",
                                    "h_doc", "key_chrs", "n_via", "nr_cert", "numero", "ok", "refs_cm",
                                    "segunda_via", "total", "troco"}));
    QCOMPARE(m.value("doc_type").toString(), QStringLiteral("CM"));
    QCOMPARE(m.value("refs_cm").toStringList(), QStringList());
    // Missing "iva" and "quantidade" are 23 % and 1.
    QCOMPARE(t->linhas(QStringLiteral("SELECT iva, quantidade, valor FROM consulta_linhas")),
             (QList<QVariantList>{{23, 1, 0.8}}));
    // The bill argument was left out, and its default is stored as NULL. The second call passes 9
    // and expects it in the row.
    QCOMPARE(t->valor(QStringLiteral("SELECT conta_aberta_id IS NULL FROM consultas")).toInt(), 1);

    QVERIFY(QMetaObject::invokeMethod(db(), "registarConsultaQml", Q_RETURN_ARG(QVariantMap, m), Q_ARG(int, 2),
                                      Q_ARG(QString, QStringLiteral("Salão 2")), Q_ARG(int, 1),
                                      Q_ARG(QVariantList, itens), Q_ARG(int, 9)));
    QCOMPARE(m.value("numero").toInt(), 2);
    QCOMPARE(t->valor(QStringLiteral("SELECT conta_aberta_id FROM consultas WHERE numero = 2")).toInt(), 9);
}

void TstConsultas::taxaOuValorIlegivelRecusado_data()
{
    QTest::addColumn<QVariantMap>("item");
    const QVariantMap base{{"codigo", "CAF"}, {"designacao", "Café"}, {"preco_unit", 0.80}};
    // Copies the valid item and sets one key, so each row differs from an accepted item in a
    // single value.
    auto com = [&base](const char *chave, const QVariant &v) {
        QVariantMap m = base;
        m.insert(QString::fromLatin1(chave), v);
        return m;
    };
    // At -100 % the divisor 1 + rate / 100 that takes the tax out of a price is zero. The 100 row
    // below is the first value past the upper limit.
    QTest::newRow("taxa -100") << com("iva", -100);
    QTest::newRow("taxa 100") << com("iva", 100);
    QTest::newRow("taxa 1e6") << com("iva", 1e6);
    // QVariant turns text it can't read as a number into 0 and reports that only through its ok
    // flag. Ignoring the flag would issue a line at 0.00.
    QTest::newRow("preco com virgula") << com("preco_unit", "0,80");
    QTest::newRow("quantidade texto") << com("quantidade", "duas");
    QTest::newRow("taxa texto") << com("iva", "normal");
}

// A rate outside 0 to below 100 %, or an amount that does not read as a number, issues
// no consultation.
void TstConsultas::taxaOuValorIlegivelRecusado()
{
    QFETCH(QVariantMap, item);
    const QVariantMap m = db()->registarConsultaQml(2, QStringLiteral("Salão 2"), 1, {item});
    QCOMPARE(m.value("ok").toBool(), false);
    QCOMPARE(m.value("erro").toString(), tx("pagamento.valor_insuficiente_titulo"));
    QCOMPARE(contar(*t, QStringLiteral("consultas")), 0);
    QCOMPARE(contar(*t, QStringLiteral("series_at")), 0);
}

void TstConsultas::daComandaAoDocumento()
{
    // The till is opened for the sale at the end; the consultations don't need it.
    QVERIFY(abrirCaixaTeste(*t));
    const int contaId = db()->abrirConta(1, 1, QString());
    QVERIFY(db()->atualizarConta(contaId, conta, 2.85));

    QStringList dialogos;
    // Accepts each dialog without showing it and notes its class, so the test can tell which
    // dialogs the page opened and in what order.
    definirRespostaModal([&dialogos](QDialog *d) {
        dialogos << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Accepted);
    });

    ComandaWidget pagina(db());
    pagina.carregarMesa(1, QStringLiteral("Salão 1"), 1, QStringLiteral("Gerente"));
    // The page must pick up the bill already open at table 1 instead of starting another.
    QCOMPARE(pagina.contaAtual(), contaId);
    auto *imprimir = pagina.findChild<QPushButton *>(QStringLiteral("botaoImprimirConta"));
    auto *pagar = pagina.findChild<QPushButton *>(QStringLiteral("botaoPagar"));
    QVERIFY(imprimir && pagar);

    // Two printed consultations: two receipts shown, both ids kept in print order.
    imprimir->click();
    imprimir->click();
    QCOMPARE(dialogos, (QStringList{"ReceiptDialog", "ReceiptDialog"}));
    const QList<QVariantList> ids = t->linhas(QStringLiteral("SELECT id FROM consultas ORDER BY numero"));
    QCOMPARE(ids.size(), 2);
    QCOMPARE(pagina.consultasImpressas(), (QList<int>{ids.at(0).at(0).toInt(), ids.at(1).at(0).toInt()}));

    // The spy has to be connected before the click, or the signal would be missed. Its arguments
    // are the bill, the items, the total and the ids of the printed consultations.
    QSignalSpy irPagar(&pagina, &ComandaWidget::irPagar);
    pagar->click();
    QCOMPARE(irPagar.count(), 1);
    const QList<QVariant> args = irPagar.takeFirst();
    QCOMPARE(args.at(0).toInt(), contaId);
    const QList<ItemComanda> itens = args.at(1).value<QList<ItemComanda>>();
    QCOMPARE(itens.size(), 2);
    // Price x quantity added up and rounded once: 1.85175 + 0.999 = 2.85075, 2.85.
    QCOMPARE(emCentimos(args.at(2).toDouble()), 285);
    const QList<int> consultas = args.at(3).value<QList<int>>();
    QCOMPARE(consultas, pagina.consultasImpressas());

    // What the payment page then records consolidates both.
    const DocumentoEmitido v =
        db()->registarVendaReal(args.at(0).toInt(), itens, {parcelaTeste(QStringLiteral("mb"), 2.85)}, 1, consultas,
                                QString(), QString(), QString(), QString(), QString());
    QVERIFY2(v.ok, qPrintable(v.erro));
    QCOMPARE(v.refs_cm.size(), 2);
    // The sale marks both consultations as consolidated and links them to itself through
    // doc_id_final.
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM consultas WHERE consolidada = 1 AND doc_id_final = %1")
                          .arg(v.doc_id))
                 .toInt(),
             2);
    // Recording the sale also removes the open bill it was paid from.
    QCOMPARE(contar(*t, QStringLiteral("contas_abertas")), 0);
}

void TstConsultas::consultaFalhadaNoEcra()
{
    const int contaId = db()->abrirConta(1, 1, QString());
    QVERIFY(db()->atualizarConta(contaId, conta, 2.85));
    // Makes the save fail inside the database, so the error has to travel from there up to the
    // message box.
    QVERIFY(t->sql(QStringLiteral("CREATE TRIGGER falha_injetada BEFORE INSERT ON consultas "
                                  "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")));

    QString titulo, texto;
    // Keeps the title and text of a message box; another kind of dialog is accepted without being
    // noted.
    definirRespostaModal([&](QDialog *d) {
        if (auto *caixa = qobject_cast<QMessageBox *>(d)) {
            titulo = caixa->windowTitle();
            texto = caixa->text();
        }
        return int(QDialog::Accepted);
    });
    ComandaWidget pagina(db());
    pagina.carregarMesa(1, QStringLiteral("Salão 1"), 1, QStringLiteral("Gerente"));
    pagina.findChild<QPushButton *>(QStringLiteral("botaoImprimirConta"))->click();

    QCOMPARE(titulo, tx("comanda.consulta_erro_titulo"));
    // With an empty reason the translated message is reduced to its fixed text, which must open
    // the message shown. The next check looks for the reason itself.
    QVERIFY2(texto.startsWith(tx("comanda.consulta_erro_msg", {{"erro", ""}})), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("falha injetada")));
    // A failed consultation must not join the printed ones, because the page hands that list to
    // the payment step.
    QVERIFY(pagina.consultasImpressas().isEmpty());
}

// The order screen is a widget, so this program needs the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TstConsultas)
#include "tst_consultas.moc"
