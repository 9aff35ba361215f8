// Money rounding: decimal amounts rounded to cents, halves away from zero, even where
// the binary double lies just below the half (1.005, 2.675, 0.285, 1.115).
#include "app/dinheiro.h"

#include <QTest>

// Runs a table of amounts through emCentimos, which must return whole cents, and
// arredondarCentimos, which must return the same cents divided by 100. A separate test checks that
// mesmoValor compares at cent level.
class TstDinheiro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arredondamento_data();
    void arredondamento();
    void comparacao();
};

void TstDinheiro::arredondamento_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("centimos");

    QTest::newRow("1.005") << 1.005 << qint64(101);
    QTest::newRow("2.675") << 2.675 << qint64(268);
    QTest::newRow("-1.005") << -1.005 << qint64(-101);
    QTest::newRow("-2.675") << -2.675 << qint64(-268);
    QTest::newRow("0.285") << 0.285 << qint64(29);
    QTest::newRow("1.115") << 1.115 << qint64(112);
    QTest::newRow("8.135") << 8.135 << qint64(814);
    QTest::newRow("0.125") << 0.125 << qint64(13);
    // Exactly half a cent goes away from zero, to -1, while -0.001 below goes to 0.
    QTest::newRow("-0.005") << -0.005 << qint64(-1);
    QTest::newRow("1.0049") << 1.0049 << qint64(100);
    QTest::newRow("-1.0049") << -1.0049 << qint64(-100);
    // The sum is slightly above 0.3 in binary, and that excess must not reach the cents.
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << qint64(30);
    QTest::newRow("3 x 1.15") << (3 * 1.15) << qint64(345);
    QTest::newRow("10/1.23") << (10 / 1.23) << qint64(813);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("tiny negative") << -0.001 << qint64(0);
    // General number formatting writes this as 1e-05, a form that any rounding done through text
    // has to cope with.
    QTest::newRow("tiny exponent form") << 0.00001 << qint64(0);
    QTest::newRow("1234567.895") << 1234567.895 << qint64(123456790);
}

void TstDinheiro::arredondamento()
{
    QFETCH(double, valor);
    QFETCH(qint64, centimos);
    QCOMPARE(emCentimos(valor), centimos);
    // QCOMPARE on doubles is approximate; the integer comparison above is the exact one.
    QCOMPARE(arredondarCentimos(valor), static_cast<double>(centimos) / 100.0);
}

void TstDinheiro::comparacao()
{
    QVERIFY(mesmoValor(0.1 + 0.2, 0.3));
    // 1.005 rounds to 101 cents, the same as 1.01.
    QVERIFY(mesmoValor(1.005, 1.01));
    QVERIFY(!mesmoValor(1.00, 1.01));
    QVERIFY(!mesmoValor(-1.005, 1.005));
}

QTEST_GUILESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"
