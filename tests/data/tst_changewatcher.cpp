// The change feed of a terminal on a server and the waits of its
// connection: what another terminal changes is heard however it arrives,
// a dropped connection comes back by itself, a server that stops answering
// ends the statement within the answer bound, and a refused login says
// why. The cases on the run's shared test server run in its registration
// (*_pg); those that stop a server or need logins of their own start a
// private one (TestServer::OwnServer) in the file's.
#include "ChangeWatcher.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "ServerConnection.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <poll.h>

namespace {

const QString Channel = QStringLiteral("mesas");

qint64 backendOf(Database& db)
{
    return db.scalar(Sql("SELECT pg_backend_pid();")).toLongLong();
}

// Until the socket has something to read; false when nothing came.
bool readable(int socket)
{
    pollfd ready{socket, POLLIN, 0};
    return ::poll(&ready, 1, 10000) == 1;
}

// Warnings of the socket watcher (a closed socket left watched).
QStringList& socketWarnings()
{
    static QStringList warnings;
    return warnings;
}

void catchSocketWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QStringLiteral("QSocketNotifier")))
        socketWarnings() << text;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Two terminals on one scratch database of the test server.
struct TwoTerminals
{
    explicit TwoTerminals(const QString& folder) : env(folder)
    {
        env.open(mine);
        env.open(theirs);
    }
    EngineUnderTest env;
    Database mine;
    Database theirs;
};

} // namespace

