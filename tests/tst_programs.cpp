#include "AuditStore.h"
#include "Config.h"
#include "Database.h"
#include "Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs one of the two programs as a shell would, with the user's folders
// (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME) under home.
Run run(const char* name, const QStringList& arguments, const QString& home,
        const QMap<QString, QString>& extra = {}, const QStringList& removed = {})
{
    QProcess p;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert(QStringLiteral("HOME"), home);
    vars.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    vars.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        vars.insert(it.key(), it.value());
    for (const QString& r : removed)
        vars.remove(r);
    p.setProcessEnvironment(vars);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(TAVOLARIA_PROGRAMS "/") + QLatin1String(name), arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Every file under a folder with its bytes: "nothing changed" is this, equal.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    for (const QFileInfo& f : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir()) {
            files.insert(f.fileName() + QLatin1Char('/'), {});
            const auto inner = tree(f.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(f.fileName() + QLatin1Char('/') + it.key(), it.value());
        } else {
            QFile file(f.filePath());
            file.open(QIODevice::ReadOnly);
            files.insert(f.fileName(), file.readAll());
        }
    }
    return files;
}

// The modulus-11 check of a CPF written nnn.nnn.nnn-nn.
bool validCpf(const QString& cpf)
{
    if (!QRegularExpression(QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2}$")).match(cpf).hasMatch())
        return false;
    QString d = cpf;
    d.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    auto check = [&](int count) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += d.at(i).digitValue() * (count + 1 - i);
        const int r = 11 - sum % 11;
        return r >= 10 ? 0 : r;
    };
    return check(9) == d.at(9).digitValue() && check(10) == d.at(10).digitValue();
}

int count(Database& db, const QString& sql)
{
    return db.scalar(Sql(sql)).toInt();
}

} // namespace

