#include "KeyFilters.h"

#include <QTest>

namespace {

KeyFilter filterNamed(const QString& name)
{
    if (name == u"KeyUpper")
        return KeyUpper;
    if (name == u"KeyDigits")
        return KeyDigits;
    if (name == u"KeyDecimal")
        return KeyDecimal;
    if (name == u"KeyQuantity")
        return KeyQuantity;
    if (name == u"KeyPhone")
        return KeyPhone;
    if (name == u"KeyAmount")
        return KeyAmount;
    return nullptr;
}

int code(char16_t c)
{
    return toLatin1Code(QChar(c));
}

} // namespace

class TestKeyFilters : public QObject
{
    Q_OBJECT

private slots:
    void individualKeys_data();
    void individualKeys();
    void onlyListedKeysPass_data();
    void onlyListedKeysPass();
    void upperMatchesUnicodeWithinCodePage();
    void codePageMapping_data();
    void codePageMapping();
    void codePageRoundTrip();
    void typedTextThroughFilter_data();
    void typedTextThroughFilter();
};

void TestKeyFilters::individualKeys_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expected");

    QTest::newRow("upper: a") << "KeyUpper" << int('a') << int('A');
    QTest::newRow("upper: z") << "KeyUpper" << int('z') << int('Z');
    QTest::newRow("upper: capital kept") << "KeyUpper" << int('Q') << int('Q');
    QTest::newRow("upper: ç") << "KeyUpper" << code(u'ç') << code(u'Ç');
    QTest::newRow("upper: à") << "KeyUpper" << code(u'à') << code(u'À');
    QTest::newRow("upper: ã") << "KeyUpper" << code(u'ã') << code(u'Ã');
    QTest::newRow("upper: é") << "KeyUpper" << code(u'é') << code(u'É');
    QTest::newRow("upper: õ") << "KeyUpper" << code(u'õ') << code(u'Õ');
    QTest::newRow("upper: ü") << "KeyUpper" << code(u'ü') << code(u'Ü');
    QTest::newRow("upper: þ") << "KeyUpper" << code(u'þ') << code(u'Þ');
    QTest::newRow("upper: ÿ to Ÿ") << "KeyUpper" << 0xFF << 0x9F;
    QTest::newRow("upper: š") << "KeyUpper" << 0x9A << 0x8A;
    QTest::newRow("upper: œ") << "KeyUpper" << 0x9C << 0x8C;
    QTest::newRow("upper: ž") << "KeyUpper" << 0x9E << 0x8E;
    QTest::newRow("upper: ß has no capital") << "KeyUpper" << 0xDF << 0xDF;
    QTest::newRow("upper: µ has no capital here") << "KeyUpper" << 0xB5 << 0xB5;
    QTest::newRow("upper: division sign") << "KeyUpper" << 0xF7 << 0xF7;
    QTest::newRow("upper: times sign") << "KeyUpper" << 0xD7 << 0xD7;
    QTest::newRow("upper: ª") << "KeyUpper" << 0xAA << 0xAA;
    QTest::newRow("upper: º") << "KeyUpper" << 0xBA << 0xBA;
    QTest::newRow("upper: apostrophe dropped") << "KeyUpper" << int('\'') << 0;
    QTest::newRow("upper: quote kept") << "KeyUpper" << int('"') << int('"');
    QTest::newRow("upper: typographic apostrophe kept") << "KeyUpper" << 0x92 << 0x92;
    QTest::newRow("upper: digit") << "KeyUpper" << int('7') << int('7');
    QTest::newRow("upper: space") << "KeyUpper" << int(' ') << int(' ');
    QTest::newRow("upper: Backspace") << "KeyUpper" << 8 << 8;
    QTest::newRow("upper: Enter") << "KeyUpper" << 13 << 13;
    QTest::newRow("upper: above the code page") << "KeyUpper" << 0x100 << 0;
    QTest::newRow("upper: negative") << "KeyUpper" << -1 << 0;

    QTest::newRow("digits: minus dropped") << "KeyDigits" << int('-') << 0;
    QTest::newRow("digits: comma dropped") << "KeyDigits" << int(',') << 0;
    QTest::newRow("digits: space dropped") << "KeyDigits" << int(' ') << 0;
    QTest::newRow("digits: Enter dropped") << "KeyDigits" << 13 << 0;
    QTest::newRow("digits: Backspace") << "KeyDigits" << 8 << 8;
    QTest::newRow("digits: letter dropped") << "KeyDigits" << int('a') << 0;
    QTest::newRow("digits: 0") << "KeyDigits" << int('0') << int('0');
    QTest::newRow("digits: 9") << "KeyDigits" << int('9') << int('9');
    QTest::newRow("digits: superscript two dropped") << "KeyDigits" << 0xB2 << 0;

    QTest::newRow("decimal: comma") << "KeyDecimal" << int(',') << int(',');
    QTest::newRow("decimal: point") << "KeyDecimal" << int('.') << int('.');
    QTest::newRow("decimal: minus dropped") << "KeyDecimal" << int('-') << 0;
    QTest::newRow("decimal: Enter dropped") << "KeyDecimal" << 13 << 0;

    QTest::newRow("quantity: minus") << "KeyQuantity" << int('-') << int('-');
    QTest::newRow("quantity: Enter") << "KeyQuantity" << 13 << 13;
    QTest::newRow("quantity: comma dropped") << "KeyQuantity" << int(',') << 0;
    QTest::newRow("quantity: plus dropped") << "KeyQuantity" << int('+') << 0;

    QTest::newRow("phone: parenthesis") << "KeyPhone" << int('(') << int('(');
    QTest::newRow("phone: percent") << "KeyPhone" << int('%') << int('%');
    QTest::newRow("phone: plus dropped") << "KeyPhone" << int('+') << 0;
    QTest::newRow("phone: letter dropped") << "KeyPhone" << int('x') << 0;

    QTest::newRow("amount: comma") << "KeyAmount" << int(',') << int(',');
    QTest::newRow("amount: point dropped") << "KeyAmount" << int('.') << 0;
    QTest::newRow("amount: Enter") << "KeyAmount" << 13 << 13;
    QTest::newRow("amount: minus dropped") << "KeyAmount" << int('-') << 0;
}

