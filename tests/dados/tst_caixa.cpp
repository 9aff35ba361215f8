// The till's cash session: opening, expected balance, withdrawals, closing and the rows
// each of them writes.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "db/db_caixa.h"
#include "support/bdteste.h"
#include "support/paginaslidas.h"
#include "support/registolog.h"
#include "support/segundoprograma.h"
#include "support/textoteste.h"
#include "support/vendasteste.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

// Runs the cash calls of DatabaseManager against a database set up anew for each test, and checks
// both what the calls return and the rows they leave behind. Tests open the till, add documents,
// withdraw or close, then read the tables back with plain SQL. Most documents are inserted
// directly so that their stamp and payment rows can be chosen freely; the clock and page-count
// tests make real sales instead. Stamps are kept as text in this format, whose fixed width makes
// text order equal to time order, and several checks rely on that. The program can also run as a
// second writer on a database, which main decides before it starts the tests.
const QString FORMATO = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A document of till `posto` stamped at `quando`, with its payment rows (method code, amount).
void documento(BdTeste &t, int id, int posto, const QDateTime &quando, double total, int formaPag, bool anulado,
               const QList<QPair<int, double>> &pagamentos)
{
    // The id also serves as the document number, since %1 stands twice in the statement. The stamp
    // is split over two columns, as the till joins d_doc and h_doc again when it compares. A
    // failed QVERIFY here leaves only this helper and marks the test as failed; the calling test
    // still runs on.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_form_pag, "
                                 "tot_valor, anulado, doc_serie, doc_type) "
                                 "VALUES (%1, 1, %2, %1, '%3', '%4', %5, %6, %7, 'A', 'FS')")
                      .arg(id)
                      .arg(posto)
                      .arg(quando.toString(QStringLiteral("yyyy-MM-dd")), quando.toString(QStringLiteral("HH:mm:ss")))
                      .arg(formaPag)
                      .arg(total)
                      .arg(anulado ? 1 : 0)));
    // An empty list leaves the document without payment rows, so its own form of payment and total
    // have to decide what counts as cash.
    for (const auto &p : pagamentos)
        QVERIFY(t.sql(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) "
                                     "VALUES (%1, %2, 'X', %3)")
                          .arg(id)
                          .arg(p.first)
                          .arg(p.second)));
}

} // namespace

// The tests share no rows: each one starts from the two users made in init() and no session. A
// test can therefore run alone or in another order, and may rename tables or add triggers without
// undoing it.
class TstCaixa : public QObject
{
    Q_OBJECT

private:
    // Made in init() and deleted in cleanup(), so it is valid only while a test runs.
    BdTeste *t = nullptr;
    // The pointer belongs to the current test's database and must not be kept beyond it.
    DatabaseManager *db() { return t->db(); }
    // Opens till 1 and returns the stored opening stamp.
    QDateTime abrir(double fundo);

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a data-driven one.
    void init();
    void cleanup();

    void postoSemSessoes();
    // Qt Test pairs a slot with the one named the same plus _data, and runs it once for each row
    // added there. Renaming one of the two without the other breaks the pairing.
    void aberturaArredondaFundo_data();
    void aberturaArredondaFundo();
    void segundaAberturaRecusada();
    void aberturaRecusadaQuandoConsultaFalha();
    void saldoEsperado();
    void movimentoLimites_data();
    void movimentoLimites();
    void movimentoEscreveLinha();
    void movimentoNumeraPorDiaEPorTabela();
    void fecharComESemContagem_data();
    void fecharComESemContagem();
    void fecharOuMoverSemCaixaAberta();
    void sessaoFechadaEntretantoNaoEhSucesso();
    void operadorRetiradoNoutroProgramaNaoRegista_data();
    void operadorRetiradoNoutroProgramaNaoRegista();
    void periodoSessao();
    void dataHoraTextoNormaliza();
    void invocaveisPorNome();
    void valoresForaDoAlcanceRecusados_data();
    void valoresForaDoAlcanceRecusados();
    void relogioAtrasadoNaoContaDuasVezes_data();
    void relogioAtrasadoNaoContaDuasVezes();
    void ultimoMomentoNaoLeOHistorico_data();
    void ultimoMomentoNaoLeOHistorico();
};

void TstCaixa::init()
{
    t = new BdTeste;
    QVERIFY(t->ok());
    // Two users are needed: 501 does most of the work, while 502 closes a session opened by
    // somebody else and stands in when 501 has been removed.
    QVERIFY(t->sql("INSERT INTO utilizadores (id, nome, pin_code) VALUES (501, 'Ana', '1111'), (502, 'Rui', '2222')"));
}

void TstCaixa::cleanup()
{
    delete t;
    t = nullptr;
}

QDateTime TstCaixa::abrir(double fundo)
{
    // A refusal is only logged, so a test that relies on the stamp can check isValid(). Reading
    // the stored text back, rather than asking the clock again, makes offsets such as one second
    // before the opening exact.
    QString erro;
    if (!db()->caixaAbrir(501, fundo, &erro, 1))
        qWarning() << "abertura falhou:" << erro;
    return QDateTime::fromString(t->valor("SELECT data_abertura FROM caixa_sessao WHERE estado = 'aberta' AND posto = 1")
                                     .toString(),
                                 FORMATO);
}

void TstCaixa::postoSemSessoes()
{
    // 0 means that no session is open. A lookup that fails gives -1 instead, and the two must not
    // be mixed up.
    QCOMPARE(db()->sessaoCaixaAberta(1), 0);
    const EstadoCaixa e = db()->caixaEstado(1);
    QVERIFY(!e.aberta);
    QCOMPARE(e.sessao_id, 0);
    QCOMPARE(e.saldo, 0.0);
    QCOMPARE(e.saldo_inicial, 0.0);
}

