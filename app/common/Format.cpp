#include "Format.h"

#include "Code.h"

#include <QtGlobal>

#include <cmath>

namespace {

struct NumberPattern
{
    int minWholeDigits = 1;
    bool grouped = true;
    int decimals = 2;
};

constexpr NumberPattern MoneyForm{1, true, 2};
constexpr NumberPattern PlainForm{1, false, 2};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<NumberPattern> readPattern(const QString& text)
{
    if (text == u"Standard")
        return MoneyForm;
    if (text == u"Fixed")
        return PlainForm;

    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = QStringView(text).left(point < 0 ? text.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(text).mid(point + 1);

    NumberPattern result;
    result.grouped = false;
    int placeholders = 0;
    int firstZero = -1;
    for (QChar c : whole) {
        if (c == u',') {
            result.grouped = true;
        } else if (c == u'#' || c == u'0') {
            if (c == u'0' && firstZero < 0)
                firstZero = placeholders;
            ++placeholders;
        } else {
            return std::nullopt;
        }
    }
    if (placeholders == 0)
        return std::nullopt;
    result.minWholeDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    for (QChar c : fraction) {
        if (c != u'0')
            return std::nullopt;
    }
    result.decimals = static_cast<int>(fraction.size());
    return result;
}

NumberPattern patternOrDefault(QAnyStringView format)
{
    const std::optional<NumberPattern> read = readPattern(format.toString());
    Q_ASSERT_X(read.has_value(), "Format::pattern", "unknown number pattern");
    return read.value_or(MoneyForm);
}

QString withThousandsPoints(const QString& digits)
{
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    const qsizetype size = digits.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (i > 0 && (size - i) % 3 == 0)
            result += u'.';
        result += digits[i];
    }
    return result;
}

// Lays out a magnitude already rounded to `shown` decimals (value * 10^shown),
// padding with zeros up to the pattern's decimals.
QString layOut(bool negative, quint64 magnitude, int shown, const NumberPattern& form)
{
    quint64 unit = 1;
    for (int i = 0; i < shown; ++i)
        unit *= 10;
    const quint64 whole = magnitude / unit;
    QString fraction = shown > 0 ? QString::number(magnitude % unit).rightJustified(shown, u'0') : QString();
    fraction += QString(form.decimals - shown, u'0');

    QString wholeText = whole == 0 && form.minWholeDigits == 0 ? QString() : QString::number(whole);
    wholeText = wholeText.rightJustified(form.minWholeDigits, u'0');
    if (form.grouped)
        wholeText = withThousandsPoints(wholeText);

    QString result;
    if (negative && magnitude != 0)
        result += u'-';
    result += wholeText;
    if (form.decimals > 0)
        result += u',' + fraction;
    return result;
}

QString formatRaw(qint64 raw, const NumberPattern& form)
{
    const int shown = qMin(form.decimals, 4);
    const Money rounded = Money::fromRaw(raw).rounded(shown);
    quint64 magnitude =
        rounded.raw() < 0 ? 0 - static_cast<quint64>(rounded.raw()) : static_cast<quint64>(rounded.raw());
    for (int i = shown; i < 4; ++i)
        magnitude /= 10;
    return layOut(rounded.raw() < 0, magnitude, shown, form);
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// Digits only, at least one.
bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The whole part of a typed amount: plain digits, or groups of three after a
// first group of one to three, joined by points. Returns the digits alone.
std::optional<QString> readWholePart(QStringView text)
{
    if (!text.contains(u'.'))
        return text.isEmpty() || allDigits(text) ? std::optional<QString>(text.toString()) : std::nullopt;
    const QList<QStringView> groups = text.split(u'.');
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView group = groups[i];
        const bool sizeOk = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sizeOk || !allDigits(group))
            return std::nullopt;
        digits += group;
    }
    return digits;
}

} // namespace

