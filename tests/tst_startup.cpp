#include "AppState.h"
#include "Navigator.h"
#include "Recordset.h"
#include "Startup.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "frmSplash.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

int count(const char* table)
{
    return app().Database.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)))).toInt();
}

// Records which of the first screens start-up asked for.
struct Opened
{
    QList<Screen> screens;
    void watch(Screen s)
    {
        Navigator::registerScreen(s, [this, s](QWidget*) {
            screens << s;
            return nullptr;
        });
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void freshFileIsSeededAndStartsWithoutLogin()
    {
        TestEnvironment env;
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        env.start();
        QCOMPARE(opened.screens, QList<Screen>{Screen::Splash});
        QCOMPARE(count("T_Abertas"), 80);
        QCOMPARE(count("T_Garcons"), 25);
        QCOMPARE(count("T_Grupos"), 10);
        QCOMPARE(count("T_Produtos"), 1000);
        QCOMPARE(count("T_Parametros"), 1);
        QCOMPARE(count("T_Seguranca"), 11);
        QCOMPARE(app().title(), QStringLiteral("TAVOLARIA"));
        QCOMPARE(app().Settings.businessName, QStringLiteral("TAVOLARIA"));
        QCOMPARE(app().ServicePercent, 10);
        QCOMPARE(app().CoverPercent, 0);
        QCOMPARE(app().PasswordUserCount, 0);
        QCOMPARE(app().CurrentUser, 11);

        Recordset waiters = app().Database.openRecordset(Sql("SELECT * FROM T_Garcons WHERE IdGarcom = 0;"));
        QCOMPARE(waiters.text(QStringLiteral("Nome")), QStringLiteral("CASA"));
        QCOMPARE(waiters.integer(QStringLiteral("IdOrdem")), 1);
        Recordset product = app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = '000';"));
        QCOMPARE(product.integer(QStringLiteral("Digito")), 0);
        QCOMPARE(product.integer(QStringLiteral("IdOrdem")), 1);
        QCOMPARE(product.text(QStringLiteral("Descricao")), QStringLiteral("z"));
        Recordset last = app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = '999';"));
        QCOMPARE(last.integer(QStringLiteral("Digito")), 9);
        Recordset users = app().Database.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
        QCOMPARE(users.text(QStringLiteral("IdUsuario")), QStringLiteral("00"));
        QCOMPARE(users.text(QStringLiteral("Autorizacao")), QStringLiteral("111111111111111"));
        users.moveNext();
        QCOMPARE(users.text(QStringLiteral("Autorizacao")), QStringLiteral("000000000000000"));
        QVERIFY(users.isNull(QStringLiteral("Senha")));
        Recordset table = app().Database.openRecordset(Sql("SELECT * FROM T_Abertas ORDER BY IdMesa;"));
        QCOMPARE(table.text(QStringLiteral("IdMesa")), QStringLiteral("001"));
        QCOMPARE(table.text(QStringLiteral("IdGarcom")), QString(""));
    }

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

    void partlyFilledTableIsLeftAsItIs()
    {
        TestEnvironment env;
        Database& db = env.open();
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Produtos;"));
        for (int n = 0; n < 5; ++n) {
            rs.addNew();
            rs.set(QStringLiteral("IdProduto"), QStringLiteral("10%1").arg(n));
            rs.update();
        }
        env.start();
        QCOMPARE(count("T_Produtos"), 5);
        QCOMPARE(count("T_Abertas"), 80);
    }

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
        rs.set(QStringLiteral("MargemEsquerda"), 3.0);
        rs.set(QStringLiteral("LinhasBranco"), 12.0);
        rs.set(QStringLiteral("PercGarcom"), 12.0);
        rs.set(QStringLiteral("PercCover"), Money::fromUnits(5));
        rs.update();
        env.start();
        QCOMPARE(app().title(), QStringLiteral("BAR DO ZÉ"));
        QCOMPARE(app().Settings.address1, QStringLiteral("RUA A, 1"));
        QCOMPARE(app().Settings.address2, QString(""));
        QCOMPARE(app().Settings.phrase1, QString(""));
        QCOMPARE(app().Settings.phrase2, QStringLiteral("VOLTE SEMPRE"));
        QCOMPARE(app().Settings.leftMargin, 3);
        QCOMPARE(app().Settings.blankLines, 12);
        QCOMPARE(app().Settings.supplier, QStringLiteral("OLVARIS"));
        QCOMPARE(app().Settings.supplierPhone, QStringLiteral("(11) 5555-0101"));
        QCOMPARE(app().ServicePercent, 12);
        QCOMPARE(app().CoverPercent, 0);
    }

