// What waits to be sent to the central server: the counts by cursor, which only ever
// read the movement tables of their own fixed list, and the header's question whether
// anything waits, which must agree with the twelve counts.
#include "app/databasemanager.h"
#include "support/bdteste.h"

#include <QTest>

// Both tests are driven by tables, and each table row runs on a BdTeste of its own, so cursors and
// inserted rows do not carry over from one case to the next.
class TstPendentes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contagemPorCursor_data();
    void contagemPorCursor();
    void haPendentesConcordaComAsContagens_data();
    void haPendentesConcordaComAsContagens();
};

void TstPendentes::contagemPorCursor_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("contagem");

    // The cursor stands at 1. Session 1 is already behind it, session 2 is closed and counts, and
    // session 3 is past it but still open, so one remains.
    QTest::newRow("sessoes fechadas acima do cursor") << "caixa_sessao" << "AND estado = 'fechada'" << 1;
    // A cursor that is no number must not hide rows or fail the count: "abc" reads as 0, so both
    // inserted rows lie above it.
    QTest::newRow("anulacoes, cursor ilegivel conta do zero") << "pedido_anulacoes" << "" << 2;
    // Names and fragments that are not on the list reach no statement.
    QTest::newRow("outra tabela") << "utilizadores" << "" << 0; // cursor "abc": every row would count
    // Pasted into the statement, this condition would match all three sessions. The expected 0
    // shows that the filter is compared with known fragments and refused.
    QTest::newRow("filtro alargado") << "caixa_sessao" << "OR 1 = 1" << 0;
    QTest::newRow("filtro de outra tabela") << "docs" << "AND estado = 'fechada'" << 0;
}

void TstPendentes::contagemPorCursor()
{
    QFETCH(QString, tabela);
    QFETCH(QString, filtro);
    QFETCH(int, contagem);

    BdTeste t;
    QVERIFY(t.ok());
    // Two closed sessions and an open one, with fixed ids, so that the cursor and the state each
    // exclude a different row.
    QVERIFY(t.sql("INSERT INTO caixa_sessao (id, posto, estado, saldo_inicial, uid) VALUES "
                  "(1, 1, 'fechada', 0, 'a'), (2, 1, 'fechada', 0, 'b'), (3, 1, 'aberta', 0, 'c')"));
    QVERIFY(t.sql("INSERT INTO pedido_anulacoes (mesa_id, qtd, uid) VALUES (1, 1, 'x'), (1, 2, 'y')"));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_caixasessao"), QStringLiteral("1")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_anulacoes"), QStringLiteral("abc")));
    // Without rows in this table, a count of 0 for "outra tabela" would prove nothing.
    QVERIFY(t.valor("SELECT COUNT(*) FROM utilizadores").toInt() > 0);

    // The session cases use the readable cursor. Every other table in the data, known or not, goes
    // with the "abc" cursor, which would let all of its rows through.
    const QString chave = tabela.startsWith(QLatin1String("caixa_sessao")) ? QStringLiteral("sync_cursor_caixasessao")
                                                                            : QStringLiteral("sync_cursor_anulacoes");
    QCOMPARE(t.db()->syncContarPorCursor(tabela, chave, filtro), contagem);
}

void TstPendentes::haPendentesConcordaComAsContagens_data()
{
    QTest::addColumn<QString>("linha"); // the statement that makes one row wait, empty for none
    QTest::addColumn<bool>("espera");

    QTest::newRow("nada") << QString() << false;
    // Rows with the explicit id 900 lie one past the cursor value 899 that the test sets, so the
    // id alone makes them wait.
    QTest::newRow("documento") << "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                  "VALUES (900, 1, 1, '2025-01-01', '12:00:00', '250101A', 'FS')"
                               << true;
    QTest::newRow("consulta") << "INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, d_doc, h_doc) "
                                 "VALUES (900, 10, 'CM', '250101A', 1, '2025-01-01', '12:00:00')"
                              << true;
    QTest::newRow("movimento de stock") << "INSERT INTO stock_movimentos (id, artigo_id, tipo, qtd) "
                                           "VALUES (900, 1, 'venda', -1)"
                                        << true;
    QTest::newRow("movimento de caixa") << "INSERT INTO caixa (id, lid, posto, d, h, tipo, valor) "
                                           "VALUES (900, 1, 1, '2025-01-01', '12:00:00', 'S', 1)"
                                        << true;
    QTest::newRow("sessao fechada") << "INSERT INTO caixa_sessao (id, posto, estado, saldo_inicial) "
                                       "VALUES (900, 1, 'fechada', 0)"
                                    << true;
    // Its id is past the cursor like that of the closed session above; the state alone keeps it
    // from waiting.
    QTest::newRow("sessao aberta nao espera") << "INSERT INTO caixa_sessao (id, posto, estado, saldo_inicial) "
                                                 "VALUES (900, 1, 'aberta', 0)"
                                              << false;
    QTest::newRow("anulacao") << "INSERT INTO pedido_anulacoes (id, mesa_id, qtd) VALUES (900, 1, 1)" << true;
    // From here on the rows are catalogue entries. They have no cursor: the sync_pendente mark
    // makes them wait, so their ids are left to the database.
    QTest::newRow("artigo") << "INSERT INTO artigos (codigo, designacao, sync_pendente) VALUES ('Z', 'Z', 1)" << true;
    QTest::newRow("seccao") << "INSERT INTO seccoes (nome, sync_pendente) VALUES ('Bar', 1)" << true;
    QTest::newRow("impressora") << "INSERT INTO impressoras (nome, sync_pendente) VALUES ('P', 1)" << true;
    QTest::newRow("familia") << "INSERT INTO familias (nome, sync_pendente) VALUES ('F', 1)" << true;
    QTest::newRow("utilizador") << "INSERT INTO utilizadores (nome, pin_code, sync_pendente) VALUES ('U', '4321', 1)"
                                << true;
    QTest::newRow("comentario") << "INSERT INTO comentarios (descricao, sync_pendente) VALUES ('C', 1)" << true;
}

void TstPendentes::haPendentesConcordaComAsContagens()
{
    QFETCH(QString, linha);
    QFETCH(bool, espera);

    BdTeste t;
    QVERIFY(t.ok());
    // Everything sent: every cursor past the rows to come, no catalogue row marked.
    for (const char *chave : {"sync_cursor_docs", "sync_cursor_consultas", "sync_cursor_stockmov", "sync_cursor_caixa",
                              "sync_cursor_caixasessao", "sync_cursor_anulacoes"})
        QVERIFY(t.db()->configSet(QLatin1String(chave), QStringLiteral("899")));
    // A new database already holds some rows, users among them. Clearing their marks brings the
    // starting total to 0, whatever they carried.
    for (const char *tabela : {"artigos", "seccoes", "impressoras", "familias", "utilizadores", "comentarios"})
        QVERIFY(t.sql(QStringLiteral("UPDATE %1 SET sync_pendente = 0").arg(QLatin1String(tabela))));
    // This must come after the marks are cleared, or the UPDATE would also wipe the mark of the
    // row under test.
    if (!linha.isEmpty())
        QVERIFY(t.sql(linha));

    // The exact total matters: a row counted under two headings would give 2, which the yes-or-no
    // question below could not reveal.
    QCOMPARE(t.db()->syncContarPendentes().total(), espera ? 1 : 0);
    QCOMPARE(t.db()->syncHaPendentes(), espera);
}

// Runs with a QCoreApplication, so these database tests need no display.
QTEST_GUILESS_MAIN(TstPendentes)
#include "tst_pendentes.moc"
