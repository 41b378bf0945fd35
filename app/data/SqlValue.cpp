#include "SqlValue.h"

#include <cmath>

namespace DbText {

QString date(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString::fromLatin1(ZeroDate);
}

QString time(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString::fromLatin1(ZeroTime);
}

QDate toDate(const QVariant& stored)
{
    const QDate d = QDate::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate(1899, 12, 30);
}

QTime toTime(const QVariant& stored)
{
    const QTime t = QTime::fromString(stored.toString(), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime(0, 0, 0);
}

} // namespace DbText

namespace Stored {

QString text(const QVariant& stored)
{
    if (stored.isNull())
        return QString(QLatin1String(""));
    if (stored.typeId() == QMetaType::Double) {
        const double d = stored.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return stored.toString();
}

qint64 integer(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Double)
        return qint64(std::llround(stored.toDouble()));
    return stored.toLongLong();
}

double number(const QVariant& stored)
{
    return stored.toDouble();
}

Money money(const QVariant& stored)
{
    return Money::fromRaw(integer(stored));
}

bool yesNo(const QVariant& stored)
{
    return stored.toLongLong() != 0;
}

} // namespace Stored

QVariant storageOf(const SqlValue& value)
{
    struct Visitor
    {
        QVariant operator()(std::monostate) const { return QVariant(); }
        QVariant operator()(const QString& s) const
        {
            return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
        }
        QVariant operator()(qint64 v) const { return QVariant(v); }
        QVariant operator()(double v) const { return QVariant(v); }
        QVariant operator()(Money m) const { return QVariant(m.raw()); }
        QVariant operator()(const QDate& d) const { return QVariant(DbText::date(d)); }
        QVariant operator()(const QTime& t) const { return QVariant(DbText::time(t)); }
        QVariant operator()(bool b) const { return QVariant(qint64(b ? 1 : 0)); }
    };
    return std::visit(Visitor{}, value);
}

Sql& Sql::append(const QString& more, std::initializer_list<SqlValue> values)
{
    text += more;
    params.insert(params.end(), values.begin(), values.end());
    return *this;
}

std::vector<QVariant> storedValues(const std::vector<SqlValue>& values)
{
    std::vector<QVariant> stored;
    stored.reserve(values.size());
    for (const SqlValue& v : values)
        stored.push_back(storageOf(v));
    return stored;
}
