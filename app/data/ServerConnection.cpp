/*
 * Talks to a PostgreSQL server through libpq: connects, runs statements with bound values, and
 * turns failures into DbError numbers shared with the file engine. run() and command() send their
 * statement at once unless deferred ones are waiting; then all travel together through pipeline().
 * Statement texts carry ? marks, which are numbered for the server, and the prepared names are
 * kept per connection and forgotten by drop(). Channel names heard from other connections gather
 * in m_heard until takeNotifications() collects them. After a loss the object stays unusable until
 * reconnect(), or startReconnect() followed by calls of continueReconnect(), has made a new
 * connection.
 */
#include "ServerConnection.h"

#include "AsideWork.h"
#include "DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <mutex>
#include <poll.h>
#include <utility>

namespace {

// Type identifiers of the server's built-in types.
constexpr Oid BoolOid = 16;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid OidOid = 26;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid NumericOid = 1700;

Q_LOGGING_CATEGORY(serverLog, "tavolaria.server")

const QString Unreachable = QStringLiteral("O servidor do banco de dados não pode ser alcançado");

// The server's own words, in English, are for whoever reads the log.
void logDetail(const QString& what, const QString& detail)
{
    if (!detail.trimmed().isEmpty())
        qCWarning(serverLog).noquote() << what << detail.trimmed();
}

// Shared by all connections of the process. The time is counted for a whole batch of results, not
// for each one.
std::chrono::milliseconds s_answerWait{ServerWaits::AnswerMs};
// Kept inside a function so that it exists before its first use, whatever the order in which
// static objects are set up. It is empty until setBusyIndicator() fills it, so callers test it
// before calling.
std::function<void(bool)>& busyIndicator()
{
    static std::function<void(bool)> show;
    return show;
}

// The waits first: what the URL itself says overrides them. Verbose, so a
// refusal carries the server's code for it.
pg_conn* startConnection(const QString& url, const char* sslmode = nullptr, const char* sslrootcert = nullptr)
{
    const QByteArray info = url.toUtf8();
    const QByteArray connect = QByteArray::number(ServerWaits::ConnectSeconds);
    const QByteArray idle = QByteArray::number(ServerWaits::KeepaliveIdleSeconds);
    const QByteArray interval = QByteArray::number(ServerWaits::KeepaliveIntervalSeconds);
    const QByteArray count = QByteArray::number(ServerWaits::KeepaliveCount);
    const QByteArray unacknowledged = QByteArray::number(ServerWaits::UnacknowledgedMs);
    // The two arrays run in parallel, and libpq lets a later entry win over an earlier one. The
    // URL travels as dbname, which the last argument of the call tells libpq to expand, so it
    // overrides the waits above it, while sslmode and sslrootcert below override the URL. The list
    // ends at the first null key: without sslmode, an sslrootcert is not read either.
    const char* const keys[] = {"client_encoding",
                                "connect_timeout",
                                "keepalives",
                                "keepalives_idle",
                                "keepalives_interval",
                                "keepalives_count",
                                "tcp_user_timeout",
                                "dbname",
                                sslmode ? "sslmode" : nullptr,
                                sslrootcert ? "sslrootcert" : nullptr,
                                nullptr};
    const char* const values[] = {"UTF8",
                                  connect.constData(),
                                  "1",
                                  idle.constData(),
                                  interval.constData(),
                                  count.constData(),
                                  unacknowledged.constData(),
                                  info.constData(),
                                  sslmode,
                                  sslrootcert,
                                  nullptr};
    pg_conn* conn = PQconnectStartParams(keys, values, 1);
    if (conn)
        PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    return conn;
}

QString option(pg_conn* conn, const char* name);

// Made, or failed, within its connect_timeout.
pg_conn* connectNow(const QString& url, const char* sslmode = nullptr, const char* sslrootcert = nullptr)
{
    using namespace std::chrono;
    // The caller owns what is returned and must test it for CONNECTION_OK: a refused connection,
    // and one that ran out of time halfway, come back as well, so that their error can be read.
    pg_conn* conn = startConnection(url, sslmode, sslrootcert);
    if (!conn)
        return nullptr;
    // Read back from the connection because the URL may have changed it. Zero or less means no
    // limit to libpq; here the program's own limit takes its place.
    const int seconds = option(conn, "connect_timeout").toInt();
    const auto deadline =
        steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : ServerWaits::ConnectSeconds);
    // libpq asks that a new connection be treated as if the last poll had said it wants to write.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            break;
        // The socket is asked for in each round, because libpq may change it while it tries one
        // address after another.
        pollfd ready{PQsocket(conn), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int waited = ::poll(&ready, 1, int(left));
        if (waited < 0 && errno != EINTR)
            break;
        // Nothing is ready, or a signal interrupted the wait: the time left is worked out again,
        // and the loop ends when there is none.
        if (waited <= 0)
            continue;
        status = PQconnectPoll(conn);
        if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED)
            break;
    }
    return conn;
}

