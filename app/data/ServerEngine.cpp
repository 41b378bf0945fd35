#include "ServerEngine.h"

#include "ChangeWatcher.h"
#include "DbError.h"
#include "Query.h"
#include "Schema.h"
#include "ServerConnection.h"

namespace {

// The rows the server gave for one statement.
class ServerCursor final : public Cursor
{
public:
    ServerCursor(const QString& text, std::unique_ptr<ServerResult> result)
        : m_text(text), m_result(std::move(result))
    {
    }

    bool step() override { return ++m_row < m_result->rows(); }
    int columnCount() const override { return m_result->columns(); }
    QString columnName(int i) const override { return m_result->columnName(i); }
    QVariant column(int i) const override { return m_result->value(m_row, i); }
    QByteArrayView utf8(int i) const override { return m_result->utf8(m_row, i); }
    bool isReadOnly() const override { return ServerConnection::readsOnly(m_text); }
    int changes() const override { return m_result->changed(); }

private:
    QString m_text;
    std::unique_ptr<ServerResult> m_result;
    int m_row = -1;
};

// The last unsent plain command of this text; -1 when it was sent.
qsizetype lastUnsent(const std::vector<ServerRequest>& deferred, const QString& command)
{
    for (qsizetype i = qsizetype(deferred.size()) - 1; i >= 0; --i)
        if (deferred[size_t(i)].plain && deferred[size_t(i)].text == command)
            return i;
    return -1;
}

} // namespace

ServerEngine::ServerEngine(const QString& url) : m_connection(std::make_unique<ServerConnection>(url))
{
    // What a statement heard on its way, or a connection found gone, reaches the watchers.
    m_connection->setAfterStatement([this]() { ChangeWatcher::wake(this, m_connection->lost()); });
}

ServerEngine::~ServerEngine() = default;

Capabilities ServerEngine::capabilities() const
{
    Capabilities c;
    c.notifications = true;
    return c;
}

void ServerEngine::reconnectIfLost()
{
    if (!m_connection->lost())
        return;
    if (m_connection->reconnect())
        ChangeWatcher::reconnected(this);
    else
        ChangeWatcher::wake(this, true);
}

std::unique_ptr<Cursor> ServerEngine::prepare(const QString& text, const std::vector<QVariant>& values,
                                              bool onlyReads)
{
    // The server runs a statement as it receives it: judged before it goes.
    if (onlyReads)
        Query::refuseWriting(text);
    // Inside a transaction the server has rolled a lost connection back,
    // and the failure says so.
    if (m_depth == 0)
        reconnectIfLost();
    return std::make_unique<ServerCursor>(text, m_connection->run(text, values));
}

bool ServerEngine::defer(const Sql& statement)
{
    if (m_depth == 0)
        return false;
    m_connection->defer(statement.text, storedValues(statement.params));
    return true;
}

bool ServerEngine::deferCheck(const Sql& select, const SqlValue& expected)
{
    if (m_depth == 0)
        return false;
    m_connection->deferCheck(select.text, storedValues(select.params), storageOf(expected));
    return true;
}

QString ServerEngine::forUpdate(const QString& select)
{
    QString locking = select.trimmed();
    while (locking.endsWith(QLatin1Char(';')))
        locking.chop(1);
    return locking + QStringLiteral(" FOR UPDATE;");
}

void ServerEngine::holdRows(const Sql& select)
{
    m_connection->defer(forUpdate(select.text), storedValues(select.params));
}

std::vector<Query> ServerEngine::lockRows(Database&, const std::vector<Sql>& held,
                                          const std::vector<Sql>& thenRead)
{
    // Everything goes in one trip; each statement runs once the rows before
    // it are held, on what is committed by then.
    std::vector<ServerRequest> requests;
    for (const Sql& select : held) {
        Query::refuseWriting(select.text);
        requests.push_back({forUpdate(select.text), storedValues(select.params)});
    }
    for (const Sql& read : thenRead) {
        Query::refuseWriting(read.text);
        requests.push_back({read.text, storedValues(read.params)});
    }
    std::vector<std::unique_ptr<ServerResult>> results = m_connection->runAll(requests);
    std::vector<Query> rows;
    for (size_t i = 0; i < results.size(); ++i)
        rows.push_back(Query(std::make_unique<ServerCursor>(requests[i].text, std::move(results[i]))));
    return rows;
}

qint64 ServerEngine::insertRow(const QString& insert, const std::vector<QVariant>& values)
{
    QString text = insert.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    const std::unique_ptr<Cursor> s = prepare(text + QStringLiteral(" RETURNING rowid;"), values, false);
    if (!s->step())
        throw DbError(DbError::ServerError, QStringLiteral("O servidor não devolveu a linha incluída"));
    return s->column(0).toLongLong();
}

QString ServerEngine::savepoint(int level)
{
    return QStringLiteral("SAVEPOINT tavolaria_%1;").arg(level);
}

