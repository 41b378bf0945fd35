#pragma once

#include "Engine.h"

#include <QHash>

namespace CipherFile {
struct Settings;
}
struct sqlite3;
struct sqlite3_stmt;

// The prepared statements of one connection to the file, kept for reuse and
// keyed by their text: the same SQL is compiled once per connection, not once
// per run. A statement in use is never handed out twice; a nested run of the
// same text gets a statement of its own.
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
    Entry* acquire(sqlite3* db, const QString& text);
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

// The encrypted SQLCipher file: one program at a time, every write durable
// when it returns (WAL journal, synchronous FULL). The file has a single
// writer, so rows are held by taking its write lock, and it has no other
// terminal to tell anything.
class FileEngine final : public Engine
{
public:
    // Opens the file (makes it, with create) without reading it yet; a
    // missing file, an existing one to create or no password fail here.
    // statements is the cache of the Database, kept across its reopenings.
    FileEngine(const QString& path, const QString& password, bool create, StatementCache& statements);
    ~FileEngine() override;
    FileEngine(const FileEngine&) = delete;
    FileEngine& operator=(const FileEngine&) = delete;

    // Gives the key and reads the schema: a wrong password or a file that
    // is not one of ours fails here, not at a later query.
    void unlock();

    Capabilities capabilities() const override;
    std::unique_ptr<Cursor> prepare(const QString& text, const std::vector<QVariant>& values,
                                    bool onlyReads) override;
    bool defer(const Sql& statement) override;
    bool deferCheck(const Sql& select, const SqlValue& expected) override;
    void holdRows(const Sql& select) override;
    std::vector<Query> lockRows(Database& db, const std::vector<Sql>& held,
                                const std::vector<Sql>& thenRead) override;
    qint64 insertRow(const QString& insert, const std::vector<QVariant>& values) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void notify(const QString& channel) override;
    void listen(const QString& channel) override;
    QStringList takeNotifications() override;
    int notificationSocket() const override;
    QString serverVersion() const override;
    std::optional<qint64> dataVersion() override;
    void copyTo(const QString& file, const QString& password) override;
    void closeAndRepair() override;
    ColumnTypes columnTypes() const override;
    QStringList beforeTables() const override;
    Sql tableNames() const override;
    bool removeDeclaredCollation(Database& db) override;

    // Opened as written under an older SQLCipher: to be written anew.
    bool olderFormat() const { return m_olderFormat; }
    // The key and the cipher settings of one schema, before its first read.
    static void setKey(sqlite3* db, const char* schema, const QString& password,
                       const CipherFile::Settings& settings);

    // False only when the file is sure not to open with password; read,
    // never written, so a backup on a read-only drive can be asked.
    static bool keyOpens(const QString& path, const QString& password);

    // Integrity check, then VACUUM, on a closed file.
    static void repair(const QString& path, const QString& password);
    // "SQLCipher 4.5.4 community (SQLite 3.41.2)".
    static QString version();

    sqlite3* handle() const { return m_db; }
    [[noreturn]] static void raise(sqlite3* db);

private:
    // The single write lock, taken on the table the SELECT reads.
    void takeWriteLock(const QString& select);
    void closeHandle();
    void openHandle(int flags);
    void unlockAs(const CipherFile::Settings& settings);

    sqlite3* m_db = nullptr;
    StatementCache& m_statements;
    QString m_path;
    QString m_password;
    bool m_create = false;
    bool m_olderFormat = false;
};
