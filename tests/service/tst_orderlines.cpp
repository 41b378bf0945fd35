/*
 * Checks the arithmetic and the fixed-width texts of order lines, the scrolling and page counts,
 * and the bill, without a database or a window. The functions are called directly with amounts in
 * cents or in raw units of a ten-thousandth, so that rounding can be tested on both sides of a
 * half cent. Line numbers start at 1 throughout, and 0 means not found.
 */
#include "Bill.h"
#include "Catalogue.h"
#include "OrderLines.h"

#include <QTest>

Q_DECLARE_METATYPE(Money)

namespace {
Money cents(qint64 c)
{
    return Money::fromCents(c);
}
} // namespace

class TestOrderLines : public QObject
{
    Q_OBJECT
private slots:
    void lineTexts_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<Money>("price");
        QTest::addColumn<QString>("text2");
        QTest::newRow("one unit") << 1 << cents(250) << QStringLiteral("  1 x   2,50 =       2,50");
        QTest::newRow("thousands in the total")
            << 120 << cents(1050) << QStringLiteral("120 x  10,50 =   1.260,00");
        // The widest line: 999 x 999,99 = 998.990,01 takes all ten places of the total, and 3 + 3
        // + 6 + 3 + 10 gives the 25 characters. A larger quantity or price would push the columns
        // that are read back by position.
        QTest::newRow("largest line") << 999 << cents(99999) << QStringLiteral("999 x 999,99 = 998.990,01");
        QTest::newRow("free") << 3 << Money() << QStringLiteral("  3 x   0,00 =       0,00");
    }
    void lineTexts()
    {
        QFETCH(int, quantity);
        QFETCH(Money, price);
        QFETCH(QString, text2);
        const OrderLine line{QStringLiteral("101"), QStringLiteral("CERVEJA"), quantity, price};
        QCOMPARE(line.text1(), QStringLiteral("101  CERVEJA"));
        QCOMPARE(line.text2(), text2);
        QCOMPARE(line.text2().size(), 25);
        // Positions 1-3, 7-12 and 16-25 are what the bill and the storing read back.
        QCOMPARE(line.text2().mid(0, 3).trimmed().toInt(), quantity);
        QCOMPARE(line.text2().mid(15, 10).trimmed(), text2.mid(15).trimmed());
    }

    // The price is rounded to cents before it is multiplied. Raw 24990 is 2,499 and becomes 2,50,
    // so ten units cost 25,00 and not 24,99; raw 24949 is 2,4949 and becomes 2,49.
    void priceIsChargedAsShown()
    {
        QCOMPARE(linePrice(Money::fromRaw(24990)), cents(250));
        QCOMPARE(linePrice(Money::fromRaw(24949)), cents(249));
        OrderLines lines;
        lines.append({QStringLiteral("101"), QStringLiteral("A"), 10, linePrice(Money::fromRaw(24990))});
        // Ten units at the shown 2,50, not at 2,499.
        QCOMPARE(lines.subTotal(), cents(2500));
    }

    void linesChangeAndCloseUp()
    {
        OrderLines lines;
        for (int i = 1; i <= 4; ++i)
            lines.append({QStringLiteral("10%1").arg(i), QStringLiteral("P%1").arg(i), i, cents(100)});
        QCOMPARE(lines.find(QStringLiteral("103")), 3);
        QCOMPARE(lines.find(QStringLiteral("109")), 0);
        QCOMPARE(lines.subTotal(), cents(1000));
        lines.setLine(2, 7, cents(200));
        QCOMPARE(lines.line(2).quantity, 7);
        QCOMPARE(lines.line(2).total(), cents(1400));
        lines.setLine(2, 0, cents(200));
        QCOMPARE(lines.count(), 3);
        QCOMPARE(lines.line(2).code, QStringLiteral("103"));
        QCOMPARE(lines.find(QStringLiteral("104")), 3);
    }

    // Seven lines fit on the screen. After adding, the last one is at the bottom, as with 500 - 6
    // = 494; after removing, the window starts one line earlier, at 493. Neither goes below 1.
    void visibleWindow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("afterAdding");
        QTest::addColumn<int>("afterRemoving");
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("7") << 7 << 1 << 1;
        QTest::newRow("8") << 8 << 2 << 1;
        QTest::newRow("9") << 9 << 3 << 2;
        QTest::newRow("500") << 500 << 494 << 493;
    }
    void visibleWindow()
    {
        QFETCH(int, count);
        QFETCH(int, afterAdding);
        QFETCH(int, afterRemoving);
        QCOMPARE(OrderLines::firstAfterAdding(count), afterAdding);
        QCOMPARE(OrderLines::firstAfterRemoving(count), afterRemoving);
    }

    // A page holds 25 products, and an empty group still has one page.
    void pageCounts_data()
    {
        QTest::addColumn<int>("named");
        QTest::addColumn<int>("pages");
        for (auto [n, p] : {std::pair{0, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}, {75, 3}, {76, 4}, {100, 4}})
            QTest::addRow("%d", n) << n << p;
    }
    void pageCounts()
    {
        QFETCH(int, named);
        QFETCH(int, pages);
        QCOMPARE(Catalogue::pagesFor(named), pages);
    }

    void bill_data()
    {
        QTest::addColumn<int>("waiter");
        QTest::addColumn<Money>("subTotal");
        QTest::addColumn<Money>("service");
        QTest::addColumn<Money>("total");
        // 10 % service, cover 5,00, deduction 20,00, discount 3,00.
        QTest::newRow("waiter 5") << 5 << cents(10000) << cents(1000) << cents(9200);
        QTest::newRow("the house") << 0 << cents(10000) << Money() << cents(8200);
        QTest::newRow("no lines") << 5 << Money() << Money() << cents(500 - 2300);
        // 10 % of 10,05 is 1,005. The service keeps that exact value, while the total takes it as
        // 1,01: 10,05 + 1,01 + 5,00 - 23,00 = -6,94. The calculation does not stop at zero;
        // keeping a deduction within the total is the session's task.
        QTest::newRow("service rounds half away")
            << 7 << cents(1005) << Money::fromRaw(10050) << cents(1005 + 101 - 1800);
    }
    void bill()
    {
        QFETCH(int, waiter);
        QFETCH(Money, subTotal);
        QFETCH(Money, service);
        QFETCH(Money, total);
        const Bill b = Bill::compute(3, subTotal, waiter, 10, cents(500), cents(2000), cents(300));
        QCOMPARE(b.items, 3);
        QCOMPARE(b.service, service);
        QCOMPARE(b.total, total);
    }

    void billWithoutLinesIsTheCover()
    {
        const Bill b = Bill::compute(0, Money(), 5, 10, cents(500), Money(), Money());
        QCOMPARE(b.total, cents(500));
    }
};

QTEST_MAIN(TestOrderLines)
#include "tst_orderlines.moc"
