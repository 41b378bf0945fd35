#pragma once

#include "SqlValue.h"

#include <QHash>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Database;
class ServerResult;

// The prepared statements of one connection, kept for reuse and keyed by
// their text: the same SQL is compiled once per connection, not once per run.
// A statement in use is never handed out twice; a nested run of the same text
// gets a statement of its own.
class StatementCache
{
public:
    struct Entry
    {
        sqlite3_stmt* stmt = nullptr;
        QString text;
        bool busy = false;
        bool kept = true; // false: finalized when released
        quint64 lastUse = 0;
    };

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement of this text, prepared when there is none.
    Entry* acquire(const Database& db, const QString& text);
    // Reset with its values cleared, ready for the next run.
    void release(Entry* entry);
    // Finalizes every idle statement (before the connection closes); one
    // still running is finalized when it is released.
    void clear();

    int capacity() const { return m_capacity; }
    // Beyond it the least recently used idle statement makes room.
    void setCapacity(int statements);
    int size() const { return m_count; }
    // Statements compiled so far.
    qint64 prepared() const { return m_prepared; }

private:
    void makeRoom();
    void forget(Entry* entry);

    QHash<QString, std::vector<Entry*>> m_byText;
    int m_count = 0;
    int m_capacity = 128;
    quint64 m_clock = 0;
    qint64 m_prepared = 0;
};

// A prepared statement with its values bound, taken from the connection's
// cache and given back (reset) when it goes away. On the server it runs when
// it is made, and step() walks the rows it gave.
class Statement
{
public:
    Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues);
    Statement(const Database& db, const Sql& sql);
    // The rows the server already gave for this text.
    Statement(const Database& db, const QString& text, std::unique_ptr<ServerResult> result);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row; throws on failure.
    bool step();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;
    // True when running it cannot change the file.
    bool isReadOnly() const;
    // Rows the last step changed (INSERT, UPDATE, DELETE).
    int changes() const;

private:
    void bind(int index, const QVariant& value);

    const Database& m_db;
    StatementCache::Entry* m_entry = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_text;
    std::unique_ptr<ServerResult> m_result;
    int m_row = -1;
};
