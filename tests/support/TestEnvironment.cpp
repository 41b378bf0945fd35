#include "TestEnvironment.h"

#include "AppState.h"
#include "Config.h"
#include "Database.h"
#include "Format.h"
#include "Navigator.h"
#include "Platform.h"
#include "Recordset.h"
#include "Schema.h"
#include "Startup.h"

#include <QFile>
#include <QTest>

TestEnvironment::TestEnvironment()
    : dialogs(installScriptedDialogs()), clock(installFixedClock()), shell(installRecordingShell())
{
    app().reset();
    Navigator::clear();
    Platform::setDefaultTitle([]() { return app().title(); });
    Config::writeNew(m_dir.path());
    // As after the first start: the owner's sheet is made, the start goes on
    // to the login. The tests of the sheet clear it.
    Config::storeValue(Config::filePath(m_dir.path()), "RecoveryKey", QStringLiteral("(folha do teste)"));
    Database db;
    if (TestServer::selected()) {
        m_scratch = std::make_unique<TestServer::Scratch>();
        // The tables are the owner's; a run as the terminals' role uses them as the terminals do.
        db.connect(m_scratch->url());
        Schema::create(db);
        if (TestServer::asTerminal())
            Schema::addMissing(db);
        m_url = TestServer::asTerminal() ? m_scratch->terminalUrl() : m_scratch->url();
        QFile conf(Config::filePath(m_dir.path()));
        if (!conf.open(QIODevice::Append) || conf.write(("DatabaseUrl=" + m_url + "\n").toUtf8()) < 0)
            qFatal("the test configuration cannot be written");
        conf.close();
        app().config = Config::load(m_dir.path());
        return;
    }
    app().config = Config::load(m_dir.path());
    db.create(app().config.databasePath(), app().config.databasePassword);
    Schema::create(db);
}

void TestEnvironment::openOther(Database& db) const
{
    if (m_scratch)
        db.connect(m_url);
    else
        db.open(app().config.databasePath(), app().config.databasePassword);
}

TestEnvironment::~TestEnvironment()
{
    app().reset();
}

QString TestEnvironment::databasePath() const
{
    return app().config.databasePath();
}

QString TestEnvironment::configFile() const
{
    return Config::filePath(m_dir.path());
}

Database& TestEnvironment::open()
{
    app().DatabasePath = databasePath();
    if (!app().Database.isOpen())
        openOther(app().Database);
    return app().Database;
}

Database& TestEnvironment::db()
{
    if (!app().Database.isOpen())
        open();
    return app().Database;
}

void TestEnvironment::start()
{
    app().Database.close();
    if (Startup::StartDatabase() != Startup::Result::Running)
        QFAIL("start-up took the restore path");
}

void TestEnvironment::setUser(int n, const QString& name, const QString& storedPassword,
                              const QString& rights)
{
    Recordset rs = db().openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Seguranca WHERE IdUsuario = ?;"), {Format::code(n, 2)}));
    if (rs.eof())
        QFAIL("no such user slot");
    rs.edit();
    rs.set(QStringLiteral("Usuario"), name);
    rs.set(QStringLiteral("Senha"), storedPassword);
    rs.set(QStringLiteral("Autorizacao"), rights);
    rs.update();
    app().Users[size_t(n)] = {name, storedPassword, rights};
}
