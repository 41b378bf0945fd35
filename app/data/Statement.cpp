#include "Statement.h"

#include "Database.h"
#include "ServerConnection.h"

#include <algorithm>
#include <sqlite3.h>

StatementCache::~StatementCache() { clear(); }

StatementCache::Entry* StatementCache::acquire(const Database& db, const QString& text)
{
    const auto found = m_byText.find(text);
    if (found != m_byText.end())
        for (Entry* e : found.value())
            if (!e->busy) {
                e->busy = true;
                e->lastUse = ++m_clock;
                return e;
            }

    sqlite3* handle = db.handle();
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        db.raise();
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Comando SQL vazio"));
    ++m_prepared;

    auto* e = new Entry{stmt, text, true, true, ++m_clock};
    if (m_count >= m_capacity)
        makeRoom();
    if (m_count < m_capacity) {
        m_byText[text].push_back(e);
        ++m_count;
    } else {
        e->kept = false;
    }
    return e;
}

void StatementCache::release(Entry* e)
{
    if (!e->kept) {
        sqlite3_finalize(e->stmt);
        delete e;
        return;
    }
    // The result of the last step was already reported; reset only rewinds.
    sqlite3_reset(e->stmt);
    sqlite3_clear_bindings(e->stmt);
    e->busy = false;
}

void StatementCache::forget(Entry* e)
{
    auto found = m_byText.find(e->text);
    if (found == m_byText.end())
        return;
    std::vector<Entry*>& list = found.value();
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
    if (list.empty())
        m_byText.erase(found);
    --m_count;
}

void StatementCache::makeRoom()
{
    while (m_count >= m_capacity) {
        Entry* oldest = nullptr;
        for (const std::vector<Entry*>& list : std::as_const(m_byText))
            for (Entry* e : list)
                if (!e->busy && (!oldest || e->lastUse < oldest->lastUse))
                    oldest = e;
        if (!oldest)
            return; // every kept statement is running
        forget(oldest);
        sqlite3_finalize(oldest->stmt);
        delete oldest;
    }
}

void StatementCache::setCapacity(int statements)
{
    m_capacity = std::max(0, statements);
    makeRoom();
}

void StatementCache::clear()
{
    for (const std::vector<Entry*>& list : std::as_const(m_byText))
        for (Entry* e : list) {
            if (e->busy) {
                e->kept = false;
                continue;
            }
            sqlite3_finalize(e->stmt);
            delete e;
        }
    m_byText.clear();
    m_count = 0;
}

Statement::Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues)
    : m_db(db)
{
    if (ServerConnection* server = db.server()) {
        // Between transactions a lost connection is made again; inside one
        // the server has rolled it back, and the failure says so.
        if (db.transactionDepth() == 0 && server->lost())
            server->reconnect();
        m_text = text;
        m_result = server->run(text, storedValues);
        return;
    }
    m_entry = db.statements().acquire(db, text);
    m_stmt = m_entry->stmt;
    try {
        for (size_t i = 0; i < storedValues.size(); ++i)
            bind(int(i) + 1, storedValues[i]);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        db.statements().release(m_entry);
        throw;
    }
}

Statement::Statement(const Database& db, const Sql& sql) : Statement(db, sql.text, storedValues(sql.params)) {}

Statement::Statement(const Database& db, const QString& text, std::unique_ptr<ServerResult> result)
    : m_db(db), m_text(text), m_result(std::move(result))
{
}

Statement::~Statement()
{
    if (m_entry)
        m_db.statements().release(m_entry);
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
    if (m_result)
        return ++m_row < m_result->rows();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.raise();
}

int Statement::columnCount() const { return m_result ? m_result->columns() : sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const
{
    return m_result ? m_result->columnName(i) : QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Statement::column(int i) const
{
    if (m_result)
        return m_result->value(m_row, i);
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

bool Statement::isReadOnly() const
{
    return m_result ? ServerConnection::readsOnly(m_text) : sqlite3_stmt_readonly(m_stmt) != 0;
}

int Statement::changes() const { return m_result ? m_result->changed() : sqlite3_changes(m_db.handle()); }
