#include "TillCashRow.h"

#include "DbError.h"
#include "Fields.h"
#include "TillStore.h"

namespace {

int digits(const QChar* c, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u < u'0' || u > u'9')
            return -1;
        v = v * 10 + (u - u'0');
    }
    return v;
}

// The date of a stored "yyyy-MM-dd" text, invalid for any other text: the
// common case read without a format parser, and one that writes back the same.
QDate canonicalDate(const QString& s)
{
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    const int y = digits(s.data(), 4), m = digits(s.data() + 5, 2), d = digits(s.data() + 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// Likewise a stored "HH:mm:ss".
QTime canonicalTime(const QString& s)
{
    if (s.size() != 8 || s[2] != u':' || s[5] != u':')
        return {};
    const int h = digits(s.data(), 2), m = digits(s.data() + 3, 2), sec = digits(s.data() + 6, 2);
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

} // namespace

template <int N> bool TillCashRow::Latin1<N>::assign(const QString& s)
{
    if (s.size() > N)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() > 0xff)
            return false;
        chars[size_t(i)] = char(s[i].unicode());
    }
    size = quint8(s.size());
    return true;
}

TillCashRow::TillCashRow(const QueryRow& r)
{
    bool fits = true;
    QString read[ColumnCount];
    for (const Column c : {Order, Table, Waiter, User, WaiterPaid, CoverPaid}) {
        read[c] = Stored::text(r.value(c));
        fits = setCode(c, read[c]) && fits;
    }
    m_consumption = Stored::money(r.value(Consumption));
    m_commission = Stored::money(r.value(Commission));
    m_cover = Stored::money(r.value(Cover));
    for (const Column c : {OpenedOn, ClosedOn}) {
        read[c] = Stored::text(r.value(c));
        QDate d = canonicalDate(read[c]);
        if (!d.isValid()) {
            d = Stored::date(r.value(c));
            fits = false;
        }
        (c == OpenedOn ? m_openedOn : m_closedOn) = d;
    }
    for (const Column c : {OpenedAt, ClosedAt}) {
        read[c] = Stored::text(r.value(c));
        const QTime t = canonicalTime(read[c]);
        fits = t.isValid() && fits;
        (c == OpenedAt ? m_openedAt : m_closedAt) = t;
    }
    if (fits)
        return;
    for (const Column c : {Consumption, Commission, Cover})
        read[c] = Stored::text(r.value(c));
    m_asRead = std::make_unique<std::array<QString, ColumnCount>>();
    std::move(std::begin(read), std::end(read), m_asRead->begin());
}

TillCashRow::Column TillCashRow::column(const QString& field)
{
    const QStringList& fields = TillStore::cashColumns();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return Column(i);
    throw DbError(DbError::UnknownField, QStringLiteral("Campo inexistente: ") + field);
}

QString TillCashRow::text(Column c) const
{
    if (m_asRead)
        return (*m_asRead)[c];
    switch (c) {
    case Order:
        return m_order.text();
    case Table:
        return m_table.text();
    case Waiter:
        return m_waiter.text();
    case User:
        return m_user.text();
    case WaiterPaid:
        return m_waiterPaid.text();
    case CoverPaid:
        return m_coverPaid.text();
    case Consumption:
    case Commission:
    case Cover:
        return QString::number(money(c).raw());
    case OpenedOn:
    case ClosedOn:
        return DbText::date(date(c));
    case OpenedAt:
        return DbText::time(m_openedAt);
    case ClosedAt:
        return DbText::time(m_closedAt);
    case ColumnCount:
        break;
    }
    return {};
}

Money TillCashRow::money(Column c) const
{
    switch (c) {
    case Consumption:
        return m_consumption;
    case Commission:
        return m_commission;
    case Cover:
        return m_cover;
    default:
        return {};
    }
}

QDate TillCashRow::date(Column c) const
{
    return c == OpenedOn ? m_openedOn : c == ClosedOn ? m_closedOn : QDate();
}

bool TillCashRow::setCode(Column c, const QString& s)
{
    switch (c) {
    case Order:
        return m_order.assign(s);
    case Table:
        return m_table.assign(s);
    case Waiter:
        return m_waiter.assign(s);
    case User:
        return m_user.assign(s);
    case WaiterPaid:
        return m_waiterPaid.assign(s);
    case CoverPaid:
        return m_coverPaid.assign(s);
    default:
        return false;
    }
}

void TillCashRow::setText(Column c, const QString& s)
{
    if (setCode(c, s) && !m_asRead)
        return;
    if (!m_asRead) {
        auto all = std::make_unique<std::array<QString, ColumnCount>>();
        for (int i = 0; i < ColumnCount; ++i)
            (*all)[size_t(i)] = text(Column(i));
        m_asRead = std::move(all);
    }
    (*m_asRead)[c] = s;
}

void TillCashRow::setMarks(const QString& waiter, const QString& cover)
{
    setText(WaiterPaid, waiter);
    setText(CoverPaid, cover);
}