void TstCaixa::aberturaArredondaFundo_data()
{
    QTest::addColumn<double>("fundo");
    QTest::addColumn<double>("guardado");
    // A negative float is not refused but stored as zero.
    QTest::newRow("negativo") << -10.0 << 0.0;
    // 0.125 has an exact binary form, so this is a true half cent and shows that halves round up,
    // to 0.13.
    QTest::newRow("meio cêntimo") << 0.125 << 0.13;
    QTest::newRow("redondo") << 50.0 << 50.0;
}

void TstCaixa::aberturaArredondaFundo()
{
    QFETCH(double, fundo);
    QFETCH(double, guardado);
    // The error text starts with a marker to show that a successful opening leaves the caller's
    // string alone.
    const QString antes = QStringLiteral("intocado");
    QString erro = antes;
    QVERIFY(db()->caixaAbrir(501, fundo, &erro, 1));
    QCOMPARE(erro, antes);

    const QList<QVariantList> linhas = t->linhas(
        "SELECT posto, estado, operador_abertura, saldo_inicial, data_fecho, saldo_contado, length(uid), "
        "data_abertura FROM caixa_sessao");
    // The size is checked first because first() must not be called on an empty list; a failed
    // QCOMPARE returns before that.
    QCOMPARE(linhas.size(), 1);
    const QVariantList &s = linhas.first();
    QCOMPARE(s[0].toInt(), 1);
    QCOMPARE(s[1].toString(), QStringLiteral("aberta"));
    QCOMPARE(s[2].toInt(), 501);
    QVERIFY(mesmoValor(s[3].toDouble(), guardado));
    // The closing date and the counted amount stay NULL while the session is open.
    QVERIFY(s[4].isNull());
    QVERIFY(s[5].isNull());
    QCOMPARE(s[6].toInt(), 36);
    const QDateTime aberta = QDateTime::fromString(s[7].toString(), FORMATO);
    QVERIFY(aberta.isValid());
    // The five seconds allow for the time between the opening and this check, and for the fraction
    // of a second lost in the stored text.
    QVERIFY(qAbs(aberta.secsTo(QDateTime::currentDateTime())) < 5);

    const EstadoCaixa e = db()->caixaEstado(1);
    QVERIFY(e.aberta);
    QCOMPARE(e.sessao_id, db()->sessaoCaixaAberta(1));
    // The state carries the user's name, while the row above holds his id.
    QCOMPARE(e.operador, QStringLiteral("Ana"));
    QCOMPARE(e.data_abertura, s[7].toString());
    QVERIFY(mesmoValor(e.saldo, guardado));
}

void TstCaixa::segundaAberturaRecusada()
{
    abrir(10);
    QString erro;
    QVERIFY(!db()->caixaAbrir(501, 20, &erro, 1));
    QCOMPARE(erro, QStringLiteral("A caixa já está aberta neste posto."));
    // The refused opening has added no row.
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa_sessao").toInt(), 1);

    // Another till has its own session.
    QVERIFY(db()->caixaAbrir(501, 20, &erro, 2));
    // The limit of one open session holds for each till, not for the whole table.
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa_sessao WHERE estado = 'aberta'").toInt(), 2);
}

void TstCaixa::aberturaRecusadaQuandoConsultaFalha()
{
    // Renaming the table makes the lookup itself fail, which has to be told apart from a till that
    // has no session.
    QVERIFY(t->sql("ALTER TABLE caixa_sessao RENAME TO caixa_sessao_x"));
    QCOMPARE(db()->sessaoCaixaAberta(1), -1);
    QString erro;
    QVERIFY(!db()->caixaAbrir(501, 20, &erro, 1));
    QVERIFY(!erro.isEmpty());
    // The failure value -1 is not zero, so a plain test for non-zero would report the till as
    // already open. The message must not say that when the state could not be read.
    QVERIFY(erro != tx("erro.caixa_ja_aberta"));
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa_sessao_x").toInt(), 0);
}

