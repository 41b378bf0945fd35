#pragma once

#include <QString>
#include <memory>

class Database;
class ServerConnection;

// The private PostgreSQL of the test run (scripts/pg-test-server.sh), chosen
// by TAVOLARIA_TEST_SERVER, which the server's registration of a test sets.
// Without it the tests run on the encrypted file.
namespace TestServer {

// The maintenance connection string; empty when this run uses the file.
QString baseUrl();
inline bool selected()
{
    return !baseUrl().isEmpty();
}

// The server connection under db, for the checks that count its round trips
// or speak its own SQL; null on the file.
ServerConnection* connectionOf(const Database& db);

// A database of its own on the test server for one fixture, empty, dropped
// (with any connection still on it) when this goes.
class Scratch
{
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QString url() const { return m_url; }
    QString name() const { return m_name; }

private:
    QString m_name;
    QString m_url;
};

} // namespace TestServer

// A database for an engine test: an empty encrypted file in folder, or a
// scratch database on the test server when the run is the server's. The
// tables are made by Schema::create when withTables.
class EngineUnderTest
{
public:
    explicit EngineUnderTest(const QString& folder, bool withTables = true);
    ~EngineUnderTest();
    EngineUnderTest(const EngineUnderTest&) = delete;
    EngineUnderTest& operator=(const EngineUnderTest&) = delete;

    // Opens another connection to the same data (a second terminal).
    void open(Database& db) const;
    bool onServer() const;
    QString describe() const; // "file" or "server"
    // The file and its key; empty on the server.
    QString path() const { return m_path; }
    QString password() const { return m_password; }

private:
    QString m_path;
    QString m_password;
    std::unique_ptr<TestServer::Scratch> m_scratch;
};

// Makes every write matching event ("DELETE ON T_Pedidos", "UPDATE ON
// T_Abertas") fail as a full disk would, on either engine; with a condition
// on NEW or OLD ("NEW.IdMesa = '012'") only the rows it holds for.
void failWrites(Database& db, const QString& name, const QString& event, const QString& condition = {},
                const QString& message = QStringLiteral("disco cheio"));
// Writes succeed again.
void allowWrites(Database& db, const QString& name, const QString& event);
