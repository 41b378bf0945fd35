#pragma once

#include "Money.h"

#include <QAnyStringView>
#include <QDate>
#include <QString>
#include <QTime>

#include <concepts>
#include <optional>

// Every text form of numbers, amounts, codes, dates and times the program shows,
// prints or writes into SQL. Built by hand, so the machine's locale never
// matters: comma as the decimal separator, point as the thousands separator.
// Halves round away from zero (2,495 shows as 2,50 and -2,495 as -2,50); a
// value that rounds to zero shows without a sign.
namespace Format {

// Number patterns: '0' is a digit always shown, '#' a digit shown when there is
// one, ',' in the whole part asks for thousands points, and the '0's after '.'
// give the decimals. So "###,##0.00" and "#,##0.00" give 1.234,50; "##0.00"
// gives 1234,50; "00#" gives 042. "Standard" is "#,##0.00" and "Fixed" is
// "##0.00". Whole parts wider than the pattern print in full. An unknown
// pattern is a programming error (asserted) and gives the "###,##0.00" form.
inline constexpr char MoneyPattern[] = "###,##0.00";
inline constexpr char PlainPattern[] = "##0.00";

// The usual amount form, "###,##0.00": 1.234,50; 0,00; -1.234,50.
QString money(Money amount);
QString pattern(Money amount, QAnyStringView format);
QString pattern(qint64 value, QAnyStringView format);
// For quantities held as floating point; taken to four decimals (half away
// from zero) before the pattern rounds them again.
QString pattern(double value, QAnyStringView format);
// Any other whole number type (int, long) reads as qint64.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, qint64>) QString pattern(T value, QAnyStringView format)
{
    return pattern(static_cast<qint64>(value), format);
}

// Zero-padded code of at least width digits: code(5, 2) is "05", code(42, 6) is
// "000042"; wider numbers print whole. Same as the patterns "0#", "00#", "00000#".
QString code(qint64 value, int width);

// The currency form: "R$ 1.234,50" with a plain blank after the symbol, and
// "-R$ 1.234,50" when negative.
QString currency(Money amount);

// The "Yes/No" form: "Sim" or "Não".
QString yesNo(bool value);

// Dates and times; an invalid value gives an empty text.
QString date(QDate day);          // dd/MM/yyyy: 05/03/2024
QString dateShortYear(QDate day); // dd/MM/yy: 05/03/24
QString sqlDate(QDate day);       // yyyy/mm/dd, year/month/day for SQL: 2024/03/05
QString time(QTime moment);       // hh:mm:ss on a 24-hour clock: 18:05:09
QString hourMinute(QTime moment); // hh:mm: 18:05

// Typed money: an optional leading "-", digits with points between groups of
// three ("1.234,5"; "1234,5" too), an optional comma and decimals. More than
// four decimals round half away from zero to four. Blanks around the text are
// ignored. Empty text, anything else, and amounts of 10^14 or more give nullopt.
std::optional<Money> parseMoney(const QString& text);
// Money typed with either a comma or a point as the decimal separator and no
// thousands separator, as in the deduction and price boxes: "12.5" and "12,5"
// are both 12,5, so "1.234" is 1,234; "1.234,5" is refused.
std::optional<Money> parseMoneyCommaOrPoint(const QString& text);
// A time of day typed as "HH:mm:ss", "HH:mm" or "H:mm" (seconds 0). Hours run
// 0-23, minutes and seconds 0-59; anything else gives nullopt.
std::optional<QTime> parseTime(const QString& text);

} // namespace Format