// Opening with 50.00, then: 12.50 in cash (+12.50); 20.00 paid 5.00 by card and 15.00 in
// cash (+15.00); 8.00 without payment rows paid in cash (+8.00); 9.00 without payment rows
// paid otherwise (0); 30.00 cash cancelled (0); 40.00 cash a second before the opening (0);
// 7.00 cash on till 2 (0); a withdrawal of 5.25 in this session (-5.25), one of another
// session (0), a row that does not count (mp 2). Expected: 80.25.
void TstCaixa::saldoEsperado()
{
    const QDateTime a = abrir(50);
    QVERIFY(a.isValid());
    const int sessao = db()->sessaoCaixaAberta(1);
    // This document carries the very second of the opening and still counts, so the lower bound of
    // the session is inclusive.
    documento(*t, 1, 1, a, 12.50, 2, false, {{2, 12.50}});
    // The document's own form is 5, yet 15.00 of it counts: where payment rows exist they decide,
    // and only the row with code 2 is cash.
    documento(*t, 2, 1, a.addSecs(10), 20.00, 5, false, {{1, 5.00}, {2, 15.00}});
    documento(*t, 3, 1, a.addSecs(20), 8.00, 2, false, {});
    documento(*t, 4, 1, a.addSecs(20), 9.00, 1, false, {});
    documento(*t, 5, 1, a.addSecs(30), 30.00, 2, true, {{2, 30.00}});
    documento(*t, 6, 1, a.addSecs(-1), 40.00, 2, false, {{2, 40.00}});
    documento(*t, 7, 2, a.addSecs(5), 7.00, 2, false, {{2, 7.00}});
    // The withdrawals are dated long before the opening, and the first still counts, because they
    // are matched by session id and not by date. Amounts are stored negative, so they are simply
    // added. Rows 3 and 4 each differ from row 1 in one marker, mp or tm, and either is enough to
    // leave them out.
    QVERIFY(t->sql(QStringLiteral("INSERT INTO caixa (lid, posto, d, mp, tm, sessao_id, valor) VALUES "
                                  "(1, 1, '2024-01-01', 1, 'S', %1, -5.25), (2, 1, '2024-01-01', 1, 'S', %2, -100), "
                                  "(3, 1, '2024-01-01', 2, 'S', %1, -1), (4, 1, '2024-01-01', 1, 'F', %1, -1)")
                       .arg(sessao)
                       .arg(sessao + 1)));

    const EstadoCaixa e = db()->caixaEstado(1);
    QVERIFY(e.aberta);
    QVERIFY2(mesmoValor(e.saldo, 80.25), qPrintable(QString::number(e.saldo, 'f', 2)));
    QVERIFY(mesmoValor(e.saldo_inicial, 50));

    // Without a payment table the cash documents' totals stand in: 12.50 + 8.00 - 5.25.
    QVERIFY(t->sql("ALTER TABLE doc_pagamentos RENAME TO doc_pagamentos_x"));
    // The opening 50.00 is added to that sum, giving 65.25. Document 2 drops out whole, since its
    // form is not cash and the rows that showed its 15.00 can no longer be read; that is the gap
    // between 80.25 and 65.25.
    QVERIFY2(mesmoValor(db()->caixaEstado(1).saldo, 65.25), qPrintable(QString::number(db()->caixaEstado(1).saldo)));
}

void TstCaixa::movimentoLimites_data()
{
    QTest::addColumn<double>("valor");
    // An empty key means that the withdrawal is accepted.
    QTest::addColumn<QString>("chaveErro");
    QTest::addColumn<double>("saldoDepois");
    // The balance before each row is 50.00 + 12.50 = 62.50. Taking out all of it is allowed and
    // leaves zero.
    QTest::newRow("igual ao saldo") << 62.50 << QString() << 0.0;
    QTest::newRow("um cêntimo acima") << 62.51 << "erro.valor_superior_saldo" << 62.50;
    // The amount is rounded to cents before it is checked: 0.004 becomes 0.00 and is refused,
    // while 0.005 below becomes 0.01 and leaves 62.49.
    QTest::newRow("arredonda para zero") << 0.004 << "caixa.valor_msg" << 62.50;
    QTest::newRow("negativo") << -5.0 << "caixa.valor_msg" << 62.50;
    QTest::newRow("meio cêntimo sobe") << 0.005 << QString() << 62.49;
}

void TstCaixa::movimentoLimites()
{
    QFETCH(double, valor);
    QFETCH(QString, chaveErro);
    QFETCH(double, saldoDepois);
    const QDateTime a = abrir(50);
    documento(*t, 1, 1, a, 12.50, 2, false, {{2, 12.50}});

    QString erro;
    const bool ok = db()->caixaMovimento(501, QStringLiteral("Sangria"), valor, QString(), &erro, 1);
    QCOMPARE(ok, chaveErro.isEmpty());
    // This message carries the amount that is still available, so the expected text is built with
    // the currency sign and 62.50. The other refusals have a fixed text.
    if (chaveErro == QLatin1String("erro.valor_superior_saldo"))
        QCOMPARE(erro, I18n::t(chaveErro, {{QStringLiteral("valor"), AppFiscal::moeda() + QStringLiteral("62.50")}}));
    else if (!chaveErro.isEmpty())
        QCOMPARE(erro, I18n::t(chaveErro));
    // A refusal leaves no row, and an accepted withdrawal exactly one.
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa").toInt(), ok ? 1 : 0);
    QVERIFY(mesmoValor(db()->caixaEstado(1).saldo, saldoDepois));
}