    void anyPasswordTurnsSecurityOn_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("withPassword");
        QTest::newRow("no password") << QString() << 0;
        QTest::newRow("a name without password changes nothing") << QString("") << 0;
        QTest::newRow("plain six digits") << QStringLiteral("123456") << 1;
        QTest::newRow("stored hash") << QStringLiteral("pbkdf2-sha256$120000$c2FsdA==$aGFzaA==") << 1;
    }
    void anyPasswordTurnsSecurityOn()
    {
        QFETCH(QString, password);
        QFETCH(int, withPassword);
        TestEnvironment env;
        env.start();
        env.setUser(3, QStringLiteral("MARIA"), password);
        app().Database.close();
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        env.start();
        QCOMPARE(app().PasswordUserCount, withPassword);
        QCOMPARE(opened.screens, QList<Screen>{withPassword ? Screen::Login : Screen::Splash});
        QCOMPARE(app().Users[3].name, QStringLiteral("MARIA"));
        QCOMPARE(app().Users[3].password, password);
        QCOMPARE(app().CurrentUser, 11);
    }

    void failedOpenTakesTheRestorePath_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("wrong password") << true;
        QTest::newRow("missing file") << false;
    }
    void failedOpenTakesTheRestorePath()
    {
        QFETCH(bool, wrongPassword);
        TestEnvironment env;
        if (wrongPassword)
            app().config.databasePassword = QStringLiteral("errada");
        else
            QVERIFY(QFile::remove(env.databasePath()));
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Ended);
        QVERIFY(app().ProgramEnded);
        QVERIFY(opened.screens.isEmpty());
        QCOMPARE(env.dialogs.messages().size(), 1);
        const auto box = env.dialogs.messages().first();
        QCOMPARE(box.kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(box.title, QStringLiteral("Impossível Abrir Banco de Dados"));
        QCOMPARE(box.text, QStringLiteral("O Banco de Dados não foi encontrado.\n"
                                          "Coloque o disquete com a cópia, clique OK e tente novamente."));
        QCOMPARE(env.shell.started.size(), 1);
        QCOMPARE(env.shell.started[0].program, QStringLiteral("arj"));
        QCOMPARE(env.shell.started[0].arguments,
                 (QStringList{QStringLiteral("e"), app().config.restoreArchive, QStringLiteral("-va"), env.folder()}));
        QVERIFY(!app().Database.isOpen());
        if (wrongPassword) {
            // The file is untouched: nothing was seeded into it.
            app().config.databasePassword = Config::load(env.folder()).databasePassword;
            env.open();
            QCOMPARE(count("T_Abertas"), 0);
        }
    }

    // Seeding and loading run in one transaction: a failure in any step,
    // here a trigger refusing one row, leaves every table as it was.
    void failedSeedingChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refusedRow");
        QTest::newRow("a dining table") << QStringLiteral("T_Abertas") << QStringLiteral("NEW.IdMesa = '040'");
        QTest::newRow("a waiter") << QStringLiteral("T_Garcons") << QStringLiteral("NEW.IdGarcom = 12");
        QTest::newRow("a group") << QStringLiteral("T_Grupos") << QStringLiteral("NEW.Digito = 9");
        QTest::newRow("a product") << QStringLiteral("T_Produtos") << QStringLiteral("NEW.IdProduto = '500'");
        QTest::newRow("the settings row") << QStringLiteral("T_Parametros") << QStringLiteral("1");
        QTest::newRow("a user") << QStringLiteral("T_Seguranca") << QStringLiteral("NEW.IdUsuario = '05'");
    }
    void failedSeedingChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, refusedRow);
        TestEnvironment env;
        env.db().execute(Sql(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN %2 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(table, refusedRow)));
        Opened opened;
        opened.watch(Screen::Login);
        opened.watch(Screen::Splash);
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Ended);
        QVERIFY(app().ProgramEnded);
        QVERIFY(opened.screens.isEmpty());
        QCOMPARE(env.dialogs.messages().size(), 1);
        QCOMPARE(env.dialogs.messages().first().title, QStringLiteral("Impossível Abrir Banco de Dados"));
        QCOMPARE(env.shell.started.size(), 1);
        env.open();
        for (const char* t : {"T_Abertas", "T_Garcons", "T_Grupos", "T_Produtos", "T_Parametros", "T_Seguranca"})
            QVERIFY2(count(t) == 0, t);
    }

    void closingTheMap_data()
    {
        QTest::addColumn<bool>("security");
        QTest::newRow("security off ends") << false;
        QTest::newRow("security on returns to the login") << true;
    }
    void closingTheMap()
    {
        QFETCH(bool, security);
        TestEnvironment env;
        env.start();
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
        QCOMPARE(app().Database.isOpen(), true);
    }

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
        auto* splash = new frmSplash;
        splash->show();
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("TAVOLARIA"));
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblProduto"))->text(), QStringLiteral("Tavolaria"));
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("lblVersao"))->text(), QStringLiteral("Versão 2014"));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        snapshot(splash, QStringLiteral("splash"));
        QPointer<frmSplash> guard(splash);
        QTest::mouseClick(splash, Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(opened.screens, QList<Screen>{Screen::Map});
    }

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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
