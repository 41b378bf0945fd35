#include "Statement.h"

#include "Database.h"

#include <sqlite3.h>

Statement::Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues) : m_db(db)
{
    prepare(text);
    for (size_t i = 0; i < storedValues.size(); ++i)
        bind(int(i) + 1, storedValues[i]);
}

Statement::Statement(const Database& db, const Sql& sql) : m_db(db)
{
    prepare(sql.text);
    for (size_t i = 0; i < sql.params.size(); ++i)
        bind(int(i) + 1, storageOf(sql.params[i]));
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::prepare(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_prepare_v2(m_db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        m_db.raise();
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Comando SQL vazio"));
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.raise();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.raise();
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    }
}