// A backend that took a request and stopped answering would carry it out,
// commit included, once it runs again: it is ended first, from a
// connection of its own, when the server can still be reached.
void endBackend(const QString& url, int backend)
{
    using namespace std::chrono;
    pg_conn* conn = connectNow(url);
    // The URL logs in as the same user, and PostgreSQL lets a user end sessions of its own role
    // without further rights.
    const QByteArray sql = "SELECT pg_terminate_backend(" + QByteArray::number(backend) + ");";
    if (PQstatus(conn) == CONNECTION_OK && PQsendQuery(conn, sql.constData())) {
        const auto deadline = steady_clock::now() + seconds(ServerWaits::ConnectSeconds);
        while (PQisBusy(conn) && steady_clock::now() < deadline) {
            // Waits in slices of a tenth of a second, so that the deadline is looked at again even
            // when the server stays silent.
            pollfd ready{PQsocket(conn), POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0 && !PQconsumeInput(conn))
                break;
        }
        if (!PQisBusy(conn))
            while (pg_result* r = PQgetResult(conn))
                PQclear(r);
    }
    PQfinish(conn);
}

// The server's code for why it refused (verbose messages carry it).
QByteArray refusal(const QString& detail)
{
    // A verbose message reads "FATAL:  28P01: password ...", from which this takes 28P01. Only
    // codes that begin with a figure match; without one the result is empty.
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9][0-9A-Z]{4}):\\s"));
    return code.match(detail).captured(1).toLatin1();
}

QString option(pg_conn* conn, const char* name)
{
    QString value;
    // The value in use, whether it came from the URL, the environment or a default. An absent
    // option and an empty one both give an empty string. The list ends at an entry without a
    // keyword, and its strings are copied before it is freed.
    if (PQconninfoOption* options = PQconninfo(conn)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, name) == 0 && o->val)
                value = QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    return value;
}

// Where libpq looks for the authority that signed the server's certificate.
QString rootCertificate(pg_conn* conn)
{
    const QString named = option(conn, "sslrootcert");
    return named.isEmpty() ? QDir::homePath() + QStringLiteral("/.postgresql/root.crt") : named;
}

// The number a failure of the server is told by: the file engine's code for
// the same cause where there is one, so callers and screens need one rule.
int numberOf(const QByteArray& state)
{
    // Class 23 covers each kind of constraint: 23505, a duplicate key, and 23503, a missing
    // foreign key, both become 19.
    if (state.startsWith("23"))
        return 19; // a constraint, as the file engine says it
    if (state == "40001" || state == "40P01")
        return DbError::ServerConflict;
    if (state == "53100")
        return 13; // disk full
    if (state == "42501")
        return 3; // no permission
    if (state == "25006")
        return 8; // read-only
    if (state == "55P03")
        return 5; // busy: a lock not granted in time
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return DbError::ServerUnreachable;
    // An empty state ends here too, as when libpq failed before the server answered; raise() then
    // corrects the number if the connection is gone.
    return DbError::ServerError;
}

QString describe(int number, const QString& primary)
{
    switch (number) {
    case DbError::ServerUnreachable:
        return Unreachable;
    case DbError::ServerConflict:
        return QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo; repita a operação");
    case 5:
        return QStringLiteral("O banco de dados está em uso por outro terminal; repita a operação");
    case 13:
        return QStringLiteral("O disco do servidor do banco de dados está cheio");
    case 3:
        return QStringLiteral("Sem permissão de acesso ao banco de dados (") + primary + QLatin1Char(')');
    // Constraint and read-only failures and those without a number of their own keep the server's
    // own message.
    default:
        return primary;
    }
}

} // namespace

// Takes ownership of the libpq result, which is freed with this object.
ServerResult::ServerResult(pg_result* result) : m_result(result) {}

ServerResult::~ServerResult()
{
    PQclear(m_result);
}

int ServerResult::rows() const
{
    return PQntuples(m_result);
}

int ServerResult::columns() const
{
    return PQnfields(m_result);
}

QString ServerResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

