#pragma once

#include "Money.h"
#include "Query.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <memory>

class Statement;

// One listed cash record held inline, so that a year of them is a single
// block of memory: codes and paid marks as short Latin-1 texts, amounts,
// dates and times as values. A record whose texts do not fit that form (a
// code longer than its field, a time not written "HH:mm:ss") also keeps its
// texts as read, so every record reads back exactly as stored.
class TillCashRow
{
public:
    // The columns of TillStore::cashColumns(), in its order.
    enum Column
    {
        Order,
        Table,
        Waiter,
        User,
        Consumption,
        Commission,
        WaiterPaid,
        Cover,
        CoverPaid,
        OpenedOn,
        OpenedAt,
        ClosedOn,
        ClosedAt,
        ColumnCount
    };

    // A row of the cash columns (TillStore::cashColumns()).
    explicit TillCashRow(const QueryRow& r);
    // The same read from the statement on its row, without a copy of each
    // text when the record has the inline form (TillStore::cashRecords()).
    explicit TillCashRow(const Statement& s);

    // As QueryRow::text reads the stored value; an amount reads as its
    // stored ten-thousandths.
    QString text(Column c) const;
    // The amounts' columns; any other is 0.
    Money money(Column c) const;
    // The dates' columns, as QueryRow::date reads them; any other is invalid.
    QDate date(Column c) const;
    // By field name, without regard to case; an unknown name raises
    // DbError(UnknownField).
    static Column column(const QString& field);
    QString text(const QString& field) const { return text(column(field)); }
    Money money(const QString& field) const { return money(column(field)); }
    QDate date(const QString& field) const { return date(column(field)); }

    // The paid marks read again after a write-off.
    void setMarks(const QString& waiter, const QString& cover);

private:
    template <int N> struct Latin1
    {
        std::array<char, N> chars{};
        quint8 size = 0;
        template <class Text> bool assign(const Text& s);
        QString text() const { return QString::fromLatin1(chars.data(), size); }
    };
    // False when the text does not fit its inline form.
    template <class Text> bool setCode(Column c, const Text& s);
    // Every column in its inline form; false when one does not have it.
    bool readInline(const Statement& s);
    template <class Row> void read(const Row& r);
    void setText(Column c, const QString& s);

    Latin1<6> m_order;
    Latin1<3> m_table;
    Latin1<2> m_waiter;
    Latin1<2> m_user;
    Latin1<1> m_waiterPaid;
    Latin1<1> m_coverPaid;
    Money m_consumption;
    Money m_commission;
    Money m_cover;
    QDate m_openedOn;
    QDate m_closedOn;
    QTime m_openedAt;
    QTime m_closedAt;
    // Only for a record that does not fit: every column's text.
    std::unique_ptr<std::array<QString, ColumnCount>> m_asRead;
};
