/*
 * Checks the fixed-point arithmetic of Money: percentages, rounding to cents and exact sums. The
 * raw value counts ten-thousandths, so 12,34 is 123400.
 */
#include "Money.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void percentRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("10 % of 12,34") << qint64(123400) << qint64(10) << qint64(12340);
        // 5 * 10 / 100 is 0.5, exactly half a raw unit, and goes to 1; the negative twin goes to
        // -1.
        QTest::newRow("10 % of 0,0005 rounds up") << qint64(5) << qint64(10) << qint64(1);
        QTest::newRow("10 % of -0,0005 rounds down") << qint64(-5) << qint64(10) << qint64(-1);
        QTest::newRow("15 % of 0,0003 rounds to 0") << qint64(3) << qint64(15) << qint64(0);
        QTest::newRow("0 %") << qint64(999999) << qint64(0) << qint64(0);
        // The product before the division by 100 is 989999999010000, which needs 64 bits.
        QTest::newRow("large amount") << qint64(9999999990000) << qint64(99) << qint64(9899999990100);
    }
    void percentRoundsHalfAwayFromZero()
    {
        QFETCH(qint64, raw);
        QFETCH(qint64, percent);
        QFETCH(qint64, expected);
        QCOMPARE(Money::fromRaw(raw).percent(percent).raw(), expected);
    }

    void roundedToCents_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("2,4990 -> 2,50") << qint64(24990) << qint64(25000);
        QTest::newRow("2,4950 -> 2,50") << qint64(24950) << qint64(25000);
        // Four decimals go to two in one step: 49 raw units over 24900 are less than half a cent
        // (50) and are dropped.
        QTest::newRow("2,4949 -> 2,49") << qint64(24949) << qint64(24900);
        QTest::newRow("-2,4950 -> -2,50") << qint64(-24950) << qint64(-25000);
    }
    void roundedToCents()
    {
        QFETCH(qint64, raw);
        QFETCH(qint64, expected);
        QCOMPARE(Money::fromRaw(raw).rounded(2).raw(), expected);
    }

    void arithmeticIsExact()
    {
        // Starts at zero. A thousand additions of 0,10 in binary floating point would drift from
        // 100; here the sum must match exactly.
        Money sum;
        for (int i = 0; i < 1000; ++i)
            sum += Money::fromCents(10);
        QCOMPARE(sum, Money::fromUnits(100));
        QCOMPARE(Money::fromCents(250) * 3 - Money::fromCents(50), Money::fromUnits(7));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
