// Money rounding: decimal amounts rounded to cents, halves away from zero, even where
// the binary double lies just below the half (1.005, 2.675, 0.285, 1.115).
#include "app/dinheiro.h"

#include <QTest>

#include <cmath>
#include <limits>

class TstDinheiro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arredondamento_data();
    void arredondamento();
    void meiosCentimosEmTodaAEscala();
    void comparacao();
    void valoresExtremos_data();
    void valoresExtremos();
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
    QTest::newRow("-0.005") << -0.005 << qint64(-1);
    QTest::newRow("1.0049") << 1.0049 << qint64(100);
    QTest::newRow("-1.0049") << -1.0049 << qint64(-100);
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << qint64(30);
    QTest::newRow("3 x 1.15") << (3 * 1.15) << qint64(345);
    QTest::newRow("10/1.23") << (10 / 1.23) << qint64(813);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("tiny negative") << -0.001 << qint64(0);
    QTest::newRow("tiny exponent form") << 0.00001 << qint64(0);
    QTest::newRow("1234567.895") << 1234567.895 << qint64(123456790);
}

void TstDinheiro::arredondamento()
{
    QFETCH(double, valor);
    QFETCH(qint64, centimos);
    QCOMPARE(emCentimos(valor), centimos);
    QCOMPARE(arredondarCentimos(valor), static_cast<double>(centimos) / 100.0);
}

// Halves of a cent and the amounts around them, from cents to a billion: a half cent
// rounds up, as do both of its binary neighbours (they print as the same decimal), and a
// tenth of a thousandth either side of it decides the cent.
void TstDinheiro::meiosCentimosEmTodaAEscala()
{
    for (qint64 n = 0; n < 100000000000LL; n = n * 7 / 5 + 1) {
        const double meio = double(2 * n + 1) / 200.0;
        const double abaixo = std::nextafter(meio, 0.0);
        const double acima = std::nextafter(meio, 1e300);
        const double quaseMeio = double(n) / 100.0 + 0.0049;
        const double passaMeio = double(n) / 100.0 + 0.0051;
        for (const double sinal : {1.0, -1.0}) {
            const qint64 s = qint64(sinal);
            QCOMPARE(emCentimos(sinal * meio), s * (n + 1));
            QCOMPARE(emCentimos(sinal * abaixo), s * (n + 1));
            QCOMPARE(emCentimos(sinal * acima), s * (n + 1));
            QCOMPARE(emCentimos(sinal * quaseMeio), s * n);
            QCOMPARE(emCentimos(sinal * passaMeio), s * (n + 1));
        }
    }
}

void TstDinheiro::comparacao()
{
    QVERIFY(mesmoValor(0.1 + 0.2, 0.3));
    QVERIFY(mesmoValor(1.005, 1.01));
    QVERIFY(!mesmoValor(1.00, 1.01));
    QVERIFY(!mesmoValor(-1.005, 1.005));
}

void TstDinheiro::valoresExtremos_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("centimos");
    QTest::addColumn<double>("arredondado");

    const qint64 maximo = std::numeric_limits<qint64>::max();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("1e300") << 1e300 << maximo << 1e300;
    QTest::newRow("-1e300") << -1e300 << -maximo << -1e300;
    QTest::newRow("1e16 still counts") << 1e16 << qint64(1000000000000000000LL) << 1e16;
    QTest::newRow("1e17 saturates") << 1e17 << maximo << 1e17;
    QTest::newRow("infinity") << inf << qint64(0) << inf;
    QTest::newRow("999999999999.99") << 999999999999.99 << qint64(99999999999999) << 999999999999.99;
}

// Amounts far outside a till's range never overflow the count of cents.
void TstDinheiro::valoresExtremos()
{
    QFETCH(double, valor);
    QFETCH(qint64, centimos);
    QFETCH(double, arredondado);
    QCOMPARE(emCentimos(valor), centimos);
    QCOMPARE(arredondarCentimos(valor), arredondado);
}

QTEST_GUILESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"
