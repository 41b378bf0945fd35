#include "Statement.h"

#include "Database.h"
#include "Engine.h"

Statement::Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues)
    : m_rows(db.engine().prepare(text, storedValues, false))
{
}

Statement::Statement(const Database& db, const Sql& sql, bool onlyReads)
    : m_rows(db.engine().prepare(sql.text, storedValues(sql.params), onlyReads))
{
}

Statement::Statement(std::unique_ptr<Cursor> rows) : m_rows(std::move(rows)) {}

Statement::~Statement() = default;

bool Statement::step()
{
    return m_rows->step();
}

int Statement::columnCount() const
{
    return m_rows->columnCount();
}

QString Statement::columnName(int i) const
{
    return m_rows->columnName(i);
}

QVariant Statement::column(int i) const
{
    return m_rows->column(i);
}

QByteArrayView Statement::utf8(int i) const
{
    return m_rows->utf8(i);
}

bool Statement::isReadOnly() const
{
    return m_rows->isReadOnly();
}

int Statement::changes() const
{
    return m_rows->changes();
}