// The two programs as started from a shell: their command lines, where
// tavolaria-setup puts things and what it refuses.
class TestPrograms : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        for (const char* p : {"tavolaria", "tavolaria-setup"}) {
            const QString name = QLatin1String(p);
            QTest::addRow("%s --help", p) << name << "--help" << QStringLiteral("Uso: ") + name;
            QTest::addRow("%s -h", p) << name << "-h" << QStringLiteral("Uso: ") + name;
            QTest::addRow("%s --version", p) << name << "--version" << QStringLiteral("tavolaria 20.14\n");
        }
    }
    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // Neither needs a display, a configuration or a database.
        const Run r = run(qPrintable(program), {argument}, home.path(), {},
                          {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                           QStringLiteral("QT_QPA_PLATFORM")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(expected), qPrintable(r.out));
        if (argument == QLatin1String("--version")) {
            QVERIFY(r.out.contains(QRegularExpression(QStringLiteral("\\nQt 6\\.\\d+\\.\\d+"))));
            QVERIFY(r.out.contains(QRegularExpression(QStringLiteral("\\nSQLCipher \\d+\\.\\d+\\.\\d+"))));
            QVERIFY(r.out.contains(QStringLiteral("\nLicença: GPL-3.0-or-later")));
        }
        QCOMPARE(tree(home.path()), (QMap<QString, QByteArray>{}));
    }

    void unknownOptionsAreRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("tavolaria --bogus") << "tavolaria" << QStringList{"--bogus"};
        QTest::newRow("tavolaria with a stray argument") << "tavolaria" << QStringList{"pasta"};
        QTest::newRow("tavolaria --config without a file") << "tavolaria" << QStringList{"--config"};
        QTest::newRow("tavolaria-setup --bogus") << "tavolaria-setup" << QStringList{"--bogus"};
        QTest::newRow("tavolaria-setup -x FOLDER") << "tavolaria-setup" << QStringList{"-x", "pasta"};
        QTest::newRow("tavolaria-setup with two folders") << "tavolaria-setup" << QStringList{"a", "b"};
    }
    void unknownOptionsAreRefused()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir home;
        const Run r = run(qPrintable(program), arguments, home.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Uso: ") + program), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Not taken as a folder to set up.
        QCOMPARE(tree(home.path()), (QMap<QString, QByteArray>{}));
    }

    // Without a display the program says so in one line and exits 1, before
    // looking at its configuration.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::newRow("nothing set") << QString() << QString();
        QTest::newRow("a display nobody answers") << ":97" << QString();
        QTest::newRow("X11 asked for, none named") << QString() << "xcb";
        QTest::newRow("Wayland asked for, none named") << QString() << "wayland";
    }
    void noDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QTemporaryDir home;
        QMap<QString, QString> extra;
        QStringList removed{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM"),
                            QStringLiteral("DISPLAY")};
        if (!display.isEmpty()) {
            extra.insert(QStringLiteral("DISPLAY"), display);
            removed.removeAll(QStringLiteral("DISPLAY"));
        }
        if (!platform.isEmpty()) {
            extra.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
            removed.removeAll(QStringLiteral("QT_QPA_PLATFORM"));
        }
        const Run r = run("tavolaria", {}, home.path(), extra, removed);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("tavolaria: não há tela gráfica")), qPrintable(r.err));
    }

    // Without a folder: the configuration in the user's XDG place, private,
    // naming the data folder in the XDG data place; run again, nothing changes.
    void setupMakesTheUsersFiles()
    {
        QTemporaryDir home;
        const Run r = run("tavolaria-setup", {}, home.path());
        QCOMPARE(r.code, 0);
        const QString conf = home.path() + QStringLiteral("/.config/tavolaria/tavolaria.conf");
        const QString data = home.path() + QStringLiteral("/.local/share/tavolaria");
        QVERIFY2(r.out.contains(conf) && r.out.contains(data), qPrintable(r.out));
        QCOMPARE(QFile::permissions(conf) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(data + QStringLiteral("/Dados.mdb")).isFile());
        const Config c = Config::loadFile(conf, home.path());
        QCOMPARE(c.dataFolder, data);
        QVERIFY(c.databasePassword.size() >= 24);
        Database db;
        db.open(c.databasePath(), c.databasePassword);
        // Empty, as the seeding at the first start expects it.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Produtos;")), 0);
        db.close();

        const auto before = tree(home.path());
        const Run again = run("tavolaria-setup", {}, home.path());
        QCOMPARE(again.code, 0);
        QCOMPARE(tree(home.path()), before);
    }

    void setupMakesAPortableFolder()
    {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/caixa, 1");
        const Run r = run("tavolaria-setup", {folder}, home.path());
        QCOMPARE(r.code, 0);
        const Config c = Config::load(folder);
        QCOMPARE(c.dataFolder, folder);
        QVERIFY(QFileInfo(folder + QStringLiteral("/Dados.mdb")).isFile());
        // Nothing went to the user's folders.
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.config")));
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.local")));
    }

    // A terminal of a server: its configuration names the server, private,
    // and no database file comes with it; an existing one is left alone.
    void setupWritesATerminalsConfiguration()
    {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/terminal");
        const QString url = QStringLiteral("host=caixa dbname=tavolaria user=tavolaria_terminal password=x");
        const Run r = run("tavolaria-setup", {QStringLiteral("--terminal"), url, folder}, home.path());
        QCOMPARE(r.code, 0);
        QVERIFY2(!r.out.contains(QStringLiteral("password=x")), qPrintable(r.out));
        const Config c = Config::load(folder);
        QCOMPARE(c.databaseUrl, url);
        QCOMPARE(QFile::permissions(Config::filePath(folder)),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("tavolaria.conf")});
        const Run again =
            run("tavolaria-setup", {QStringLiteral("--terminal"), QStringLiteral("host=outro"), folder},
                home.path());
        QCOMPARE(again.code, 1);
        QCOMPARE(Config::load(folder).databaseUrl, url);
    }

    // The role's name goes into the server's SQL: refused before anything is asked of it.
    void setupRefusesAStrangeRoleName()
    {
        QTemporaryDir home;
        const Run r = run("tavolaria-setup",
                          {QStringLiteral("--server"), QStringLiteral("host=/nenhum dbname=x"),
                           QStringLiteral("--role"), QStringLiteral("a; DROP TABLE t_caixa")},
                          home.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("nome de papel inválido")), qPrintable(r.err));
    }

    // A database without its configuration is never given a new one: the
    // new key would orphan it.
    void setupRefusesToOrphanADatabase_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::newRow("the user's data folder") << false;
        QTest::newRow("a portable folder") << true;
    }
    void setupRefusesToOrphanADatabase()
    {
        QFETCH(bool, portable);
        QTemporaryDir home;
        const QString folder = portable ? home.path() + QStringLiteral("/pdv")
                                        : home.path() + QStringLiteral("/.local/share/tavolaria");
        QVERIFY(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/Dados.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the only copy of the restaurant's data");
        f.close();
        const auto before = tree(home.path());
        const Run r = run("tavolaria-setup", portable ? QStringList{folder} : QStringList{}, home.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("já existe um banco de dados")), qPrintable(r.err));
        QVERIFY(r.err.contains(folder + QStringLiteral("/Dados.mdb")));
        QVERIFY(r.err.contains(QStringLiteral("Restaure o tavolaria.conf")));
        QCOMPARE(tree(home.path()), before);
    }

    // --demo: an example restaurant written into the seeded slots in place.
    // The chain walked from the shell: "íntegro" and exit 0, or the first row that does not fit and exit 1.
    void setupVerifiesTheAuditTrail()
    {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/caixa");
        QCOMPARE(run("tavolaria-setup", {folder}, home.path()).code, 0);
        const Config c = Config::load(folder);
        {
            Database db;
            db.open(c.databasePath(), c.databasePassword);
            for (int n = 1; n <= 3; ++n) {
                AuditRow r;
                r.date = r.utcDate = QDate(2026, 12, 31);
                r.time = r.utcTime = QTime(22, 0, n);
                r.userCode = QStringLiteral("--");
                r.userName = QStringLiteral("--");
                r.action = QStringLiteral("Estorno");
                AuditStore(db).append(r);
            }
        }
        Run r = run("tavolaria-setup", {QStringLiteral("--verify-audit"), folder}, home.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Registro de auditoria íntegro: 3 linhas\n"));
        {
            Database db;
            db.open(c.databasePath(), c.databasePassword);
            db.execute(Sql("UPDATE T_Auditoria SET Acao = 'Estornos' WHERE Sequencia = 2;"));
        }
        r = run("tavolaria-setup", {QStringLiteral("--verify-audit"), folder}, home.path());
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err,
                 QStringLiteral("tavolaria-setup: Registro de auditoria violado na linha 2: o conteúdo não "
                                "confere com a cadeia\n"));
        // Nothing to walk without the configuration.
        r = run("tavolaria-setup", {QStringLiteral("--verify-audit"), home.path() + QStringLiteral("/nada")},
                home.path());
        QCOMPARE(r.code, 2);
    }

    void setupWritesTheDemoRestaurant()
    {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/demo");
        const Run r = run("tavolaria-setup", {QStringLiteral("--demo"), folder}, home.path());
        QCOMPARE(r.code, 0);
        const Config c = Config::load(folder);
        Database db;
        db.open(c.databasePath(), c.databasePassword);
        // The slots are all there, no row added beside them.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Abertas;")), 80);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Garcons;")), 25);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Grupos;")), 10);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Produtos;")), 1000);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Parametros;")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Seguranca;")), 11);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Seguranca WHERE Senha <> '';")), 0);

        const int named =
            count(db, QStringLiteral("SELECT COUNT(*) FROM T_Produtos WHERE Descricao <> 'z';"));
        QVERIFY2(named >= 25 && named <= 40, qPrintable(QString::number(named)));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Produtos WHERE Descricao <> 'z' AND "
                                          "(Preco <= 0 OR Estoque <= 0);")),
                 0);
        // Each product in a named group of its own digit.
        QCOMPARE(
            count(db, QStringLiteral("SELECT COUNT(*) FROM T_Produtos p WHERE p.Descricao <> 'z' AND NOT "
                                     "EXISTS (SELECT 1 FROM T_Grupos g WHERE g.Digito = p.Digito AND "
                                     "g.Descricao <> '');")),
            0);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM T_Grupos WHERE Descricao <> '';")) >= 3);

        const Query waiters(
            db, Sql("SELECT IdGarcom, Nome, CPF FROM T_Garcons WHERE Nome <> '' AND IdGarcom > 0;"));
        QCOMPARE(waiters.size(), 5);
        for (const QueryRow& w : waiters)
            QVERIFY2(validCpf(w.text(QStringLiteral("CPF"))), qPrintable(w.text(QStringLiteral("CPF"))));
        QCOMPARE(db.scalar(Sql("SELECT Nome FROM T_Garcons WHERE IdGarcom = 0;")).toString(),
                 QStringLiteral("CASA"));
        const Query settings(db, Sql("SELECT NomeFantasia, Endereco1, PercGarcom FROM T_Parametros;"));
        QVERIFY(!settings[0].text(QStringLiteral("NomeFantasia")).isEmpty());
        QVERIFY(!settings[0].text(QStringLiteral("Endereco1")).isEmpty());
        QCOMPARE(settings[0].integer(QStringLiteral("PercGarcom")), 10);
        db.close();

        // Only into a new database.
        const auto before = tree(home.path());
        const Run again = run("tavolaria-setup", {QStringLiteral("--demo"), folder}, home.path());
        QCOMPARE(again.code, 1);
        QCOMPARE(tree(home.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