void TestKeyFilters::individualKeys()
{
    QFETCH(QString, filter);
    QFETCH(int, typed);
    QFETCH(int, expected);
    QCOMPARE(filterNamed(filter)(typed), expected);
}

// Every code of the code page is tried: a filter lets through exactly its
// listed keys, unchanged, and drops all the others.
void TestKeyFilters::onlyListedKeysPass_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("passes");

    const QString digits = QStringLiteral("0123456789");
    const QString backspace(QChar(8));
    const QString enter(QChar(13));
    QTest::newRow("KeyDigits") << "KeyDigits" << backspace + digits;
    QTest::newRow("KeyDecimal") << "KeyDecimal" << backspace + digits + ",.";
    QTest::newRow("KeyQuantity") << "KeyQuantity" << backspace + enter + "-" + digits;
    QTest::newRow("KeyPhone") << "KeyPhone" << backspace + enter + " %()-./" + digits;
    QTest::newRow("KeyAmount") << "KeyAmount" << backspace + enter + "," + digits;
}

void TestKeyFilters::onlyListedKeysPass()
{
    QFETCH(QString, filter);
    QFETCH(QString, passes);
    const KeyFilter f = filterNamed(filter);
    for (int c = 0; c <= 0xFF; ++c) {
        const int expected = passes.contains(QChar(c)) ? c : 0;
        if (f(c) != expected)
            QFAIL(qPrintable(QStringLiteral("code %1 gave %2, expected %3").arg(c).arg(f(c)).arg(expected)));
    }
}

// Unicode's own single-letter capitals are the reference, as far as the code
// page holds them.
void TestKeyFilters::upperMatchesUnicodeWithinCodePage()
{
    for (int c = 1; c <= 0xFF; ++c) {
        if (c == '\'')
            continue;
        const QChar ch = fromLatin1Code(c);
        if (ch.isNull())
            continue;
        const int capital = toLatin1Code(ch.toUpper());
        const int expected = capital >= 0 ? capital : c;
        if (KeyUpper(c) != expected)
            QFAIL(qPrintable(
                QStringLiteral("code %1 gave %2, expected %3").arg(c).arg(KeyUpper(c)).arg(expected)));
    }
}

