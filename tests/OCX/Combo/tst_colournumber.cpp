/*
 * Checks how 32-bit colour numbers turn into QColor and back, and how such a number is read out of
 * a QVariant. Qt Test runs each _data() function first and then calls its partner once per row,
 * where QFETCH and QTEST pick up the columns by name. The system colours are looked up in a
 * palette the rows carry with them, so the results do not depend on the desktop theme.
 */
#include "ColourNumber.h"

#include <QApplication>
#include <QTest>

class tst_ColourNumber : public QObject
{
    Q_OBJECT

private slots:
    void toColor_data();
    void toColor();
    void fromColor();
    void fromVariant_data();
    void fromVariant();
};

void tst_ColourNumber::toColor_data()
{
    // Three different colours, so a system colour row passes only if the right role of the Active
    // group is read.
    QPalette system;
    system.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    system.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    system.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(7, 8, 9));

    QTest::addColumn<QPalette>("system");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red is the lowest byte") << system << 0x0000FFu << true << QColor(255, 0, 0);
    QTest::newRow("blue the third") << system << 0xFF0000u << true << QColor(0, 0, 255);
    // The bytes run blue, green, red from the top: 0x12 is blue, 0x34 green and 0x56 red.
    QTest::newRow("mixed") << system << 0x123456u << true << QColor(0x56, 0x34, 0x12);
    QTest::newRow("window background") << system << 0x80000005u << true << QColor(1, 2, 3);
    QTest::newRow("window text") << system << 0x80000008u << true << QColor(4, 5, 6);
    // With top byte 0x80 the rest is an index: 0x18 is the last one accepted and 0x19, in the next
    // row, is refused.
    QTest::newRow("the last system colour") << system << 0x80000018u << true << QColor(7, 8, 9);
    QTest::newRow("past the system colours") << system << 0x80000019u << false << QColor();
    QTest::newRow("a top byte of neither kind") << system << 0x02000000u << false << QColor();
}

void tst_ColourNumber::toColor()
{
    QFETCH(QPalette, system);
    QFETCH(quint32, number);
    QTEST(ColourNumber::isValid(number), "valid");
    QTEST(ColourNumber::toColor(number, system), "colour");
}

void tst_ColourNumber::fromColor()
{
    QCOMPARE(ColourNumber::fromColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
    // Three unequal channels, so swapped bytes would show: 9, 200, 77 becomes 0x4DC809 and must
    // come back the same.
    QCOMPARE(ColourNumber::toColor(ColourNumber::fromColor(QColor(9, 200, 77)), QPalette()),
             QColor(9, 200, 77));
}

void tst_ColourNumber::fromVariant_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("read");
    QTest::addColumn<quint32>("number");
    QTest::newRow("unsigned") << QVariant(0x80000005u) << true << 0x80000005u;
    // The same 32 bits read as signed: 0x80000005 is -2147483643, which must come back as
    // 2147483653.
    QTest::newRow("signed, as some containers keep it")
        << QVariant(qint32(0x80000005u)) << true << 0x80000005u;
    QTest::newRow("decimal text") << QVariant(QStringLiteral("2147483653")) << true << 0x80000005u;
    QTest::newRow("signed decimal text") << QVariant(QStringLiteral("-2147483643")) << true << 0x80000005u;
    QTest::newRow("small text") << QVariant(QStringLiteral("255")) << true << 255u;
    QTest::newRow("not a number") << QVariant(QStringLiteral("azul")) << false << 0u;
    // 2^32 is one more than 32 bits hold; cutting it down would give 0 and wrongly count as read.
    QTest::newRow("too large") << QVariant(qlonglong(0x100000000LL)) << false << 0u;
    QTest::newRow("nothing") << QVariant() << false << 0u;
}

void tst_ColourNumber::fromVariant()
{
    QFETCH(QVariant, stored);
    quint32 number = 0;
    QTEST(ColourNumber::fromVariant(stored, &number), "read");
    QTEST(number, "number");
}

QTEST_MAIN(tst_ColourNumber)
#include "tst_colournumber.moc"