void TstCaixa::movimentoEscreveLinha()
{
    abrir(100);
    const int sessao = db()->sessaoCaixaAberta(1);
    QString erro;
    // A description of blanks alone falls back to the movement's type. The amount is rounded to
    // 12.35 and stored with a minus sign.
    QVERIFY(db()->caixaMovimento(501, QStringLiteral("Saída"), 12.345, QStringLiteral("   "), &erro, 1));
    // Blanks are trimmed before the text is cut to 255 characters. In the other order the two
    // leading spaces would use up part of the limit and only 253 letters would remain.
    QVERIFY(db()->caixaMovimento(501, QStringLiteral("Sangria"), 1, QStringLiteral("  ") + QString(300, QLatin1Char('x')),
                                 &erro, 1));

    const QList<QVariantList> l = t->linhas(
        "SELECT xid, sessao_id, posto, d, mp, h, tm, tipo, doc_mov, tipo_doc, numero, operador, descricao, valor, "
        "des_info, length(uid) FROM caixa ORDER BY id");
    QCOMPARE(l.size(), 2);
    const QVariantList &r = l[0];
    // Both xid and sessao_id hold the session's id, but the row's link to the balance is
    // sessao_id.
    QCOMPARE(r[0].toInt(), sessao);
    QCOMPARE(r[1].toInt(), sessao);
    QCOMPARE(r[2].toInt(), 1);
    QCOMPARE(r[3].toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // This 1, together with the 'S' in tm, is what makes the row count in the expected balance.
    QCOMPARE(r[4].toInt(), 1);
    QVERIFY(QTime::fromString(r[5].toString(), QStringLiteral("HH:mm:ss")).isValid());
    QCOMPARE(r[6].toString(), QStringLiteral("S"));
    QCOMPARE(r[7].toString(), QStringLiteral("Saída"));
    QCOMPARE(r[8].toString(), QStringLiteral("M"));
    QCOMPARE(r[9].toInt(), 0);
    QCOMPARE(r[10].toInt(), 0);
    QCOMPARE(r[11].toInt(), 501);
    QCOMPARE(r[12].toString(), QStringLiteral("Saída"));
    QCOMPARE(r[13].toDouble(), -12.35);
    QCOMPARE(r[14].toString(), QString());
    QCOMPARE(r[15].toInt(), 36);
    QCOMPARE(l[1][12].toString(), QString(255, QLatin1Char('x')));
    // 100.00 - 12.35 - 1.00 = 86.65, so the balance uses the rounded amount, not 12.345.
    QVERIFY(mesmoValor(db()->caixaEstado(1).saldo, 86.65));
}

// `cont` counts per till and day, `lid` over the whole table.
void TstCaixa::movimentoNumeraPorDiaEPorTabela()
{
    abrir(100);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // One row is from yesterday on this till, the other from today on another till, so neither may
    // push up today's count on till 1. Their session ids, 900 and 901, let the query below leave
    // them out.
    QVERIFY(t->sql(QStringLiteral("INSERT INTO caixa (lid, posto, d, cont, sessao_id, valor) VALUES "
                                  "(41, 1, '%1', 7, 900, -1), (42, 2, '%2', 3, 901, -1)")
                       .arg(ontem, hoje)));
    QString erro;
    QVERIFY(db()->caixaMovimento(501, QStringLiteral("Sangria"), 1, QString(), &erro, 1));
    QVERIFY(db()->caixaMovimento(501, QStringLiteral("Sangria"), 1, QString(), &erro, 1));
    const QList<QVariantList> l = t->linhas("SELECT lid, cont FROM caixa WHERE sessao_id < 900 ORDER BY id");
    QCOMPARE(l.size(), 2);
    // The highest lid in the table was 42, so the new rows get 43 and 44. Their cont starts at 1
    // in spite of the 7 and the 3 already there.
    QCOMPARE(l[0][0].toInt(), 43);
    QCOMPARE(l[0][1].toInt(), 1);
    QCOMPARE(l[1][0].toInt(), 44);
    QCOMPARE(l[1][1].toInt(), 2);
}

void TstCaixa::fecharComESemContagem_data()
{
    QTest::addColumn<bool>("comContagem");
    QTest::addColumn<double>("contado");
    QTest::addColumn<double>("diferenca");
    // The difference is counted minus expected, 95 - 100 = -5, so a shortage is negative.
    QTest::newRow("falta") << true << 95.0 << -5.0;
    // The count is rounded first, 100.105 to 100.11, and the expected 100.00 is then taken from
    // it.
    QTest::newRow("sobra arredondada") << true << 100.105 << 0.11;
    // The 95 is still passed in but must be ignored: without a count there is no shortage to
    // report.
    QTest::newRow("sem contagem") << false << 95.0 << 0.0;
}

void TstCaixa::fecharComESemContagem()
{
    QFETCH(bool, comContagem);
    QFETCH(double, contado);
    QFETCH(double, diferenca);
    const QDateTime a = abrir(80);
    documento(*t, 1, 1, a, 20.00, 2, false, {{2, 20.00}});
    const int sessao = db()->sessaoCaixaAberta(1);

    // Both start at -1 so that a result which was never written cannot pass for the zero expected
    // without a count.
    double esperado = -1, dif = -1;
    QString erro;
    // The session was opened by 501 and is closed by 502, so closing is not tied to the user who
    // opened it. The expected amount is 80.00 + 20.00.
    QVERIFY(db()->caixaFechar(502, contado, comContagem, &esperado, &dif, &erro, 1));
    QVERIFY(mesmoValor(esperado, 100));
    QVERIFY(mesmoValor(dif, diferenca));

    const QList<QVariantList> l = t->linhas(QStringLiteral("SELECT estado, data_fecho, operador_fecho, saldo_esperado, "
                                                           "saldo_contado, diferenca FROM caixa_sessao WHERE id = %1")
                                                .arg(sessao));
    const QVariantList &s = l.first();
    QCOMPARE(s[0].toString(), QStringLiteral("fechada"));
    QVERIFY(QDateTime::fromString(s[1].toString(), FORMATO).isValid());
    QCOMPARE(s[2].toInt(), 502);
    QVERIFY(mesmoValor(s[3].toDouble(), 100));
    // The caller gets a difference of zero without a count, but the row keeps NULL in both
    // columns. That way a session nobody counted can be told from one that was counted and
    // matched.
    if (comContagem) {
        QVERIFY(mesmoValor(s[4].toDouble(), arredondarCentimos(contado)));
        QVERIFY(mesmoValor(s[5].toDouble(), diferenca));
    } else {
        QVERIFY(s[4].isNull());
        QVERIFY(s[5].isNull());
    }
    QCOMPARE(db()->sessaoCaixaAberta(1), 0);
}

void TstCaixa::fecharOuMoverSemCaixaAberta()
{
    // The 7s are markers: a refused closing must leave the caller's variables as they were.
    double esperado = 7, dif = 7;
    QString erro;
    QVERIFY(!db()->caixaFechar(501, 10, true, &esperado, &dif, &erro, 1));
    QCOMPARE(erro, tx("erro.caixa_nao_aberta"));
    QCOMPARE(esperado, 7.0);
    QCOMPARE(dif, 7.0);
    // Cleared so that the second message cannot be the first one left over.
    erro.clear();
    QVERIFY(!db()->caixaMovimento(501, QStringLiteral("Sangria"), 1, QString(), &erro, 1));
    QCOMPARE(erro, tx("erro.caixa_nao_aberta"));
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa").toInt(), 0);

    // The map returned to QML reports zero as the expected amount when the closing is refused.
    const QVariantMap m = db()->caixaFecharQml(501, 10, true, 1);
    QCOMPARE(m[QStringLiteral("ok")].toBool(), false);
    QCOMPARE(m[QStringLiteral("esperado")].toDouble(), 0.0);
    QCOMPARE(m[QStringLiteral("erro")].toString(), tx("erro.caixa_nao_aberta"));
}

// The session is closed by someone else between the reading of the state and the write
// (here a trigger swallows the write): the caller must not hear "done".
void TstCaixa::sessaoFechadaEntretantoNaoEhSucesso()
{
    abrir(50);
    // RAISE(IGNORE) drops the row change without an error, so the statement succeeds while no row
    // is touched. Success has to be judged by the rows written, not by the statement alone.
    QVERIFY(t->sql("CREATE TRIGGER fechada_entretanto BEFORE UPDATE ON caixa_sessao BEGIN SELECT RAISE(IGNORE); END"));
    QVERIFY(t->sql("CREATE TRIGGER sem_movimento BEFORE INSERT ON caixa BEGIN SELECT RAISE(IGNORE); END"));
    double esperado = 7, dif = 7;
    QString erro;
    QVERIFY(!db()->caixaFechar(501, 50, true, &esperado, &dif, &erro, 1));
    QCOMPARE(erro, tx("erro.caixa_nao_aberta"));
    QCOMPARE(esperado, 7.0);
    erro.clear();
    // The swallowed update has left the session open, so this withdrawal passes the checks on
    // state and balance and gets as far as the insert, where the second trigger stops it.
    QVERIFY(!db()->caixaMovimento(501, QStringLiteral("Sangria"), 10, QString(), &erro, 1));
    QCOMPARE(erro, tx("erro.caixa_nao_aberta"));
}

void TstCaixa::operadorRetiradoNoutroProgramaNaoRegista_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("sqlDoOutro");
    QTest::addColumn<bool>("durante"); // the other program holds the write lock meanwhile

    // Both ways of losing a user are covered: a row that is still there but inactive, and a row
    // that is gone.
    const QString desativar = QStringLiteral("UPDATE utilizadores SET ativo = 0 WHERE id = 501");
    const QString eliminar = QStringLiteral("DELETE FROM utilizadores WHERE id = 501");
    QTest::newRow("abrir, desativado antes") << "abrir" << desativar << false;
    QTest::newRow("abrir, eliminado durante a abertura") << "abrir" << eliminar << true;
    QTest::newRow("retirar, eliminado antes") << "retirar" << eliminar << false;
    QTest::newRow("retirar, desativado durante o movimento") << "retirar" << desativar << true;
    QTest::newRow("fechar, desativado durante o fecho") << "fechar" << desativar << true;
    QTest::newRow("fechar, eliminado antes") << "fechar" << eliminar << false;
}

