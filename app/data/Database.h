#pragma once

#include "DbError.h"
#include "SqlValue.h"

#include <QString>
#include <memory>

struct sqlite3;
class Query;
class Recordset;
class StatementCache;

// One open connection to the encrypted database file. Every write that is not
// inside a Transaction is committed when the call returns (WAL journal,
// synchronous FULL), so a power cut loses nothing that was reported done.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file. A missing file, a wrong password or a file that
    // is not one of ours fails here, not at a later query.
    void open(const QString& path, const QString& password);
    // Makes a new, empty encrypted file (the setup program's step).
    void create(const QString& path, const QString& password);
    void close();
    // Closes and opens the same file again with the same password.
    void reopen();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // A record set on a SELECT (see Recordset).
    Recordset openRecordset(const Sql& select);
    // Every row of a read-only SELECT: joins, aggregates, reports (see Query).
    Query query(const Sql& select);
    // Runs a statement that returns no rows (DELETE); returns the rows changed.
    int execute(const Sql& statement);
    // The first column of the first row of a SELECT; invalid when there is no row.
    QVariant scalar(const Sql& select);

    // Integrity check, then VACUUM, on a closed file.
    static void repair(const QString& path, const QString& password);

    // What a failure to open or use the file comes down to, for the user.
    enum class Failure {
        DoesNotOpen, // wrong password, damaged or not our file: the engine cannot tell which
        NotWritable, // read-only file or folder, no permission
        DiskFull,
        InUse, // another program holds the file
        Other,
    };
    static Failure failureOf(const DbError& error);

    // "SQLCipher 4.5.4 community (SQLite 3.41.2)": the engine the program runs on.
    static QString engineVersion();

    // Prepared statements kept for reuse on this connection, by SQL text
    // (0 = none: each statement is compiled and dropped again).
    int statementCacheCapacity() const;
    void setStatementCacheCapacity(int statements);
    // How many statements this object has compiled; repeated work adds none.
    qint64 statementsPrepared() const;

    sqlite3* handle() const;
    qint64 lastInsertRowId() const;
    [[noreturn]] void raise() const;

private:
    friend class Statement;

    void openFile(const QString& path, const QString& password, bool create);
    StatementCache& statements() const { return *m_statements; }

    sqlite3* m_db = nullptr;
    std::unique_ptr<StatementCache> m_statements;
    QString m_path;
    QString m_password;
};
