// A database file of an earlier version, keyed with a passphrase, brought
// to a raw key at the start: once, safely, and with its backups still
// opening with the owner's sheet.
#include "AppState.h"
#include "Backup.h"
#include "BackupModel.h"
#include "CipherFile.h"
#include "Config.h"
#include "Database.h"
#include "DemoRestaurant.h"
#include "FileUpgrade.h"
#include "Query.h"
#include "RecoverySheet.h"
#include "Schema.h"
#include "SmallDisk.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Passphrase = QStringLiteral("Kq7ZmR2tXw9PbN4cVd8FhJ3sLg6YeA5u");
const QDateTime When(QDate(2027, 1, 2), QTime(10, 30, 0));

QStringList contents(Database& db)
{
    QStringList all;
    for (const Schema::Table& t : Schema::tables())
        for (const QueryRow& row :
             Query(db, Sql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid;").arg(t.name)))) {
            QStringList values{t.name};
            for (int i = 0; i < row.columnCount(); ++i)
                values << row.value(i).toString();
            all << values.join(QLatin1Char('|'));
        }
    return all;
}

// A shop as an earlier version left it: the demo restaurant under a passphrase.
struct OldShop
{
    QTemporaryDir dir;
    Config config;
    QStringList rows;

    OldShop()
    {
        Config::writeNew(dir.path());
        Config::storeValue(Config::filePath(dir.path()), "DatabasePassword", Passphrase);
        config = Config::load(dir.path());
        Database db;
        db.create(config.databasePath(), Passphrase);
        Schema::create(db);
        DemoRestaurant::write(db);
        rows = contents(db);
    }
    Config reread() const { return Config::load(dir.path()); }
};

} // namespace

class TestFileUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void aPassphraseIsReplacedByARawKeyOnce()
    {
        OldShop shop;
        Database db;
        const QString kept = FileUpgrade::open(db, shop.config, When);
        QVERIFY(!kept.isEmpty());
        QCOMPARE(contents(db), shop.rows);
        QVERIFY(CipherFile::isRawKey(shop.config.databasePassword));
        const Config reread = shop.reread();
        QCOMPARE(reread.databasePassword, shop.config.databasePassword);
        QCOMPARE(reread.recoveryPassword, Passphrase);
        QCOMPARE(modeOf(reread.databasePath()), 0600);
        QCOMPARE(modeOf(kept), 0600);
        QVERIFY(!QFileInfo::exists(reread.databasePath() + QStringLiteral(".gravando")));
        db.close();
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(reread.databasePath(), Passphrase));

        // The original is kept as it was, with its old key.
        Database original;
        original.open(kept, Passphrase);
        QCOMPARE(contents(original), shop.rows);
        original.close();

        Config again = shop.reread();
        QVERIFY(FileUpgrade::open(db, again, When.addDays(1)).isEmpty());
        QCOMPARE(again.databasePassword, reread.databasePassword);
        QCOMPARE(Backup::datedCopies(again.fallbackDatabase), QStringList{kept});
    }

    // Stopped after the configuration learnt the new key, before the rename.
    void anUpgradeStoppedHalfWayIsFinished()
    {
        OldShop shop;
        const QString key = Config::newDatabaseKey();
        Config::storeValue(shop.config.file, "RecoveryPassword", Passphrase);
        Config::storeValue(shop.config.file, "DatabasePassword", key);
        Config config = shop.reread();
        Database db;
        QVERIFY(!FileUpgrade::open(db, config, When).isEmpty());
        QCOMPARE(config.databasePassword, key);
        QCOMPARE(shop.reread().databasePassword, key);
        QCOMPARE(contents(db), shop.rows);
    }

    void aNewFileNeedsNothing()
    {
        QTemporaryDir dir;
        Config::writeNew(dir.path());
        Config config = Config::load(dir.path());
        {
            Database db;
            db.create(config.databasePath(), config.databasePassword);
            Schema::create(db);
        }
        Database db;
        QVERIFY(FileUpgrade::open(db, config, When).isEmpty());
        QVERIFY(db.isOpen());
        QCOMPARE(Backup::datedCopies(config.fallbackDatabase), QStringList());
    }

    // The sheet made before the upgrade wraps the passphrase: the copies are
    // written with it until a new sheet is made, and each opens with its code.
    void backupsStillOpenWithTheOwnersSheet()
    {
        OldShop shop;
        const QString oldCode = RecoverySheet::renew(shop.config);
        Database db;
        const QString kept = FileUpgrade::open(db, shop.config, When);
        QTemporaryDir stick;
        const QString copy = stick.filePath(QStringLiteral("dados.mdb"));
        MapRequests requests;
        AppState nobody; // security off: the audit names no one
        BackupModel screen(db, shop.config.databasePath(), shop.config, requests, nobody);
        QCOMPARE(screen.Save(Volume{stick.path(), QStringLiteral("PENDRIVE"), true}).text,
                 BackupModel::savedText());
        std::optional<Config::Secrets> secrets = RecoverySheet::open(oldCode, Backup::readKey(copy));
        QVERIFY(secrets);
        QVERIFY(!Backup::check(copy, secrets->databasePassword));

        const QString newCode = RecoverySheet::renew(shop.config);
        QVERIFY(shop.reread().recoveryPassword.isEmpty());
        Backup::copyTo(db, copy, shop.config.backupPassword(), shop.config.recoveryKey);
        secrets = RecoverySheet::open(newCode, Backup::readKey(copy));
        QVERIFY(secrets);
        QCOMPARE(secrets->databasePassword, shop.config.databasePassword);
        Backup::check(copy, secrets->databasePassword);

        // A copy of before the upgrade comes back under today's key.
        Backup::restore(db, kept, shop.config.databasePassword, {}, Passphrase);
        QCOMPARE(contents(db), shop.rows);
        db.reopen();
    }
};

QTEST_GUILESS_MAIN(TestFileUpgrade)
#include "tst_fileupgrade.moc"
