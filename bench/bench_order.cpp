// Times recording one item on a long order: each recording rewrites the
// order with the product and the day's sales in one transaction.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_order
#include "AppState.h"
#include "OrderStore.h"
#include "Recordset.h"
#include "TestEnvironment.h"

#include <QTest>

class BenchOrder : public QObject
{
    Q_OBJECT
private slots:
    void recordOnALongOrder_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("10 lines") << 10;
        QTest::newRow("100 lines") << 100;
        QTest::newRow("500 lines") << 500;
    }
    void recordOnALongOrder()
    {
        QFETCH(int, lines);
        TestEnvironment env;
        env.start();
        {
            Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Abertas WHERE IdMesa = '001';"));
            rs.edit();
            rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
            rs.set(QStringLiteral("IdGarcom"), QStringLiteral("0"));
            rs.update();
        }
        OrderStore store(app().Database);
        OrderLines order;
        for (int i = 0; i < lines; ++i)
            order.append({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("X"), 1, Money::fromCents(100)});
        const OrderSnapshot after{QStringLiteral("000001"), &order, QStringLiteral("ANA"), Money(), QTime(20, 0, 0)};
        QBENCHMARK { store.record(QStringLiteral("000"), 1, QDate(2026, 12, 31), QTime(20, 0, 0), after); }
    }
};

QTEST_MAIN(BenchOrder)
#include "bench_order.moc"
