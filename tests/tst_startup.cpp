/*
 * Runs the start-up of the program against throwaway databases and checks what the user would see:
 * the message boxes, the first screen asked for, the archiver command and the state of the files.
 * A TestEnvironment supplies a database, a configuration, scripted dialog answers and a recording
 * shell. A test arranges these, then calls env.start() or one of the Startup functions and reads
 * the outcome from app(), the recorded lists and the disk. Since app() and the data folder lock
 * are shared by the whole process, the order within a test matters: answers, configuration and
 * screen watchers must be in place before start-up is called.
 */
#include "AppState.h"
#include "Config.h"
#include "Navigator.h"
#include "Platform.h"
#include "Recordset.h"
#include "Schema.h"
#include "SmallDisk.h"
#include "Snapshot.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "frmSplash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <unistd.h>

namespace {

// Title expected on the box shown when the database is missing, does not open or fails while being
// seeded.
const QString OpenTitle = QStringLiteral("Impossível Abrir Banco de Dados");

// Joins two string literals at compile time, so the build has to define TAVOLARIA_PROGRAMS as a
// quoted folder name.
QString program(const char* name)
{
    return QStringLiteral(TAVOLARIA_PROGRAMS "/") + QLatin1String(name);
}

// A file that cannot be opened gives the same empty array as an empty file, so equal bytes alone
// do not prove that a file still exists.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. QVERIFY leaves only this helper when it fails: the failure is
// recorded, but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Spoils the file in one of the ways a file is found spoilt.
void damageFile(const QString& path, const QString& how)
{
    // The name "password" has no branch here: the file then stays whole, and the caller changes
    // the configured password instead.
    if (how == QLatin1String("truncated")) {
        QVERIFY(QFile::resize(path, 1000));
    } else if (how == QLatin1String("emptied")) {
        QVERIFY(QFile::resize(path, 0));
    } else if (how == QLatin1String("random")) {
        // 8192 bytes are filled as 2048 words of four bytes. The fixed seed gives the same bytes
        // in every run, so a failure can be repeated.
        QByteArray noise(8192, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        writeBytes(path, noise);
    } else if (how == QLatin1String("other")) {
        // The old file goes first, so that create() begins with none. The new one carries the
        // configured password and a single table, Clientes, so it is the content that is foreign
        // and not the password.
        QVERIFY(QFile::remove(path));
        Database other;
        other.create(path, app().config.databasePassword);
        other.execute(Sql("CREATE TABLE Clientes (Nome TEXT);"));
    }
}

// Takes write access away for the life of the object: permissions for an
// ordinary user, the immutable flag for root (whom permissions do not stop).
struct ReadOnly
{
    QString path;
    // Whether write access is really gone, as measured after the attempt. It stays false where the
    // attempt has no effect, and the test then skips itself.
    bool done = false;
    // Set only when chattr succeeded; it tells the destructor which of the two ways has to be
    // undone.
    bool immutable = false;
    // Permissions read before anything is changed, so that the destructor can put back exactly
    // these.
    QFileDevice::Permissions old;

    // The old permissions are read in the initialiser list, before the body changes them.
    explicit ReadOnly(const QString& p) : path(p), old(QFile::permissions(p))
    {
        if (geteuid() == 0)
            immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), p}) == 0;
        else
            QFile::setPermissions(p, old & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther));
        // Asks the system instead of relying on the calls above, because chattr may be absent or
        // refused by the file system.
        done = ::access(QFile::encodeName(p).constData(), W_OK) != 0;
    }
    // If root's chattr failed, this merely sets the old permissions once more, which changes
    // nothing.
    ~ReadOnly()
    {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        else
            QFile::setPermissions(path, old);
    }
};

// The test's database in another folder, made for it.
void copyDatabase(const TestEnvironment& env, const QString& folder)
{
    // mkpath also succeeds when the folder is already there, but QFile::copy refuses to overwrite,
    // so the folder must not hold a Dados.mdb yet.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(env.databasePath(), folder + QStringLiteral("/Dados.mdb")));
}

// A table name cannot be bound as a parameter, so it is put into the text; callers pass fixed
// names only. The application's database has to be open.
int count(const char* table)
{
    return app()
        .Database.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table))))
        .toInt();
}

// Records which of the first screens start-up asked for.
struct Opened
{
    // Screens in the order they were asked for, repeats included, so comparing the whole list also
    // catches a screen opened twice.
    QList<Screen> screens;
    void watch(Screen s)
    {
        // Takes the place of the real screen: the request is noted and nullptr returned, so no
        // window is built. The lambda keeps a pointer to this object, which must therefore outlive
        // any opening of the screens it watches.
        Navigator::registerScreen(s, [this, s](QWidget*) {
            screens << s;
            return nullptr;
        });
    }
};

} // namespace

