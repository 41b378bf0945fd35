#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// The rows (or the count of changed rows) one statement gave on the server.
class ServerResult
{
public:
    explicit ServerResult(pg_result* result);
    ~ServerResult();
    ServerResult(const ServerResult&) = delete;
    ServerResult& operator=(const ServerResult&) = delete;

    int rows() const;
    int columns() const;
    QString columnName(int column) const;
    // Integers (and yes/no) as qint64, reals as double, Null as an invalid
    // QVariant, the rest as text: the forms the file engine gives.
    QVariant value(int row, int column) const;
    // The value's text as the server sent it, without a copy; no data for Null.
    QByteArrayView utf8(int row, int column) const;
    // Rows an INSERT, UPDATE or DELETE changed.
    int changed() const;

private:
    pg_result* m_result;
};

// One statement for the server: SQL with "?" for its values, or a plain
// command (BEGIN, SAVEPOINT...) sent as it is.
struct ServerRequest
{
    QString text;
    std::vector<QVariant> values;
    bool plain = false;
    // A check: its failure means DbError(Unexpected), not the server's error.
    bool guard = false;
};

// One connection to a PostgreSQL server, speaking the SQL the stores write:
// "?" placeholders become $1, $2..., each distinct text (and set of value
// types) is prepared once per connection (a range over values excepted,
// plannedEachRun()), and values go as text with the
// type the program holds, so the server converts them as the file engine
// would.
class ServerConnection
{
public:
    // Raises DbError(ServerUnreachable) when the server does not answer.
    explicit ServerConnection(const QString& url);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    std::unique_ptr<ServerResult> run(const QString& text, const std::vector<QVariant>& values);
    // Statements run one after the other in one round trip, each on what
    // the ones before it did; their results in order. The first failure is
    // raised, and the server skips the rest.
    std::vector<std::unique_ptr<ServerResult>> runAll(const std::vector<ServerRequest>& requests);
    // A plain command without values (BEGIN, SAVEPOINT...).
    void command(const QString& text);
    // A command whose answer nothing waits for (BEGIN, SAVEPOINT, RELEASE):
    // it goes with the next statement or command, in the same round trip.
    void defer(const QString& text);
    // The same for a statement with values whose result nothing reads; its
    // failure is raised by whatever carries it.
    void defer(const QString& text, const std::vector<QVariant>& values);
    // A check deferred the same way: a SELECT whose first value must equal
    // expected, or the transaction it travels in fails with
    // DbError(Unexpected) and nothing of it lands.
    void deferCheck(const QString& select, std::vector<QVariant> values, const QVariant& expected);
    // What was deferred and not sent yet, oldest first; the transaction code
    // drops what an end makes pointless.
    std::vector<ServerRequest>& deferred() { return m_deferred; }
    // Between BEGIN and its end, as the server sees it (a failed statement
    // leaves the transaction open there until it is rolled back).
    bool inTransaction() const;
    // Round trips to the server so far (each statement prepared, run or
    // sent with what was deferred is one).
    qint64 roundTrips() const { return m_roundTrips; }

    // True when the connection is known to be gone.
    bool lost() const;
    // Connects again after a loss; the prepared statements are made anew.
    bool reconnect();

    // Channels this connection listens on, and what the others sent there.
    void listen(const QString& channel);
    // The channels other connections notified since the last call, each once.
    QStringList takeNotifications();
    // The socket, to wait on for notifications; -1 when none.
    int socket() const;

    QString serverVersion() const;

    // "?" outside literals and quoted names become $1, $2...; n gets their count.
    static QString numbered(const QString& text, int* count = nullptr);
    // A statement over a range of values (BETWEEN): how many rows it meets
    // depends on them, so it goes unnamed and the server plans every run for
    // its own values; a plan kept for any range reads a whole history to
    // list one month. The others stay prepared, their plans kept.
    static bool plannedEachRun(const QString& text);
    // A statement that only reads: SELECT/WITH/VALUES/TABLE and no writing word.
    static bool readsOnly(const QString& text);

private:
    [[noreturn]] void raise(pg_result* failed);
    // The deferred requests, then these, in one pipeline; the results of these.
    std::vector<pg_result*> pipeline(const std::vector<ServerRequest>& requests);
    // The numbered SQL; raises when the values do not fit.
    QByteArray numberedFor(const QString& text, int values);
    // A new statement's name and numbered SQL; raises when the values do not fit.
    QByteArray nameFor(const QString& text, int values, QByteArray* sql);
    void prepareConnection();

    pg_conn* m_conn = nullptr;
    QString m_url;
    QHash<QString, QByteArray> m_prepared; // text and value types -> statement name
    int m_next = 0;
    QStringList m_channels;
    std::vector<ServerRequest> m_deferred;
    qint64 m_roundTrips = 0;
};
