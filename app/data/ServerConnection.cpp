#include "ServerConnection.h"

#include "DbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <libpq-fe.h>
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

QString unreachable(const QString& detail)
{
    QString text = QStringLiteral("O servidor do banco de dados não pode ser alcançado");
    const QString first = detail.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!first.isEmpty())
        text += QStringLiteral(" (") + first + QLatin1Char(')');
    return text;
}

// The number a failure of the server is told by: the file engine's code for
// the same cause where there is one, so callers and screens need one rule.
int numberOf(const QByteArray& state)
{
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
    return DbError::ServerError;
}

QString describe(int number, const QString& primary)
{
    switch (number) {
    case DbError::ServerUnreachable:
        return unreachable(primary);
    case DbError::ServerConflict:
        return QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo; repita a operação");
    case 5:
        return QStringLiteral("O banco de dados está em uso por outro terminal; repita a operação");
    case 13:
        return QStringLiteral("O disco do servidor do banco de dados está cheio");
    case 3:
        return QStringLiteral("Sem permissão de acesso ao banco de dados (") + primary + QLatin1Char(')');
    default:
        return primary;
    }
}

} // namespace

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

QByteArrayView ServerResult::utf8(int row, int column) const
{
    if (PQgetisnull(m_result, row, column))
        return {};
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

QVariant ServerResult::value(int row, int column) const
{
    if (PQgetisnull(m_result, row, column))
        return QVariant();
    const char* raw = PQgetvalue(m_result, row, column);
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

int ServerResult::changed() const
{
    const char* tuples = PQcmdTuples(m_result);
    return tuples && *tuples ? atoi(tuples) : 0;
}

ServerConnection::ServerConnection(const QString& url) : m_url(url)
{
    const QByteArray info = url.toUtf8();
    m_conn = PQconnectdb(info.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DbError(DbError::ServerUnreachable, unreachable(why));
    }
    prepareConnection();
}

ServerConnection::~ServerConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void ServerConnection::prepareConnection()
{
    PQsetClientEncoding(m_conn, "UTF8");
    // The server's notices are for its administrator, not the terminal's output.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    // A terminal left holding a row must not freeze the others for good.
    command(QStringLiteral("SET lock_timeout = '15s';"));
    for (const QString& channel : std::as_const(m_channels))
        command(QStringLiteral("LISTEN ") + channel + QLatin1Char(';'));
}

bool ServerConnection::lost() const
{
    return !m_conn || PQstatus(m_conn) != CONNECTION_OK;
}

bool ServerConnection::reconnect()
{
    m_prepared.clear();
    m_deferred.clear();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        return false;
    try {
        prepareConnection();
    } catch (const DbError&) {
        return false;
    }
    // It listens again (prepareConnection), on a socket of its own.
    return true;
}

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
    if (PQstatus(m_conn) != CONNECTION_OK)
        number = DbError::ServerUnreachable;
    throw DbError(number, describe(number, primary));
}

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

bool ServerConnection::plannedEachRun(const QString& text)
{
    return text.contains(QLatin1String(" BETWEEN "), Qt::CaseInsensitive);
}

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
    bare.replace(literal, QStringLiteral("''"));
    if (!first.match(bare).hasMatch())
        return false;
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
    for (size_t i = 0; i < values.size(); ++i)
        b.pointers.push_back(values[i].isNull() ? nullptr : b.texts[i].constData());
    return b;
}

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
    if (count != values)
        throw DbError(DbError::BadValue,
                      QStringLiteral("O comando SQL pede %1 valores e recebeu %2").arg(count).arg(values));
    return sql;
}

QByteArray ServerConnection::nameFor(const QString& text, int values, QByteArray* sql)
{
    *sql = numberedFor(text, values);
    return "tv" + QByteArray::number(++m_next);
}