void ServerEngine::begin()
{
    // A connection lost between transactions comes back here, before
    // anything of this one is sent.
    if (m_depth == 0)
        reconnectIfLost();
    // Sent with the first statement inside, in its round trip.
    m_connection->defer(m_depth == 0 ? QStringLiteral("BEGIN;") : savepoint(m_depth));
    ++m_depth;
}

void ServerEngine::commit()
{
    const int level = m_depth - 1;
    // A failed COMMIT has ended the transaction on the server all the same.
    --m_depth;
    std::vector<ServerRequest>& deferred = m_connection->deferred();
    // Nothing was sent inside it: there is nothing to end.
    const QString start = level == 0 ? QStringLiteral("BEGIN;") : savepoint(level);
    if (!deferred.empty() && deferred.back().plain && deferred.back().text == start) {
        deferred.pop_back();
        return;
    }
    if (level > 0) {
        m_connection->defer(QStringLiteral("RELEASE SAVEPOINT tavolaria_%1;").arg(level));
        return;
    }
    try {
        m_connection->command(QStringLiteral("COMMIT;"));
    } catch (const DbError&) {
        // A write that travelled with the COMMIT failed: the server
        // skipped the COMMIT and holds the spoilt transaction open.
        if (m_connection->inTransaction()) {
            try {
                m_connection->command(QStringLiteral("ROLLBACK;"));
            } catch (const DbError&) {
                // The connection is gone, and the transaction with it.
            }
        }
        throw;
    }
}

void ServerEngine::rollback()
{
    const int level = --m_depth;
    // What was deferred came after the point rolled back to; when that
    // point itself was not sent, nothing inside it was either.
    std::vector<ServerRequest>& deferred = m_connection->deferred();
    const qsizetype unsent = lastUnsent(deferred, level == 0 ? QStringLiteral("BEGIN;") : savepoint(level));
    if (unsent >= 0) {
        deferred.erase(deferred.begin() + unsent, deferred.end());
        return;
    }
    deferred.clear();
    if (level == 0) {
        m_connection->command(QStringLiteral("ROLLBACK;"));
    } else {
        m_connection->command(QStringLiteral("ROLLBACK TO SAVEPOINT tavolaria_%1;").arg(level));
        m_connection->defer(QStringLiteral("RELEASE SAVEPOINT tavolaria_%1;").arg(level));
    }
}

void ServerEngine::notify(const QString& channel)
{
    // Inside a transaction nothing waits for it: it goes with the commit.
    if (m_depth > 0)
        m_connection->defer(QStringLiteral("SELECT pg_notify('%1', '');")
                                .arg(QString(channel).replace(QLatin1Char('\''), QStringLiteral("''"))));
    else
        execute(Sql(QStringLiteral("SELECT pg_notify(?, '');"), {channel}));
}

void ServerEngine::listen(const QString& channel)
{
    m_connection->listen(channel);
}

QStringList ServerEngine::takeNotifications()
{
    return m_connection->takeNotifications();
}

int ServerEngine::notificationSocket() const
{
    return m_connection->socket();
}

QString ServerEngine::serverVersion() const
{
    return m_connection->serverVersion();
}

std::optional<qint64> ServerEngine::dataVersion()
{
    return std::nullopt;
}

void ServerEngine::closeAndRepair()
{
    // The server checks and keeps its own files.
    m_connection.reset();
}

ColumnTypes ServerEngine::columnTypes() const
{
    // Text compares byte by byte, as on the file, whatever the database's
    // locale: codes and dates sort the same on both. The row id is the one
    // the file engine gives every row, for Recordset.
    return {QStringLiteral("TEXT COLLATE \"C\""), QStringLiteral("BIGINT"),
            QStringLiteral("DOUBLE PRECISION"),
            QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
}

QStringList ServerEngine::beforeTables() const
{
    // The word order the file's connections register, for any ORDER BY
    // naming it; deterministic, so equal means the same text.
    return {QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'pt-BR');")
                .arg(QString::fromLatin1(Schema::WordCollation))};
}

namespace {

// The tables information_schema.tables would list (those of the schema this
// role may use), read from the catalogue itself: the view costs a fresh
// connection a few milliseconds more to plan.
const char* const TableNames =
    "SELECT c.relname AS name FROM pg_catalog.pg_class c WHERE c.relnamespace = "
    "current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'f', 'p') AND "
    "(pg_has_role(c.relowner, 'USAGE') OR has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, "
    "DELETE, TRUNCATE, REFERENCES, TRIGGER') OR has_any_column_privilege(c.oid, 'SELECT, INSERT, "
    "UPDATE, REFERENCES'));";

} // namespace

Sql ServerEngine::tableNames() const
{
    return Sql(QString::fromLatin1(TableNames));
}

void ServerEngine::connectAhead(const QString& url, const std::vector<Sql>& firstReads)
{
    QString reads = QString::fromLatin1(TableNames);
    for (const Sql& read : firstReads)
        reads += read.text;
    ServerConnection::connectAhead(url, reads);
}

bool ServerEngine::removeDeclaredCollation(Database&)
{
    // Only a file of an earlier build declared it.
    return false;
}