// A user another program made inactive or deleted records nothing under his id, also
// when that program's write lands while this one waits for the lock; the message says
// why, and an active user then does the same at once.
void TstCaixa::operadorRetiradoNoutroProgramaNaoRegista()
{
    QFETCH(QString, operacao);
    QFETCH(QString, sqlDoOutro);
    QFETCH(bool, durante);
    QString erro;
    // Opening needs a till without a session, the other two need an open one. User 502 opens it,
    // so that 501 appears in no row before the call under test.
    if (operacao != QLatin1String("abrir"))
        QVERIFY2(db()->caixaAbrir(502, 50, &erro, 1), qPrintable(erro));
    // The amounts are all acceptable, for instance 5 out of a balance of 50, so only the operator
    // can be the reason for a refusal.
    auto fazer = [&](int operador) {
        erro.clear();
        if (operacao == QLatin1String("abrir"))
            return db()->caixaAbrir(operador, 20, &erro, 1);
        if (operacao == QLatin1String("retirar"))
            return db()->caixaMovimento(operador, QStringLiteral("Sangria"), 5, QString(), &erro, 1);
        // The caller may pass null for the two results it does not want.
        return db()->caixaFechar(operador, 50, true, nullptr, nullptr, &erro, 1);
    };
    // The letter in front tells sessions from movements, and both halves need the same five
    // columns for the UNION. Comparing this text before and after catches a changed row as well as
    // an added one.
    const QString registos = QStringLiteral("SELECT 's', id, estado, operador_abertura, operador_fecho FROM caixa_sessao "
                                           "UNION ALL SELECT 'm', id, tipo, operador, valor FROM caixa");
    const QStringList antes = t->linhasTexto(registos);

    // The wait is set only for the rows where the other program's write has to overlap the call.
    SegundoPrograma outro(QStringLiteral("escritor"), t->caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QString::number(durante ? 600 : 0)},
                           {QStringLiteral("POS_SEGUNDO_SQL"), sqlDoOutro}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    // Without overlap the other program must have finished first, or the call might still find the
    // user active.
    if (!durante)
        QCOMPARE(outro.esperarFim(), 0);
    // In the overlapping rows 501 is still active when the call begins. A check made only before
    // the write lock is obtained would accept him, so the user has to be looked up again once it
    // is held.
    QVERIFY(!fazer(501));
    if (durante)
        QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(erro, tx("erro.operador_inativo"));
    QCOMPARE(t->linhasTexto(registos), antes);

    // The same operation on the same till now succeeds for 502, so the refusal has left nothing
    // behind that blocks the next user.
    QVERIFY2(fazer(502), qPrintable(erro));
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM caixa_sessao WHERE operador_abertura = 501 "
                                     "OR operador_fecho = 501")).toInt(), 0);
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM caixa WHERE operador = 501")).toInt(), 0);
}

