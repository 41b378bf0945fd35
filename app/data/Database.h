#pragma once

#include "DbError.h"
#include "Engine.h"
#include "SqlValue.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Query;
class Recordset;
class StatementCache;

// One open connection to the encrypted database file, or to a PostgreSQL
// server where several terminals share the data. Every write that is not
// inside a Transaction is committed when the call returns (WAL journal,
// synchronous FULL on the file; a durable commit on the server), so a power
// cut loses nothing that was reported done. The stores' SQL is the same on
// both; what the two engines say or do differently lives in their Engine
// (FileEngine, ServerEngine), and the rest of the program asks capabilities().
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
    // Connects to the server a libpq connection string names
    // ("host=... dbname=... user=..."); whether its tables are there is
    // Schema::missingTables' question. An unreachable server raises DbError(ServerUnreachable).
    void connect(const QString& url);
    // Starts connecting to url aside, for the next connect(url) of the
    // process to take: a start has it made while the toolkit starts, and
    // the server reads its catalogue for the table list and for firstReads
    // (statements without values, their rows dropped) meanwhile.
    static void connectAhead(const QString& url, const std::vector<Sql>& firstReads = {});
    void close();
    // Closes; the file is then checked and compacted (integrity check,
    // VACUUM), as at the end of the day. A server keeps its own files.
    void closeAndRepair();
    // Closes and opens the same file (or server) again.
    void reopen();
    bool isOpen() const { return m_engine != nullptr; }
    // What the data last opened offers; kept while closed, as path() and url() are.
    Capabilities capabilities() const { return m_capabilities; }
    QString path() const { return m_path; }
    QString url() const { return m_url; }
    // The file opened was written under an older SQLCipher, whose format
    // this engine still reads: Backup::rewrite brings it up to date.
    bool olderFileFormat() const { return isOpen() && m_olderFormat; }

    // A record set on a SELECT (see Recordset).
    Recordset openRecordset(const Sql& select);
    // Every row of a read-only SELECT: joins, aggregates, reports (see Query).
    Query query(const Sql& select);
    // Runs a statement that returns no rows (DELETE); returns the rows changed.
    int execute(const Sql& statement);
    // The first column of the first row of a SELECT; invalid when there is no row.
    QVariant scalar(const Sql& select);
    // The rows of a SELECT of one table, held for this transaction: no other
    // terminal changes them until it ends (SELECT ... FOR UPDATE on the
    // server; the file has a single writer). Only inside a Transaction.
    Query lockRows(const Sql& select);
    // The same for several SELECTs, held in their order (the file's lock is
    // taken on the first one's table), then the reads, each made once the
    // rows before it are held: on the server all in one round trip. The
    // rows of each, in the same order.
    std::vector<Query> lockRows(const std::vector<Sql>& held, const std::vector<Sql>& thenRead);
    // Holds the rows of a SELECT as lockRows does, without reading them: on
    // the server the request travels with the next statement or the commit.
    void holdRows(const Sql& select);
    // The transaction goes on only while the first value of select equals
    // expected. Otherwise DbError(Unexpected) is raised, at the latest by the
    // commit, and nothing of the transaction lands. On the server the check
    // travels with the next statement or the commit; on the file it is made now.
    void expect(const Sql& select, const SqlValue& expected);
    // A write whose result nothing reads. Inside a transaction on the server
    // it travels with the next statement or the commit, in its round trip,
    // and a failure is raised there; otherwise it runs now.
    void executeLater(const Sql& statement);
    // Adds a row; returns its row id.
    qint64 insertRow(const QString& insert, const std::vector<QVariant>& values);

    // Transactions (see Transaction): the outermost begins and commits, the
    // inner ones are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_engine ? m_engine->transactionDepth() : 0; }

    // Tells the other terminals that something of this channel changed
    // ("mesas"); sent when the transaction around it commits. The file has no
    // other terminal and sends nothing.
    void notify(const QString& channel);
    // Starts hearing a channel; the channels heard since the last call.
    void listen(const QString& channel);
    QStringList takeNotifications();
    // The socket to watch for notifications; -1 on the file.
    int notificationSocket() const;
    // The server's version, empty on the file.
    QString serverVersion() const;
    // Moves whenever another connection commits (its own commits leave it
    // as it is); none without capabilities().dataVersion.
    std::optional<qint64> dataVersion();

    // Integrity check, then VACUUM, on a closed file.
    static void repair(const QString& path, const QString& password);

    // What a failure to open or use the file comes down to, for the user.
    enum class Failure
    {
        DoesNotOpen, // wrong password, damaged or not our file: the engine cannot tell which
        NotWritable, // read-only file or folder, no permission
        DiskFull,
        InUse,       // another program holds the file
        Unreachable, // the server does not answer, or refused the connection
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

    // The open engine; raises DbError(NotOpen) when closed.
    Engine& engine() const;

private:
    void openFile(const QString& path, const QString& password, bool create);

    // Before the engine, which gives its statements back to it.
    std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<Engine> m_engine;
    Capabilities m_capabilities;
    QString m_path;
    QString m_password;
    QString m_url;
    bool m_olderFormat = false;
};
