#include "AppState.h"
#include "AuditStore.h"
#include "Backup.h"
#include "Config.h"
#include "Database.h"
#include "DbError.h"
#include "Navigator.h"
#include "ParametersStore.h"
#include "PasswordHash.h"
#include "Platform.h"
#include "Recordset.h"
#include "Recovery.h"
#include "RecoverySheet.h"
#include "Schema.h"
#include "Screens.h"
#include "SmallDisk.h"
#include "Snapshot.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "Users.h"
#include "Volumes.h"
#include "Windows.h"
#include "frmBackUp.h"
#include "frmFolhaRecuperacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The business name stands for everything a file holds.
void setMark(Database& db, const QString& mark)
{
    Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    rs.edit();
    rs.set(QStringLiteral("NomeFantasia"), mark);
    rs.update();
}

QString markOf(Database& db)
{
    return ParametersStore(db).read().value().settings.businessName;
}

// The mark of a closed file, read with the program's password.
QString markIn(const QString& file)
{
    Database db;
    db.open(file, app().config.databasePassword);
    return markOf(db);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the database's folder holds besides the database and its journals.
QStringList strays(const QString& databasePath)
{
    const QFileInfo db(databasePath);
    QStringList found;
    for (const QString& name : db.dir().entryList(QDir::Files))
        if (name.startsWith(db.fileName()) && name != db.fileName() &&
            !name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
            found << name;
    return found;
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QTemporaryDir> stick;
    QPointer<QWidget> opener;
    QPointer<frmBackUp> screen;

    Volume volume() const { return {stick->path(), QStringLiteral("PENDRIVE"), true}; }
    QString backupFile() const { return Volumes::backupFile(volume()); }

    // The one start-up opened, without an opener.
    static frmBackUp* shownBackupScreen()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<frmBackUp*>(w); b && b->isVisible())
                return b;
        return nullptr;
    }

    void openScreen(const Volume& v)
    {
        screen = qobject_cast<frmBackUp*>(Navigator::open(Screen::BackUp, opener));
        QVERIFY(screen);
        screen->setVolumes({v});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->start();
        registerSettingsScreens();
        stick = std::make_unique<QTemporaryDir>();
        opener = new QWidget;
        opener->show();
        setMark(app().Database, QStringLiteral("VIVO"));
    }
    void cleanup()
    {
        if (screen)
            screen->close();
        delete opener;
        stick.reset();
        env.reset();
    }

    void volumesRemovableFirstWithoutPseudoFileSystems()
    {
        const QList<Volumes::Mount> mounts = {
            {QStringLiteral("/"), QString(), QStringLiteral("ext4")},
            {QStringLiteral("/proc"), QString(), QStringLiteral("proc")},
            {QStringLiteral("/dev/shm"), QString(), QStringLiteral("tmpfs")},
            {QStringLiteral("/home"), QStringLiteral("casa"), QStringLiteral("ext4")},
            {QStringLiteral("/media/ana/PENDRIVE"), QStringLiteral("PENDRIVE"), QStringLiteral("vfat")},
            {QStringLiteral("/snap/core/1"), QString(), QStringLiteral("squashfs")},
            {QStringLiteral("/run/media/ana/DISCO"), QStringLiteral("DISCO"), QStringLiteral("exfat")},
            {QStringLiteral("/"), QString(), QStringLiteral("ext4")},
        };
        QStringList roots;
        for (const Volume& v : Volumes::ordered(mounts))
            roots << v.root;
        QCOMPARE(roots,
                 QStringList({QStringLiteral("/media/ana/PENDRIVE"), QStringLiteral("/run/media/ana/DISCO"),
                              QStringLiteral("/"), QStringLiteral("/home")}));
        QCOMPARE(Volumes::backupFile(Volumes::ordered(mounts).first()),
                 QStringLiteral("/media/ana/PENDRIVE/dados.mdb"));
        // The machine's own list holds no pseudo file system.
        for (const Volume& v : Volumes::mounted())
            QVERIFY2(!v.root.startsWith(QLatin1String("/proc")) && !v.root.startsWith(QLatin1String("/sys")),
                     qPrintable(v.root));
    }

    void screenListsTheMachinesVolumes()
    {
        screen = qobject_cast<frmBackUp*>(Navigator::open(Screen::BackUp, opener));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cópia de Segurança"));
        auto* drives = screen->findChild<QComboBox*>(QStringLiteral("Drive1"));
        QCOMPARE(drives->count(), int(Volumes::mounted().size()));
        QVERIFY(!opener->isEnabled());
        snapshot(screen, QStringLiteral("backup-machine"));
        screen->setVolumes({volume(), {QStringLiteral("/"), QStringLiteral("/"), false}});
        snapshot(screen, QStringLiteral("backup"));
        screen->close();
        QVERIFY(opener->isEnabled());
    }

    // The copy is taken from the open database: rows still in its -wal are in it.
    void savingTwiceReplacesTheCopy()
    {
        openScreen(volume());
        setMark(app().Database, QStringLiteral("PRIMEIRA"));
        // No recovery sheet yet: the copy says so.
        app().config.recoveryKey.clear();
        QTest::keyClick(screen, Qt::Key_F1);
        QCOMPARE(env->dialogs.lastText(), BackupModel::savedText() + BackupModel::withoutKeyText());
        QCOMPARE(env->dialogs.messages().last().kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(markIn(backupFile()), QStringLiteral("PRIMEIRA"));

        setMark(app().Database, QStringLiteral("SEGUNDA"));
        QVERIFY(QFileInfo::exists(Backup::walOf(app().Database.path())));
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("imgBotao(0)")), Qt::LeftButton);
        QCOMPARE(env->dialogs.messages().size(), 2);
        QCOMPARE(env->dialogs.lastText(), BackupModel::savedText() + BackupModel::withoutKeyText());
        QCOMPARE(markIn(backupFile()), QStringLiteral("SEGUNDA"));
        Backup::check(backupFile(), app().config.databasePassword);
        QVERIFY_THROWS_EXCEPTION(DbError, Backup::check(backupFile(), QStringLiteral("outra senha")));
        QCOMPARE(QDir(stick->path()).entryList(QDir::Files), QStringList{QStringLiteral("dados.mdb")});
        QCOMPARE(markOf(app().Database), QStringLiteral("SEGUNDA"));
    }

    void savingWhereNothingCanBeWritten_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("volume removed") << QStringLiteral("/nao/existe/mais");
        // Root writes anywhere but in a kernel file system.
        QTest::newRow("read-only") << (geteuid() == 0 ? QStringLiteral("/proc") : QString());
    }
    void savingWhereNothingCanBeWritten()
    {
        QFETCH(QString, root);
        QTemporaryDir readOnly;
        if (root.isEmpty()) {
            root = readOnly.path();
            QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        openScreen({root, root, false});
        QTest::keyClick(screen, Qt::Key_F1);
        QFile::setPermissions(readOnly.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Warning);
        QVERIFY2(env->dialogs.lastText().startsWith(
                     QStringLiteral("Não foi possível gravar a cópia de segurança em ") + root),
                 qPrintable(env->dialogs.lastText()));
        QVERIFY(!QFileInfo::exists(QDir(root).filePath(QStringLiteral("dados.mdb"))));
        QVERIFY(!QFileInfo::exists(QDir(root).filePath(QStringLiteral("dados.mdb.gravando"))));
        QVERIFY(app().Database.isOpen());
        setMark(app().Database, QStringLiteral("DEPOIS"));
        QCOMPARE(markOf(app().Database), QStringLiteral("DEPOIS"));
    }

    void restoringWithoutACopyChangesNothing()
    {
        openScreen(volume());
        QTest::keyClick(screen, Qt::Key_F2);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Warning);
        QCOMPARE(env->dialogs.lastText(), QStringLiteral("Arquivo não encontrado no drive selecionado"));
        QVERIFY(!screen->model().restored());
        QVERIFY(app().Database.isOpen());
        QCOMPARE(markOf(app().Database), QStringLiteral("VIVO"));
    }

    void restoringPutsTheCopyInPlace()
    {
        const QString live = app().Database.path();
        openScreen(volume());
        setMark(app().Database, QStringLiteral("COPIA"));
        QTest::keyClick(screen, Qt::Key_F1);
        setMark(app().Database, QStringLiteral("DEPOIS DA COPIA"));
        env->dialogs.clear();

        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("imgBotao(1)")), Qt::LeftButton);
        const QStringList kept = Backup::datedCopies(app().config.fallbackDatabase);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(env->dialogs.lastText(), BackupModel::restoredText() + BackupModel::keptText(kept.first()));
        QCOMPARE(env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Information);
        QVERIFY(screen->model().restored());
        QVERIFY(app().Requests.refresh);
        QVERIFY(app().Database.isOpen());
        QCOMPARE(app().Database.path(), live);
        QCOMPARE(markOf(app().Database), QStringLiteral("COPIA"));
        QCOMPARE(strays(live), QStringList());
        // The file it replaced is kept aside, dated by the clock.
        QCOMPARE(QFileInfo(kept.first()).fileName(),
                 QStringLiteral("Dados-") +
                     QDateTime(Platform::clock().today(), Platform::clock().now())
                         .toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                     QStringLiteral(".mdb"));
        QCOMPARE(markIn(kept.first()), QStringLiteral("DEPOIS DA COPIA"));

        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QVERIFY(opener->isEnabled());
        QVERIFY(app().Database.isOpen());
        setMark(app().Database, QStringLiteral("TRABALHANDO"));
        app().Database.close();
        QCOMPARE(markIn(live), QStringLiteral("TRABALHANDO"));
        // The copy on the volume is as it was.
        QCOMPARE(markIn(backupFile()), QStringLiteral("COPIA"));
    }

    void refusedFilesLeaveTheDatabaseAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another password") << QStringLiteral("password");
        QTest::newRow("not a database") << QStringLiteral("garbage");
        QTest::newRow("cut short") << QStringLiteral("truncated");
        QTest::newRow("another program's database") << QStringLiteral("foreign");
        QTest::newRow("a page damaged") << QStringLiteral("damaged");
    }
    void refusedFilesLeaveTheDatabaseAlone()
    {
        QFETCH(QString, kind);
        const QString file = backupFile();
        const QString password = app().config.databasePassword;
        if (kind == QLatin1String("password")) {
            Database other;
            other.create(file, QStringLiteral("outra-senha-qualquer"));
            Schema::create(other);
        } else if (kind == QLatin1String("garbage")) {
            writeFile(file, QByteArray(64 * 1024, 'x'));
        } else if (kind == QLatin1String("truncated")) {
            Backup::copyTo(app().Database, file, password);
            writeFile(file, readFile(file).left(4096 * 3));
        } else if (kind == QLatin1String("damaged")) {
            Backup::copyTo(app().Database, file, password);
            QByteArray bytes = readFile(file);
            for (qsizetype i = 4096 * 2 + 100; i < 4096 * 2 + 400; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            writeFile(file, bytes);
        } else {
            Database other;
            other.create(file, password);
            other.execute(Sql("CREATE TABLE Clientes (Nome TEXT);"));
        }
        const QString live = app().Database.path();
        openScreen(volume());
        QTest::keyClick(screen, Qt::Key_F2);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Warning);
        // The engine's report (in English) goes to the log, not to the user.
        QCOMPARE(env->dialogs.lastText(), BackupModel::damagedText(file));
        QVERIFY(!screen->model().restored());
        QVERIFY(app().Database.isOpen());
        QCOMPARE(markOf(app().Database), QStringLiteral("VIVO"));
        QCOMPARE(strays(live), QStringList());
        QCOMPARE(Backup::datedCopies(app().config.fallbackDatabase), QStringList());
        screen->close();
        QVERIFY(app().Database.isOpen());
        app().Database.close();
        QCOMPARE(markIn(live), QStringLiteral("VIVO"));
    }

    // A -wal left by the replaced file would be read into the restored one.
    void restoreDropsTheOldJournal()
    {
        const QString live = app().Database.path();
        Backup::copyTo(app().Database, backupFile(), app().config.databasePassword);
        setMark(app().Database, QStringLiteral("NO JOURNAL ANTIGO"));
        // Another connection keeps the -wal from being folded in on close.
        Database reader;
        reader.open(live, app().config.databasePassword);
        Backup::restore(app().Database, backupFile(), app().config.databasePassword);
        QCOMPARE(markOf(app().Database), QStringLiteral("VIVO"));
        app().Database.close();
        reader.close();
        QCOMPARE(markIn(live), QStringLiteral("VIVO"));
    }

    // Each restore keeps what it replaced: two in a row, two copies, and
    // every file of the data the owner's alone.
    void restoresInARowKeepEveryReplacedDatabase()
    {
        Backup::copyTo(app().Database, backupFile(), app().config.databasePassword);
        QCOMPARE(modeOf(backupFile()), 0600);
        MapRequests requests;
        BackupModel model(app().Database, app().Database.path(), app().config, requests, app());
        setMark(app().Database, QStringLiteral("ANTES DA PRIMEIRA"));
        // As a file copied in by hand may be: readable by all.
        QVERIFY(::chmod(QFile::encodeName(app().Database.path()).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(backupFile()).constData(), 0644) == 0);
        QVERIFY((model.Restore(volume()).kind == Notice::Kind::Information));
        setMark(app().Database, QStringLiteral("ANTES DA SEGUNDA"));
        const Notice second = model.Restore(volume());
        QVERIFY2((second.kind == Notice::Kind::Information), qPrintable(second.text));
        const QStringList kept = Backup::datedCopies(app().config.fallbackDatabase);
        QCOMPARE(kept.size(), 2);
        QVERIFY(second.text.endsWith(kept.last()));
        QCOMPARE(markIn(kept.first()), QStringLiteral("ANTES DA PRIMEIRA"));
        QCOMPARE(markIn(kept.last()), QStringLiteral("ANTES DA SEGUNDA"));
        setMark(app().Database, QStringLiteral("DEPOIS"));
        const QString live = app().Database.path();
        QStringList files = kept;
        files << live << Backup::walOf(live) << Backup::shmOf(live);
        for (const QString& f : files)
            QVERIFY2(modeOf(f) == 0600, qPrintable(f + QStringLiteral(": ") + QString::number(modeOf(f), 8)));
    }

    void onlyTheNewestKeptCopiesStay()
    {
        const QString like = QDir(stick->path()).filePath(QStringLiteral("reserva/Dados.mdb"));
        QDir().mkpath(QFileInfo(like).absolutePath());
        const QDateTime when(QDate(2026, 12, 31), QTime(15, 43));
        QStringList made;
        for (int i = 0; i < BackupModel::KeptCopies + 2; ++i) {
            // Two in the same second are numbered after the plain name.
            made << Backup::datedName(like, when.addSecs(i / 2));
            writeFile(made.last(), "x");
        }
        writeFile(QFileInfo(like).dir().filePath(QStringLiteral("Dados-outro.mdb")), "x");
        QCOMPARE(QFileInfo(made.at(1)).fileName(), QStringLiteral("Dados-2026-12-31-154300-2.mdb"));
        QCOMPARE(Backup::datedCopies(like), made);
        Backup::keepNewest(like, BackupModel::KeptCopies);
        QCOMPARE(Backup::datedCopies(like), made.mid(2));
        QVERIFY(QFileInfo::exists(QFileInfo(like).dir().filePath(QStringLiteral("Dados-outro.mdb"))));
    }

    // Where the replaced database cannot be kept, nothing is replaced.
    void aRestoreThatCannotKeepTheOldFileChangesNothing()
    {
        Backup::copyTo(app().Database, backupFile(), app().config.databasePassword);
        setMark(app().Database, QStringLiteral("INSUBSTITUIVEL"));
        const QString blocker = QDir(stick->path()).filePath(QStringLiteral("arquivo"));
        writeFile(blocker, "x");
        Config config = app().config;
        config.fallbackDatabase = blocker + QStringLiteral("/reserva/Dados.mdb");
        MapRequests requests;
        BackupModel model(app().Database, app().Database.path(), config, requests, app());
        const Notice refused = model.Restore(volume());
        QVERIFY(!(refused.kind == Notice::Kind::Information));
        QVERIFY2(refused.text.contains(QStringLiteral("Nada foi alterado.")), qPrintable(refused.text));
        QVERIFY(app().Database.isOpen());
        QCOMPARE(markOf(app().Database), QStringLiteral("INSUBSTITUIVEL"));
        QCOMPARE(strays(app().Database.path()), QStringList());
    }

    // A drive chosen from the list, as it is when SALVAR is pressed: the
    // copy lands on it or the user is told why not, naming it.
    void savingOnADriveThatIsNoLongerThere_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told"); // empty: saved
        QTest::newRow("still mounted") << QString() << QString();
        QTest::newRow("unmounted") << QStringLiteral("unmount")
                                   << QStringLiteral("o drive não está mais montado");
        QTest::newRow("folder gone") << QStringLiteral("remove") << QStringLiteral("o drive foi removido");
        QTest::newRow("read-only") << QStringLiteral("read-only")
                                   << QStringLiteral("o local não pode ser gravado");
        QTest::newRow("full") << QStringLiteral("full") << QStringLiteral("o disco está cheio");
    }
    void savingOnADriveThatIsNoLongerThere()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        SmallDisk disk(QDir(stick->path()).filePath(QStringLiteral("PENDRIVE")));
        if (!disk.mounted)
            QSKIP("cannot mount a small disk here");
        const Volume drive{disk.path, QStringLiteral("PENDRIVE"), true, true};
        if (fault == QLatin1String("unmount") || fault == QLatin1String("remove"))
            QVERIFY(disk.unmount());
        if (fault == QLatin1String("remove"))
            QVERIFY(QDir(disk.path).removeRecursively());
        if (fault == QLatin1String("read-only"))
            QVERIFY(disk.makeReadOnly());
        if (fault == QLatin1String("full"))
            disk.fill();
        MapRequests requests;
        BackupModel model(app().Database, app().Database.path(), app().config, requests, app());
        const Notice notice = model.Save(drive);
        if (told.isEmpty()) {
            QVERIFY2((notice.kind == Notice::Kind::Information), qPrintable(notice.text));
            QCOMPARE(markIn(Volumes::backupFile(drive)), QStringLiteral("VIVO"));
            return;
        }
        QVERIFY(!(notice.kind == Notice::Kind::Information));
        QVERIFY2(notice.text.startsWith(
                     QStringLiteral("Não foi possível gravar a cópia de segurança em PENDRIVE (") +
                     disk.path + QStringLiteral("): ") + told),
                 qPrintable(notice.text));
        QVERIFY2(!notice.text.contains(QStringLiteral(" - ")), qPrintable(notice.text));
        QVERIFY(!QFileInfo::exists(Volumes::backupFile(drive)));
        QVERIFY(!QFileInfo::exists(Volumes::backupFile(drive) + QStringLiteral(".gravando")));
        QVERIFY(app().Database.isOpen());
        QCOMPARE(markOf(app().Database), QStringLiteral("VIVO"));
    }

    // No database at start: the backup screen's restore puts the drive's
    // copy in its place, and closing the screen goes on with the start.
    void aMissingDatabaseIsRestoredFromADriveAtStart()
    {
        Backup::copyTo(app().Database, backupFile(), app().config.databasePassword);
        const QString live = app().Database.path();
        app().Database.close();
        QVERIFY(QFile::remove(live));
        QStringList opened;
        Navigator::registerScreen(Screen::Splash, [&](QWidget*) {
            opened << QStringLiteral("splash");
            return nullptr;
        });
        env->dialogs.answers = {true};
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Running);
        screen = shownBackupScreen();
        QVERIFY(screen);
        screen->setVolumes({volume()});
        QTest::keyClick(screen, Qt::Key_F2);
        QCOMPARE(env->dialogs.lastText(), BackupModel::restoredText());
        QCOMPARE(modeOf(live), 0600);
        screen->close();
        QTRY_COMPARE(opened, QStringList{QStringLiteral("splash")});
        QVERIFY(!app().ProgramEnded);
        QVERIFY(app().Database.isOpen());
        QCOMPARE(markOf(app().Database), QStringLiteral("VIVO"));
    }

    void leavingTheStartsBackupScreenWithoutACopyEnds()
    {
        const QString live = app().Database.path();
        app().Database.close();
        QVERIFY(QFile::remove(live));
        env->dialogs.answers = {true};
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Running);
        screen = shownBackupScreen();
        QVERIFY(screen);
        const int told = int(env->dialogs.messages().size());
        screen->close();
        QTRY_VERIFY(app().ProgramEnded);
        QCOMPARE(int(env->dialogs.messages().size()), told);
        QVERIFY(!QFileInfo::exists(live));
    }

    // Data restored without users: the administrator of before is gone too.
    void aRestoreWithoutUsersLeavesNoOneToLogIn()
    {
        Backup::copyTo(app().Database, backupFile(), app().config.databasePassword);
        env->setUser(0, QStringLiteral("GERENTE"), PasswordHash::hash(QStringLiteral("123456")),
                     QStringLiteral("111111111111111"));
        Users::reload(app());
        QCOMPARE(app().PasswordUserCount, 1);
        QCOMPARE(Users::match(app(), QStringLiteral("GERENTE"), QStringLiteral("123456")).user, 0);
        openScreen(volume());
        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY2(screen->model().restored(), qPrintable(env->dialogs.lastText()));
        QCOMPARE(app().PasswordUserCount, 0);
        QCOMPARE(Users::match(app(), QStringLiteral("GERENTE"), QStringLiteral("123456")).user,
                 AppState::NobodyLoggedIn);
        // Read again by the login, as when it opens: still no one.
        Users::reload(app());
        QCOMPARE(Users::match(app(), QStringLiteral("GERENTE"), QStringLiteral("123456")).user,
                 AppState::NobodyLoggedIn);
    }

    // F3: a new code, shown once; the copies from then on carry its key and
    // the code itself is kept nowhere.
    void aNewSheetWrapsTheKeyOfTheNextCopies()
    {
        openScreen(volume());
        QTest::keyClick(screen, Qt::Key_F3);
        auto* window = shownWindow<frmFolhaRecuperacao>();
        QVERIFY(window);
        const QString sheet = window->findChild<QLabel*>(QStringLiteral("lblFolha"))->text();
        const QString code = Recovery::normalized(
            QRegularExpression(QStringLiteral("(?:[0-9A-Z]{4}-){5}[0-9A-Z]{4}")).match(sheet).captured(0));
        QVERIFY2(!code.isEmpty(), qPrintable(sheet));
        QFile conf(app().config.file);
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray stored = conf.readAll();
        QVERIFY(!stored.contains(code.toLatin1()));
        QVERIFY(stored.contains(app().config.recoveryKey.toLatin1()));
        window->close();
        QTest::keyClick(screen, Qt::Key_F1);
        QCOMPARE(env->dialogs.lastText(), BackupModel::savedText());
        const std::optional<Config::Secrets> opened =
            RecoverySheet::open(code, Backup::readKey(backupFile()));
        QVERIFY(opened);
        QCOMPARE(opened->databasePassword, app().config.databasePassword);
    }

    // A copy leaves its row in the data it copied; a restore leaves its row
    // in the data put back, whose chain goes on whole.
    void copiesAndRestoresAreAudited()
    {
        auto actions = [](Database& db) {
            QStringList a;
            AuditStore(db).each([&](const AuditRow& r) { a << r.action + QLatin1Char(' ') + r.text; });
            return a;
        };
        openScreen(volume());
        QTest::keyClick(screen, Qt::Key_F1);
        QCOMPARE(actions(app().Database), QStringList{QStringLiteral("Cópia de segurança ") + backupFile()});
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("imgBotao(1)")), Qt::LeftButton);
        QVERIFY(screen->model().restored());
        // The copy was made before its own row.
        QCOMPARE(actions(app().Database), QStringList{QStringLiteral("Restauração ") + backupFile()});
        QVERIFY(AuditStore(app().Database).verify().intact);
        const QStringList kept = Backup::datedCopies(app().config.fallbackDatabase);
        QCOMPARE(kept.size(), 1);
        Database replaced;
        replaced.open(kept.first(), app().config.databasePassword);
        QCOMPARE(actions(replaced), QStringList{QStringLiteral("Cópia de segurança ") + backupFile()});
    }

    // F2 on another machine's copy: the recovery code is asked, and with it
    // the copy becomes this machine's database under this machine's key.
    void anotherMachinesCopyIsRestoredWithTheCode()
    {
        QTemporaryDir other;
        Config::writeNew(other.path());
        Config otherConfig = Config::load(other.path());
        const QString code = RecoverySheet::renew(otherConfig);
        {
            Database db;
            db.create(otherConfig.databasePath(), otherConfig.databasePassword);
            Schema::create(db);
            db.execute(Sql("INSERT INTO T_Parametros (NomeFantasia) VALUES ('OUTRA CASA');"));
            Backup::copyTo(db, backupFile(), otherConfig.databasePassword, otherConfig.recoveryKey);
        }
        openScreen(volume());
        env->dialogs.inputs << code;
        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY(env->dialogs.inputs.isEmpty());
        QVERIFY2(env->dialogs.lastText().startsWith(BackupModel::restoredText()),
                 qPrintable(env->dialogs.lastText()));
        QCOMPARE(markIn(app().config.databasePath()), QStringLiteral("OUTRA CASA"));
        QCOMPARE(app().config.supplierAccessCode, otherConfig.supplierAccessCode);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
