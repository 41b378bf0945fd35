#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <initializer_list>
#include <variant>
#include <vector>

// A typed value bound into SQL or written into a field. Dates and times are
// stored as text ("yyyy-MM-dd", "HH:mm:ss") so that they compare as dates and
// times; money as an integer of ten-thousandths; yes/no as 0/1.
using SqlValue = std::variant<std::monostate, QString, qint64, double, Money, QDate, QTime, bool>;

namespace DbText {
inline constexpr const char* ZeroDate = "1899-12-30";
inline constexpr const char* ZeroTime = "00:00:00";
QString date(const QDate& date);
QString time(const QTime& time);
QDate toDate(const QVariant& stored);
QTime toTime(const QVariant& stored);
} // namespace DbText

// A stored value read as the type a field holds, one rule per type for every
// reader (Recordset, Query). Null reads as the empty text, 0, or the zero
// date and time; a whole number held as a real reads as that number.
namespace Stored {
QString text(const QVariant& stored);
qint64 integer(const QVariant& stored);
double number(const QVariant& stored);
Money money(const QVariant& stored); // ten-thousandths
inline QDate date(const QVariant& stored)
{
    return DbText::toDate(stored);
}
inline QTime time(const QVariant& stored)
{
    return DbText::toTime(stored);
}
bool yesNo(const QVariant& stored);
} // namespace Stored

// The plain storage form of a value, as bound to a statement.
QVariant storageOf(const SqlValue& value);
std::vector<QVariant> storedValues(const std::vector<SqlValue>& values);

// SQL text with its bound values, passed together wherever a query travels.
// Every typed value is a "?" parameter, never pasted into the text.
struct Sql
{
    QString text;
    std::vector<SqlValue> params;

    Sql() = default;
    Sql(const char* t) : text(QString::fromUtf8(t)) {}
    Sql(QString t) : text(std::move(t)) {}
    Sql(QString t, std::initializer_list<SqlValue> p) : text(std::move(t)), params(p) {}

    // Appends a condition and its values, e.g. filters chosen on a screen.
    Sql& append(const QString& more, std::initializer_list<SqlValue> values = {});
};

// Helpers so that callers can write {QStringLiteral("001"), 5, Money...} naturally.
inline SqlValue sqlText(const QString& s)
{
    return SqlValue(s);
}
inline SqlValue sqlInt(qint64 v)
{
    return SqlValue(v);
}
