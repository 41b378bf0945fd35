#include "Config.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(c.databasePassword.size(), 6);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{9}$")).match(c.supplierAccessCode).hasMatch());
        QCOMPARE(c.dataFolder, dir.path());
        QCOMPARE(c.databasePath(), dir.path() + QStringLiteral("/Dados.mdb"));
        QCOMPARE(c.archiverCommand, QStringLiteral("arj"));
        QCOMPARE(c.receiptPrintCommand, dir.path() + QStringLiteral("/Impress"));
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
        QCOMPARE(QFile::permissions(Config::filePath(dir.path())) & QFileDevice::ReadOther, QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
