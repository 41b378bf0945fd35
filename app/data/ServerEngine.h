#pragma once

#include "Engine.h"

class ServerConnection;

// A PostgreSQL server that several terminals share. What nothing waits for
// (BEGIN, savepoints, later writes, checks, held rows, notifications) travels
// with the next statement or the commit, in its round trip; rows are held
// with SELECT ... FOR UPDATE; a connection lost between transactions comes
// back by itself. The server keeps its own files and their backups.
class ServerEngine final : public Engine
{
public:
    // Raises DbError(ServerUnreachable) when the server does not answer.
    explicit ServerEngine(const QString& url);
    ~ServerEngine() override;
    // ServerConnection::connectAhead, the server reading the table list and
    // then firstReads (statements without values).
    static void connectAhead(const QString& url, const std::vector<Sql>& firstReads);
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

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
    void closeAndRepair() override;
    ColumnTypes columnTypes() const override;
    QStringList beforeTables() const override;
    Sql tableNames() const override;
    bool removeDeclaredCollation(Database& db) override;

    // For the tests and benchmarks that count round trips.
    ServerConnection& connection() const { return *m_connection; }

private:
    // Between transactions: a connection known to be gone is made again,
    // and the watchers of this one watch its new socket.
    void reconnectIfLost();
    static QString savepoint(int level);
    static QString forUpdate(const QString& select);

    std::unique_ptr<ServerConnection> m_connection;
};
