#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DbError.h"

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

// How long a terminal waits on the server before it says it cannot reach
// it. A connection that goes quiet (a pulled cable, a stopped server) is
// told within these; the server rolls back what it had of an unfinished
// transaction.
namespace ServerWaits {
// Making a connection (connect_timeout).
constexpr int ConnectSeconds = 5;
// An idle connection is probed after this many seconds of silence, then
// every Interval seconds; Count unanswered probes end it (about 19 s).
constexpr int KeepaliveIdleSeconds = 10;
constexpr int KeepaliveIntervalSeconds = 3;
constexpr int KeepaliveCount = 3;
// Data sent and not acknowledged for this long ends it (tcp_user_timeout).
constexpr int UnacknowledgedMs = 15000;
// An answer to a statement: longer than the lock wait (15 s), so a row
// held by another terminal is refused as busy, not as unreachable.
constexpr int AnswerMs = 20000;
// A statement still under way after this shows the busy indicator.
constexpr int BusyAfterMs = 300;
} // namespace ServerWaits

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
    // Starts connecting to url on a thread of its own, for the next
    // connection made to url to take as its own: a start has the server's
    // handshake done while the toolkit starts. firstRead, when given, runs
    // once there and its rows are dropped: the new server process reads
    // its catalogue then, not when the start asks it again. One nobody took
    // is closed by the next, or at exit.
    static void connectAhead(const QString& url, const QString& firstRead = {});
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

    // True when the connection is known to be gone, or being made again.
    bool lost() const;
    // Connects again after a loss, waiting for it; the prepared statements
    // are made anew. On failure the next statement raises why.
    bool reconnect();
    // The same without waiting: started here, then continued whenever the
    // event loop comes back, until it is made or fails.
    enum class Progress
    {
        Waiting,
        Made,
        Failed,
    };
    void startReconnect();
    Progress continueReconnect();
    // Gives up a connection under way (its time ran out).
    void abandonReconnect();

    // Channels this connection listens on, and what the others sent there.
    void listen(const QString& channel);
    // The channels other connections notified since the last call, each once.
    QStringList takeNotifications();
    // The socket, to wait on for notifications; -1 when none.
    int socket() const;

    QString serverVersion() const;
    // Called after each statement that heard notifications or found the
    // connection gone, to wake whoever watches it.
    void setAfterStatement(std::function<void()> hook) { m_afterStatement = std::move(hook); }
    // The busy indicator: shown (true) when a statement is still under way
    // after ServerWaits::BusyAfterMs, hidden (false) when it ends.
    static void setBusyIndicator(std::function<void(bool)> show);
    // The answer bound in use; the tests shorten it.
    static std::chrono::milliseconds answerWait();
    static void setAnswerWait(std::chrono::milliseconds wait);
    // The connection string url with another user (and password, when not
    // empty), as "key=value" pairs; empty when url does not parse.
    static QString urlFor(const QString& url, const QString& user, const QString& password);
    // The error a failed connection attempt stands for; detail to the log.
    static DbError connectFailure(pg_conn* conn, const QString& url);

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
    // Throws the failure of the last connection attempt when there is no connection.
    void requireConnection() const;
    // Until the result under way can be read without blocking, within the
    // answer bound; past it the connection is dropped and DbError raised.
    void awaitAnswer(std::chrono::steady_clock::time_point deadline);
    // The last result of what was sent (each read within the bound).
    pg_result* lastResult();
    // Notifications read with a result are kept for takeNotifications.
    void drainNotifications();
    void afterStatement();
    void drop();
    // The deferred requests, then these, in one pipeline; the results of these.
    std::vector<pg_result*> pipeline(const std::vector<ServerRequest>& requests);
    // The numbered SQL; raises when the values do not fit.
    QByteArray numberedFor(const QString& text, int values);
    // A new statement's name and numbered SQL; raises when the values do not fit.
    QByteArray nameFor(const QString& text, int values, QByteArray* sql);
    void prepareConnection();

    pg_conn* m_conn = nullptr;
    QString m_url;
    bool m_starting = false; // made again in the background
    int m_startWaits = 0;    // what the attempt under way waits for: 1 read, 2 write
    std::optional<DbError> m_failure;
    QStringList m_heard;
    std::function<void()> m_afterStatement;
    QHash<QString, QByteArray> m_prepared; // text and value types -> statement name
    int m_next = 0;
    QStringList m_channels;
    std::vector<ServerRequest> m_deferred;
    qint64 m_roundTrips = 0;
};
