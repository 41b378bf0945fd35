/*
 * Checks how amounts, codes, dates and times become text and how typed text is read back, pinning
 * exact strings for a point-grouped, comma-decimal style. Test data is held in tables: each data
 * method fills rows, and the method it is paired with fetches one row at a time and compares the
 * result with the expected column. Amounts are counted in ten-thousandths of a unit, so a row can
 * sit exactly on a rounding boundary. The parsing tables list refused input beside accepted input,
 * with an empty optional as the expected result. Two tests go beyond single calls: one repeats a
 * few checks under several default locales, the other feeds formatted amounts back to the parser.
 */
#include "Format.h"

#include <QLocale>
#include <QTest>

#include <limits>

// Test table columns store their values through Qt's meta-type system, so a type used in addColumn
// and QFETCH has to be known there. Each optional is a type of its own and needs its own
// declaration beside that of Money. The macro specialises a Qt template, so it stays at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Money)
Q_DECLARE_METATYPE(std::optional<Money>)
Q_DECLARE_METATYPE(std::optional<QTime>)

namespace {

// Builds an amount from its smallest step, which lets a row state fractions of a cent: raw(500) is
// 0.05 and raw(24'950) is 2.495. Whole amounts in the tables mostly use Money::fromUnits instead.
Money raw(qint64 tenThousandths)
{
    return Money::fromRaw(tenThousandths);
}

} // namespace

// Qt Test finds the private slots by name through the meta-object. A slot ending in _data runs
// before the slot without that suffix, which then runs once per row. Renaming one of a pair
// without the other breaks that link.
class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void money_data();
    void money();
    void moneyPatterns_data();
    void moneyPatterns();
    void wholeNumberPatterns_data();
    void wholeNumberPatterns();
    void quantityPatterns_data();
    void quantityPatterns();
    void code_data();
    void code();
    void currency_data();
    void currency();
    void yesNo();
    void dates_data();
    void dates();
    void times_data();
    void times();
    void independentOfLocale();
    void parseMoney_data();
    void parseMoney();
    void readsBackWhatItShows_data();
    void readsBackWhatItShows();
    void parseMoneyCommaOrPoint_data();
    void parseMoneyCommaOrPoint();
    void parseTime_data();
    void parseTime();
};

