#pragma once

#include "DbError.h"
#include "SqlValue.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Cursor;
class Database;
class Statement;

// One row of a Query. Fields are found by result column name or alias,
// without regard to case; when two columns share a name (a join of two tables
// with an IdProduto each), the first one answers. An unknown name raises
// DbError(UnknownField). Values read by the same rules as Recordset.
class QueryRow
{
public:
    bool hasField(const QString& name) const;
    QVariant value(const QString& name) const; // the stored form
    bool isNull(const QString& name) const;
    QString text(const QString& name) const; // Null reads as the empty text
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    Money money(const QString& name) const; // stored ten-thousandths
    QDate date(const QString& name) const;
    QTime time(const QString& name) const;
    bool yesNo(const QString& name) const;
    // By position in the result's columns, for a reader that streams many
    // rows of a SELECT it wrote; out of range raises DbError(UnknownField).
    const QVariant& value(int column) const;
    int columnCount() const { return int(m_values.size()); }

private:
    friend class Query;
    struct Columns
    {
        QStringList names;
        int find(const QString& name) const; // -1 when absent
    };
    const QVariant& at(const QString& name) const;

    std::shared_ptr<const Columns> m_columns;
    std::vector<QVariant> m_values;
};

// Every row of a SELECT, read when it is built; a query never writes (a
// statement that would change the file is refused before it runs). For joins,
// aggregates, aliased columns and reports; Recordset is for editing rows.
class Query
{
public:
    using const_iterator = std::vector<QueryRow>::const_iterator;

    Query(Database& db, const Sql& select);
    // The rows an engine already gave for a SELECT (rows held on the server).
    explicit Query(std::unique_ptr<Cursor> rows);

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Out of range raises DbError(NoCurrentRecord).
    const QueryRow& operator[](int i) const;
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    // The result column names (aliases where given), in order.
    QStringList columns() const;

    // Every row of the SELECT handed to `row` as it is read, in one row
    // object reused throughout: for lists too long to hold twice. Refused
    // as a Query is refused; a row is valid only during its call.
    static void each(Database& db, const Sql& select, const std::function<void(const QueryRow&)>& row);
    // The same with the statement itself on each row, for a list read
    // without a copy of every value; refused as a Query is refused.
    static void eachRow(Database& db, const Sql& select, const std::function<void(const Statement&)>& row);

    // Raises unless the SQL only reads; a server runs a statement as it gets it.
    static void refuseWriting(const QString& text);

private:
    void keep(QueryRow& row);
    static void read(Statement& s, QueryRow& row, const std::function<void()>& next);
    // Runs the SELECT, filling `row` afresh for every result row before `next`.
    static void read(Database& db, const Sql& select, QueryRow& row, const std::function<void()>& next);

    std::shared_ptr<const QueryRow::Columns> m_columns;
    std::vector<QueryRow> m_rows;
};