// A view into the result, not a copy: it must not be used after the ServerResult is gone. A
// database null gives a null view, an empty text a view of length zero that is not null.
QByteArrayView ServerResult::utf8(int row, int column) const
{
    if (PQgetisnull(m_result, row, column))
        return {};
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

// All values arrive as text, and the column's type decides what they become. Integers of every
// width turn into a 64-bit integer and booleans into 1 or 0, so callers meet the same kinds of
// value for both. Types not listed, dates among them, stay text.
QVariant ServerResult::value(int row, int column) const
{
    if (PQgetisnull(m_result, row, column))
        return QVariant();
    const char* raw = PQgetvalue(m_result, row, column);
    // Wraps the result's memory without copying; it is used only within this call.
    const QByteArray text = QByteArray::fromRawData(raw, PQgetlength(m_result, row, column));
    switch (PQftype(m_result, column)) {
    case Int8Oid:
    case Int4Oid:
    case Int2Oid:
    case OidOid:
        return QVariant(text.toLongLong());
    case BoolOid:
        return QVariant(qint64(text == "t" ? 1 : 0));
    case Float4Oid:
    case Float8Oid:
        return QVariant(text.toDouble());
    case NumericOid:
        // A SUM of integers comes back as numeric: whole stays whole.
        if (!text.contains('.')) {
            // "150" becomes the integer 150 and "150.00" the double 150.0. A whole number too long
            // for 64 bits fails here and becomes a double.
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        return QVariant(text.toDouble());
    default:
        return QVariant(QString::fromUtf8(raw, PQgetlength(m_result, row, column)));
    }
}

// libpq gives the count as text, empty for commands that have none, such as CREATE TABLE; those
// return 0.
int ServerResult::changed() const
{
    const char* tuples = PQcmdTuples(m_result);
    return tuples && *tuples ? atoi(tuples) : 0;
}

namespace {

// Holds at most one connection made before it is needed. The mutex orders the callers, but the
// work sets conn without taking it, so conn may be touched only after work.wait() has returned.
struct Ahead
{
    std::mutex mutex;
    QString url;
    pg_conn* conn = nullptr;
    AsideWork work;

    ~Ahead()
    {
        // The work may still be setting conn, so it has to end before the connection is closed.
        work.wait();
        if (conn)
            PQfinish(conn);
    }
};

Ahead& ahead()
{
    static Ahead a;
    return a;
}

// The connection started ahead to url, made or failed; nullptr when none was.
pg_conn* takeAhead(const QString& url)
{
    Ahead& a = ahead();
    const std::lock_guard<std::mutex> lock(a.mutex);
    // The address is compared first, so a caller with another URL does not wait for a connection
    // it cannot use.
    if (a.url != url || !a.work.wait())
        return nullptr;
    // Hands the connection over for good: conn is left null, so a second caller gets nothing and
    // it is not closed twice.
    return std::exchange(a.conn, nullptr);
}

} // namespace

void ServerConnection::connectAhead(const QString& url, const QString& firstRead)
{
    Ahead& a = ahead();
    const std::lock_guard<std::mutex> lock(a.mutex);
    // One at a time: one nobody took is closed.
    a.work.wait();
    if (a.conn)
        PQfinish(std::exchange(a.conn, nullptr));
    a.url = url;
    // The address and the read are copied into the work, which outlasts this call. The state is
    // held by reference, which is sound because it is static.
    a.work.start([&a, url, read = firstRead.toUtf8()]() {
        a.conn = connectNow(url);
        // Only the running of this read counts; its result is dropped, whether it succeeded or
        // not.
        if (!read.isEmpty() && PQstatus(a.conn) == CONNECTION_OK)
            PQclear(PQexec(a.conn, read.constData()));
    });
}

ServerConnection::ServerConnection(const QString& url) : m_url(url)
{
    // A connection started ahead that failed is not null, so it is not tried a second time: its
    // error is reported just below.
    m_conn = takeAhead(url);
    if (!m_conn)
        m_conn = connectNow(url);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The failure has to be worked out before PQfinish(), since it reads the message, user and
        // options out of the connection. The handle is closed by hand because a constructor that
        // throws gets no destructor call.
        const DbError failure = connectFailure(m_conn, url);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw failure;
    }
    prepareConnection();
}

ServerConnection::~ServerConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

// Finds the most helpful cause, from the particular to the general: a password asked for and not
// given, then the server's refusal code, then the certificate, and at last an unreachable server.
// The certificate check may open a second connection, so this call can take a further connection
// timeout. It does not close conn.
DbError ServerConnection::connectFailure(pg_conn* conn, const QString& url)
{
    const QString detail = conn ? QString::fromUtf8(PQerrorMessage(conn)) : QString();
    logDetail(QStringLiteral("connection failed:"), detail);
    if (!conn)
        return DbError(DbError::ServerUnreachable, Unreachable);
    const QString user = QString::fromUtf8(PQuser(conn));
    const QByteArray code = refusal(detail);
    if (PQconnectionNeedsPassword(conn))
        return DbError(
            DbError::ServerLoginRefused,
            QStringLiteral("O servidor do banco de dados pede a senha do usuário %1, e ela não foi "
                           "dada. Ponha-a em ~/.pgpass (servidor:porta:banco:usuário:senha, "
                           "permissões 0600) ou em password= na DatabaseUrl")
                .arg(user));
    // Must come before the test for the whole class 28 below, which would otherwise answer with
    // the more general message.
    if (code == "28P01")
        return DbError(DbError::ServerLoginRefused,
                       QStringLiteral("O servidor do banco de dados recusou a senha do usuário %1. Confira a "
                                      "senha em ~/.pgpass ou em password= na DatabaseUrl")
                           .arg(user));
    if (code == "3D000")
        return DbError(DbError::ServerLoginRefused,
                       QStringLiteral("O servidor do banco de dados não tem o banco de dados %1: confira "
                                      "dbname= na DatabaseUrl")
                           .arg(QString::fromUtf8(PQdb(conn))));
    if (code.startsWith("28"))
        return DbError(DbError::ServerLoginRefused,
                       QStringLiteral("O servidor do banco de dados recusou a conexão do usuário %1: confira "
                                      "user= na DatabaseUrl e as regras de acesso do servidor (pg_hba.conf)")
                           .arg(user));
    // Reached only when no known refusal matched. The certificate can be the cause only if the
    // connection was told to check it, in verify-ca or verify-full.
    const QString mode = option(conn, "sslmode");
    if (mode.startsWith(QStringLiteral("verify-"))) {
        const QString root = rootCertificate(conn);
        if (!QFileInfo(root).isFile())
            return DbError(DbError::ServerCertificate,
                           QStringLiteral("O certificado do servidor não pode ser conferido: falta o arquivo "
                                          "%1 com o certificado que o assinou (sslrootcert= na DatabaseUrl)")
                               .arg(root));
        // Reached without the check, the server is there: its certificate is what fails.
        // (With a root file, libpq would check it even for sslmode=require.)
        const QByteArray none = (QDir::tempPath() + QStringLiteral("/tavolaria-no-root.crt")).toUtf8();
        pg_conn* plain = connectNow(url, "require", none.constData());
        // Any sign of life will do: a full login, a password exchange, or a refusal that carries a
        // server code. Without one, the server is as good as absent and the certificate is not
        // blamed.
        const bool answers = PQstatus(plain) == CONNECTION_OK || PQconnectionUsedPassword(plain) ||
                             !refusal(QString::fromUtf8(PQerrorMessage(plain))).isEmpty();
        PQfinish(plain);
        if (answers)
            return DbError(
                DbError::ServerCertificate,
                QStringLiteral("O certificado do servidor não é confiável segundo o arquivo %1 "
                               "(sslrootcert= na DatabaseUrl): confira o arquivo e o nome do servidor")
                    .arg(root));
    }
    return DbError(DbError::ServerUnreachable, Unreachable);
}

// Rewrites the connection string for another user. "dbname=loja user=a host=srv" with user b and
// password x'y gives "host=srv dbname=loja user=b password='x\'y'". An empty password also removes
// the one the string had, so that it is not used with the new name. A string libpq cannot parse
// gives an empty result.
QString ServerConnection::urlFor(const QString& url, const QString& user, const QString& password)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return {};
    }
    auto quoted = [](QString value) {
        // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
        // added for the quotes would be doubled too.
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    // Where, which and who first, as people write it; the rest in libpq's order.
    static const QStringList first = {QStringLiteral("host"), QStringLiteral("hostaddr"),
                                      QStringLiteral("port"), QStringLiteral("dbname"),
                                      QStringLiteral("user"), QStringLiteral("password")};
    QStringList pairs;
    QStringList leading(first.size());
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString key = QString::fromUtf8(o->keyword);
        QString value = o->val ? QString::fromUtf8(o->val) : QString();
        if (key == QLatin1String("user"))
            value = user;
        else if (key == QLatin1String("password") && !password.isEmpty())
            value = password;
        else if (key == QLatin1String("password"))
            value.clear();
        // The parser lists every option it knows, and those not given have no value; they are left
        // out so that the defaults still apply.
        if (value.isEmpty())
            continue;
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@-]+$"));
        const QString pair = key + QLatin1Char('=') + (plain.match(value).hasMatch() ? value : quoted(value));
        if (const qsizetype at = first.indexOf(key); at >= 0)
            leading[at] = pair;
        else
            pairs << pair;
    }
    PQconninfoFree(options);
    // Drops the places of the leading keys that were not given.
    leading.removeAll(QString());
    return (leading + pairs).join(QLatin1Char(' '));
}

