// Times the database work that sits on the screens' hot paths: opening the
// encrypted file, reading the whole catalogue and recording one item.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_database
#include "AppState.h"
#include "Recordset.h"
#include "TestEnvironment.h"
#include "Transaction.h"

#include <QTest>

class BenchDatabase : public QObject
{
    Q_OBJECT
private slots:
    void openEncryptedFile()
    {
        TestEnvironment env;
        env.start();
        QBENCHMARK { app().Database.reopen(); }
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
            Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Pedidos WHERE IdPedido = ?;", {QStringLiteral("000001")}));
            rs.addNew();
            rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
            rs.set(QStringLiteral("IdOrdem"), ++line);
            rs.update();
            Recordset product = app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = ?;", {QStringLiteral("101")}));
            product.edit();
            product.set(QStringLiteral("Estoque"), product.number(QStringLiteral("Estoque")) - 1);
            product.update();
            t.commit();
        }
    }
};

QTEST_MAIN(BenchDatabase)
#include "bench_database.moc"