void TstCaixa::periodoSessao()
{
    const QDateTime a = abrir(10);
    const int sessao = db()->sessaoCaixaAberta(1);
    // The markers show which strings are written: an open session has to replace the end with an
    // empty text, while an unknown session must leave both alone.
    QString de = QStringLiteral("x"), ate = QStringLiteral("y");
    QVERIFY(db()->periodoSessaoCaixa(sessao, &de, &ate));
    QCOMPARE(de, a.toString(FORMATO));
    QCOMPARE(ate, QString());

    de = QStringLiteral("x");
    ate = QStringLiteral("y");
    QVERIFY(!db()->periodoSessaoCaixa(sessao + 10, &de, &ate));
    QCOMPARE(de, QStringLiteral("x"));
    QCOMPARE(ate, QStringLiteral("y"));
}

void TstCaixa::dataHoraTextoNormaliza()
{
    // The T between date and time becomes a space, so the result compares as text with the stored
    // stamps.
    QCOMPARE(dataHoraTexto(QStringLiteral("2024-03-04T09:05:00")), QStringLiteral("2024-03-04 09:05:00"));
    // Text that is not a date comes back unchanged, and a null value as an empty string.
    QCOMPARE(dataHoraTexto(QStringLiteral("ontem")), QStringLiteral("ontem"));
    QCOMPARE(dataHoraTexto(QVariant()), QString());
    // The names go into the SQL as given, and the expression yields the same shape as the stored
    // stamps.
    QCOMPARE(DatabaseManager::sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc")),
             QStringLiteral("(d.d_doc || ' ' || d.h_doc)"));
}

// The invokables are reached by name, also without their trailing till argument.
void TstCaixa::invocaveisPorNome()
{
    QVariantMap r;
    // invokeMethod returns false when no invokable matches the name and the argument types, so a
    // renamed method or a changed parameter fails here and not only in the screens.
    QVERIFY(QMetaObject::invokeMethod(db(), "caixaAbrirQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 501),
                                      Q_ARG(double, 30.0)));
    QCOMPARE(r[QStringLiteral("ok")].toBool(), true);
    QCOMPARE(r[QStringLiteral("erro")].toString(), QString());

    QVERIFY(QMetaObject::invokeMethod(db(), "caixaMovimentoQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 501),
                                      Q_ARG(QString, QStringLiteral("Sangria")), Q_ARG(double, 10.0),
                                      Q_ARG(QString, QStringLiteral("banco"))));
    QCOMPARE(r[QStringLiteral("ok")].toBool(), true);

    bool aberta = false;
    QVERIFY(QMetaObject::invokeMethod(db(), "caixaAbertaQml", Q_RETURN_ARG(bool, aberta)));
    QVERIFY(aberta);
    QVERIFY(QMetaObject::invokeMethod(db(), "caixaEstadoQml", Q_RETURN_ARG(QVariantMap, r)));
    // A QVariantMap keeps its keys sorted, so the list is alphabetical. An added, dropped or
    // renamed key fails the comparison.
    QCOMPARE(r.keys(), (QStringList{"aberta", "data_abertura", "operador", "saldo", "saldo_inicial", "sessao_id"}));
    QVERIFY(mesmoValor(r[QStringLiteral("saldo")].toDouble(), 20));

    QVERIFY(QMetaObject::invokeMethod(db(), "caixaFecharQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 501),
                                      Q_ARG(double, 18.0), Q_ARG(bool, true)));
    QCOMPARE(r[QStringLiteral("ok")].toBool(), true);
    QVERIFY(mesmoValor(r[QStringLiteral("esperado")].toDouble(), 20));
    // The session holds 30.00 - 10.00 = 20.00 and 18.00 is counted, so the difference is -2.00.
    QVERIFY(mesmoValor(r[QStringLiteral("diferenca")].toDouble(), -2));
}

void TstCaixa::valoresForaDoAlcanceRecusados_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<double>("valor");

    const double inf = std::numeric_limits<double>::infinity();
    // Comparisons with NaN are false, so tests such as "not above zero" or "more than the balance"
    // do not stop it; it needs a check of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char *op : {"abrir", "mover", "fechar"}) {
        const QString o = QString::fromLatin1(op);
        QTest::newRow(qPrintable(o + QStringLiteral(" 1e300"))) << o << 1e300;
        // A small negative float is stored as zero, but this one is refused: the range is checked
        // before negatives are raised to zero.
        QTest::newRow(qPrintable(o + QStringLiteral(" -1e300"))) << o << -1e300;
        QTest::newRow(qPrintable(o + QStringLiteral(" 1e12"))) << o << 1e12;
        QTest::newRow(qPrintable(o + QStringLiteral(" infinito"))) << o << inf;
        QTest::newRow(qPrintable(o + QStringLiteral(" NaN"))) << o << nan;
    }
}

// Amounts the till cannot count (not finite, 1e12 or more) are refused with the cash
// dialog's message and write nothing. A script's failed number conversion arrives as NaN.
void TstCaixa::valoresForaDoAlcanceRecusados()
{
    QFETCH(QString, operacao);
    QFETCH(double, valor);
    I18n::carregarIdiomaGlobal(db());
    // An opening must start without a session, or it would be refused because the till is already
    // open and not because of the amount.
    if (operacao != QLatin1String("abrir"))
        abrir(50);
    const QList<QVariantList> sessoesAntes = t->linhas("SELECT * FROM caixa_sessao");

    QVariantMap r;
    if (operacao == QLatin1String("abrir"))
        r = db()->caixaAbrirQml(501, valor);
    else if (operacao == QLatin1String("mover"))
        r = db()->caixaMovimentoQml(501, QStringLiteral("Sangria"), valor, QString());
    else
        r = db()->caixaFecharQml(501, valor, true);
    QCOMPARE(r.value("ok").toBool(), false);
    QCOMPARE(r.value("erro").toString(), I18n::t(QStringLiteral("caixa.valor_msg")));
    // Whole rows are compared, so a session that was closed or altered by the refused call would
    // show up, not only a new one.
    QCOMPARE(t->linhas("SELECT * FROM caixa_sessao"), sessoesAntes);
    QCOMPARE(t->valor("SELECT COUNT(*) FROM caixa").toInt(), 0);
}

