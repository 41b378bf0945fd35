// Whether the backup copy is offered follows the data: on the file the tools
// window opens the backup screen, which writes the copy and puts one back;
// where a server keeps the data, every road to it says what to do instead
// and writes and changes nothing. Runs on the file and again as *_pg.
#include "BackupModel.h"
#include "Schema.h"
#include "Seeding.h"
#include "SettingsFixture.h"
#include "Volumes.h"
#include "frmBackUp.h"
#include "frmFerramentas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Screen)

namespace {

// Cash records stand for what the data holds: start-up seeds none.
int cashRecords(Database& db)
{
    return int(db.scalar(Sql("SELECT COUNT(*) FROM T_Caixa;")).toLongLong());
}

void addCashRecords(Database& db, int n)
{
    for (int i = 0; i < n; ++i)
        db.execute(
            Sql(QStringLiteral("INSERT INTO T_Caixa (IdPedido) VALUES (?);"), {QString::number(i + 1)}));
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestBackupOffered : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFixture> f;
    std::unique_ptr<QTemporaryDir> stick;
    ScreenSpy spy;

    Volume volume() const { return {stick->path(), QStringLiteral("PENDRIVE"), true}; }
    QString copyFile() const { return Volumes::backupFile(volume()); }

    int recordsInCopy() const
    {
        Database copy;
        copy.open(copyFile(), app().config.databasePassword);
        return cashRecords(copy);
    }

private slots:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        stick = std::make_unique<QTemporaryDir>();
        spy = ScreenSpy();
        // A good copy waits on the volume, made on a file terminal: a
        // refusal is never "no copy there" or "not ours".
        {
            Database copy;
            copy.create(copyFile(), app().config.databasePassword);
            Schema::create(copy);
            Seeding::seedSlots(copy);
            addCashRecords(copy, 1);
        }
        addCashRecords(app().Database, 2);
    }
    void cleanup()
    {
        f.reset();
        stick.reset();
    }

    void everyRoadFollowsTheData_data()
    {
        QTest::addColumn<bool>("fromTools"); // else on the backup screen itself
        QTest::addColumn<int>("key");        // 0: the button is clicked
        QTest::addColumn<int>("button");
        // On the file: the message (none: the backup screen opens), then the
        // cash records of the data and of the copy after it.
        QTest::addColumn<QString>("onFile");
        QTest::addColumn<int>("live");
        QTest::addColumn<int>("copied");
        const QString saved = BackupModel::savedText();
        const QString restored = BackupModel::restoredText();
        QTest::newRow("tools window, F2") << true << int(Qt::Key_F2) << -1 << QString() << 2 << 1;
        QTest::newRow("tools window, its button") << true << 0 << 1 << QString() << 2 << 1;
        QTest::newRow("save, F1") << false << int(Qt::Key_F1) << -1 << saved << 2 << 2;
        QTest::newRow("save, its button") << false << 0 << 0 << saved << 2 << 2;
        QTest::newRow("restore, F2") << false << int(Qt::Key_F2) << -1 << restored << 1 << 1;
        QTest::newRow("restore, its button") << false << 0 << 1 << restored << 1 << 1;
    }
    void everyRoadFollowsTheData()
    {
        QFETCH(bool, fromTools);
        QFETCH(int, key);
        QFETCH(int, button);
        QFETCH(QString, onFile);
        QFETCH(int, live);
        QFETCH(int, copied);
        const bool server = f->env->onServer();
        const QByteArray copyBefore = bytesOf(copyFile());
        QVERIFY(f->openMap());
        QWidget* window = nullptr;
        if (fromTools) {
            spy.watch(Screen::BackUp);
            QTest::keyClick(f->map, Qt::Key_F7);
            window = shownWindow<frmFerramentas>();
        } else {
            auto* screen = qobject_cast<frmBackUp*>(Navigator::open(Screen::BackUp, f->map));
            if (screen)
                screen->setVolumes({volume()});
            window = screen;
        }
        QVERIFY(window);
        if (key)
            QTest::keyClick(window, Qt::Key(key));
        else
            QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("imgBotao(%1)").arg(button)),
                              Qt::LeftButton);

        const QList<ScriptedDialogs::Shown> told = f->env->dialogs.messages();
        if (server) {
            QCOMPARE(told.size(), 1);
            QCOMPARE(told.first().kind, ScriptedDialogs::Kind::Information);
            QCOMPARE(told.first().text, BackupModel::serverText());
            QVERIFY(spy.opened.isEmpty());
            // The window stays, for another choice.
            QVERIFY(window->isVisible());
            QCOMPARE(app().Requests.toolsChoice, ToolsChoice::None);
            QCOMPARE(cashRecords(app().Database), 2);
            QCOMPARE(bytesOf(copyFile()), copyBefore);
            QCOMPARE(QDir(stick->path()).entryList(QDir::Files), QStringList{QStringLiteral("dados.mdb")});
            return;
        }
        if (onFile.isEmpty()) {
            QTRY_COMPARE(spy.opened, QList<Screen>{Screen::BackUp});
            QVERIFY(told.isEmpty());
        } else {
            QCOMPARE(told.size(), 1);
            QCOMPARE(told.first().kind, ScriptedDialogs::Kind::Information);
            // A restore goes on to name the copy it kept of the replaced data.
            QVERIFY2(told.first().text.startsWith(onFile), qPrintable(told.first().text));
        }
        QCOMPARE(cashRecords(app().Database), live);
        QCOMPARE(recordsInCopy(), copied);
    }
};

QTEST_MAIN(TestBackupOffered)
#include "tst_backupoffered.moc"