namespace Format {

QString money(Money amount)
{
    return formatRaw(amount.raw(), MoneyForm);
}

QString pattern(Money amount, QAnyStringView format)
{
    return formatRaw(amount.raw(), patternOrDefault(format));
}

QString pattern(qint64 value, QAnyStringView format)
{
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    return layOut(value < 0, magnitude, 0, patternOrDefault(format));
}

QString pattern(double value, QAnyStringView format)
{
    const NumberPattern form = patternOrDefault(format);
    // Beyond what four decimals in 64 bits can hold; no quantity gets there.
    constexpr double Largest = 9.0e14;
    if (!std::isfinite(value) || std::fabs(value) >= Largest) {
        const QString text = QString::number(std::fabs(value), 'f', form.decimals);
        const QStringList parts = text.split(u'.');
        QString result = value < 0 ? QStringLiteral("-") : QString();
        result += form.grouped ? withThousandsPoints(parts[0]) : parts[0];
        if (parts.size() > 1)
            result += u',' + parts[1];
        return result;
    }
    return formatRaw(std::llround(value * Money::Scale), form);
}

QString code(qint64 value, int width)
{
    return zeroPadded(value, width);
}

QString currency(Money amount)
{
    // The sign goes before the symbol; an amount shown as 0,00 has none.
    const Money shown = amount.rounded(2);
    const bool negative = shown.raw() < 0;
    return (negative ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + money(negative ? -shown : shown);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString date(QDate day)
{
    if (!day.isValid())
        return QString();
    return twoDigits(day.day()) + u'/' + twoDigits(day.month()) + u'/' + code(day.year(), 4);
}

QString dateShortYear(QDate day)
{
    if (!day.isValid())
        return QString();
    const int year = day.year() % 100;
    return twoDigits(day.day()) + u'/' + twoDigits(day.month()) + u'/' + twoDigits(year < 0 ? -year : year);
}

QString sqlDate(QDate day)
{
    if (!day.isValid())
        return QString();
    return code(day.year(), 4) + u'/' + twoDigits(day.month()) + u'/' + twoDigits(day.day());
}

QString time(QTime moment)
{
    if (!moment.isValid())
        return QString();
    return hourMinute(moment) + u':' + twoDigits(moment.second());
}

QString hourMinute(QTime moment)
{
    if (!moment.isValid())
        return QString();
    return twoDigits(moment.hour()) + u':' + twoDigits(moment.minute());
}

std::optional<Money> parseMoney(const QString& typed)
{
    QStringView text = QStringView(typed).trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);

    const qsizetype comma = text.indexOf(u',');
    const QStringView wholeText = comma < 0 ? text : text.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : text.mid(comma + 1);
    if (wholeText.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!fraction.isEmpty() && !allDigits(fraction))
        return std::nullopt;
    const std::optional<QString> whole = readWholePart(wholeText);
    if (!whole)
        return std::nullopt;

    qint64 units = 0;
    int significant = 0;
    for (QChar c : *whole) {
        units = units * 10 + (c.unicode() - u'0');
        if (units > 0 && ++significant > 14)
            return std::nullopt;
    }
    qint64 raw = units * Money::Scale;
    qint64 step = Money::Scale;
    for (qsizetype i = 0; i < fraction.size() && i < 4; ++i) {
        step /= 10;
        raw += (fraction[i].unicode() - u'0') * step;
    }
    if (fraction.size() > 4 && fraction[4] >= u'5')
        raw += 1;
    return Money::fromRaw(negative ? -raw : raw);
}

std::optional<Money> parseMoneyCommaOrPoint(const QString& typed)
{
    QString text = typed;
    text.replace(u'.', u',');
    if (text.count(u',') > 1)
        return std::nullopt;
    return parseMoney(text);
}

std::optional<QTime> parseTime(const QString& typed)
{
    const QStringView text = QStringView(typed).trimmed();
    const QList<QStringView> parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    if (parts[0].size() > 2 || !allDigits(parts[0]))
        return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() != 2 || !allDigits(parts[i]))
            return std::nullopt;
    }
    const int hour = parts[0].toInt();
    const int minute = parts[1].toInt();
    const int second = parts.size() == 3 ? parts[2].toInt() : 0;
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

} // namespace Format
