#include "TestServer.h"

#include "Database.h"
#include "Schema.h"
#include "ServerEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <atomic>

namespace TestServer {

QString baseUrl()
{
    return qEnvironmentVariable("TAVOLARIA_TEST_SERVER");
}

ServerConnection* connectionOf(const Database& db)
{
    auto* server = dynamic_cast<ServerEngine*>(&db.engine());
    return server ? &server->connection() : nullptr;
}

Scratch::Scratch()
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("tv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    Database admin;
    admin.connect(baseUrl());
    admin.execute(QStringLiteral("CREATE DATABASE %1;").arg(m_name));
    m_url = baseUrl();
    m_url.replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=") + m_name);
}

Scratch::~Scratch()
{
    try {
        Database admin;
        admin.connect(baseUrl());
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);").arg(m_name));
    } catch (const DbError& e) {
        qWarning("scratch database %s not dropped: %s", qPrintable(m_name), qPrintable(e.numbered()));
    }
}

} // namespace TestServer

EngineUnderTest::EngineUnderTest(const QString& folder, bool withTables)
{
    Database db;
    if (TestServer::selected()) {
        m_scratch = std::make_unique<TestServer::Scratch>();
        db.connect(m_scratch->url());
    } else {
        QDir().mkpath(folder);
        static int files = 0;
        m_path = QDir(folder).filePath(QStringLiteral("engine-%1.db").arg(++files));
        m_password = QStringLiteral("k3Y9qz");
        db.create(m_path, m_password);
    }
    if (withTables)
        Schema::create(db);
}

EngineUnderTest::~EngineUnderTest() = default;

void EngineUnderTest::open(Database& db) const
{
    if (m_scratch)
        db.connect(m_scratch->url());
    else
        db.open(m_path, m_password);
}

bool EngineUnderTest::onServer() const
{
    return m_scratch != nullptr;
}

QString EngineUnderTest::describe() const
{
    return onServer() ? QStringLiteral("server") : QStringLiteral("file");
}

void failWrites(Database& db, const QString& name, const QString& event, const QString& condition,
                const QString& message)
{
    if (!TestServer::connectionOf(db)) {
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END;")
                       .arg(name, event,
                            condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message));
        return;
    }
    db.execute(QStringLiteral("CREATE FUNCTION %1_raise() RETURNS trigger LANGUAGE plpgsql AS "
                              "$f$ BEGIN RAISE EXCEPTION '%2'; END $f$;")
                   .arg(name, message));
    db.execute(
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 FOR EACH ROW %3 EXECUTE FUNCTION %1_raise();")
            .arg(name, event,
                 condition.isEmpty() ? QString() : QStringLiteral("WHEN (") + condition + QLatin1Char(')')));
}

void allowWrites(Database& db, const QString& name, const QString& event)
{
    if (!TestServer::connectionOf(db)) {
        db.execute(QStringLiteral("DROP TRIGGER %1;").arg(name));
        return;
    }
    db.execute(QStringLiteral("DROP TRIGGER %1 ON %2;")
                   .arg(name, event.section(QStringLiteral(" ON "), 1).trimmed()));
    db.execute(QStringLiteral("DROP FUNCTION %1_raise();").arg(name));
}
