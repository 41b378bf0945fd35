#include "Query.h"

#include "Database.h"
#include "Engine.h"
#include "ServerConnection.h"
#include "Statement.h"

int QueryRow::Columns::find(const QString& name) const
{
    // A handful of columns: a scan needs no lower-cased copy of the name.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant& QueryRow::at(const QString& name) const
{
    const int c = m_columns->find(name);
    if (c < 0)
        throw DbError(DbError::UnknownField, QStringLiteral("Campo inexistente: ") + name);
    return m_values[size_t(c)];
}

const QVariant& QueryRow::value(int column) const
{
    if (column < 0 || column >= columnCount())
        throw DbError(DbError::UnknownField, QStringLiteral("Campo inexistente: ") + QString::number(column));
    return m_values[size_t(column)];
}

bool QueryRow::hasField(const QString& name) const
{
    return m_columns->find(name) >= 0;
}

QVariant QueryRow::value(const QString& name) const
{
    return at(name);
}

bool QueryRow::isNull(const QString& name) const
{
    return at(name).isNull();
}

QString QueryRow::text(const QString& name) const
{
    return Stored::text(at(name));
}

qint64 QueryRow::integer(const QString& name) const
{
    return Stored::integer(at(name));
}

double QueryRow::number(const QString& name) const
{
    return Stored::number(at(name));
}

Money QueryRow::money(const QString& name) const
{
    return Stored::money(at(name));
}

QDate QueryRow::date(const QString& name) const
{
    return Stored::date(at(name));
}

QTime QueryRow::time(const QString& name) const
{
    return Stored::time(at(name));
}

bool QueryRow::yesNo(const QString& name) const
{
    return Stored::yesNo(at(name));
}

void Query::refuseWriting(const QString& text)
{
    // The server runs a statement as it receives it: judged before it goes.
    if (!ServerConnection::readsOnly(text))
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Uma consulta não pode alterar o banco de dados"));
}

void Query::read(Database& db, const Sql& select, QueryRow& row, const std::function<void()>& next)
{
    Statement s(db, select, true);
    read(s, row, next);
}

namespace {

void refuseUnlessReading(const Statement& s)
{
    if (!s.isReadOnly())
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Uma consulta não pode alterar o banco de dados"));
}

} // namespace

void Query::eachRow(Database& db, const Sql& select, const std::function<void(const Statement&)>& row)
{
    Statement s(db, select, true);
    refuseUnlessReading(s);
    while (s.step())
        row(s);
}

void Query::read(Statement& s, QueryRow& row, const std::function<void()>& next)
{
    refuseUnlessReading(s);
    auto columns = std::make_shared<QueryRow::Columns>();
    const int count = s.columnCount();
    for (int i = 0; i < count; ++i)
        columns->names << s.columnName(i);
    row.m_columns = columns;
    while (s.step()) {
        row.m_values.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            row.m_values[size_t(i)] = s.column(i);
        next();
    }
}

Query::Query(Database& db, const Sql& select)
{
    QueryRow row;
    read(db, select, row, [&]() { keep(row); });
    m_columns = row.m_columns;
}

Query::Query(std::unique_ptr<Cursor> rows)
{
    Statement s(std::move(rows));
    QueryRow row;
    read(s, row, [&]() { keep(row); });
    m_columns = row.m_columns;
}

void Query::keep(QueryRow& row)
{
    QueryRow kept;
    kept.m_columns = row.m_columns;
    kept.m_values = std::move(row.m_values);
    m_rows.push_back(std::move(kept));
}

void Query::each(Database& db, const Sql& select, const std::function<void(const QueryRow&)>& row)
{
    QueryRow current;
    read(db, select, current, [&]() { row(current); });
}

const QueryRow& Query::operator[](int i) const
{
    if (i < 0 || i >= size())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Não há registro atual"));
    return m_rows[size_t(i)];
}

QStringList Query::columns() const
{
    return m_columns->names;
}