class TestChangeWatcher : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // A tenth of the documented pauses: 0.1, 0.2, 0.4 ... 3 s.
        ChangeWatcher::setRetryScale(0.1);
        qInstallMessageHandler(catchSocketWarnings);
    }
    void init() { socketWarnings().clear(); }
    void cleanup() { ServerConnection::setAnswerWait(std::chrono::milliseconds(ServerWaits::AnswerMs)); }

    void retryPausesGrowToHalfAMinute_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("seconds");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("second") << 1 << 2;
        QTest::newRow("third") << 2 << 4;
        QTest::newRow("fifth") << 4 << 16;
        QTest::newRow("sixth, capped") << 5 << 30;
        QTest::newRow("any later") << 40 << 30;
    }
    void retryPausesGrowToHalfAMinute()
    {
        QFETCH(int, attempt);
        QFETCH(int, seconds);
        ChangeWatcher::setRetryScale(1.0);
        const auto pause = ChangeWatcher::retryPause(attempt);
        ChangeWatcher::setRetryScale(0.1);
        QCOMPARE(pause.count(), qint64(seconds) * 1000);
    }

    // libpq reads the notice with the answer to this connection's own
    // statement; the socket has nothing left to wake the watcher with.
    void aNoticeReadWithAnAnswerIsHeard()
    {
        if (!TestServer::selected())
            QSKIP("on the test server only");
        TwoTerminals t(dir.path());
        Database& mine = t.mine;
        Database& theirs = t.theirs;
        ChangeWatcher watcher(mine, Channel);
        QSignalSpy heard(&watcher, &ChangeWatcher::changed);
        theirs.notify(Channel);
        QVERIFY(readable(mine.notificationSocket()));
        QCOMPARE(mine.scalar(Sql("SELECT 1;")).toLongLong(), 1);
        QTRY_COMPARE(heard.count(), 1);
        // Nothing else arrives to give it a second chance.
        QTest::qWait(200);
        QCOMPARE(heard.count(), 1);
    }

    // The server ends this terminal's idle connection (a restart, an
    // administrator): made again in the background, listening again, and
    // its watchers read everything again without anyone acting.
    void aDroppedIdleConnectionComesBackByItself()
    {
        if (!TestServer::selected())
            QSKIP("on the test server only");
        TwoTerminals t(dir.path());
        Database& mine = t.mine;
        Database& theirs = t.theirs;
        ChangeWatcher watcher(mine, Channel);
        QSignalSpy heard(&watcher, &ChangeWatcher::changed);
        QSignalSpy states(&watcher, &ChangeWatcher::connectionChanged);
        const qint64 before = backendOf(mine);
        QVERIFY(
            theirs.scalar(Sql("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000);", {before})).toBool());
        QTRY_VERIFY(states.count() >= 2);
        QCOMPARE(states.at(0).at(0).toBool(), false);
        QCOMPARE(states.at(1).at(0).toBool(), true);
        QVERIFY(watcher.connected());
        QVERIFY(heard.count() >= 1);
        QVERIFY(backendOf(mine) != before);
        heard.clear();
        theirs.notify(Channel);
        QTRY_COMPARE(heard.count(), 1);
        QCOMPARE(socketWarnings(), QStringList());
    }

    // Dropped in the middle of a transaction: the feed waits for it to end
    // before it connects again, so nothing of it runs on the new connection.
    void aTransactionCutOffIsNotCarriedOnElsewhere()
    {
        if (!TestServer::selected())
            QSKIP("on the test server only");
        TwoTerminals t(dir.path());
        Database& mine = t.mine;
        Database& theirs = t.theirs;
        ChangeWatcher watcher(mine, Channel);
        int number = 0;
        {
            Transaction transaction(mine);
            mine.execute(Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (8, 8, 'ANTES');"));
            QVERIFY(
                theirs
                    .scalar(Sql("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000);", {backendOf(mine)}))
                    .toBool());
            QTRY_VERIFY(!watcher.connected());
            // Past several attempts' pauses.
            QTest::qWait(1000);
            QVERIFY(!watcher.connected());
            try {
                mine.execute(Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (9, 9, 'DEPOIS');"));
                transaction.commit();
            } catch (const DbError& e) {
                number = e.number();
            }
        }
        QCOMPARE(number, int(DbError::ServerUnreachable));
        QTRY_VERIFY(watcher.connected());
        QCOMPARE(theirs.scalar(Sql("SELECT COUNT(*) FROM T_Garcons;")).toLongLong(), 0);
    }

    // A stopped backend (a cable pulled mid-statement looks the same): the
    // statement ends as unreachable within the answer bound, the busy
    // indicator came and went, the server keeps nothing of the transaction,
    // and the next statement connects again.
    void aBackendThatStopsAnsweringEndsTheStatement()
    {
        if (!TestServer::selected())
            QSKIP("on the test server only");
        TwoTerminals t(dir.path());
        Database& mine = t.mine;
        Database& theirs = t.theirs;
        QList<bool> busy;
        ServerConnection::setBusyIndicator([&](bool shown) { busy << shown; });
        ServerConnection::setAnswerWait(std::chrono::milliseconds(1500));
        const qint64 backend = backendOf(mine);
        int number = 0;
        QString text;
        {
            Transaction transaction(mine);
            mine.execute(Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (9, 9, 'PARADO');"));
            QCOMPARE(::kill(pid_t(backend), SIGSTOP), 0);
            try {
                mine.execute(Sql("UPDATE T_Garcons SET Nome = 'PARADO 2' WHERE IdGarcom = 9;"));
                transaction.commit();
            } catch (const DbError& e) {
                number = e.number();
                text = e.description();
            }
        }
        ::kill(pid_t(backend), SIGCONT);
        ServerConnection::setBusyIndicator({});
        QCOMPARE(number, int(DbError::ServerUnreachable));
        QCOMPARE(text, QStringLiteral("O servidor do banco de dados não pode ser alcançado"));
        QCOMPARE(busy, QList<bool>({true, false}));
        QVERIFY(mine.scalar(Sql("SELECT COUNT(*) FROM T_Garcons;")).toLongLong() == 0);
        QVERIFY(backendOf(mine) != backend);
        QTRY_COMPARE(theirs
                         .scalar(Sql("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER);",
                                     {backend}))
                         .toLongLong(),
                     0);
        QCOMPARE(theirs.scalar(Sql("SELECT COUNT(*) FROM T_Garcons;")).toLongLong(), 0);
    }

    // The whole server stopped for ten seconds and started again.
    void aServerStoppedAndStartedAgainIsFollowed()
    {
        // Once per run: in the file's registration, beside a server of its own.
        if (TestServer::selected())
            QSKIP("run once, in the file's registration");
        TestServer::OwnServer server({});
        if (!server.running())
            QSKIP(qPrintable(server.why()));
        Database mine;
        mine.connect(server.socketUrl());
        ChangeWatcher watcher(mine, Channel);
        QSignalSpy heard(&watcher, &ChangeWatcher::changed);
        QSignalSpy states(&watcher, &ChangeWatcher::connectionChanged);
        QVERIFY(server.stop());
        QTRY_VERIFY(!watcher.connected());
        QTest::qWait(10000);
        QVERIFY(!watcher.connected());
        QVERIFY(server.start());
        QTRY_VERIFY_WITH_TIMEOUT(watcher.connected(), 20000);
        QCOMPARE(states.count(), 2);
        QVERIFY(heard.count() >= 1);
        heard.clear();
        Database theirs;
        theirs.connect(server.socketUrl());
        theirs.notify(Channel);
        QTRY_COMPARE(heard.count(), 1);
        QCOMPARE(socketWarnings(), QStringList());
    }

    void aRefusedLoginSaysWhy_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("says");
        const QString right = QStringLiteral("password=") + QLatin1String(TestServer::OwnServer::Password);
        QTest::newRow("no password") << QString() << int(DbError::ServerLoginRefused)
                                     << QStringList{QStringLiteral("senha do usuário tavolaria"),
                                                    QStringLiteral("~/.pgpass"), QStringLiteral("password=")};
        QTest::newRow("wrong password")
            << QStringLiteral("password=errada") << int(DbError::ServerLoginRefused)
            << QStringList{QStringLiteral("recusou a senha"), QStringLiteral("~/.pgpass"),
                           QStringLiteral("password=")};
        QTest::newRow("root certificate missing")
            << right + QStringLiteral(" sslmode=verify-full sslrootcert=DIR/ausente.crt")
            << int(DbError::ServerCertificate)
            << QStringList{QStringLiteral("falta o arquivo DIR/ausente.crt"), QStringLiteral("sslrootcert=")};
        QTest::newRow("certificate of another authority")
            << right + QStringLiteral(" sslmode=verify-full sslrootcert=DIR/outra.crt")
            << int(DbError::ServerCertificate)
            << QStringList{QStringLiteral("não é confiável"), QStringLiteral("DIR/outra.crt")};
        QTest::newRow("unknown database")
            << right + QStringLiteral(" dbname=outro") << int(DbError::ServerLoginRefused)
            << QStringList{QStringLiteral("não tem o banco de dados outro"), QStringLiteral("dbname=")};
        QTest::newRow("unknown user")
            << right + QStringLiteral(" user=ninguem") << int(DbError::ServerLoginRefused)
            << QStringList{QStringLiteral("senha do usuário ninguem")};
        QTest::newRow("nobody listens")
            << QStringLiteral("port=1") << int(DbError::ServerUnreachable)
            << QStringList{QStringLiteral("O servidor do banco de dados não pode ser "
                                          "alcançado")};
        QTest::newRow("all right") << right + QStringLiteral(" sslmode=verify-full sslrootcert=CERT") << 0
                                   << QStringList();
    }
    void aRefusedLoginSaysWhy()
    {
        // Once per run: in the file's registration, beside a server of its own.
        if (TestServer::selected())
            QSKIP("run once, in the file's registration");
        QFETCH(QString, extra);
        QFETCH(int, number);
        QFETCH(QStringList, says);
        static TestServer::OwnServer* server = nullptr;
        if (!server) {
            server = new TestServer::OwnServer({true, true});
            QProcess other;
            other.setWorkingDirectory(dir.path());
            other.start(QStringLiteral("openssl"),
                        {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"),
                         QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"),
                         dir.filePath(QStringLiteral("outra.key")), QStringLiteral("-out"),
                         dir.filePath(QStringLiteral("outra.crt"))});
            QVERIFY(other.waitForFinished(60000) && other.exitCode() == 0);
            connect(qApp, &QCoreApplication::aboutToQuit, []() { delete server; });
        }
        if (!server->running())
            QSKIP(qPrintable(server->why()));
        // No password of the machine's own finds its way in.
        qputenv("PGPASSFILE", dir.filePath(QStringLiteral("nenhum.pgpass")).toUtf8());
        extra.replace(QStringLiteral("DIR"), dir.path())
            .replace(QStringLiteral("CERT"), server->certificate());
        const QString url = extra.startsWith(QStringLiteral("port=1"))
                                ? QStringLiteral("host=127.0.0.1 port=1")
                                : server->tcpUrl(extra);
        // A start connects ahead, while the toolkit starts: the same refusal,
        // said the same way; one made ahead to another server is not taken.
        const QString elsewhere =
            server->tcpUrl(QStringLiteral("password=") + QLatin1String(TestServer::OwnServer::Password))
                .replace(QStringLiteral("dbname="), QStringLiteral("dbname=x"));
        for (const QString& ahead : {QString(), url, elsewhere}) {
            if (!ahead.isEmpty())
                ServerConnection::connectAhead(ahead);
            Database db;
            QString shown;
            int got = 0;
            try {
                db.connect(url);
            } catch (const DbError& e) {
                got = e.number();
                shown = e.description();
            }
            QCOMPARE(got, number);
            for (QString part : says)
                QVERIFY2(shown.contains(part.replace(QStringLiteral("DIR"), dir.path())), qPrintable(shown));
            // The library's own words go to the log only.
            QVERIFY2(!shown.contains(QStringLiteral("failed")) && !shown.contains(QStringLiteral("FATAL")),
                     qPrintable(shown));
            if (number == 0)
                QCOMPARE(db.scalar(Sql("SELECT 1;")).toLongLong(), 1);
        }
    }

    // The line setup prints for the terminals: their role, and the owner's password never.
    void aTerminalsUrlNamesItsRole_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pairs") << "host=srv dbname=tavolaria user=dono password=x sslmode=verify-full"
                               << QString()
                               << "host=srv dbname=tavolaria user=tavolaria_terminal sslmode=verify-full";
        QTest::newRow("new password") << "host=srv dbname=tavolaria user=dono"
                                      << "Ab3"
                                      << "host=srv dbname=tavolaria user=tavolaria_terminal password=Ab3";
        QTest::newRow("uri") << "postgresql://dono:x@srv:5433/tavolaria?sslmode=require" << QString()
                             << "host=srv port=5433 dbname=tavolaria user=tavolaria_terminal sslmode=require";
        QTest::newRow("quoted") << "host='/tmp/a b' dbname=t"
                                << "p 'q'"
                                << "host='/tmp/a b' dbname=t user=tavolaria_terminal password='p \\'q\\''";
    }
    void aTerminalsUrlNamesItsRole()
    {
        QFETCH(QString, url);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QCOMPARE(ServerConnection::urlFor(url, QStringLiteral("tavolaria_terminal"), password), expected);
    }
};

QTEST_GUILESS_MAIN(TestChangeWatcher)
#include "tst_changewatcher.moc"