std::unique_ptr<ServerResult> ServerConnection::run(const QString& text, const std::vector<QVariant>& values)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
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
    const QString key = text + QLatin1Char('\x01') + QString::fromLatin1(b.signature);
    QByteArray name = m_prepared.value(key);
    if (name.isEmpty()) {
        QByteArray sql;
        name = nameFor(text, int(values.size()), &sql);
        ++m_roundTrips;
        pg_result* prepared =
            PQprepare(m_conn, name.constData(), sql.constData(), int(b.types.size()), b.types.data());
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            raise(prepared);
        PQclear(prepared);
        m_prepared.insert(key, name);
    }
    ++m_roundTrips;
    pg_result* result = PQexecPrepared(m_conn, name.constData(), int(b.pointers.size()), b.pointers.data(),
                                       nullptr, nullptr, 0);
    if (!succeeded(result))
        raise(result);
    return std::make_unique<ServerResult>(result);
}

std::vector<std::unique_ptr<ServerResult>>
ServerConnection::runAll(const std::vector<ServerRequest>& requests)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    std::vector<std::unique_ptr<ServerResult>> results;
    for (pg_result* r : pipeline(requests))
        results.push_back(std::make_unique<ServerResult>(r));
    return results;
}

void ServerConnection::command(const QString& text)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    if (!m_deferred.empty()) {
        for (pg_result* r : pipeline({ServerRequest{text, {}, true}}))
            PQclear(r);
        return;
    }
    const QByteArray sql = text.toUtf8();
    ++m_roundTrips;
    pg_result* result = PQexec(m_conn, sql.constData());
    if (!succeeded(result))
        raise(result);
    PQclear(result);
}

void ServerConnection::defer(const QString& text)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    m_deferred.push_back(ServerRequest{text, {}, true});
}

void ServerConnection::defer(const QString& text, const std::vector<QVariant>& values)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    m_deferred.push_back(ServerRequest{text, values, false});
}

void ServerConnection::deferCheck(const QString& select, std::vector<QVariant> values,
                                  const QVariant& expected)
{
    if (!m_conn)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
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

bool ServerConnection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

std::vector<pg_result*> ServerConnection::pipeline(const std::vector<ServerRequest>& requests)
{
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
    QHash<QString, QByteArray> fresh;
    for (size_t i = 0; i < all.size(); ++i) {
        Step& step = steps[i];
        if (all[i].plain) {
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

    ++m_roundTrips;
    if (!PQenterPipelineMode(m_conn))
        raise(nullptr);
    bool sent = true;
    for (const Step& step : steps) {
        const Bound& b = step.values;
        if (step.name.isEmpty()) {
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
    sent = sent && PQpipelineSync(m_conn);
    // One result per query in order, each followed by a null, then the sync.
    std::vector<pg_result*> results;
    int nulls = 0;
    while (sent) {
        pg_result* r = PQgetResult(m_conn);
        if (!r) {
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
    PQexitPipelineMode(m_conn);

    // Match the results to the steps: a statement prepared stays prepared on
    // the server whatever came after it.
    std::vector<pg_result*> own;
    pg_result* failed = nullptr;
    bool checkFailed = false;
    size_t next = 0;
    bool whole = sent;
    size_t current = 0;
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
            const pg_result* p = take();
            if (p && succeeded(p))
                m_prepared.insert(steps[i].key, steps[i].name);
        }
        pg_result* r = take();
        if (i >= firstOwn)
            own.push_back(r);
    }
    whole = whole && !failed && next == results.size();
    for (pg_result* r : results)
        if (r != failed && (!whole || std::find(own.begin(), own.end(), r) == own.end()))
            PQclear(r);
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
    command(QStringLiteral("LISTEN ") + channel + QLatin1Char(';'));
    m_channels << channel;
}

QStringList ServerConnection::takeNotifications()
{
    QStringList channels;
    if (!m_conn || PQconsumeInput(m_conn) == 0)
        return channels;
    const int self = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        const QString channel = QString::fromUtf8(n->relname);
        // This connection's own changes are known to it already.
        if (n->be_pid != self && !channels.contains(channel))
            channels << channel;
        PQfreemem(n);
    }
    return channels;
}

int ServerConnection::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

QString ServerConnection::serverVersion() const
{
    if (!m_conn)
        return {};
    const int v = PQserverVersion(m_conn);
    return QStringLiteral("PostgreSQL %1.%2").arg(v / 10000).arg(v % 10000);
}
