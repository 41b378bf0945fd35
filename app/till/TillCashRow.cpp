#include "TillCashRow.h"

#include "DbError.h"
#include "Fields.h"
#include "Statement.h"
#include "TillStore.h"

namespace {

// A character of a stored text as Latin-1, -1 when it is none: a byte of
// UTF-8 is one only below 0x80.
int latin1(QChar c)
{
    return c.unicode() <= 0xff ? c.unicode() : -1;
}
int latin1(char c)
{
    return uchar(c) < 0x80 ? uchar(c) : -1;
}

template <class Text> int digits(const Text& s, qsizetype at, int n)
{
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const int u = latin1(s[i]);
        if (u < '0' || u > '9')
            return -1;
        v = v * 10 + (u - '0');
    }
    return v;
}

// The date of a stored "yyyy-MM-dd" text, invalid for any other text: the
// common case read without a format parser, and one that writes back the same.
template <class Text> QDate canonicalDate(const Text& s)
{
    if (s.size() != 10 || latin1(s[4]) != '-' || latin1(s[7]) != '-')
        return {};
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// Likewise a stored "HH:mm:ss".
template <class Text> QTime canonicalTime(const Text& s)
{
    if (s.size() != 8 || latin1(s[2]) != ':' || latin1(s[5]) != ':')
        return {};
    const int h = digits(s, 0, 2), m = digits(s, 3, 2), sec = digits(s, 6, 2);
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

QVariant stored(const QueryRow& r, int c)
{
    return r.value(c);
}
QVariant stored(const Statement& s, int c)
{
    return s.column(c);
}

} // namespace

template <int N> template <class Text> bool TillCashRow::Latin1<N>::assign(const Text& s)
{
    if (s.size() > N)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int u = latin1(s[i]);
        if (u < 0)
            return false;
        chars[size_t(i)] = char(u);
    }
    size = quint8(s.size());
    return true;
}

TillCashRow::TillCashRow(const QueryRow& r)
{
    read(r);
}

TillCashRow::TillCashRow(const Statement& s)
{
    if (!readInline(s))
        read(s);
}

bool TillCashRow::readInline(const Statement& s)
{
    for (const Column c : {Order, Table, Waiter, User, WaiterPaid, CoverPaid}) {
        const QByteArrayView text = s.utf8(c);
        if (!text.data() || !setCode(c, text))
            return false;
    }
    m_openedOn = canonicalDate(s.utf8(OpenedOn));
    m_closedOn = canonicalDate(s.utf8(ClosedOn));
    m_openedAt = canonicalTime(s.utf8(OpenedAt));
    m_closedAt = canonicalTime(s.utf8(ClosedAt));
    if (!m_openedOn.isValid() || !m_closedOn.isValid() || !m_openedAt.isValid() || !m_closedAt.isValid())
        return false;
    m_consumption = Stored::money(s.column(Consumption));
    m_commission = Stored::money(s.column(Commission));
    m_cover = Stored::money(s.column(Cover));
    return true;
}

template <class Row> void TillCashRow::read(const Row& r)
{
    bool fits = true;
    QString texts[ColumnCount];
    for (const Column c : {Order, Table, Waiter, User, WaiterPaid, CoverPaid}) {
        texts[c] = Stored::text(stored(r, c));
        fits = setCode(c, texts[c]) && fits;
    }
    m_consumption = Stored::money(stored(r, Consumption));
    m_commission = Stored::money(stored(r, Commission));
    m_cover = Stored::money(stored(r, Cover));
    for (const Column c : {OpenedOn, ClosedOn}) {
        texts[c] = Stored::text(stored(r, c));
        QDate d = canonicalDate(texts[c]);
        if (!d.isValid()) {
            d = Stored::date(stored(r, c));
            fits = false;
        }
        (c == OpenedOn ? m_openedOn : m_closedOn) = d;
    }
    for (const Column c : {OpenedAt, ClosedAt}) {
        texts[c] = Stored::text(stored(r, c));
        const QTime t = canonicalTime(texts[c]);
        fits = t.isValid() && fits;
        (c == OpenedAt ? m_openedAt : m_closedAt) = t;
    }
    if (fits)
        return;
    for (const Column c : {Consumption, Commission, Cover})
        texts[c] = Stored::text(stored(r, c));
    m_asRead = std::make_unique<std::array<QString, ColumnCount>>();
    std::move(std::begin(texts), std::end(texts), m_asRead->begin());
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

template <class Text> bool TillCashRow::setCode(Column c, const Text& s)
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
