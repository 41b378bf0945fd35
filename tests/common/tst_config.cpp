#include "Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard
{
public:
    EnvGuard(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void newFileHasPrivateRandomSecrets()
    {
        QTemporaryDir dir;
        Config::writeNew(dir.path());
        const QString path = Config::filePath(dir.path());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOwner;
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
        const Config c = Config::load(dir.path());
        // A raw 256-bit key, read back exactly as SQLCipher takes it.
        QVERIFY(QRegularExpression(QStringLiteral("^x'[0-9A-F]{64}'$")).match(c.databasePassword).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{9}$")).match(c.supplierAccessCode).hasMatch());
        QCOMPARE(c.dataFolder, dir.path());
        QCOMPARE(c.databasePath(), dir.path() + QStringLiteral("/Dados.mdb"));
        QCOMPARE(c.archiverCommand, QStringLiteral("arj"));
        QCOMPARE(c.receiptPrintCommand,
                 QDir::cleanPath(dir.path() + QStringLiteral("/../lib/tavolaria/tavolaria-recibo")));
        QVERIFY(c.pdfFolder.isEmpty());
        QVERIFY(!c.calculatorCommand.isEmpty());

        QTemporaryDir other;
        Config::writeNew(other.path());
        QVERIFY(Config::load(other.path()).databasePassword != c.databasePassword ||
                Config::load(other.path()).supplierAccessCode != c.supplierAccessCode);
    }

    void existingFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        Config::writeNew(dir.path());
        const QString before = Config::load(dir.path()).databasePassword;
        QVERIFY_THROWS_EXCEPTION(ConfigError, Config::writeNew(dir.path()));
        QCOMPARE(Config::load(dir.path()).databasePassword, before);
    }

    void badFilesAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("no password") << QByteArray("[General]\nSupplierAccessCode=ABCDEFGHI\n");
        QTest::newRow("damaged") << QByteArray("[General\nDatabasePassword=abc\n\xff\xfe[[[");
    }
    void badFilesAreReported()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        if (!content.isEmpty()) {
            QFile f(Config::filePath(dir.path()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        bool failed = false;
        try {
            Config::load(dir.path());
        } catch (const ConfigError& e) {
            failed = true;
            QVERIFY(e.message().contains(Config::filePath(dir.path())));
        }
        QVERIFY(failed);
    }

    void relativeFoldersAreTakenFromTheProgramFolder()
    {
        QTemporaryDir dir;
        QFile f(Config::filePath(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nDatabasePassword=x1y2z3\nSupplierAccessCode=abcdefghi\nDataFolder=dados\n"
                "PdfFolder=pdf\n");
        f.close();
        const Config c = Config::load(dir.path());
        QCOMPARE(c.dataFolder, dir.path() + QStringLiteral("/dados"));
        QCOMPARE(c.pdfFolder, dir.path() + QStringLiteral("/pdf"));
        QCOMPARE(c.supplierAccessCode, QStringLiteral("ABCDEFGHI"));
        // Loosened permissions are tightened again: the file holds secrets.
        QCOMPARE(QFile::permissions(Config::filePath(dir.path())) & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
    }

    // Values are read whole, as written: no list, comment or escape syntax.
    void valuesAreReadWhole_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("comma") << QByteArray("DatabasePassword=ab,cde") << QStringLiteral("ab,cde");
        QTest::newRow("semicolon") << QByteArray("DatabasePassword=abc;de") << QStringLiteral("abc;de");
        QTest::newRow("hash and space") << QByteArray("DatabasePassword=a#b c") << QStringLiteral("a#b c");
        QTest::newRow("quotes") << QByteArray("DatabasePassword=\"q\"") << QStringLiteral("\"q\"");
        QTest::newRow("backslash") << QByteArray("DatabasePassword=a\\tb") << QStringLiteral("a\\tb");
        QTest::newRow("equals sign") << QByteArray("DatabasePassword=k=v=w") << QStringLiteral("k=v=w");
        QTest::newRow("percent") << QByteArray("DatabasePassword=%U50") << QStringLiteral("%U50");
        QTest::newRow("spaces around") << QByteArray("  DatabasePassword =  x1 ") << QStringLiteral("x1");
        QTest::newRow("accents") << QByteArray("DatabasePassword=s\xc3\xa9nha")
                                 << QStringLiteral("s\u00e9nha");
        QTest::newRow("CRLF") << QByteArray("DatabasePassword=crlf1\r") << QStringLiteral("crlf1");
        QTest::newRow("six characters of an old file")
            << QByteArray("DatabasePassword=k3Y9qz") << QStringLiteral("k3Y9qz");
    }
    void valuesAreReadWhole()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        QTemporaryDir dir;
        writeFile(Config::filePath(dir.path()),
                  "# comment\n[General]\n" + line + "\nSupplierAccessCode=ABCDEFGHI\n; other comment\n");
        const Config c = Config::load(dir.path());
        QCOMPARE(c.databasePassword, password);
        QCOMPARE(c.supplierAccessCode, QStringLiteral("ABCDEFGHI"));
    }

    void keysOfOtherSectionsAreNotOurs()
    {
        QTemporaryDir dir;
        writeFile(Config::filePath(dir.path()),
                  "[General]\nDatabasePassword=mine\n[Other]\nDatabasePassword=theirs\n");
        QCOMPARE(Config::load(dir.path()).databasePassword, QStringLiteral("mine"));
    }

    void writtenValuesReadBackUnchanged()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("da,dos;1 #%1 \u00e1"));
        const QString path = dir.filePath(QStringLiteral("cfg/tavolaria/tavolaria.conf"));
        Config::writeNewFile(path, data);
        const Config c = Config::loadFile(path, dir.path());
        QCOMPARE(c.dataFolder, data);
        QCOMPARE(c.databasePath(), data + QStringLiteral("/Dados.mdb"));
        QCOMPARE(c.file, path);
        QVERIFY(c.databasePassword.size() >= 24);
        // A value that would not read back is refused, and nothing is written.
        const QString other = dir.filePath(QStringLiteral("other.conf"));
        QVERIFY_THROWS_EXCEPTION(ConfigError, Config::writeNewFile(other, QStringLiteral("/dados ")));
        QVERIFY(!QFileInfo::exists(other));
    }

    // A server's password given in DatabaseUrl never shows in a message, in
    // any form libpq reads.
    void serverPasswordIsNeverShown_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("keyword") << QStringLiteral(
                                        "host=caixa dbname=tavolaria password=S3gr3d0 user=tavolaria")
                                 << QStringLiteral("host=caixa dbname=tavolaria password=*** user=tavolaria");
        QTest::newRow("spaced") << QStringLiteral("host=caixa password = S3gr3d0")
                                << QStringLiteral("host=caixa password=***");
        QTest::newRow("quoted") << QStringLiteral("password='a b\\' c' host=caixa")
                                << QStringLiteral("password=*** host=caixa");
        QTest::newRow("uri") << QStringLiteral("postgresql://tavolaria:S3gr3d0@caixa/tavolaria")
                             << QStringLiteral("postgresql://tavolaria:***@caixa/tavolaria");
        QTest::newRow("none") << QStringLiteral("host=caixa user=tavolaria sslmode=verify-full")
                              << QStringLiteral("host=caixa user=tavolaria sslmode=verify-full");
    }
    void serverPasswordIsNeverShown()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        Config c;
        c.databaseUrl = url;
        QCOMPARE(c.databaseUrlShown(), shown);
    }

    // The file holds secrets: one loosened by hand is made private again
    // when it is read.
    void loosenedFileIsMadePrivateAgain()
    {
        QTemporaryDir dir;
        Config::writeNew(dir.path());
        const QString path = Config::filePath(dir.path());
        QFile conf(path);
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("DatabaseUrl=host=caixa password=S3gr3d0\n");
        conf.close();
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        const Config c = Config::load(dir.path());
        QCOMPARE(c.databaseUrl, QStringLiteral("host=caixa password=S3gr3d0"));
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void newUserFileIsPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cfg/tavolaria/tavolaria.conf"));
        Config::writeNewFile(path, dir.filePath(QStringLiteral("data")));
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto folder = QFile::permissions(QFileInfo(path).absolutePath());
        QCOMPARE(folder & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY_THROWS_EXCEPTION(ConfigError,
                                 Config::writeNewFile(path, dir.filePath(QStringLiteral("data"))));
    }

    // Relative paths are taken from the file's folder, commands named
    // without a folder from the PATH; the receipt goes to the data folder.
    void pathsOfAUserFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cfg/tavolaria.conf"));
        writeFile(path, "DatabasePassword=x\nDataFolder=../dados\nPdfFolder=pdf\nFallbackDatabase=r/D.mdb\n"
                        "ReceiptPrintCommand=lpr\nArchiverCommand=bin/arj\n");
        const Config c = Config::loadFile(path, dir.filePath(QStringLiteral("bin")));
        QCOMPARE(c.dataFolder, dir.filePath(QStringLiteral("dados")));
        QCOMPARE(c.pdfFolder, dir.filePath(QStringLiteral("cfg/pdf")));
        QCOMPARE(c.fallbackDatabase, dir.filePath(QStringLiteral("cfg/r/D.mdb")));
        QCOMPARE(c.receiptFile(), dir.filePath(QStringLiteral("dados/file.tmp")));
        QCOMPARE(c.receiptPrintCommand, QStringLiteral("lpr"));
        QCOMPARE(c.archiverCommand, dir.filePath(QStringLiteral("cfg/bin/arj")));
        QCOMPARE(c.programFolder, dir.filePath(QStringLiteral("bin")));
    }

    void userPlacesFollowXdg_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("data");
        QTest::newRow("unset") << QByteArray() << QByteArray() << "home/.config/tavolaria/tavolaria.conf"
                               << "home/.local/share/tavolaria";
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << "home/.config/tavolaria/tavolaria.conf"
                               << "home/.local/share/tavolaria";
        QTest::newRow("relative is ignored")
            << QByteArray("rel") << QByteArray("rel") << "home/.config/tavolaria/tavolaria.conf"
            << "home/.local/share/tavolaria";
        QTest::newRow("set") << QByteArray("/xdg/c") << QByteArray("/xdg/d")
                             << "/xdg/c/tavolaria/tavolaria.conf"
                             << "/xdg/d/tavolaria";
    }
    void userPlacesFollowXdg()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, file);
        QFETCH(QString, data);
        QTemporaryDir dir;
        EnvGuard home("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        EnvGuard config("XDG_CONFIG_HOME", configHome);
        EnvGuard share("XDG_DATA_HOME", dataHome);
        auto place = [&](const QString& p) { return p.startsWith(QLatin1Char('/')) ? p : dir.filePath(p); };
        QCOMPARE(Config::userFile(), place(file));
        QCOMPARE(Config::userDataFolder(), place(data));
    }

    // The file given on the command line, else the one beside the program,
    // else the user's.
    void lookupOrder_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("givenExists");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("found");
        QTest::newRow("given wins") << true << true << true << true << "given.conf";
        QTest::newRow("a missing given file is not replaced") << true << false << true << true << "";
        QTest::newRow("beside the program") << false << false << true << true << "bin/tavolaria.conf";
        QTest::newRow("the user's") << false << false << false << true << "xdg/tavolaria/tavolaria.conf";
        QTest::newRow("none") << false << false << false << false << "";
    }
    void lookupOrder()
    {
        QFETCH(bool, given);
        QFETCH(bool, givenExists);
        QFETCH(bool, beside);
        QFETCH(bool, user);
        QFETCH(QString, found);
        QTemporaryDir dir;
        EnvGuard config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
        const QString program = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(program);
        if (givenExists)
            writeFile(dir.filePath(QStringLiteral("given.conf")), "DatabasePassword=g\n");
        if (beside)
            writeFile(Config::filePath(program), "DatabasePassword=b\n");
        if (user)
            writeFile(Config::userFile(), "DatabasePassword=u\n");
        const QString givenFile = given ? dir.filePath(QStringLiteral("given.conf")) : QString();
        QCOMPARE(Config::find(givenFile, program), found.isEmpty() ? QString() : dir.filePath(found));
        const QStringList places = Config::searchedPlaces(givenFile, program);
        QCOMPARE(places.size(), given ? 1 : 2);
        if (!given)
            QCOMPARE(places, (QStringList{Config::filePath(program), Config::userFile()}));
    }

    void storingOneValueKeepsTheOtherLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("added under [General]")
            << QStringLiteral("[General]\nDatabasePassword=abc\n[Outro]\nRecoveryKey=deles\n")
            << QStringLiteral(
                   "[General]\nRecoveryKey=novo\nDatabasePassword=abc\n[Outro]\nRecoveryKey=deles\n");
        QTest::newRow("replaced, any case")
            << QStringLiteral("# nota\nDatabasePassword=abc\nrecoverykey = velho\nPdfFolder=\n")
            << QStringLiteral("# nota\nDatabasePassword=abc\nRecoveryKey=novo\nPdfFolder=\n");
        QTest::newRow("no section header") << QStringLiteral("DatabasePassword=abc\n")
                                           << QStringLiteral("RecoveryKey=novo\nDatabasePassword=abc\n");
    }
    void storingOneValueKeepsTheOtherLines()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QTemporaryDir dir;
        const QString path = Config::filePath(dir.path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before.toUtf8());
        f.close();
        Config::storeValue(path, "RecoveryKey", QStringLiteral("novo"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), after);
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QCOMPARE(Config::load(dir.path()).recoveryKey, QStringLiteral("novo"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
