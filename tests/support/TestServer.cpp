#include "TestServer.h"

#include "Database.h"
#include "Schema.h"
#include "ServerEngine.h"
#include "TerminalRoleStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestServer {

QString baseUrl()
{
    return qEnvironmentVariable("TAVOLARIA_TEST_SERVER");
}

bool asTerminal()
{
    return selected() && qEnvironmentVariableIsSet("TAVOLARIA_TEST_AS_TERMINAL");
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
        // Roles belong to the whole server, not to the database.
        if (m_role)
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1;").arg(terminalRole()));
    } catch (const DbError& e) {
        qWarning("scratch database %s not dropped: %s", qPrintable(m_name), qPrintable(e.numbered()));
    }
}

QString Scratch::terminalUrl()
{
    Database owner;
    owner.connect(m_url);
    TerminalRoleStore roles(owner);
    if (!m_role) {
        roles.create(terminalRole(), QStringLiteral("unused"));
        m_role = true;
    }
    roles.grant(terminalRole());
    return QString(m_url).replace(QStringLiteral("user=tavolaria"), QStringLiteral("user=") + terminalRole());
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

namespace {

// The same database as its owner sees it.
QString ownerUrl(const Database& db)
{
    return QString(db.url()).replace(QRegularExpression(QStringLiteral("\\buser=\\S+")),
                                     QStringLiteral("user=tavolaria"));
}

} // namespace

void failWrites(Database& db, const QString& name, const QString& event, const QString& condition,
                const QString& message)
{
    if (!TestServer::connectionOf(db)) {
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END;")
                       .arg(name, event,
                            condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message));
        return;
    }
    // Triggers are the owner's to make, whoever the terminal logs in as.
    Database owner;
    owner.connect(ownerUrl(db));
    owner.execute(QStringLiteral("CREATE FUNCTION %1_raise() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$f$ BEGIN RAISE EXCEPTION '%2'; END $f$;")
                      .arg(name, message));
    owner.execute(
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
    Database owner;
    owner.connect(ownerUrl(db));
    owner.execute(QStringLiteral("DROP TRIGGER %1 ON %2;")
                      .arg(name, event.section(QStringLiteral(" ON "), 1).trimmed()));
    owner.execute(QStringLiteral("DROP FUNCTION %1_raise();").arg(name));
}

namespace TestServer {

namespace {

QString serverPrograms()
{
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (qsizetype i = versions.size() - 1; i >= 0; --i) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.at(i));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

// A port nothing listens on now.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// PostgreSQL refuses to run as root: there it runs as postgres (or nobody).
QStringList asServer()
{
    if (::geteuid() != 0)
        return {};
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-u"), QStringLiteral("postgres")});
    id.waitForFinished();
    return {QStringLiteral("runuser"), QStringLiteral("-u"),
            id.exitCode() == 0 ? QStringLiteral("postgres") : QStringLiteral("nobody"), QStringLiteral("--")};
}

} // namespace

OwnServer::OwnServer(Options options) : m_options(options)
{
    m_bin = serverPrograms();
    if (m_bin.isEmpty()) {
        m_why = QStringLiteral("PostgreSQL server programs not found");
        return;
    }
    QByteArray pattern = QDir::tempPath().toUtf8() + "/tv-own-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    m_dir = QString::fromUtf8(pattern);
    const QStringList as = asServer();
    if (!as.isEmpty())
        run(QStringLiteral("chown"), {as.at(2), m_dir});
    QStringList init = {QStringLiteral("-D"),
                        m_dir + QStringLiteral("/data"),
                        QStringLiteral("-U"),
                        QStringLiteral("tavolaria"),
                        QStringLiteral("-E"),
                        QStringLiteral("UTF8"),
                        QStringLiteral("--locale=C"),
                        QStringLiteral("--no-sync"),
                        QStringLiteral("--auth-local=trust")};
    if (options.passwords) {
        QFile word(m_dir + QStringLiteral("/password"));
        word.open(QIODevice::WriteOnly);
        word.write(Password);
        word.close();
        if (!as.isEmpty())
            run(QStringLiteral("chown"), {as.at(2), word.fileName()});
        init << QStringLiteral("--auth-host=scram-sha-256") << QStringLiteral("--pwfile=") + word.fileName();
    } else {
        init << QStringLiteral("--auth-host=reject");
    }
    if (!run(m_bin + QStringLiteral("/initdb"), init))
        return;
    if (options.certificate) {
        const QString key = m_dir + QStringLiteral("/data/server.key");
        if (!run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"),
                  QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                  QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                  QStringLiteral("-out"), certificate()}))
            return;
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!as.isEmpty())
            run(QStringLiteral("chown"), {as.at(2), key, certificate()});
    }
    m_port = freePort();
    start();
}

OwnServer::~OwnServer()
{
    stop();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

bool OwnServer::run(const QString& program, const QStringList& arguments)
{
    QStringList command = program == QStringLiteral("chown") || program == QStringLiteral("openssl")
                              ? QStringList()
                              : asServer();
    command << program << arguments;
    QProcess p;
    p.setWorkingDirectory(m_dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.takeFirst(), command);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_why = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

bool OwnServer::start()
{
    QString options = QStringLiteral("-k %1 -c listen_addresses=127.0.0.1 -p %2 -c fsync=off "
                                     "-c synchronous_commit=off -c full_page_writes=off")
                          .arg(m_dir)
                          .arg(m_port);
    if (m_options.certificate)
        options += QStringLiteral(" -c ssl=on -c ssl_cert_file=%1 -c ssl_key_file=%2/data/server.key")
                       .arg(certificate(), m_dir);
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-l"),
                     m_dir + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")});
    return m_running;
}

bool OwnServer::stop()
{
    if (!m_running)
        return true;
    m_running = !run(m_bin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"),
                      QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    return !m_running;
}

QString OwnServer::tcpUrl(const QString& extra) const
{
    QString url = QStringLiteral("host=127.0.0.1 port=%1 user=tavolaria dbname=postgres").arg(m_port);
    return extra.isEmpty() ? url : url + QLatin1Char(' ') + extra;
}

QString OwnServer::socketUrl() const
{
    return QStringLiteral("host=%1 port=%2 user=tavolaria dbname=postgres").arg(m_dir).arg(m_port);
}

QString OwnServer::certificate() const
{
    return m_dir + QStringLiteral("/server.crt");
}

QString OwnServer::folder() const
{
    return m_dir;
}

} // namespace TestServer
