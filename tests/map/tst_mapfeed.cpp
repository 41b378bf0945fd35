// The map beside other terminals: what they change shows without a key
// pressed here, also after this terminal's connection was dropped by the
// server; and whatever the feed missed, the map reads the tables again
// when it becomes active. Registered on the file and on the test server.
#include "AppState.h"
#include "ChangeWatcher.h"
#include "Format.h"
#include "Navigator.h"
#include "Recordset.h"
#include "Screens.h"
#include "TablesStore.h"
#include "TestEnvironment.h"
#include "frmPrincipal.h"

#include <QLabel>
#include <QTest>

class TestMapFeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Database> other;
    QPointer<frmPrincipal> map;

    QString shown(const QString& name) { return map->findChild<QLabel*>(name)->text(); }

    // Another terminal opens a table; with tell, as the program does, the others hear of it.
    void openElsewhere(int table, bool tell)
    {
        Recordset rs = other->openRecordset(
            Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {Format::code(table, 3)}));
        rs.edit();
        rs.set(QStringLiteral("IdGarcom"), QStringLiteral("5"));
        rs.set(QStringLiteral("IdPedido"), QStringLiteral("00000") + QString::number(table % 10));
        rs.update();
        if (tell)
            other->notify(QString::fromLatin1(TablesStore::Channel));
    }

private slots:
    void initTestCase() { ChangeWatcher::setRetryScale(0.1); }
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->start();
        registerMapScreens();
        map = qobject_cast<frmPrincipal*>(Navigator::open(Screen::Map));
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        other = std::make_unique<Database>();
        env->openOther(*other);
        env->dialogs.clear();
    }
    void cleanup()
    {
        if (map) {
            map->setAttribute(Qt::WA_DeleteOnClose, false);
            delete map;
        }
        other.reset();
        env.reset();
    }

    // A change the feed never brought (the file has none; a notice lost on a server).
    void becomingActiveReadsTheTablesAgain()
    {
        openElsewhere(7, false);
        QTest::qWait(50);
        QVERIFY(!map->isShownOpen(7));
        map->setEnabled(false);
        map->setEnabled(true);
        QVERIFY(map->isShownOpen(7));
        QCOMPARE(shown(QStringLiteral("lblAbertas")), QStringLiteral("1"));
        QCOMPARE(shown(QStringLiteral("lblDisponiveis")), QStringLiteral("79"));
    }

    void anotherTerminalsChangeShowsByItself()
    {
        if (!env->onServer())
            QSKIP("the file has one terminal");
        openElsewhere(9, true);
        QTRY_VERIFY(map->isShownOpen(9));
        QCOMPARE(shown(QStringLiteral("lblAbertas")), QStringLiteral("1"));
    }

    // Dropped while idle, and a change made while it was gone: the map is
    // right again once the feed is back, with no box and no key.
    void afterADroppedConnectionTheMapIsRightAgain()
    {
        if (!env->onServer())
            QSKIP("the file has one terminal");
        const QString pid = app().Database.scalar(Sql("SELECT pg_backend_pid();")).toString();
        QVERIFY(other->scalar(Sql("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000);", {pid})).toBool());
        openElsewhere(11, true);
        QTRY_VERIFY_WITH_TIMEOUT(map->isShownOpen(11), 10000);
        QCOMPARE(shown(QStringLiteral("lblAbertas")), QStringLiteral("1"));
        QTRY_VERIFY(!map->findChild<QLabel*>(QStringLiteral("lblConexao"))->isVisible());
        QCOMPARE(env->dialogs.shown.size(), 0);
        // And it listens again.
        openElsewhere(12, true);
        QTRY_VERIFY(map->isShownOpen(12));
    }
};

QTEST_MAIN(TestMapFeed)
#include "tst_mapfeed.moc"
