// The data engine built on SQLCipher 4, as on the next Debian, opening the
// files today's engine (SQLCipher 3) writes.
#include <QTest>

#ifndef TAVOLARIA_NO_SQLCIPHER4

#include "Backup.h"
#include "CipherFile.h"
#include "Config.h"
#include "Database.h"
#include "FileUpgrade.h"
#include "RowDump.h"
#include "Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString Passphrase = QStringLiteral("senha de antes das chaves brutas");

// Runs today's engine on a file; its standard output.
QString cipher3(const QStringList& args, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral(CIPHER3_FILE), args);
    p.waitForFinished(120000);
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList dumpedByToday(const QString& file, const QString& key)
{
    bool ok = false;
    const QString out = cipher3({QStringLiteral("dump"), file, key}, &ok);
    return ok ? out.split(QLatin1Char('\n')) : QStringList{QStringLiteral("(not opened)")};
}

bool madeByToday(const QString& file, const QString& key)
{
    bool ok = false;
    cipher3({QStringLiteral("make"), file, key}, &ok);
    return ok;
}

const QDateTime When(QDate(2027, 1, 2), QTime(10, 30, 0));

} // namespace

class TestSqlCipher4 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(CipherFile::engineMajor(), 4); }

    void aFileOfTodayOpensAndIsWrittenAnewOnce_data()
    {
        QTest::addColumn<bool>("passphrase");
        QTest::newRow("raw key") << false;
        QTest::newRow("passphrase of an earlier version") << true;
    }
    void aFileOfTodayOpensAndIsWrittenAnewOnce()
    {
        QFETCH(bool, passphrase);
        QTemporaryDir dir;
        Config::writeNew(dir.path());
        if (passphrase)
            Config::storeValue(Config::filePath(dir.path()), "DatabasePassword", Passphrase);
        Config config = Config::load(dir.path());
        const QString oldKey = config.databasePassword;
        QVERIFY(madeByToday(config.databasePath(), oldKey));
        const QStringList before = dumpedByToday(config.databasePath(), oldKey);
        QVERIFY(before.size() > 20);

        Database db;
        const QString kept = FileUpgrade::open(db, config, When);
        QVERIFY(!kept.isEmpty());
        QCOMPARE(QFileInfo(kept).absolutePath(), dir.filePath(QStringLiteral("reserva")));
        QVERIFY(!db.olderFileFormat());
        QCOMPARE(rowDump(db), before);
        QCOMPARE(QFile::permissions(config.databasePath()) &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // The configuration on the disk has the key the file now opens with.
        const Config reread = Config::load(dir.path());
        QVERIFY(CipherFile::isRawKey(reread.databasePassword));
        QCOMPARE(reread.databasePassword, config.databasePassword);
        QCOMPARE(reread.recoveryPassword, passphrase ? oldKey : QString());
        QCOMPARE(passphrase, reread.databasePassword != oldKey);

        // The second start finds nothing to do.
        db.close();
        Config again = Config::load(dir.path());
        QVERIFY(FileUpgrade::open(db, again, When.addDays(1)).isEmpty());
        QCOMPARE(rowDump(db), before);
        QCOMPARE(Backup::datedCopies(config.fallbackDatabase), QStringList{kept});

        // The original, as it was, for going back to the old system.
        QCOMPARE(dumpedByToday(kept, oldKey), before);
    }

    void anOldBackupIsRestoredInTheNewFormat()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("pendrive/dados.mdb"));
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        QVERIFY(madeByToday(copy, Passphrase));
        const QStringList before = dumpedByToday(copy, Passphrase);

        const QString live = dir.filePath(QStringLiteral("Dados.mdb"));
        const QString key = Config::newDatabaseKey();
        Database db;
        db.create(live, key);
        Schema::create(db);
        Backup::restore(db, copy, key, dir.filePath(QStringLiteral("reserva/Dados-antes.mdb")), Passphrase);
        QCOMPARE(rowDump(db), before);
        db.reopen();
        QVERIFY(!db.olderFileFormat());

        // One already under this machine's key is brought to the format all the same.
        const QString sameKey = dir.filePath(QStringLiteral("pendrive/mesma.mdb"));
        QVERIFY(madeByToday(sameKey, key));
        Backup::restore(db, sameKey, key, dir.filePath(QStringLiteral("reserva/Dados-antes-2.mdb")));
        db.reopen();
        QVERIFY(!db.olderFileFormat());
        QCOMPARE(rowDump(db), before);

        // And a copy made now opens again, in the same format.
        const QString fresh = dir.filePath(QStringLiteral("pendrive/nova.mdb"));
        Backup::copyTo(db, fresh, key);
        QVERIFY(!Backup::check(fresh, key));
    }
};

#else

class TestSqlCipher4 : public QObject
{
    Q_OBJECT
private slots:
    void skipped() { QSKIP("The SQLCipher 4 source could not be fetched from the npm registry"); }
};

#endif

QTEST_GUILESS_MAIN(TestSqlCipher4)
#include "tst_sqlcipher4.moc"
