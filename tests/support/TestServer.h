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
// The run logs in as the terminals' role (TAVOLARIA_TEST_AS_TERMINAL),
// not as the owner of the tables.
bool asTerminal();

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
    // The same database as a terminal's role sees it (made by
    // TerminalRoleStore on the first call, dropped with the database).
    QString terminalUrl();
    QString terminalRole() const { return m_name + QStringLiteral("_t"); }

private:
    QString m_name;
    QString m_url;
    bool m_role = false;
};

// A PostgreSQL server of one test's own, in a temporary folder, listening
// on a port of 127.0.0.1 only: for what would upset the run's shared
// server (stopping it) or needs logins of its own (passwords, a
// certificate). The user tavolaria owns it; with passwords it logs in over
// TCP with Password, and without one only on its Unix socket.
class OwnServer
{
public:
    struct Options
    {
        bool passwords = false;
        bool certificate = false;
    };
    static constexpr const char* Password = "s3nha-Certa";

    explicit OwnServer(Options options);
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // False where the server programs are missing (the test skips) or it did not start (why()).
    bool running() const { return m_running; }
    QString why() const { return m_why; }
    bool start();
    // As a power cut would, or as its administrator would (fast).
    bool stop();

    // Over TCP; extra is appended ("password=... sslmode=...").
    QString tcpUrl(const QString& extra = {}) const;
    // On its socket, as its owner: no password asked.
    QString socketUrl() const;
    // The certificate the server shows (and the authority that signed it).
    QString certificate() const;
    QString folder() const;

private:
    bool run(const QString& program, const QStringList& arguments);

    Options m_options;
    QString m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_running = false;
    QString m_why;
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
