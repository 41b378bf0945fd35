// Times the database work that sits on the screens' hot paths: opening the
// encrypted file, reading the whole catalogue, recording one item, and one
// keyed SELECT with its statement kept prepared beside one compiled anew.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_database
#include "AppState.h"
#include "BenchSupport.h"
#include "Config.h"
#include "Database.h"
#include "Recordset.h"
#include "Schema.h"
#include "TestEnvironment.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

class BenchDatabase : public QObject
{
    Q_OBJECT
private slots:
    void openEncryptedFile()
    {
        TestEnvironment env;
        env.start();
        QBENCHMARK
        {
            app().Database.reopen();
        }
    }

    // The open a start makes, on a file with a raw key (every new file, and
    // every older one after its first start) beside the passphrase the files
    // had before: its key derivation ran at each open.
    void openRawKeyBesidePassphrase()
    {
        QTemporaryDir dir;
        const QString rawFile = dir.filePath(QStringLiteral("raw.mdb"));
        const QString rawKey = Config::newDatabaseKey();
        const QString phraseFile = dir.filePath(QStringLiteral("phrase.mdb"));
        const QString phrase = QStringLiteral("Kq7ZmR2tXw9PbN4cVd8FhJ3sLg6YeA5u");
        for (const auto& [file, key] : {std::pair{rawFile, rawKey}, std::pair{phraseFile, phrase}}) {
            Database db;
            db.create(file, key);
            Schema::create(db);
        }
        Database db;
        const Bench::Beside b = Bench::timedBeside([&]() { db.open(rawFile, rawKey); },
                                                   [&]() { db.open(phraseFile, phrase); }, 20);
        qInfo("open: %.2f ms raw key (worst %.2f), %.2f ms passphrase (worst %.2f), %.2fx", b.figure.median,
              b.figure.worst, b.baseline.median, b.baseline.worst, b.baseline.median / b.figure.median);
    }

    void readCatalogueSorted()
    {
        TestEnvironment env;
        env.start();
        QBENCHMARK
        {
            Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Produtos ORDER BY Descricao;"));
            QCOMPARE(rs.recordCount(), 1000);
        }
    }

    void recordOneItemDurably()
    {
        TestEnvironment env;
        env.start();
        qint64 line = 0;
        QBENCHMARK
        {
            Transaction t(app().Database);
            Recordset rs = app().Database.openRecordset(
                Sql("SELECT * FROM T_Pedidos WHERE IdPedido = ?;", {QStringLiteral("000001")}));
            rs.addNew();
            rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
            rs.set(QStringLiteral("IdOrdem"), ++line);
            rs.update();
            Recordset product = app().Database.openRecordset(
                Sql("SELECT * FROM T_Produtos WHERE IdProduto = ?;", {QStringLiteral("101")}));
            product.edit();
            product.set(QStringLiteral("Estoque"), product.number(QStringLiteral("Estoque")) - 1);
            product.update();
            t.commit();
        }
    }

    // One figure, two ways: the same SELECT by key from the connection's
    // statement cache, and with the cache off so that every run compiles it.
    void keyedSelectCachedAndCompiled()
    {
        TestEnvironment env;
        env.start();
        Database& db = app().Database;
        const int runs = 20000;
        auto perRun = [&] {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < runs; ++i)
                db.scalar(Sql(QStringLiteral("SELECT Preco FROM T_Produtos WHERE IdProduto = ?;"),
                              {QString::number(i % 1000).rightJustified(3, QLatin1Char('0'))}));
            return double(timer.nsecsElapsed()) / runs / 1000.0;
        };
        const int capacity = db.statementCacheCapacity();
        perRun(); // warm the file's pages
        const double cached = perRun();
        db.setStatementCacheCapacity(0);
        const double compiled = perRun();
        db.setStatementCacheCapacity(capacity);
        qInfo("keyed SELECT: %.2f us cached, %.2f us compiled each run, %.1fx", cached, compiled,
              compiled / cached);
    }
};

QTEST_MAIN(BenchDatabase)
#include "bench_database.moc"
