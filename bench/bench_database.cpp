// Times the database work that sits on the screens' hot paths: opening the
// encrypted file, reading the whole catalogue, recording one item, and one
// keyed SELECT with its statement kept prepared beside one compiled anew.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_database
#include "AppState.h"
#include "Database.h"
#include "Recordset.h"
#include "TestEnvironment.h"
#include "Transaction.h"

#include <QElapsedTimer>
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