// Has to follow each new connection, because the lock timeout and the LISTENs belong to the server
// session and end with it. It sends through command(), so m_conn must be set and m_starting false
// by then.
void ServerConnection::prepareConnection()
{
    // The server's notices are for its administrator, not the terminal's output.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    // A terminal left holding a row must not freeze the others for good.
    command(QStringLiteral("SET lock_timeout = '15s';"));
    for (const QString& channel : std::as_const(m_channels))
        command(QStringLiteral("LISTEN ") + channel + QLatin1Char(';'));
}

// A connection still being made counts as lost, since no statement can be sent on it.
bool ServerConnection::lost() const
{
    return m_starting || !m_conn || PQstatus(m_conn) != CONNECTION_OK;
}

// Prepared names mean nothing to another session, and deferred statements are forgotten without
// having run. m_channels is kept, so that the next connection can listen to the same channels.
void ServerConnection::drop()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_starting = false;
    m_prepared.clear();
    m_deferred.clear();
}

// Waits until the connection is made or its timeout ends. On failure the reason stays in
// m_failure, and requireConnection() throws it at the next statement. A transaction open before is
// not taken up again.
bool ServerConnection::reconnect()
{
    drop();
    m_conn = connectNow(m_url);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_failure = connectFailure(m_conn, m_url);
        drop();
        return false;
    }
    try {
        prepareConnection();
    } catch (const DbError& e) {
        m_failure = e;
        drop();
        return false;
    }
    m_failure.reset();
    // It listens again (prepareConnection), on a socket of its own.
    return true;
}

// Starts a connection without waiting for it; continueReconnect() is then called until it says
// other than Waiting. Whatever connection there was is closed first.
void ServerConnection::startReconnect()
{
    drop();
    m_conn = startConnection(m_url);
    m_starting = true;
    // A connection starts by waiting to write.
    m_startWaits = 2;
}

// One step that does not wait for the server while the connection is being made. No deadline is
// kept here: the caller decides when to give up, through abandonReconnect().
ServerConnection::Progress ServerConnection::continueReconnect()
{
    if (!m_starting)
        return lost() ? Progress::Failed : Progress::Made;
    if (PQstatus(m_conn) != CONNECTION_BAD) {
        // Polled only once its socket is ready, as libpq asks.
        pollfd ready{PQsocket(m_conn), short(m_startWaits == 1 ? POLLIN : POLLOUT), 0};
        // A wait of zero only asks whether the socket is ready. An error is not taken as waiting:
        // it goes on to PQconnectPoll(), which finds out the state.
        if (::poll(&ready, 1, 0) == 0)
            return Progress::Waiting;
        const PostgresPollingStatusType status = PQconnectPoll(m_conn);
        if (status == PGRES_POLLING_READING || status == PGRES_POLLING_WRITING) {
            // 1 stands for waiting to read and 2 for waiting to write; the next call polls the
            // socket for that one.
            m_startWaits = status == PGRES_POLLING_READING ? 1 : 2;
            return Progress::Waiting;
        }
    }
    // Cleared before prepareConnection(), whose commands would otherwise be refused by
    // requireConnection().
    m_starting = false;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_failure = connectFailure(m_conn, m_url);
        drop();
        return Progress::Failed;
    }
    try {
        prepareConnection();
    } catch (const DbError& e) {
        m_failure = e;
        drop();
        return Progress::Failed;
    }
    m_failure.reset();
    return Progress::Made;
}

