#pragma once

#include "FakePlatform.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class Database;

// A private program folder with its tavolaria.conf and an empty encrypted
// Dados.mdb (the tables, no rows), or, in a run on the test server, a
// scratch server database named by DatabaseUrl, the application state reset to point at
// it, and scripted dialogs, a fixed clock and a recording shell installed.
// Screens registered with the Navigator are cleared.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString folder() const { return m_dir.path(); }
    QString databasePath() const;
    // The environment's tavolaria.conf.
    QString configFile() const;

    // Runs the start-up sequence: opens, seeds, loads the state and opens
    // the login or splash when those screens are registered.
    void start();
    // Opens the database into app() without seeding.
    Database& open();
    Database& db();

    // Fills user n with a name, a stored password (any form) and rights.
    void setUser(int n, const QString& name, const QString& storedPassword,
                 const QString& rights = QStringLiteral("000000000000000"));

    ScriptedDialogs& dialogs;
    FixedClock& clock;
    RecordingShell& shell;

    bool onServer() const { return m_scratch != nullptr; }
    // A second terminal: another connection to the same data.
    void openOther(Database& db) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestServer::Scratch> m_scratch;
    QString m_url;
};
