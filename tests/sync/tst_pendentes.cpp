// What waits to be sent to the central server: the counts by cursor, which only ever
// read the movement tables of their own fixed list.
#include "app/databasemanager.h"
#include "support/bdteste.h"

#include <QTest>

class TstPendentes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contagemPorCursor_data();
    void contagemPorCursor();
};

void TstPendentes::contagemPorCursor_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("contagem");

    QTest::newRow("sessoes fechadas acima do cursor") << "caixa_sessao" << "AND estado = 'fechada'" << 1;
    QTest::newRow("anulacoes, cursor ilegivel conta do zero") << "pedido_anulacoes" << "" << 2;
    // Names and fragments that are not on the list reach no statement.
    QTest::newRow("outra tabela") << "utilizadores" << "" << 0; // cursor "abc": every row would count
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
    QVERIFY(t.sql("INSERT INTO caixa_sessao (id, posto, estado, saldo_inicial, uid) VALUES "
                  "(1, 1, 'fechada', 0, 'a'), (2, 1, 'fechada', 0, 'b'), (3, 1, 'aberta', 0, 'c')"));
    QVERIFY(t.sql("INSERT INTO pedido_anulacoes (mesa_id, qtd, uid) VALUES (1, 1, 'x'), (1, 2, 'y')"));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_caixasessao"), QStringLiteral("1")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_anulacoes"), QStringLiteral("abc")));
    QVERIFY(t.valor("SELECT COUNT(*) FROM utilizadores").toInt() > 0);

    const QString chave = tabela.startsWith(QLatin1String("caixa_sessao")) ? QStringLiteral("sync_cursor_caixasessao")
                                                                            : QStringLiteral("sync_cursor_anulacoes");
    QCOMPARE(t.db()->syncContarPorCursor(tabela, chave, filtro), contagem);
}

QTEST_GUILESS_MAIN(TstPendentes)
#include "tst_pendentes.moc"