void ServerConnection::abandonReconnect()
{
    // Leaves a reason behind, so that later statements fail as unreachable and not with an older
    // cause. The connection is dropped in either case.
    if (m_starting)
        m_failure = DbError(DbError::ServerUnreachable, Unreachable);
    drop();
}

// Throws the cause of the last failed attempt where there is one, so a refused password is still
// reported as such when a statement is tried later. A broken connection that has not been dropped
// passes; sending on it fails and comes to raise().
void ServerConnection::requireConnection() const
{
    if (m_conn && !m_starting)
        return;
    throw m_failure.value_or(DbError(DbError::ServerUnreachable, Unreachable));
}

// Does not return, and frees the result it is given. A null result means that sending failed, and
// the message is then taken from the connection.
void ServerConnection::raise(pg_result* failed)
{
    QByteArray state;
    QString primary;
    if (failed) {
        state = PQresultErrorField(failed, PG_DIAG_SQLSTATE);
        primary = QString::fromUtf8(PQresultErrorField(failed, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(failed);
    }
    if (primary.isEmpty())
        primary = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    int number = numberOf(state);
    // A lost connection outranks any code: callers must learn that it has to be made again.
    if (PQstatus(m_conn) != CONNECTION_OK)
        number = DbError::ServerUnreachable;
    if (number == DbError::ServerUnreachable)
        logDetail(QStringLiteral("connection lost:"), primary);
    // Called before the throw so that the listener hears of a loss even if the error is caught
    // further up.
    afterStatement();
    throw DbError(number, describe(number, primary));
}

// Turns each ? into $1, $2 and so on, leaving quoted text and names alone: "a = ? AND b = '?' AND
// c = ?" becomes "a = $1 AND b = '?' AND c = $2", with a count of 2. A doubled quote inside a
// literal closes and opens it again at once, which gives the same outcome.
QString ServerConnection::numbered(const QString& text, int* count)
{
    QString out;
    out.reserve(text.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    if (count)
        *count = n;
    return out;
}

// How many rows a range covers depends on its values, and PostgreSQL may come to run a prepared
// statement on a plan made without looking at them. Such texts are sent with their values each
// time and are not prepared. The word needs a blank on both sides to be found.
bool ServerConnection::plannedEachRun(const QString& text)
{
    return text.contains(QLatin1String(" BETWEEN "), Qt::CaseInsensitive);
}

// Judges by words alone, and in doubt answers false: an unquoted column called Lock is enough.
// "SELECT ... FOR UPDATE" counts as reading, while "WITH x AS (DELETE ...) SELECT ..." does not.
bool ServerConnection::readsOnly(const QString& text)
{
    using RE = QRegularExpression;
    static const RE literal(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\""));
    static const RE first(QStringLiteral("^\\s*\\(?\\s*(SELECT|WITH|VALUES|TABLE|SHOW)\\b"),
                          RE::CaseInsensitiveOption);
    static const RE locking(QStringLiteral("\\bFOR\\s+(NO\\s+KEY\\s+)?(UPDATE|SHARE)\\b"),
                            RE::CaseInsensitiveOption);
    static const RE writing(
        QStringLiteral(
            "\\b(INSERT|UPDATE|DELETE|MERGE|CREATE|DROP|ALTER|TRUNCATE|GRANT|REVOKE|COPY|INTO|LOCK|CALL|DO|"
            "NOTIFY|LISTEN|SET|RESET|VACUUM|REINDEX|CLUSTER)\\b"),
        RE::CaseInsensitiveOption);
    QString bare = text;
    // Literals and quoted names are emptied first, so that a word such as 'UPDATE' inside a text
    // does not count as a command.
    bare.replace(literal, QStringLiteral("''"));
    if (!first.match(bare).hasMatch())
        return false;
    // The UPDATE of a locking clause would otherwise be found by the search for writing words.
    bare.replace(locking, QString());
    return !writing.match(bare).hasMatch();
}

namespace {

// Values as the server takes them: text with the type the program holds.
struct Bound
{
    std::vector<Oid> types;
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    QByteArray signature; // one letter per value: the prepared form depends on it
};

Bound bound(const std::vector<QVariant>& values)
{
    Bound b;
    b.types.reserve(values.size());
    b.texts.reserve(values.size());
    for (const QVariant& v : values) {
        // A null has no type of its own, so the server infers one from where it is used. It gets a
        // letter of its own, so the same text run with 5 and with null is prepared twice, once for
        // each set of types.
        if (v.isNull()) {
            b.types.push_back(0);
            b.texts.emplace_back();
            b.signature += 'n';
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
            b.types.push_back(Int8Oid);
            b.texts.push_back(QByteArray::number(v.toLongLong()));
            b.signature += 'i';
            break;
        case QMetaType::Double:
            b.types.push_back(Float8Oid);
            // Seventeen significant digits are enough for any double to come back exactly the
            // same.
            b.texts.push_back(QByteArray::number(v.toDouble(), 'g', 17));
            b.signature += 'd';
            break;
        default:
            // Untyped: the server reads it as the column or operand needs.
            b.types.push_back(0);
            b.texts.push_back(v.toString().toUtf8());
            b.signature += 't';
        }
    }
    b.pointers.reserve(values.size());
    // Taken only when texts is complete. They point into its byte arrays, so a Bound must live
    // until its statement has been sent. Only a null value gives a null pointer; an empty text
    // goes as an empty text.
    for (size_t i = 0; i < values.size(); ++i)
        b.pointers.push_back(values[i].isNull() ? nullptr : b.texts[i].constData());
    return b;
}

// A null result counts as failed, and so does a statement the server skipped because an earlier
// one in the pipeline had failed.
bool succeeded(const pg_result* r)
{
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

QByteArray ServerConnection::numberedFor(const QString& text, int values)
{
    int count = 0;
    QByteArray sql = numbered(text, &count).toUtf8();
    // Found out before the statement is sent, so a wrong number of values never reaches the
    // server.
    if (count != values)
        throw DbError(DbError::BadValue,
                      QStringLiteral("O comando SQL pede %1 valores e recebeu %2").arg(count).arg(values));
    return sql;
}

// Gives the numbered text through sql and a name not used before by this object: tv1, tv2 and so
// on. The name is not recorded here; callers put it in m_prepared once the server has accepted it.
QByteArray ServerConnection::nameFor(const QString& text, int values, QByteArray* sql)
{
    *sql = numberedFor(text, values);
    return "tv" + QByteArray::number(++m_next);
}

std::unique_ptr<ServerResult> ServerConnection::run(const QString& text, const std::vector<QVariant>& values)
{
    requireConnection();
    // Deferred statements must reach the server before this one. runAll() gives back only the
    // results of its own requests, so the first is the one wanted.
    if (!m_deferred.empty())
        return std::move(runAll({ServerRequest{text, values}}).front());
    const Bound b = bound(values);
    if (plannedEachRun(text)) {
        const QByteArray sql = numberedFor(text, int(values.size()));
        ++m_roundTrips;
        pg_result* result = PQexecParams(m_conn, sql.constData(), int(b.pointers.size()), b.types.data(),
                                         b.pointers.data(), nullptr, nullptr, 0);
        if (!succeeded(result))
            raise(result);
        return std::make_unique<ServerResult>(result);
    }
    // The types of the values are part of the key, since a statement is prepared for fixed types.
    // The separator keeps the text and the letters from running together.
    const QString key = text + QLatin1Char('\x01') + QString::fromLatin1(b.signature);
    QByteArray name = m_prepared.value(key);
    // The first run costs two round trips, one to prepare and one to execute; later runs with the
    // same types cost one.
    if (name.isEmpty()) {
        QByteArray sql;
        name = nameFor(text, int(values.size()), &sql);
        ++m_roundTrips;
        if (!PQsendPrepare(m_conn, name.constData(), sql.constData(), int(b.types.size()), b.types.data()))
            raise(nullptr);
        pg_result* prepared = lastResult();
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            raise(prepared);
        PQclear(prepared);
        // Recorded only after the server has accepted it, so a statement that failed to prepare is
        // tried afresh next time.
        m_prepared.insert(key, name);
    }
    ++m_roundTrips;
    if (!PQsendQueryPrepared(m_conn, name.constData(), int(b.pointers.size()), b.pointers.data(), nullptr,
                             nullptr, 0))
        raise(nullptr);
    pg_result* result = lastResult();
    if (!succeeded(result))
        raise(result);
    afterStatement();
    return std::make_unique<ServerResult>(result);
}

// One result for each request, in order. Results of statements deferred earlier are not among
// them, but a failure of one of those is thrown from here.
std::vector<std::unique_ptr<ServerResult>>
ServerConnection::runAll(const std::vector<ServerRequest>& requests)
{
    requireConnection();
    std::vector<std::unique_ptr<ServerResult>> results;
    for (pg_result* r : pipeline(requests))
        results.push_back(std::make_unique<ServerResult>(r));
    afterStatement();
    return results;
}

// For statements without values or a wanted result; the text is not searched for ? marks. A text
// sent on its own may hold several statements, but one that joins a pipeline must hold just one,
// because the protocol used there takes no more.
void ServerConnection::command(const QString& text)
{
    requireConnection();
    if (!m_deferred.empty()) {
        for (pg_result* r : pipeline({ServerRequest{text, {}, true}}))
            PQclear(r);
        afterStatement();
        return;
    }
    const QByteArray sql = text.toUtf8();
    ++m_roundTrips;
    if (!PQsendQuery(m_conn, sql.constData()))
        raise(nullptr);
    pg_result* result = lastResult();
    if (!succeeded(result))
        raise(result);
    PQclear(result);
    afterStatement();
}

// Returns when a result can be read without waiting, or when the connection broke. At the deadline
// it gives the connection up, since a late answer could no longer be matched to its statement.
void ServerConnection::awaitAnswer(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const auto started = steady_clock::now();
    // Its destructor takes the indicator away on every way out, the throw included, and only if it
    // was shown.
    struct Busy
    {
        bool shown = false;
        ~Busy()
        {
            if (shown && busyIndicator())
                busyIndicator()(false);
        }
    } busy;
    while (PQisBusy(m_conn)) {
        const auto now = steady_clock::now();
        if (now >= deadline) {
            logDetail(QStringLiteral("no answer within"),
                      QString::number(s_answerWait.count()) + QStringLiteral(" ms"));
            // Has to be read before drop(), which destroys the connection that knows it.
            const int backend = PQbackendPID(m_conn);
            drop();
            endBackend(m_url, backend);
            afterStatement();
            throw DbError(DbError::ServerUnreachable, Unreachable);
        }
        auto until = deadline;
        // The first wait is cut short at the moment the indicator is due; once it shows, the waits
        // run to the deadline.
        if (!busy.shown)
            until = std::min(until, started + milliseconds(ServerWaits::BusyAfterMs));
        pollfd ready{PQsocket(m_conn), POLLIN, 0};
        // At least one millisecond: a remainder that rounds down to zero would make the loop spin.
        const int waited =
            ::poll(&ready, 1, int(std::max<qint64>(1, duration_cast<milliseconds>(until - now).count())));
        if (waited < 0 && errno != EINTR)
            break;
        if (waited == 0) {
            if (!busy.shown && steady_clock::now() >= started + milliseconds(ServerWaits::BusyAfterMs)) {
                busy.shown = true;
                if (busyIndicator())
                    busyIndicator()(true);
            }
            continue;
        }
        // A broken connection: the result says so.
        if (waited > 0 && !PQconsumeInput(m_conn))
            break;
    }
}

// Reads until libpq has no more results, which it requires before the next statement can be sent.
// Of several successful results the last is returned; once one has failed, that one is kept and
// those after it are freed. The caller owns the result.
pg_result* ServerConnection::lastResult()
{
    const auto deadline = std::chrono::steady_clock::now() + s_answerWait;
    pg_result* last = nullptr;
    for (;;) {
        try {
            awaitAnswer(deadline);
        } catch (const DbError&) {
            PQclear(last);
            throw;
        }
        pg_result* r = PQgetResult(m_conn);
        if (!r)
            break;
        // The first failure is the one to tell.
        if (last && !succeeded(last)) {
            PQclear(r);
            continue;
        }
        PQclear(last);
        last = r;
    }
    return last;
}

void ServerConnection::drainNotifications()
{
    if (!m_conn || m_starting)
        return;
    // Takes in what already lies on the socket, so that notices are seen that arrived while no
    // statement was running.
    PQconsumeInput(m_conn);
    const int self = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        // A channel is kept once however often it was announced: the list tells what changed, not
        // how many times.
        const QString channel = QString::fromUtf8(n->relname);
        // This connection's own changes are known to it already.
        if (n->be_pid != self && !m_heard.contains(channel))
            m_heard << channel;
        PQfreemem(n);
    }
}

// Calls the listener when there is something to collect or the connection is gone. It is also
// called while an error is being raised, so the listener must cope with a connection that can no
// longer be used.
void ServerConnection::afterStatement()
{
    drainNotifications();
    if ((!m_heard.isEmpty() || lost()) && m_afterStatement)
        m_afterStatement();
}

void ServerConnection::setBusyIndicator(std::function<void(bool)> show)
{
    busyIndicator() = std::move(show);
}

std::chrono::milliseconds ServerConnection::answerWait()
{
    return s_answerWait;
}

void ServerConnection::setAnswerWait(std::chrono::milliseconds wait)
{
    s_answerWait = wait;
}

// Nothing is sent yet. The statement goes out ahead of the next run(), runAll() or command(), and
// its error surfaces there, in a call that may have nothing to do with it.
void ServerConnection::defer(const QString& text)
{
    requireConnection();
    m_deferred.push_back(ServerRequest{text, {}, true});
}

void ServerConnection::defer(const QString& text, const std::vector<QVariant>& values)
{
    requireConnection();
    m_deferred.push_back(ServerRequest{text, values, false});
}

// Queues a condition that must still hold when the pipeline runs. For a select giving 100 and an
// expected 100 the server computes 1 / 1; for any other value 1 / 0, an error that makes it skip
// the rest of the pipeline. No row found, or a null, is not equal either and fails too. The select
// must give one column and at most one row.
void ServerConnection::deferCheck(const QString& select, std::vector<QVariant> values,
                                  const QVariant& expected)
{
    requireConnection();
    QString inner = select.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    // A division by zero is the server's one way, in plain SQL, to stop a
    // pipeline on a value.
    values.push_back(expected);
    m_deferred.push_back(ServerRequest{QStringLiteral("SELECT 1 / (CASE WHEN (") + inner +
                                           QStringLiteral(") = ? THEN 1 ELSE 0 END);"),
                                       std::move(values), false, true});
}

// Tells what the server has confirmed: a BEGIN that is still deferred does not count. A
// transaction that has failed counts until it is rolled back.
bool ServerConnection::inTransaction() const
{
    if (!m_conn || m_starting)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

std::vector<pg_result*> ServerConnection::pipeline(const std::vector<ServerRequest>& requests)
{
    // The deferred list is emptied before anything is sent, so a failure does not leave these
    // statements to run again with a later one.
    std::vector<ServerRequest> all = std::exchange(m_deferred, {});
    const size_t firstOwn = all.size();
    all.insert(all.end(), requests.begin(), requests.end());

    // What each request sends; a statement new to this connection is
    // prepared in the same pipeline, before it runs.
    struct Step
    {
        Bound values;
        QString key;
        QByteArray name;
        QByteArray sql;
        bool prepares = false;
    };
    std::vector<Step> steps(all.size());
    // Names given out in this batch but not yet confirmed by the server. The same text twice in
    // one batch is thus prepared once and run twice.
    QHash<QString, QByteArray> fresh;
    for (size_t i = 0; i < all.size(); ++i) {
        Step& step = steps[i];
        if (all[i].plain) {
            // Sent without values and under no name; the loop below tells these, and the ones
            // planned at each run, by their empty name.
            step.sql = all[i].text.toUtf8();
            continue;
        }
        step.values = bound(all[i].values);
        if (plannedEachRun(all[i].text)) {
            step.sql = numberedFor(all[i].text, int(all[i].values.size()));
            continue;
        }
        step.key = all[i].text + QLatin1Char('\x01') + QString::fromLatin1(step.values.signature);
        step.name = m_prepared.value(step.key, fresh.value(step.key));
        if (step.name.isEmpty()) {
            step.name = nameFor(all[i].text, int(all[i].values.size()), &step.sql);
            step.prepares = true;
            fresh.insert(step.key, step.name);
        }
    }

    // The whole batch counts as one round trip, however many statements it holds.
    ++m_roundTrips;
    if (!PQenterPipelineMode(m_conn))
        raise(nullptr);
    bool sent = true;
    for (const Step& step : steps) {
        const Bound& b = step.values;
        if (step.name.isEmpty()) {
            // After the first send that fails nothing more is sent.
            sent = sent && PQsendQueryParams(m_conn, step.sql.constData(), int(b.pointers.size()),
                                             b.types.data(), b.pointers.data(), nullptr, nullptr, 0);
            continue;
        }
        if (step.prepares)
            sent = sent && PQsendPrepare(m_conn, step.name.constData(), step.sql.constData(),
                                         int(b.types.size()), b.types.data());
        sent = sent && PQsendQueryPrepared(m_conn, step.name.constData(), int(b.pointers.size()),
                                           b.pointers.data(), nullptr, nullptr, 0);
    }
    // The sync marks the end of the batch. After an error the server skips everything up to it;
    // outside an explicit transaction, what came before it in the batch is undone as well.
    sent = sent && PQpipelineSync(m_conn);
    // One result per query in order, each followed by a null, then the sync.
    std::vector<pg_result*> results;
    int nulls = 0;
    const auto deadline = std::chrono::steady_clock::now() + s_answerWait;
    while (sent) {
        try {
            awaitAnswer(deadline);
        } catch (const DbError&) {
            for (pg_result* r : results)
                PQclear(r);
            throw;
        }
        pg_result* r = PQgetResult(m_conn);
        if (!r) {
            // One null closes the results of a query and is expected; a second in a row means that
            // no more will come.
            if (++nulls > 1)
                break; // the connection went
            continue;
        }
        nulls = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        results.push_back(r);
    }
    // Needed before another statement is sent the ordinary way: libpq refuses PQsendQuery() while
    // in pipeline mode.
    PQexitPipelineMode(m_conn);

    // Match the results to the steps: a statement prepared stays prepared on
    // the server whatever came after it.
    std::vector<pg_result*> own;
    pg_result* failed = nullptr;
    bool checkFailed = false;
    size_t next = 0;
    bool whole = sent;
    size_t current = 0;
    // Hands out the results in the order of sending and remembers the first failure; those after
    // it are only skipped statements. For a new statement followed by a known one there are three
    // results: the first two belong to step 0, its preparation and its run, and the third to step
    // 1.
    auto take = [&]() -> pg_result* {
        pg_result* r = next < results.size() ? results[next++] : nullptr;
        if (!r) {
            whole = false;
        } else if (!failed && !succeeded(r)) {
            failed = r;
            checkFailed = all[current].guard;
        }
        return r;
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        current = i;
        if (steps[i].prepares) {
            // Kept even when a later statement of the batch fails, since the server holds the
            // prepared form from here on.
            const pg_result* p = take();
            if (p && succeeded(p))
                m_prepared.insert(steps[i].key, steps[i].name);
        }
        pg_result* r = take();
        if (i >= firstOwn)
            own.push_back(r);
    }
    // A batch counts as good only if each step had its result, none failed and none is left over.
    whole = whole && !failed && next == results.size();
    // On success the results of the requests survive and those of deferred statements are freed.
    // Otherwise all are freed but the failed one, which the lines below still need.
    for (pg_result* r : results)
        if (r != failed && (!whole || std::find(own.begin(), own.end(), r) == own.end()))
            PQclear(r);
    // A guard that failed on a working connection is told as changed data; the division error the
    // server reports would mean nothing to the user.
    if (!whole && checkFailed && PQstatus(m_conn) == CONNECTION_OK) {
        PQclear(failed);
        throw DbError(DbError::Unexpected, QStringLiteral("Os dados foram alterados em outro terminal"));
    }
    if (!whole)
        raise(failed);
    return own;
}

void ServerConnection::listen(const QString& channel)
{
    if (m_channels.contains(channel))
        return;
    // The channel is recorded only once the server has accepted it, so a refused LISTEN is not
    // repeated at each reconnection. The name goes unquoted and PostgreSQL folds it to lower case,
    // which is how it appears among the names heard.
    command(QStringLiteral("LISTEN ") + channel + QLatin1Char(';'));
    m_channels << channel;
}

// Gives each channel heard since the last call and empties the list.
QStringList ServerConnection::takeNotifications()
{
    drainNotifications();
    return std::exchange(m_heard, {});
}

// -1 while there is no finished connection. A reconnection brings another socket, so whoever
// watches this one has to ask again.
int ServerConnection::socket() const
{
    return m_conn && !m_starting ? PQsocket(m_conn) : -1;
}

QString ServerConnection::serverVersion() const
{
    if (!m_conn || m_starting)
        return {};
    // The server gives its version as one number: 160003 becomes 16.3, from 160003 / 10000 = 16
    // and a remainder of 3.
    const int v = PQserverVersion(m_conn);
    return QStringLiteral("PostgreSQL %1.%2").arg(v / 10000).arg(v % 10000);
}