void TestKeyFilters::codePageMapping_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("expected");

    QTest::newRow("A") << QChar(u'A') << 0x41;
    QTest::newRow("Backspace") << QChar(8) << 8;
    QTest::newRow("no-break space") << QChar(0xA0) << 0xA0;
    QTest::newRow("ç") << QChar(u'ç') << 0xE7;
    QTest::newRow("ÿ") << QChar(u'ÿ') << 0xFF;
    QTest::newRow("euro") << QChar(0x20AC) << 0x80;
    QTest::newRow("low quote") << QChar(0x201A) << 0x82;
    QTest::newRow("left single quote") << QChar(0x2018) << 0x91;
    QTest::newRow("en dash") << QChar(0x2013) << 0x96;
    QTest::newRow("Š") << QChar(0x0160) << 0x8A;
    QTest::newRow("Ÿ") << QChar(0x0178) << 0x9F;
    QTest::newRow("C1 control") << QChar(0x81) << -1;
    QTest::newRow("C1 control 0x9D") << QChar(0x9D) << -1;
    QTest::newRow("ı outside") << QChar(0x0131) << -1;
    QTest::newRow("Greek capital Mu outside") << QChar(0x039C) << -1;
    QTest::newRow("CJK outside") << QChar(0x4E2D) << -1;
}

void TestKeyFilters::codePageMapping()
{
    QFETCH(QChar, character);
    QFETCH(int, expected);
    QCOMPARE(toLatin1Code(character), expected);
    if (expected > 0)
        QCOMPARE(fromLatin1Code(expected), character);
}

void TestKeyFilters::codePageRoundTrip()
{
    const QList<int> unassigned = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int c = 1; c <= 0xFF; ++c) {
        const QChar ch = fromLatin1Code(c);
        if (unassigned.contains(c)) {
            QVERIFY2(ch.isNull(), qPrintable(QString::number(c)));
            continue;
        }
        QVERIFY2(!ch.isNull(), qPrintable(QString::number(c)));
        QCOMPARE(toLatin1Code(ch), c);
    }
    QVERIFY(fromLatin1Code(0x100).isNull());
    QVERIFY(fromLatin1Code(-5).isNull());
}

// What a window sees: typed characters one by one, each passed or dropped.
void TestKeyFilters::typedTextThroughFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("arrives");

    QTest::newRow("name with apostrophe")
        << "KeyUpper" << QStringLiteral("joana d'ávila") << QStringLiteral("JOANA DÁVILA");
    QTest::newRow("cedilla") << "KeyUpper" << QStringLiteral("ação") << QStringLiteral("AÇÃO");
    QTest::newRow("outside the code page dropped")
        << "KeyUpper" << QStringLiteral("a\u4E2Db") << QStringLiteral("AB");
    QTest::newRow("euro kept") << "KeyUpper" << QStringLiteral("5 \u20AC") << QStringLiteral("5 \u20AC");
    QTest::newRow("negative quantity") << "KeyQuantity" << QStringLiteral("-12") << QStringLiteral("-12");
    QTest::newRow("amount") << "KeyAmount" << QStringLiteral("1.234,50") << QStringLiteral("1234,50");
    QTest::newRow("code digits only") << "KeyDigits" << QStringLiteral("0-1, 2") << QStringLiteral("012");
    QTest::newRow("phone") << "KeyPhone" << QStringLiteral("(11) 5555-1234 r.2")
                           << QStringLiteral("(11) 5555-1234 .2");
}

void TestKeyFilters::typedTextThroughFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, arrives);
    QString result;
    for (QChar c : typed) {
        const QChar passed = applyKeyFilter(filterNamed(filter), c);
        if (!passed.isNull())
            result += passed;
    }
    QCOMPARE(result, arrives);
}

QTEST_APPLESS_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