// Two decimals are shown, rounded half away from zero, with a point between groups of three
// digits. The rows come in positive and negative pairs around the half cent, because a rule that
// rounds halves upward would give -2,49 for -2.495.
void TestFormat::money_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << Money() << "0,00";
    QTest::newRow("cents") << raw(500) << "0,05";
    QTest::newRow("ten cents") << raw(1000) << "0,10";
    QTest::newRow("below a thousand") << raw(9'999'900) << "999,99";
    QTest::newRow("a thousand") << Money::fromUnits(1000) << "1.000,00";
    QTest::newRow("thousands") << raw(12'345'000) << "1.234,50";
    QTest::newRow("negative thousands") << raw(-12'345'000) << "-1.234,50";
    QTest::newRow("millions") << raw(99'999'999'900) << "9.999.999,99";
    QTest::newRow("negative millions") << raw(-99'999'999'900) << "-9.999.999,99";
    QTest::newRow("billions") << raw(1'234'567'890'120'000) << "123.456.789.012,00";
    QTest::newRow("half rounds up") << raw(24'950) << "2,50";
    QTest::newRow("negative half rounds away from zero") << raw(-24'950) << "-2,50";
    QTest::newRow("below half rounds down") << raw(24'949) << "2,49";
    QTest::newRow("negative below half") << raw(-24'949) << "-2,49";
    QTest::newRow("half of a cent") << raw(50) << "0,01";
    // 999.995 rounds to 1000.00, which gains a digit and therefore a grouping point. Rounding has
    // to come before grouping, or the point would be missing.
    QTest::newRow("rounding carries into thousands") << raw(9'999'950) << "1.000,00";
    // The sign follows the rounded value: -0.0049 becomes zero and loses its minus, while -0.005
    // in the next row rounds to -0,01 and keeps it.
    QTest::newRow("tiny negative shows no sign") << raw(-49) << "0,00";
    QTest::newRow("negative half of a cent") << raw(-50) << "-0,01";
}

void TestFormat::money()
{
    QFETCH(Money, amount);
    QFETCH(QString, expected);
    QCOMPARE(Format::money(amount), expected);
    // The patterns here must agree with money() on every row, so the number of # signs ahead of
    // the grouping comma makes no difference, and the name Standard stands for the same layout.
    QCOMPARE(Format::pattern(amount, "###,##0.00"), expected);
    QCOMPARE(Format::pattern(amount, "#,##0.00"), expected);
    QCOMPARE(Format::pattern(amount, "Standard"), expected);
}

// In a pattern the comma asks for grouping and the point marks the decimals, while the output uses
// them the other way round. Without a comma in the pattern, 1234.5 is shown as 1234,50. Fixed
// gives the same ungrouped two-decimal form.
void TestFormat::moneyPatterns_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain thousands") << raw(12'345'000) << "##0.00"
                                     << "1234,50";
    QTest::newRow("plain negative") << raw(-12'345'000) << "##0.00"
                                    << "-1234,50";
    QTest::newRow("plain zero") << Money() << "##0.00"
                                << "0,00";
    QTest::newRow("plain millions") << raw(99'999'999'900) << "##0.00"
                                    << "9999999,99";
    QTest::newRow("plain half") << raw(24'950) << "##0.00"
                                << "2,50";
    QTest::newRow("plain negative half") << raw(-24'950) << "##0.00"
                                         << "-2,50";
    QTest::newRow("fixed") << raw(12'345'000) << "Fixed"
                           << "1234,50";
    QTest::newRow("fixed zero") << Money() << "Fixed"
                                << "0,00";
    QTest::newRow("fixed negative") << raw(-5000) << "Fixed"
                                    << "-0,50";
    // Four decimals match the resolution of an amount, so 24'951 appears as 2,4951 with nothing
    // rounded away. The rows after it round at the pattern's own last place: 2.45 gives 2,5 with
    // one decimal, and 2.5 gives 3 with none.
    QTest::newRow("four decimals") << raw(24'951) << "0.0000"
                                   << "2,4951";
    QTest::newRow("one decimal") << raw(24'500) << "0.0"
                                 << "2,5";
    QTest::newRow("no decimals") << raw(25'000) << "#,##0"
                                 << "3";
    QTest::newRow("no decimals negative half") << raw(-25'000) << "#,##0"
                                               << "-3";
    // A whole part of zero is written only if the pattern has a 0 before the point. With # alone,
    // 0.5 starts directly with the comma.
    QTest::newRow("no whole digit") << raw(5000) << "#.00"
                                    << ",50";
}

void TestFormat::moneyPatterns()
{
    QFETCH(Money, amount);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format::pattern(amount, pattern), expected);
}

void TestFormat::wholeNumberPatterns_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("money form") << qint64(1234) << "###,##0.00"
                                << "1.234,00";
    QTest::newRow("money form zero") << qint64(0) << "###,##0.00"
                                     << "0,00";
    QTest::newRow("money form negative") << qint64(-1234567) << "#,##0.00"
                                         << "-1.234.567,00";
    QTest::newRow("plain") << qint64(1234) << "##0.00"
                           << "1234,00";
    QTest::newRow("fixed negative") << qint64(-5) << "Fixed"
                                    << "-5,00";
    QTest::newRow("standard") << qint64(9999999) << "Standard"
                              << "9.999.999,00";
    // Once a 0 has appeared, the # after it counts as a required digit too, so 0# pads 5 to 05 and
    // 00# pads 42 to 042. The pattern sets a minimum width: 1234 under 0# keeps its four digits.
    QTest::newRow("two-digit code") << qint64(5) << "0#"
                                    << "05";
    QTest::newRow("two-digit code of zero") << qint64(0) << "0#"
                                            << "00";
    QTest::newRow("three-digit code") << qint64(42) << "00#"
                                      << "042";
    QTest::newRow("six-digit code") << qint64(42) << "00000#"
                                    << "000042";
    QTest::newRow("wider than the code") << qint64(1234) << "0#"
                                         << "1234";
    // The two ends of the 64-bit range must come out digit for digit. Converting them to
    // ten-thousandths would overflow, and so would negating the smallest value, since its
    // magnitude is one more than the largest. Going through double would lose the last digits.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "##0"
                             << "9223372036854775807";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "##0"
                              << "-9223372036854775808";
}

void TestFormat::wholeNumberPatterns()
{
    QFETCH(qint64, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format::pattern(value, pattern), expected);
    // Repeats the check with an int argument, which must give the same text. The range test keeps
    // out values such as the 64-bit limits, which the cast would change into other numbers.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        QCOMPARE(Format::pattern(static_cast<int>(value), pattern), expected);
}

void TestFormat::quantityPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 3.0 << "##0.00"
                           << "3,00";
    QTest::newRow("negative whole") << -2.0 << "###,##0.00"
                                    << "-2,00";
    QTest::newRow("zero") << 0.0 << "###,##0.00"
                          << "0,00";
    QTest::newRow("thousands") << 1234567.0 << "Standard"
                               << "1.234.567,00";
    QTest::newRow("half") << 2.495 << "##0.00"
                          << "2,50";
    QTest::newRow("negative half") << -2.495 << "##0.00"
                                   << "-2,50";
    // The double nearest to 2.675 is slightly below it, so rounding the exact binary value would
    // give 2,67. The expected 2,68 means the value is rounded as the decimal number a person would
    // write.
    QTest::newRow("binary just under a half") << 2.675 << "##0.00"
                                              << "2,68";
    QTest::newRow("code") << 7.0 << "00#"
                          << "007";
    // 1.0e15 in ten-thousandths is 1.0e19, above the qint64 maximum of about 9.22e18. Such a
    // quantity cannot pass through a raw amount on its way to text, yet must still be grouped
    // correctly.
    QTest::newRow("beyond money range") << 1.0e15 << "#,##0.00"
                                        << "1.000.000.000.000.000,00";
}

void TestFormat::quantityPatterns()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format::pattern(value, pattern), expected);
}

// The width is a minimum filled with leading zeros: 42 at width 6 gives 000042. Longer numbers
// stay whole, so 1234567 at width 6 shows seven digits, as cutting it would make two different
// numbers look alike.
void TestFormat::code_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("waiter") << qint64(5) << 2 << "05";
    QTest::newRow("house") << qint64(0) << 2 << "00";
    QTest::newRow("user ten") << qint64(10) << 2 << "10";
    QTest::newRow("table") << qint64(42) << 3 << "042";
    QTest::newRow("last table") << qint64(80) << 3 << "080";
    QTest::newRow("order") << qint64(42) << 6 << "000042";
    QTest::newRow("order past six digits") << qint64(1234567) << 6 << "1234567";
    QTest::newRow("wider than the code") << qint64(1234) << 2 << "1234";
}

void TestFormat::code()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(Format::code(value, width), expected);
}

// The minus goes before the symbol, giving -R$ 12,50. Rounding and the dropped sign on a result of
// zero follow the same rules as money(), so -0.0049 shows as R$ 0,00.
void TestFormat::currency_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("thousands") << raw(12'345'000) << "R$ 1.234,50";
    QTest::newRow("zero") << Money() << "R$ 0,00";
    QTest::newRow("commission") << raw(125'000) << "R$ 12,50";
    QTest::newRow("millions") << raw(99'999'999'900) << "R$ 9.999.999,99";
    QTest::newRow("negative") << raw(-125'000) << "-R$ 12,50";
    QTest::newRow("negative half") << raw(-24'950) << "-R$ 2,50";
    QTest::newRow("tiny negative") << raw(-49) << "R$ 0,00";
}

void TestFormat::currency()
{
    QFETCH(Money, amount);
    QFETCH(QString, expected);
    const QString text = Format::currency(amount);
    QCOMPARE(text, expected);
    // The blank after the symbol must be an ordinary space. A no-break space looks the same on
    // screen but would make text comparisons and searches fail.
    QVERIFY(!text.contains(QChar(0x00A0)));
}

void TestFormat::yesNo()
{
    QCOMPARE(Format::yesNo(true), QStringLiteral("Sim"));
    QCOMPARE(Format::yesNo(false), QStringLiteral("Não"));
}

// One day is checked in three layouts: day first with a four-digit year, day first with a
// two-digit year, and year first with slashes. The two-digit form drops the century, so 1999 and
// 1899 both end in 99.
void TestFormat::dates_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("shortYear");
    QTest::addColumn<QString>("sql");

    QTest::newRow("single digits") << QDate(2024, 3, 5) << "05/03/2024"
                                   << "05/03/24"
                                   << "2024/03/05";
    QTest::newRow("year end") << QDate(1999, 12, 31) << "31/12/1999"
                              << "31/12/99"
                              << "1999/12/31";
    QTest::newRow("leap day") << QDate(2000, 2, 29) << "29/02/2000"
                              << "29/02/00"
                              << "2000/02/29";
    // This day is formatted like any other and is not turned into a blank. Only the invalid QDate
    // in the next row gives empty strings.
    QTest::newRow("zero date of the database") << QDate(1899, 12, 30) << "30/12/1899"
                                               << "30/12/99"
                                               << "1899/12/30";
    QTest::newRow("invalid") << QDate() << ""
                             << ""
                             << "";
}

void TestFormat::dates()
{
    QFETCH(QDate, day);
    QFETCH(QString, shortDate);
    QFETCH(QString, shortYear);
    QFETCH(QString, sql);
    QCOMPARE(Format::date(day), shortDate);
    QCOMPARE(Format::dateShortYear(day), shortYear);
    QCOMPARE(Format::sqlDate(day), sql);
}

void TestFormat::times_data()
{
    QTest::addColumn<QTime>("moment");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("hourMinute");

    QTest::newRow("morning") << QTime(9, 5, 3) << "09:05:03"
                             << "09:05";
    QTest::newRow("afternoon, 24-hour clock") << QTime(13, 0, 0) << "13:00:00"
                                              << "13:00";
    // QTime(0, 0, 0) is a valid time and must be shown, unlike the default-constructed QTime in
    // the last row, which is invalid and gives empty text. A test for zero in place of validity
    // would confuse the two.
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00"
                              << "00:00";
    QTest::newRow("last second") << QTime(23, 59, 59) << "23:59:59"
                                 << "23:59";
    // Smaller parts are cut off and not rounded: 18:05:09.999 stays at 09 seconds, and 23:59:59
    // above stays at 23:59 in the short form.
    QTest::newRow("milliseconds left out") << QTime(18, 5, 9, 999) << "18:05:09"
                                           << "18:05";
    QTest::newRow("invalid") << QTime() << ""
                             << "";
}

void TestFormat::times()
{
    QFETCH(QTime, moment);
    QFETCH(QString, full);
    QFETCH(QString, hourMinute);
    QCOMPARE(Format::time(moment), full);
    QCOMPARE(Format::hourMinute(moment), hourMinute);
}

// The separators and layouts are fixed, whatever the default locale says. Under United States
// English a locale-driven formatter would write 1,234.50 and read 1.234,5 differently, so that
// locale is the one most likely to expose a dependence.
void TestFormat::independentOfLocale()
{
    // A default-constructed QLocale takes on the current default, so this keeps the setting from
    // before the loop replaces it.
    const QLocale saved;
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        QLocale::setDefault(locale);
        QCOMPARE(Format::money(raw(12'345'000)), QStringLiteral("1.234,50"));
        QCOMPARE(Format::pattern(12.0, "##0.00"), QStringLiteral("12,00"));
        QCOMPARE(Format::currency(raw(12'345'000)), QStringLiteral("R$ 1.234,50"));
        QCOMPARE(Format::date(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(Format::time(QTime(18, 5, 9)), QStringLiteral("18:05:09"));
        QCOMPARE(Format::parseMoney(QStringLiteral("1.234,5")), std::optional(raw(12'345'000)));
    }
    // The default locale is shared by the whole process, and the remaining tests run in that same
    // process, so it is put back here.
    QLocale::setDefault(saved);
}

// A comma marks the decimals, and points are accepted only as separators of complete groups of
// three. One leading minus and surrounding blanks are allowed. Digits beyond the fourth decimal
// are rounded half away from zero.
void TestFormat::parseMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Money>>("expected");

    const std::optional<Money> refused;
    QTest::newRow("thousands and comma") << "1.234,5" << std::optional(raw(12'345'000));
    QTest::newRow("no thousands point") << "1234,5" << std::optional(raw(12'345'000));
    QTest::newRow("three decimals") << "2,499" << std::optional(raw(24'990));
    QTest::newRow("four decimals") << "2,4995" << std::optional(raw(24'995));
    // The fifth decimal decides: 2,49995 lies halfway between 24'999 and 25'000 and goes up with a
    // carry, while 2,49994 stays at 24'999. The negative row mirrors the first.
    QTest::newRow("five decimals, half up") << "2,49995" << std::optional(raw(25'000));
    QTest::newRow("five decimals, below half") << "2,49994" << std::optional(raw(24'999));
    QTest::newRow("negative five decimals") << "-2,49995" << std::optional(raw(-25'000));
    QTest::newRow("whole") << "12" << std::optional(Money::fromUnits(12));
    QTest::newRow("zero") << "0" << std::optional(Money());
    QTest::newRow("shown zero") << "0,00" << std::optional(Money());
    QTest::newRow("negative") << "-1.234,50" << std::optional(raw(-12'345'000));
    QTest::newRow("millions") << "9.999.999,99" << std::optional(raw(99'999'999'900));
    QTest::newRow("thousands without decimals") << "1.000" << std::optional(Money::fromUnits(1000));
    // Either side of the comma may be left out, as here and in the next row, but not both: a comma
    // alone is refused further down.
    QTest::newRow("leading comma") << ",5" << std::optional(raw(5000));
    QTest::newRow("trailing comma") << "5," << std::optional(Money::fromUnits(5));
    QTest::newRow("blanks around") << " 12,50 " << std::optional(raw(125'000));
    QTest::newRow("leading zeros") << "007" << std::optional(Money::fromUnits(7));
    // Fourteen whole digits and four decimals fill eighteen digits, the highest amount accepted.
    // One more whole digit is refused in the last row, although 1.0e18 ten-thousandths would still
    // fit in a qint64, so the limit belongs to the parser and not to the integer type.
    QTest::newRow("largest") << "99999999999999,9999" << std::optional(raw(999'999'999'999'999'999));
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("blanks") << "   " << refused;
    QTest::newRow("comma alone") << "," << refused;
    QTest::newRow("minus alone") << "-" << refused;
    QTest::newRow("letters") << "abc" << refused;
    QTest::newRow("trailing letter") << "12a" << refused;
    QTest::newRow("two commas") << "1,2,3" << refused;
    // A point followed by one digit is not a thousands group, so this is refused and not guessed
    // to mean 12,5. Reading it as 125 would multiply the amount by ten.
    QTest::newRow("point as decimal") << "12.5" << refused;
    QTest::newRow("short group") << "1.23,00" << refused;
    QTest::newRow("long first group") << "1234.567" << refused;
    QTest::newRow("point after comma") << "1,234.5" << refused;
    QTest::newRow("leading point") << ".500" << refused;
    QTest::newRow("two minus signs") << "--5" << refused;
    QTest::newRow("minus at the end") << "5-" << refused;
    QTest::newRow("plus sign") << "+5" << refused;
    QTest::newRow("blank inside") << "1 234" << refused;
    QTest::newRow("currency symbol") << "R$ 5" << refused;
    // These are Arabic-Indic digits, which Unicode classes as decimal digits and QChar::isDigit
    // accepts. The parser must take the characters 0 to 9 alone.
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << refused;
    QTest::newRow("too large") << "100000000000000" << refused;
}

void TestFormat::parseMoney()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Money>, expected);
    const std::optional<Money> read = Format::parseMoney(text);
    // QCOMPARE leaves the function when it fails, so the values below are read only when both
    // optionals agree on holding one. Comparing raw counts also shows differences smaller than a
    // cent.
    QCOMPARE(read.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(read->raw(), expected->raw());
}

// The bill reads its own labels back as money.
void TestFormat::readsBackWhatItShows_data()
{
    // The amounts are whole cents, because the text has two decimals and anything finer would not
    // survive the trip: 2.495 is shown as 2,50 and would come back as 25'000 in place of 24'950.
    QTest::addColumn<Money>("amount");
    QTest::newRow("zero") << Money();
    QTest::newRow("cents") << raw(500);
    QTest::newRow("thousands") << raw(12'345'000);
    QTest::newRow("negative millions") << raw(-99'999'999'900);
}

void TestFormat::readsBackWhatItShows()
{
    QFETCH(Money, amount);
    QCOMPARE(Format::parseMoney(Format::money(amount))->raw(), amount.raw());
    // The ungrouped form must be read back as well, so the parser cannot insist on thousands
    // points.
    QCOMPARE(Format::parseMoney(Format::pattern(amount, "##0.00"))->raw(), amount.raw());
}

// Here a point or a comma serves as the decimal mark and grouping is not supported. Text holding
// both marks, or the same one twice, is therefore refused.
void TestFormat::parseMoneyCommaOrPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Money>>("expected");

    const std::optional<Money> refused;
    QTest::newRow("point") << "12.5" << std::optional(raw(125'000));
    QTest::newRow("comma") << "12,5" << std::optional(raw(125'000));
    QTest::newRow("whole") << "12" << std::optional(Money::fromUnits(12));
    // The same kind of text means something else to parseMoney, where 1.000 is one thousand. Here
    // 1.234 is a little over one unit, so swapping the two parsers changes amounts by a factor of
    // a thousand without any refusal.
    QTest::newRow("point then three digits is a decimal") << "1.234" << std::optional(raw(12'340));
    QTest::newRow("leading point") << ".5" << std::optional(raw(5000));
    // 0.00005 is half of the smallest step, so it rounds up to a raw count of 1 and not down to
    // zero.
    QTest::newRow("five decimals rounded") << "0.00005" << std::optional(raw(1));
    QTest::newRow("both separators") << "1.234,5" << refused;
    QTest::newRow("two points") << "1.2.3" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("letters") << "1a" << refused;
}

void TestFormat::parseMoneyCommaOrPoint()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Money>, expected);
    const std::optional<Money> read = Format::parseMoneyCommaOrPoint(text);
    QCOMPARE(read.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(read->raw(), expected->raw());
}

// The hour may have one or two digits, while minutes and seconds need exactly two. Seconds may be
// left out and then count as zero. Each part must lie within the 24-hour clock, so 24:00 is
// refused and midnight is written 00:00.
void TestFormat::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QTime>>("expected");

    const std::optional<QTime> refused;
    QTest::newRow("full") << "18:05:09" << std::optional(QTime(18, 5, 9));
    QTest::newRow("hour and minute") << "18:05" << std::optional(QTime(18, 5, 0));
    QTest::newRow("one-digit hour") << "7:30" << std::optional(QTime(7, 30, 0));
    QTest::newRow("one-digit hour with seconds") << "7:30:15" << std::optional(QTime(7, 30, 15));
    // Midnight must come back as a filled optional, distinct from the empty one that signals
    // refused text.
    QTest::newRow("midnight") << "00:00" << std::optional(QTime(0, 0, 0));
    QTest::newRow("last second") << "23:59:59" << std::optional(QTime(23, 59, 59));
    QTest::newRow("blanks around") << " 12:00 " << std::optional(QTime(12, 0, 0));
    QTest::newRow("24 o'clock") << "24:00" << refused;
    QTest::newRow("minute 60") << "12:60" << refused;
    QTest::newRow("second 60") << "12:00:60" << refused;
    QTest::newRow("one-digit minute") << "12:5" << refused;
    QTest::newRow("three-digit hour") << "123:00" << refused;
    QTest::newRow("hour alone") << "12" << refused;
    QTest::newRow("too many parts") << "12:00:00:00" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("colon alone") << ":" << refused;
    QTest::newRow("missing hour") << ":30" << refused;
    QTest::newRow("letters") << "ab:cd" << refused;
    QTest::newRow("negative") << "-1:00" << refused;
    QTest::newRow("point separator") << "12.30" << refused;
    QTest::newRow("twelve-hour suffix") << "12:00 PM" << refused;
}

void TestFormat::parseTime()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QTime>, expected);
    // The optionals are compared whole: two empty ones are equal, and an empty one differs from
    // any time, so refused rows need no separate branch.
    QCOMPARE(Format::parseTime(text), expected);
}

// Runs the tests without creating an application object. Since the class with Q_OBJECT is defined
// in this source file, the moc output has to be included below, after the class definition, for
// its meta-object to be built.
QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