// A clock that ran ahead (by an hour, by a day) and was set back between a session's close
// and the next opening: every stamp of the till takes the moment after the last one, so
// each session's summary holds exactly its own sale and no amount counts in two sessions.
void TstCaixa::relogioAtrasadoNaoContaDuasVezes_data()
{
    QTest::addColumn<int>("adiantadoS");
    QTest::newRow("uma hora") << 3600;
    QTest::newRow("um dia") << 86400;
}

void TstCaixa::relogioAtrasadoNaoContaDuasVezes()
{
    QFETCH(int, adiantadoS);
    const QDateTime certo(QDate(2026, 3, 10), QTime(12, 0, 0));
    QDateTime relogio = certo.addSecs(adiantadoS);
    // The lambda reads the local by reference, so assigning to relogio moves the till's clock at
    // once. It stands still between assignments, and the local must outlive each use of the clock.
    db()->definirRelogio([&relogio] { return relogio; });
    // Created before the first stamp so that the clock warning counted at the end cannot be
    // missed.
    RegistoLog log;
    QString erro;
    const auto vender = [this](double valor) {
        const DocumentoEmitido d =
            db()->registarVendaReal(0, {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Prato"), valor, 23, 1)},
                                    {parcelaTeste(QStringLiteral("cash"), valor)}, 501, {}, QString(), QString(),
                                    QString(), QString(), QString());
        if (!d.ok)
            qWarning() << "venda recusada:" << d.erro;
        return d.ok;
    };
    const auto momentoDoc = [this](int id) {
        return t->valor(QStringLiteral("SELECT d_doc || ' ' || h_doc FROM docs WHERE id = %1").arg(id)).toString();
    };
    const auto periodo = [this](int sessao) {
        QString de, ate;
        db()->periodoSessaoCaixa(sessao, &de, &ate);
        return QStringList{de, ate};
    };

    // Session 1 on the clock that runs ahead.
    QVERIFY(db()->caixaAbrir(501, 0, &erro, 1));
    const int s1 = db()->sessaoCaixaAberta(1);
    QVERIFY(vender(10));
    QVERIFY(db()->caixaFechar(501, 0, false, nullptr, nullptr, &erro, 1));

    // The clock is set right: it is now behind everything stamped so far.
    relogio = certo.addSecs(60);
    // In the one-hour row the clock now says 12:01:00, while session 1 was stamped from 13:00:00
    // on. The opening must not take the clock's time.
    QVERIFY(db()->caixaAbrir(501, 0, &erro, 1));
    const int s2 = db()->sessaoCaixaAberta(1);
    // It has to be strictly later: a session includes its opening second, so a sale stamped in a
    // shared second would belong to both sessions.
    QVERIFY(periodo(s2).at(0) > periodo(s1).at(1));
    QVERIFY(vender(10));
    QVERIFY(db()->caixaMovimento(501, QStringLiteral("Sangria"), 4, QString(), &erro, 1));
    double esperado = 0;
    QVERIFY(db()->caixaFechar(501, 0, false, &esperado, nullptr, &erro, 1));
    // 0.00 + 10.00 - 4.00 = 6.00. The first session's 10.00 would make it 16.00 if it leaked in.
    // Comparing whole cents avoids rounding noise.
    QCOMPARE(emCentimos(esperado), 600);

    // Each stamp of session 2 lies within it, and the next opening after it.
    const QString movimento = t->valor(QStringLiteral("SELECT d || ' ' || h FROM caixa")).toString();
    // The database is new and this is the second sale, so its document has id 2.
    QVERIFY(momentoDoc(2) >= periodo(s2).at(0) && momentoDoc(2) <= periodo(s2).at(1));
    QVERIFY(movimento >= periodo(s2).at(0) && movimento <= periodo(s2).at(1));
    QVERIFY(db()->caixaAbrir(501, 0, &erro, 1));
    const int s3 = db()->sessaoCaixaAberta(1);
    QVERIFY(periodo(s3).at(0) > periodo(s2).at(1));

    for (int sessao : {s1, s2}) {
        const ResumoVendasPeriodo r = db()->resumoFechoCaixa(sessao, 1);
        QCOMPARE(r.nDocs, 1);
        // The withdrawal of 4.00 lowers the cash balance but not the sales total, so session 2
        // shows 10.00 like session 1.
        QCOMPARE(emCentimos(r.totValor), 1000);
    }
    QCOMPARE(db()->resumoFechoCaixa(s3, 1).nDocs, 0);
    // The 6.00 left in session 2 is not carried over; a session starts from the float given at its
    // opening.
    QCOMPARE(emCentimos(db()->caixaEstado(1).saldo), 0);

    // The screens' warning names the last stamped moment; the log said once, when the
    // clock was set back, that it is behind.
    const QString ultimo = db()->ultimoMomentoRegistado(1);
    // The opening of session 3 is the last thing the till has stamped.
    QCOMPARE(ultimo, periodo(s3).at(0));
    const QString aviso = db()->avisoRelogioAtrasado(1);
    QVERIFY2(aviso.contains(QDateTime::fromString(ultimo, FORMATO).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
             qPrintable(aviso));
    QCOMPARE(db()->avisoRelogioAtrasado(1), aviso);
    // Several stamps and two calls for the warning have passed since the clock was set back, and
    // the log must still hold a single line.
    QCOMPARE(log.contar(QStringLiteral("atrás do último registo da loja")), 1);
    // Within five minutes of it the clock is only drifting.
    relogio = QDateTime::fromString(ultimo, FORMATO).addSecs(-299);
    // 299 seconds behind is one second inside the five-minute limit.
    QCOMPARE(db()->avisoRelogioAtrasado(1), QString());
}

// The till's last stamped moment, asked before every sale and by the screens' clock
// warning, is read from the ends of indexes: years of closed sessions and withdrawals
// behind the open session add almost nothing to what either step reads, where a walk over
// them would read every page of both tables.
void TstCaixa::ultimoMomentoNaoLeOHistorico_data()
{
    QTest::addColumn<bool>("venda");
    QTest::newRow("venda") << true;
    QTest::newRow("aviso do relógio") << false;
}

void TstCaixa::ultimoMomentoNaoLeOHistorico()
{
    QFETCH(bool, venda);
    abrir(100);
    // The pages are counted from the construction of the counter to the call of lidas(). In the
    // sale rows each run records a real sale, so the sale's own pages are part of both
    // measurements and cancel out in the difference.
    const auto paginasDoPasso = [&] {
        PaginasLidas lidas(db()->baseDados());
        if (venda) {
            const DocumentoEmitido d =
                db()->registarVendaReal(0, {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Prato"), 5, 23, 1)},
                                        {parcelaTeste(QStringLiteral("cash"), 5)}, 501, {}, QString(), QString(),
                                        QString(), QString(), QString());
            if (!d.ok)
                qWarning() << "venda recusada:" << d.erro;
        } else {
            db()->avisoRelogioAtrasado(1);
        }
        return lidas.lidas();
    };
    // Without access to the driver's SQLite counters there is nothing to measure, so the test is
    // skipped rather than failed.
    if (!PaginasLidas(db()->baseDados()).disponivel())
        QSKIP("the SQLite driver does not share its library");
    // The first run prepares its statements and reads the schema.
    paginasDoPasso();
    const qint64 semHistorico = paginasDoPasso();

    // Two sessions and four withdrawals a day over four years, all before the open session.
    QVERIFY(t->sql(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 2919) "
        "INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial, data_fecho, "
        "operador_fecho, saldo_esperado, uid) "
        "SELECT 1, 'fechada', date('2020-01-01', '+' || (n / 2) || ' days') || IIF(n % 2 = 0, ' 09:30:00', ' 16:00:01'), "
        "501, 100, date('2020-01-01', '+' || (n / 2) || ' days') || IIF(n % 2 = 0, ' 16:00:00', ' 23:30:00'), "
        "501, 100, 'sessao-' || n FROM s")));
    // Each closed session is joined with two numbers, which gives it two withdrawals. The lid
    // stays unique because id * 2 + k never overlaps: session 2 gets 5 and 6, session 3 gets 7 and
    // 8. The hours lie inside the morning or the evening session.
    QVERIFY(t->sql(QStringLiteral(
        "INSERT INTO caixa (xid, lid, posto, d, cont, mp, h, tm, tipo, doc_mov, operador, sessao_id, descricao, "
        "valor, uid) "
        "SELECT s.id, s.id * 2 + m.k, 1, substr(s.data_abertura, 1, 10), m.k, 1, "
        "IIF(substr(s.data_abertura, 12) = '09:30:00', '12:00:00', '20:00:00'), 'S', 'Sangria', 'M', 501, s.id, "
        "'Depósito', -20, 'mov-' || s.id || '-' || m.k "
        "FROM caixa_sessao s, (SELECT 1 AS k UNION ALL SELECT 2) m WHERE s.estado = 'fechada'")));
    qint64 percorrer = 0;
    {
        PaginasLidas lidas(db()->baseDados());
        // 2920 closed sessions of 100 make 292000; the open session has no expected balance yet
        // and SUM skips NULL. The sum confirms that the history is there and at the same time
        // forces a read of each row.
        QCOMPARE(t->valor(QStringLiteral("SELECT SUM(saldo_esperado) FROM caixa_sessao")).toInt(), 292000);
        // Two withdrawals of 20 in each of the 2920 sessions make -116800.
        QCOMPARE(t->valor(QStringLiteral("SELECT SUM(valor) FROM caixa")).toInt(), -116800);
        percorrer = lidas.lidas();
    }
    // A few pages more where the indexes grew a level; a walk over the history is ten times that.
    const qint64 folga = 12;
    // This guards the test itself: unless walking the history costs more than 120 pages, staying
    // within the margin would prove nothing.
    QVERIFY2(percorrer > 10 * folga, qPrintable(QString::number(percorrer)));

    // Run once without measuring, as before, so that both measurements are taken with the step
    // already warmed up.
    paginasDoPasso();
    const qint64 comHistorico = paginasDoPasso();
    // Only the growth is limited, since a sale reads many other pages that have nothing to do with
    // the till's history.
    QVERIFY2(comHistorico - semHistorico <= folga,
             qPrintable(QStringLiteral("%1 páginas sem histórico de caixa, %2 com ele; percorrê-lo lê %3")
                            .arg(semHistorico)
                            .arg(comHistorico)
                            .arg(percorrer)));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // This has to come before the tests: a process started as the second program does its own work
    // and exits, and must not run the suite again.
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstCaixa teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_caixa.moc"