// Qt Test calls the private slots one after another. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row. Tests that need a
// database build their own TestEnvironment, so none depends on rows left by another.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void freshFileIsSeededAndStartsWithoutLogin()
    {
        TestEnvironment env;
        Opened opened;
        // Login and splash are both watched, so a wrong choice shows up as a different list and
        // not merely as a missing entry.
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        env.start();
        QCOMPARE(opened.screens, QList<Screen>{Screen::Splash});
        // From here on the counts are the rows a start puts into an empty file.
        QCOMPARE(count("T_Abertas"), 80);
        QCOMPARE(count("T_Garcons"), 25);
        QCOMPARE(count("T_Grupos"), 10);
        QCOMPARE(count("T_Produtos"), 1000);
        QCOMPARE(count("T_Parametros"), 1);
        QCOMPARE(count("T_Seguranca"), 11);
        QCOMPARE(app().title(), QStringLiteral("TAVOLARIA"));
        QCOMPARE(app().Settings.businessName, QStringLiteral("TAVOLARIA"));
        QCOMPARE(app().ServicePercent, 10);
        QCOMPARE(app().CoverAmount, Money());
        QCOMPARE(app().PasswordUserCount, 0);
        // The same 11 is expected in anyPasswordTurnsSecurityOn when the login is about to open,
        // so it is the value that stands before anybody has logged in.
        QCOMPARE(app().CurrentUser, 11);

        // Numbers and positions start differently: waiter 0 has IdOrdem 1, and so does product
        // '000' below.
        Recordset waiters = app().Database.openRecordset(Sql("SELECT * FROM T_Garcons WHERE IdGarcom = 0;"));
        QCOMPARE(waiters.text(QStringLiteral("Nome")), QStringLiteral("CASA"));
        QCOMPARE(waiters.integer(QStringLiteral("IdOrdem")), 1);
        Recordset product =
            app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = '000';"));
        QCOMPARE(product.integer(QStringLiteral("Digito")), 0);
        QCOMPARE(product.integer(QStringLiteral("IdOrdem")), 1);
        QCOMPARE(product.text(QStringLiteral("Descricao")), QStringLiteral("z"));
        Recordset last =
            app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = '999';"));
        // Together with product '000', which has Digito 0, this checks both ends of the thousand
        // codes.
        QCOMPARE(last.integer(QStringLiteral("Digito")), 9);
        // The sorting makes the first record user '00', whose authorisations are all ones; the
        // next user has all zeros.
        Recordset users = app().Database.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
        QCOMPARE(users.text(QStringLiteral("IdUsuario")), QStringLiteral("00"));
        QCOMPARE(users.text(QStringLiteral("Autorizacao")), QStringLiteral("111111111111111"));
        users.moveNext();
        QCOMPARE(users.text(QStringLiteral("Autorizacao")), QStringLiteral("000000000000000"));
        // A user without a password is stored with NULL, which fits the PasswordUserCount of 0
        // checked above.
        QVERIFY(users.isNull(QStringLiteral("Senha")));
        Recordset table = app().Database.openRecordset(Sql("SELECT * FROM T_Abertas ORDER BY IdMesa;"));
        QCOMPARE(table.text(QStringLiteral("IdMesa")), QStringLiteral("001"));
        // QCOMPARE treats a null and an empty QString as equal, so this accepts either for a table
        // without a waiter.
        QCOMPARE(table.text(QStringLiteral("IdGarcom")), QString(""));
    }

    // Seeding must notice that the tables are filled. Were it repeated, the counts would double,
    // for example to 160 open tables and 2000 products.
    void secondStartAddsNothing()
    {
        TestEnvironment env;
        env.start();
        env.start();
        QCOMPARE(count("T_Abertas"), 80);
        QCOMPARE(count("T_Produtos"), 1000);
        QCOMPARE(count("T_Parametros"), 1);
        QCOMPARE(count("T_Seguranca"), 11);
    }

    // Seeding is decided table by table and only for an empty one: five products are enough to
    // keep the other codes out, while the untouched T_Abertas still gets its 80 rows.
    void partlyFilledTableIsLeftAsItIs()
    {
        TestEnvironment env;
        // Opens the file without the seeding of a start, so the rows added below are the first
        // ones in T_Produtos.
        Database& db = env.open();
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Produtos;"));
        for (int n = 0; n < 5; ++n) {
            rs.addNew();
            // The loop makes the codes '100' to '104'.
            rs.set(QStringLiteral("IdProduto"), QStringLiteral("10%1").arg(n));
            rs.update();
        }
        env.start();
        QCOMPARE(count("T_Produtos"), 5);
        QCOMPARE(count("T_Abertas"), 80);
    }

    // The row is written before the first start, so seeding finds T_Parametros filled and adds no
    // defaults of its own. Columns left out here show what a value never entered turns into.
    void parametersAreLoaded()
    {
        TestEnvironment env;
        Database& db = env.open();
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
        rs.addNew();
        rs.set(QStringLiteral("IdParametro"), qint64(1));
        rs.set(QStringLiteral("NomeFantasia"), QStringLiteral("BAR DO ZÉ"));
        rs.set(QStringLiteral("Endereco1"), QStringLiteral("RUA A, 1"));
        rs.set(QStringLiteral("Frase2"), QStringLiteral("VOLTE SEMPRE"));
        rs.set(QStringLiteral("Fabricante"), QStringLiteral("OLVARIS"));
        rs.set(QStringLiteral("FoneFabricante"), QStringLiteral("(11) 5555-0101"));
        // Stored as a floating-point number but loaded as a whole one: 3.0 becomes a left margin
        // of 3. The blank lines and the service percentage go the same way.
        rs.set(QStringLiteral("MargemEsquerda"), 3.0);
        rs.set(QStringLiteral("LinhasBranco"), 12.0);
        rs.set(QStringLiteral("PercGarcom"), 12.0);
        // Despite its name the column holds an amount of money, not a percentage: five units come
        // back as the CoverAmount checked below.
        rs.set(QStringLiteral("PercCover"), Money::fromUnits(5));
        rs.update();
        env.start();
        QCOMPARE(app().title(), QStringLiteral("BAR DO ZÉ"));
        QCOMPARE(app().Settings.address1, QStringLiteral("RUA A, 1"));
        // The second address line and the first phrase were not set above and must load as empty
        // text.
        QCOMPARE(app().Settings.address2, QString(""));
        QCOMPARE(app().Settings.phrase1, QString(""));
        QCOMPARE(app().Settings.phrase2, QStringLiteral("VOLTE SEMPRE"));
        QCOMPARE(app().Settings.leftMargin, 3);
        QCOMPARE(app().Settings.blankLines, 12);
        QCOMPARE(app().Settings.supplier, QStringLiteral("OLVARIS"));
        QCOMPARE(app().Settings.supplierPhone, QStringLiteral("(11) 5555-0101"));
        QCOMPARE(app().ServicePercent, 12);
        // The first bill charges and names the stored cover.
        QCOMPARE(app().CoverAmount, Money::fromUnits(5));
    }

    void anyPasswordTurnsSecurityOn_data()
    {
        QTest::addColumn<QString>("password");
        // Expected number of users with a password. The test also uses it as a condition: 0 leads
        // to the splash, 1 to the login.
        QTest::addColumn<int>("withPassword");
        QTest::newRow("no password") << QString() << 0;
        // Differs from the row above in passing an empty text instead of a null one; neither may
        // count as a password.
        QTest::newRow("a name without password changes nothing") << QString("") << 0;
        QTest::newRow("plain six digits") << QStringLiteral("123456") << 1;
        // A stored hash counts just as plain digits do, because start-up only has to see that
        // there is a password and not what it is.
        QTest::newRow("stored hash") << QStringLiteral("pbkdf2-sha256$120000$c2FsdA==$aGFzaA==") << 1;
    }
    // The first start seeds the users, then user 3 gets a name and the password of the row. Only
    // the second start can notice it, since users are counted while loading.
    void anyPasswordTurnsSecurityOn()
    {
        QFETCH(QString, password);
        QFETCH(int, withPassword);
        TestEnvironment env;
        env.start();
        env.setUser(3, QStringLiteral("MARIA"), password);
        // Closing makes the second start open the file and load the users again.
        app().Database.close();
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        env.start();
        QCOMPARE(app().PasswordUserCount, withPassword);
        QCOMPARE(opened.screens, QList<Screen>{withPassword ? Screen::Login : Screen::Splash});
        QCOMPARE(app().Users[3].name, QStringLiteral("MARIA"));
        // The password must arrive in memory exactly as stored, hash included.
        QCOMPARE(app().Users[3].password, password);
        QCOMPARE(app().CurrentUser, 11);
    }

    // A missing file takes the restore at once: the floppy message names the
    // file and the configuration, and the archiver extracts into the data folder.
    // No file: the backup screen's restore, a new empty file, or the
    // archiver where one is set up; nothing is made unless chosen.
    void missingFileOffersWhatExists_data()
    {
        // Replies in the order the questions come: the first accepts or refuses the restore, the
        // second the new empty database. One true therefore ends the questions.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("archiver"); // installed, with its archive there
        QTest::addColumn<bool>("copiesAside");
        // The complete list of screens expected; an empty one means that start-up asked for none
        // of those watched.
        QTest::addColumn<QList<Screen>>("opened");
        QTest::addColumn<bool>("created");
        QTest::addColumn<bool>("archiverRun");
        const QList<Screen> backup{Screen::BackUp};
        const QList<Screen> splash{Screen::Splash};
        // Accepting the restore only opens the backup screen. No file is made at this point and
        // the archiver stays idle.
        QTest::newRow("restore from a drive")
            << QList<bool>{true} << false << false << backup << false << false;
        QTest::newRow("restore, copies set aside before")
            << QList<bool>{true} << false << true << backup << false << false;
        // The new file is seeded like any fresh one, and as it has no passwords the splash follows
        // directly.
        QTest::newRow("a new empty database")
            << QList<bool>{false, true} << false << false << splash << true << false;
        QTest::newRow("neither, no archiver")
            << QList<bool>{false, false} << false << false << QList<Screen>{} << false << false;
        // Two refusals are needed before the archiver is used.
        QTest::newRow("neither, the archiver set up")
            << QList<bool>{false, false} << true << false << QList<Screen>{} << false << true;
    }
    void missingFileOffersWhatExists()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, archiver);
        QFETCH(bool, copiesAside);
        QFETCH(QList<Screen>, opened);
        QFETCH(bool, created);
        QFETCH(bool, archiverRun);
        TestEnvironment env;
        // The environment comes with a database file, so the missing one has to be arranged.
        QVERIFY(QFile::remove(env.databasePath()));
        if (copiesAside)
            writeBytes(env.folder() + QStringLiteral("/Dados-2026-12-30-101500.mdb"), "old");
        // Both the command and the archive are made, so that the archiver counts as set up. In the
        // other rows neither exists.
        if (archiver) {
            app().config.archiverCommand = env.folder() + QStringLiteral("/arj");
            writeBytes(app().config.archiverCommand, "#!/bin/sh\n");
            // writeBytes makes an ordinary file; without the execute permission it would not pass
            // for a program.
            QVERIFY(QFile::setPermissions(app().config.archiverCommand,
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            app().config.restoreArchive = env.folder() + QStringLiteral("/Dados.arj");
            writeBytes(app().config.restoreArchive, "arj");
        }
        env.dialogs.answers = answers;
        Opened watched;
        // All three are watched, so that an unexpected login or splash would spoil the comparison
        // too.
        watched.watch(Screen::BackUp);
        watched.watch(Screen::Login);
        watched.watch(Screen::Splash);
        Startup::StartDatabase();
        QCOMPARE(watched.screens, opened);
        // Only the first box is examined, since questions may follow it. first() needs a non-empty
        // list, so at least one box must have been shown.
        const auto box = env.dialogs.messages().first();
        QCOMPARE(box.title, OpenTitle);
        QVERIFY2(box.text.startsWith(QStringLiteral("O Banco de Dados não foi encontrado")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(env.databasePath()));
        QVERIFY(box.text.contains(env.configFile()));
        // Checks both directions: the earlier copy is named when it exists, and not mentioned when
        // it does not.
        QCOMPARE(box.text.contains(QStringLiteral("Dados-2026-12-30-101500.mdb")), copiesAside);
        QVERIFY(!box.text.contains(QStringLiteral("disquete")));
        QCOMPARE(QFileInfo::exists(env.databasePath()), created);
        // The database is open exactly when a new file was made.
        QCOMPARE(app().Database.isOpen(), created);
        QCOMPARE(env.shell.started.size(), archiverRun ? 1 : 0);
        // The order of the arguments matters: the command, the archive, the switch and last the
        // folder to extract into.
        if (archiverRun)
            QCOMPARE(env.shell.started[0].arguments,
                     (QStringList{QStringLiteral("e"), app().config.restoreArchive, QStringLiteral("-va"),
                                  env.folder()}));
        // A newly made file has been seeded, with one row for each user slot.
        if (created)
            QCOMPARE(count("T_Seguranca"), AppState::UserSlots);
    }

    // The engine cannot tell a wrong password from a damaged file: the
    // message names both, the file and the configuration, and asks before
    // restoring, Não being the default. Saying no leaves the file as it was,
    // byte for byte.
    void fileThatDoesNotOpenIsLeftAlone_data()
    {
        QTest::addColumn<QString>("damage");
        // False scripts no answer, so the question falls back on its default as if Enter had been
        // pressed; true scripts an explicit no. Both must end alike.
        QTest::addColumn<bool>("answerNo");
        QTest::newRow("wrong password, Enter") << QStringLiteral("password") << false;
        QTest::newRow("wrong password, Não") << QStringLiteral("password") << true;
        QTest::newRow("truncated") << QStringLiteral("truncated") << false;
        QTest::newRow("emptied") << QStringLiteral("emptied") << false;
        QTest::newRow("random bytes") << QStringLiteral("random") << false;
        QTest::newRow("another database") << QStringLiteral("other") << false;
    }
    // Start-up has to fail, explain itself and offer the restore without touching anything. The
    // database is first seeded and closed, so that the damage is done to a finished file nobody
    // holds open.
    void fileThatDoesNotOpenIsLeftAlone()
    {
        QFETCH(QString, damage);
        QFETCH(bool, answerNo);
        TestEnvironment env;
        env.start();
        app().Database.close();
        damageFile(env.databasePath(), damage);
        if (damage == QLatin1String("password"))
            app().config.databasePassword = QStringLiteral("errada");
        // Taken after the damage: what must survive is the spoilt file as start-up found it, not
        // the good one before.
        const QByteArray before = readBytes(env.databasePath());
        // The names are compared as well, because a renamed copy or a leftover journal beside the
        // database would not show in its bytes.
        const QStringList filesBefore = QDir(env.folder()).entryList(QDir::Files);
        if (answerNo)
            env.dialogs.answers << false;
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        QVERIFY(opened.screens.isEmpty());
        const auto boxes = env.dialogs.messages();
        // First the error, then the question about restoring; nothing may follow a refusal.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(boxes[0].title, OpenTitle);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("O Banco de Dados não pôde ser aberto")),
                 qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.contains(env.databasePath()));
        QVERIFY(boxes[0].text.contains(env.configFile()));
        // The message has to name the setting the user would correct if the password is the cause.
        QVERIFY(boxes[0].text.contains(QStringLiteral("DatabasePassword")));
        // The engine's English report goes to the log, not after the message.
        QVERIFY2(boxes[0].text.endsWith(QStringLiteral("ou o arquivo está danificado.")),
                 qPrintable(boxes[0].text));
        QCOMPARE(boxes[1].kind, ScriptedDialogs::Kind::Question);
        // Pressing Enter without reading must not start a restore.
        QCOMPARE(boxes[1].defaultAnswer, Dialogs::Answer::No);
        QVERIFY(boxes[1].text.contains(QStringLiteral("restaurar")));
        QVERIFY(env.shell.started.isEmpty());
        QCOMPARE(readBytes(env.databasePath()), before);
        QCOMPARE(QDir(env.folder()).entryList(QDir::Files), filesBefore);
    }

    // Saying Sim renames the file aside with the date and time, unchanged,
    // and names it, before the archiver runs.
    void restoreKeepsTheCurrentFileAside()
    {
        // The environment's file is left whole and only the configured password is wrong, which is
        // enough to reach the restore question.
        TestEnvironment env;
        app().config.databasePassword = QStringLiteral("errada");
        const QByteArray before = readBytes(env.databasePath());
        env.dialogs.answers << true;
        // Accepting the restore still ends in Failed: the last box asks the user to put in the
        // disk and try again, so this run does not go on with the restored file.
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        // The name carries a time stamp known in advance, so the test relies on the environment
        // giving the program a fixed clock.
        const QString aside = env.folder() + QStringLiteral("/Dados-2026-12-31-201500.mdb");
        // The file is moved and not copied: the old place must be free and the bytes complete
        // under the new name.
        QVERIFY(!QFileInfo::exists(env.databasePath()));
        QCOMPARE(readBytes(aside), before);
        const auto boxes = env.dialogs.messages();
        // Error, question, and then the information that says where the file went.
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[2].kind, ScriptedDialogs::Kind::Information);
        QVERIFY2(boxes[2].text.contains(aside), qPrintable(boxes[2].text));
        QVERIFY(boxes[2].text.endsWith(
            QStringLiteral("Coloque o disquete com a cópia, clique OK e tente novamente.")));
        QCOMPARE(env.shell.started.size(), 1);
        QCOMPARE(env.shell.started[0].arguments.last(), env.folder());
    }

    // SQLite keeps changes in the -wal file until they are written back into the database. A copy
    // set aside without it could lose them, and a journal left behind would lie next to whatever
    // file takes the old name.
    void settingAsideTakesTheJournalAlong()
    {
        TestEnvironment env;
        const QString file = env.databasePath();
        writeBytes(file + QStringLiteral("-wal"), "wal");
        writeBytes(file + QStringLiteral("-shm"), "shm");
        const QByteArray bytes = readBytes(file);
        // The name of an earlier copy is not taken again.
        writeBytes(env.folder() + QStringLiteral("/Dados-2026-12-31-201500.mdb"), "earlier");
        // The stamped name is already in use, so the function has to append a number: the result
        // ends in -2 and the earlier copy keeps its content.
        const QString aside = Startup::SetDatabaseAside(file);
        QCOMPARE(aside, env.folder() + QStringLiteral("/Dados-2026-12-31-201500-2.mdb"));
        QCOMPARE(readBytes(aside), bytes);
        // The endings follow the full new name, number included, because SQLite looks for the
        // journal under the exact name of the database.
        QCOMPARE(readBytes(aside + QStringLiteral("-wal")), QByteArray("wal"));
        QCOMPARE(readBytes(aside + QStringLiteral("-shm")), QByteArray("shm"));
        QCOMPARE(readBytes(env.folder() + QStringLiteral("/Dados-2026-12-31-201500.mdb")),
                 QByteArray("earlier"));
        // The empty ending stands for the database itself, so all three old names are checked.
        for (const char* tail : {"", "-wal", "-shm"})
            QVERIFY(!QFileInfo::exists(file + QLatin1String(tail)));
    }

    // An archiver that cannot be started is said, with where the file set
    // aside is, instead of ending in silence.
    void missingArchiverIsSaid_data()
    {
        // True removes the recording shell, so that the failure comes from really trying to start
        // a program.
        QTest::addColumn<bool>("realShell");
        QTest::newRow("file set aside") << false;
        QTest::newRow("file set aside, the system's shell") << true;
    }
    void missingArchiverIsSaid()
    {
        QFETCH(bool, realShell);
        TestEnvironment env;
        if (realShell) {
            Platform::setShell(nullptr);
            // Names a program nobody created, so starting it must fail on any system.
            app().config.archiverCommand = env.folder() + QStringLiteral("/sem-arj");
        } else {
            // Here the recording shell reports the failure, without involving the system.
            env.shell.succeeds = false;
        }
        app().config.databasePassword = QStringLiteral("errada");
        env.dialogs.answers << true;
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        // Earlier boxes ask about the restore; the failed archiver is reported after them.
        const auto last = env.dialogs.messages().last();
        QCOMPARE(last.kind, ScriptedDialogs::Kind::Error);
        QVERIFY2(last.text.contains(QStringLiteral("não pôde ser iniciado")), qPrintable(last.text));
        QVERIFY(last.text.contains(app().config.archiverCommand));
        QVERIFY(last.text.contains(env.configFile()));
        // By now the file has been renamed, so without this path the user would not know where the
        // data is.
        QVERIFY(last.text.contains(env.folder() + QStringLiteral("/Dados-2026-12-31-201500.mdb")));
    }

    // A folder or file that cannot be written is said at start, not at the
    // first write, and nothing is restored.
    void unwritableDataIsSaidAtStart_data()
    {
        // True locks the folder, false only the database file.
        QTest::addColumn<bool>("folder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("read-only file") << false;
    }
    void unwritableDataIsSaidAtStart()
    {
        QFETCH(bool, folder);
        TestEnvironment env;
        const QString target = folder ? env.folder() : env.databasePath();
        // Declared after env and so destroyed before it: write access is back by the time the
        // environment goes away.
        ReadOnly readOnly(target);
        if (!readOnly.done)
            QSKIP("cannot make a file read-only here");
        const QByteArray before = readBytes(env.databasePath());
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        // A single box means that no restore was offered, since restoring would need the same
        // write access.
        QCOMPARE(env.dialogs.messages().size(), 1);
        const auto box = env.dialogs.messages().first();
        QCOMPARE(box.kind, ScriptedDialogs::Kind::Error);
        QVERIFY2(box.text.startsWith(QStringLiteral("O Banco de Dados não pode ser gravado")),
                 qPrintable(box.text));
        // The line break tells the two rows apart: the folder is also the beginning of the file's
        // path, so without it naming the file would satisfy the folder row.
        QVERIFY(box.text.contains(target + QLatin1Char('\n')));
        QVERIFY(box.text.contains(env.configFile()));
        QVERIFY(env.shell.started.isEmpty());
        QCOMPARE(readBytes(env.databasePath()), before);
    }

    // A full disk is said at start too, even one so full that not even the
    // lock file can be written. Needs a small disk of its own.
    void fullDiskIsSaidAtStart_data()
    {
        QTest::addColumn<bool>("fromTheLock");
        // Calls StartDatabase directly, which leaves out the lock taken by Begin.
        QTest::newRow("opening the file") << false;
        QTest::newRow("taking the lock first") << true;
    }
    // The database is copied onto a tiny disk which is then filled up, so any write there must
    // fail.
    void fullDiskIsSaidAtStart()
    {
        QFETCH(bool, fromTheLock);
        TestEnvironment env;
        // Needs the right to mount, hence the skip below. Being declared after env, it is
        // destroyed first, before the folder holding its mount point.
        SmallDisk disk(env.folder() + QStringLiteral("/disco"));
        if (!disk.mounted)
            QSKIP("cannot mount a small disk here");
        const QString data = disk.path + QStringLiteral("/dados");
        copyDatabase(env, data);
        // Written to the file as well as to the loaded configuration, because Begin is given the
        // file while StartDatabase works with app().config.
        Config::storeValue(env.configFile(), "DataFolder", data);
        app().config.dataFolder = data;
        // Must come after the copy, which would otherwise find no room.
        disk.fill();
        // Either way in must end with the same single message.
        QCOMPARE(fromTheLock ? Startup::Begin(env.configFile()) : Startup::StartDatabase(),
                 Startup::Result::Failed);
        QCOMPARE(env.dialogs.messages().size(), 1);
        const auto box = env.dialogs.messages().first();
        QVERIFY2(box.text.startsWith(QStringLiteral("O disco do Banco de Dados está cheio")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(data));
        QVERIFY(env.shell.started.isEmpty());
        QVERIFY(!app().Database.isOpen());
    }

    // Seeding and loading run in one transaction: a failure in any step,
    // here a trigger refusing one row, leaves every table as it was. The
    // file opened, so nothing is restored unless the user asks.
    void failedSeedingChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        // An SQL condition for the trigger's WHEN clause, in which NEW is the row about to be
        // inserted.
        QTest::addColumn<QString>("refusedRow");
        // Table '040' comes neither first nor last among the 80, so rows of the same table may
        // already be in when the failure comes.
        QTest::newRow("a dining table")
            << QStringLiteral("T_Abertas") << QStringLiteral("NEW.IdMesa = '040'");
        QTest::newRow("a waiter") << QStringLiteral("T_Garcons") << QStringLiteral("NEW.IdGarcom = 12");
        QTest::newRow("a group") << QStringLiteral("T_Grupos") << QStringLiteral("NEW.Digito = 9");
        QTest::newRow("a product") << QStringLiteral("T_Produtos") << QStringLiteral("NEW.IdProduto = '500'");
        // The condition 1 is true for any row, which suits a table that is given a single one.
        QTest::newRow("the settings row") << QStringLiteral("T_Parametros") << QStringLiteral("1");
        QTest::newRow("a user") << QStringLiteral("T_Seguranca") << QStringLiteral("NEW.IdUsuario = '05'");
    }
    void failedSeedingChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, refusedRow);
        TestEnvironment env;
        // The trigger is stored in the file, so start-up meets it when it inserts. RAISE(ABORT)
        // makes SQLite report the insert as a violated constraint.
        env.db().execute(Sql(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN %2 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(table, refusedRow)));
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        QVERIFY(opened.screens.isEmpty());
        // The error and then the question about restoring, which falls back on its default, no.
        QCOMPARE(env.dialogs.messages().size(), 2);
        QCOMPARE(env.dialogs.messages().first().title, OpenTitle);
        // The engine's words go to the log; the user gets its number.
        const QString said = env.dialogs.messages().first().text;
        // 19 is SQLite's general code for a violated constraint, which is how the refusal by the
        // trigger arrives.
        QVERIFY2(said.endsWith(QStringLiteral("(erro 19; detalhes no registro do sistema)")),
                 qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("refused")));
        QCOMPARE(env.dialogs.messages().last().defaultAnswer, Dialogs::Answer::No);
        QVERIFY(env.shell.started.isEmpty());
        // count() needs an open database, and opening it this way seeds nothing, so the counts
        // show what the failed start left behind.
        env.open();
        // All six tables are checked, not just the refusing one, because those filled earlier have
        // to be undone with it.
        for (const char* t :
             {"T_Abertas", "T_Garcons", "T_Grupos", "T_Produtos", "T_Parametros", "T_Seguranca"})
            QVERIFY2(count(t) == 0, t);
    }

    // A file of an earlier build, whose name columns carry the collation,
    // is rebuilt at its first start.
    void olderFileLosesTheCollationAtStart()
    {
        TestEnvironment env;
        Database& db = env.open();
        // The table is made again with the collation on Nome to imitate the older form.
        db.execute(Sql("DROP TABLE T_Garcons;"));
        db.execute(Sql("CREATE TABLE T_Garcons (IdOrdem INTEGER DEFAULT 0, IdGarcom INTEGER DEFAULT 0, "
                       "Nome TEXT COLLATE PTBR, CPF TEXT, Telefone TEXT);"));
        // Two rows make the table non-empty, so seeding leaves it alone and the rebuild has
        // something to carry over.
        db.execute(
            Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (1, 0, 'CASA'), (2, 1, 'ÉDER');"));
        env.start();
        // SQLite keeps the text of each CREATE TABLE in sqlite_master, which shows whether the
        // collation is gone from the definition.
        const QString sql =
            app().Database.scalar(Sql("SELECT sql FROM sqlite_master WHERE name = 'T_Garcons';")).toString();
        QVERIFY2(!sql.contains(QStringLiteral("COLLATE")), qPrintable(sql));
        // Two and not 25: the rows were kept, neither lost in the rebuild nor replaced by seeding.
        QCOMPARE(count("T_Garcons"), 2);
        QCOMPARE(app().Database.scalar(Sql("SELECT Nome FROM T_Garcons WHERE IdGarcom = 1;")).toString(),
                 QStringLiteral("ÉDER"));
    }

    // A file of a build before the later tables (payments, Pix, stations,
    // audit trail, login failures) gets them all at its first start, before
    // any screen reads or writes them.
    void olderFileGetsTheLaterTablesAtStart()
    {
        TestEnvironment env;
        Database& db = env.open();
        // The list comes from Schema, so a table added there later is covered without a change
        // here.
        for (const Schema::Table& t : Schema::added())
            db.execute(Sql(QStringLiteral("DROP TABLE ") + t.name + QLatin1Char(';')));
        env.start();
        // Exactly one entry of that name must exist. The name is compared as a value here and can
        // be bound, unlike in the DROP above.
        for (const Schema::Table& t : Schema::added())
            QVERIFY2(app().Database
                             .scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                        "type = 'table' AND name = ?;"),
                                         {t.name}))
                             .toLongLong() == 1,
                     qPrintable(t.name));
    }

    // One running program per data folder: a second start is refused while
    // the first runs; once that one is killed its lock does not count. The
    // same where the lock is taken ahead, while the toolkit starts.
    void oneProgramPerDataFolder_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::newRow("taken at Begin") << false;
        QTest::newRow("taken ahead") << true;
    }
    // The first program is a separate process, because the refusal must name its process number
    // and the lock must outlast its death.
    void oneProgramPerDataFolder()
    {
        QFETCH(bool, ahead);
        TestEnvironment env;
        QProcess first;
        first.setProgram(program("tavolaria"));
        first.setArguments({QStringLiteral("--config"), env.configFile()});
        QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
        // Lets the child run where there is no display.
        vars.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(vars);
        first.start();
        QVERIFY(first.waitForStarted());
        const QString lock = env.folder() + QLatin1Char('/') + QLatin1String(Startup::LockFileName);
        // The lock file is the sign that the child has come far enough. Started merely means that
        // the process exists, so this waits up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 20000);
        // Makes sure the child did not write the lock and then quit, which would make the
        // following refusal meaningless.
        QCOMPARE(first.state(), QProcess::Running);

        // Begins the work that Begin later relies on. The outcome must be the same with or without
        // it.
        if (ahead)
            Startup::startAhead(env.configFile());
        QCOMPARE(Startup::Begin(env.configFile()), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        QCOMPARE(env.dialogs.messages().size(), 1);
        const QString said = env.dialogs.messages().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("O Tavolaria já está aberto nesta pasta de dados")),
                 qPrintable(said));
        QVERIFY(said.contains(env.folder()));
        // The number allows the user to find the other program.
        QVERIFY(said.contains(QString::number(first.processId())));
        QVERIFY(!app().Database.isOpen());

        // Killed: its lock stays on disk, stale.
        first.kill();
        // A killed process cannot tidy up after itself; waiting makes sure it is gone before its
        // number is looked up.
        QVERIFY(first.waitForFinished());
        QVERIFY(QFileInfo::exists(lock));
        // This process plays a second start, so what the refused one left in shared state is
        // cleared first.
        app().ProgramEnded = false;
        env.dialogs.clear();
        Opened opened;
        opened.watch(Screen::Splash);
        if (ahead)
            Startup::startAhead(env.configFile());
        QCOMPARE(Startup::Begin(env.configFile()), Startup::Result::Running);
        QVERIFY(env.dialogs.messages().isEmpty());
        QCOMPARE(opened.screens, QList<Screen>{Screen::Splash});
        // Held now: another start is refused.
        QString why;
        // The lock is now held by this very process, and asking again is refused all the same. The
        // call also fills in the reason.
        QVERIFY(!Startup::LockDataFolder(app().config, &why));
        QVERIFY2(why.startsWith(QStringLiteral("O Tavolaria já está aberto")), qPrintable(why));
        // Releasing must also delete the file, and it frees the lock for the tests that follow.
        Startup::UnlockDataFolder();
        QVERIFY(!QFileInfo::exists(lock));
    }

    // A lock file nobody can read names no living program: it blocks nothing.
    void unreadableLockIsStale_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbled") << QByteArray("\x01\xff lixo\nsem pid\n");
        // Zero is a number but names no program. It needs a case of its own because POSIX kill()
        // takes 0 as the caller's own process group, so a test for life made that way would
        // succeed.
        QTest::newRow("process 0") << QByteArray("0\ntavolaria\nmaquina\n");
    }
    void unreadableLockIsStale()
    {
        QFETCH(QByteArray, content);
        TestEnvironment env;
        const QString lock = env.folder() + QLatin1Char('/') + QLatin1String(Startup::LockFileName);
        // Has to be in place before Begin, which must take over the file without a word to the
        // user.
        writeBytes(lock, content);
        Opened opened;
        opened.watch(Screen::Splash);
        QCOMPARE(Startup::Begin(env.configFile()), Startup::Result::Running);
        QVERIFY2(env.dialogs.messages().isEmpty(), qPrintable(env.dialogs.lastText()));
        QCOMPARE(opened.screens, QList<Screen>{Screen::Splash});
        // The lock belongs to the process and not to env, so it has to be given back by hand.
        Startup::UnlockDataFolder();
    }

    // A file that may be written but not read must get a message of its own, not the one about a
    // wrong password or damage, and no offer to restore.
    void unreadableFileIsSaidAsSuch()
    {
        TestEnvironment env;
        if (geteuid() == 0)
            QSKIP("root reads every file");
        // Leaves the owner the right to write, so that reading is the only thing refused.
        QVERIFY(QFile::setPermissions(env.databasePath(), QFileDevice::WriteOwner));
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        // Read access comes back before the message is checked, as a failing check would leave the
        // function.
        QFile::setPermissions(env.databasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY2(env.dialogs.lastText().startsWith(QStringLiteral("O Banco de Dados não pode ser lido")),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY(env.dialogs.lastText().contains(env.databasePath()));
    }

    // A DataFolder on a disk not mounted yet: nothing is made in its place.
    void missingDataFolderIsRefusedAndNotMade()
    {
        TestEnvironment env;
        // Two levels are missing, so creating the path would also make disco-externo; the check at
        // the end looks for that upper folder.
        const QString gone = env.folder() + QStringLiteral("/disco-externo/tavolaria");
        app().config.dataFolder = gone;
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Failed);
        QVERIFY(app().ProgramEnded);
        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY2(env.dialogs.lastText().startsWith(QStringLiteral("A pasta de dados não existe:\n") + gone),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY(!QFileInfo::exists(env.folder() + QStringLiteral("/disco-externo")));
        QVERIFY(env.shell.started.isEmpty());
    }

    // Without a configuration there is nothing to start from: one box names the file looked for
    // and the program that sets it up.
    void missingConfigurationIsSaid()
    {
        TestEnvironment env;
        const QString missing = env.folder() + QStringLiteral("/outra.conf");
        QCOMPARE(Startup::Begin(missing), Startup::Result::Failed);
        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY(env.dialogs.messages().first().text.contains(missing));
        QVERIFY(env.dialogs.messages().first().text.contains(QStringLiteral("tavolaria-setup")));
    }

    // Whether the toolkit could reach a display, judged before it starts.
    void displayIsJudgedFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("has");
        // The plain literals are stored as QString, matching the columns. Empty text stands for a
        // variable without a value.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false;
        QTest::newRow("X11") << ""
                             << ":0"
                             << "" << true;
        QTest::newRow("Wayland") << ""
                                 << ""
                                 << "wayland-0" << true;
        // A platform named explicitly decides alone: xcb needs DISPLAY, and the Wayland socket
        // does not help it.
        QTest::newRow("xcb without DISPLAY") << "xcb"
                                             << ""
                                             << "wayland-0" << false;
        QTest::newRow("wayland without its socket") << "wayland"
                                                    << ":0"
                                                    << "" << false;
        // Platforms are separated by semicolons, and one that can work is enough: wayland lacks
        // its socket, but xcb finds :0.
        QTest::newRow("a list, the second works") << "wayland;xcb"
                                                  << ":0"
                                                  << "" << true;
        QTest::newRow("offscreen needs none") << "offscreen"
                                              << ""
                                              << "" << true;
        // What follows the colon are arguments and must be cut off before the name is judged.
        QTest::newRow("vnc with arguments") << "vnc:size=800x600"
                                            << ""
                                            << "" << true;
    }
    // The application object already exists, so changing the variables does not move this process
    // to another platform; only the judgement under test reads them.
    void displayIsJudgedFromTheEnvironment()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, has);
        const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                    qgetenv("WAYLAND_DISPLAY")};
        qputenv("QT_QPA_PLATFORM", platform.toUtf8());
        qputenv("DISPLAY", display.toUtf8());
        qputenv("WAYLAND_DISPLAY", wayland.toUtf8());
        // Kept in a variable and compared only after the old values are back. A failing QCOMPARE
        // returns at once and would leave the changed environment to later tests.
        const bool got = Startup::hasDisplay();
        qputenv("QT_QPA_PLATFORM", saved[0]);
        qputenv("DISPLAY", saved[1]);
        qputenv("WAYLAND_DISPLAY", saved[2]);
        QCOMPARE(got, has);
    }

    void closingTheMap_data()
    {
        QTest::addColumn<bool>("security");
        QTest::newRow("security off ends") << false;
        QTest::newRow("security on returns to the login") << true;
    }
    // Closing the map removes the temporary receipt file in either case. After that, security
    // decides whether the program ends or the login is asked for.
    void closingTheMap()
    {
        QFETCH(bool, security);
        TestEnvironment env;
        env.start();
        // Set after the start, which counts the users itself and would overwrite it.
        app().PasswordUserCount = security ? 1 : 0;
        const QString receipt = env.folder() + QStringLiteral("/file.tmp");
        QFile f(receipt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Opened opened;
        opened.watch(Screen::Login);
        Startup::CloseMap();
        QVERIFY(!QFile::exists(receipt));
        QCOMPARE(app().ProgramEnded, !security);
        QCOMPARE(opened.screens.size(), security ? 1 : 0);
        // Closing the map leaves the database open even when the program is ending.
        QCOMPARE(app().Database.isOpen(), true);
    }

    // Unlike closing the map, ending from the login also closes the database. Opening it again and
    // counting shows that the file is still usable.
    void endingFromTheLoginClosesAndRepairs()
    {
        TestEnvironment env;
        env.start();
        Startup::EndFromLogin();
        QVERIFY(app().ProgramEnded);
        QVERIFY(!app().Database.isOpen());
        // Still a sound database afterwards.
        env.open();
        QCOMPARE(count("T_Abertas"), 80);
    }

    void splashShowsTitleAndVersionThenOpensTheMap()
    {
        TestEnvironment env;
        env.start();
        Opened opened;
        opened.watch(Screen::Map);
        // Has no parent and is not deleted here: the splash deletes itself once closed, which the
        // guarded pointer below observes.
        auto* splash = new frmSplash;
        splash->show();
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(),
                 QStringLiteral("TAVOLARIA"));
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblProduto"))->text(),
                 QStringLiteral("Tavolaria"));
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblVersao"))->text(),
                 QStringLiteral("Versão 2014"));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        snapshot(splash, QStringLiteral("splash"));
        // QPointer turns null when the object is destroyed, so the test never touches a dead
        // window.
        QPointer<frmSplash> guard(splash);
        QTest::mouseClick(splash, Qt::LeftButton);
        // The deletion may come only after further events, so the check is repeated while they are
        // processed.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(opened.screens, QList<Screen>{Screen::Map});
    }

    // Covers ordinary keys as well as Enter, Esc and F1, which windows often treat in their own
    // way.
    void anyKeyClosesTheSplash_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("a letter") << int(Qt::Key_A);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("F1") << int(Qt::Key_F1);
    }
    void anyKeyClosesTheSplash()
    {
        QFETCH(int, key);
        TestEnvironment env;
        env.start();
        Opened opened;
        opened.watch(Screen::Map);
        QPointer<frmSplash> splash(new frmSplash);
        splash->show();
        // Keys go to the active window, so typing earlier might reach nothing.
        QVERIFY(QTest::qWaitForWindowActive(splash));
        // Typed through the window, as the system delivers keys.
        QTest::keyClick(splash->windowHandle(), Qt::Key(key));
        // One second is allowed here, against the ten in splashClosesByItself, where nothing is
        // pressed.
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 1000);
        QCOMPARE(opened.screens, QList<Screen>{Screen::Map});
    }

    // Without a key or a click the splash must still make way for the map, and open it exactly
    // once.
    void splashClosesByItself()
    {
        TestEnvironment env;
        env.start();
        Opened opened;
        opened.watch(Screen::Map);
        QPointer<frmSplash> splash(new frmSplash);
        splash->show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
        QCOMPARE(opened.screens, QList<Screen>{Screen::Map});
    }
};

// Supplies main() with the application object that the windows need. The .moc file after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
