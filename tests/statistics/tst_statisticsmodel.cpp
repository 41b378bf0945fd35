// The statistics' rules without windows: the elapsed time, the two
// rankings, and the model's views and minute watch over a fixed clock.
#include "Statistics.h"
#include "StatisticsFixture.h"

#include <QTest>

class TestStatisticsModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<StatisticsFixture> f;

    static QStringList tables(const std::vector<Rank>& ranks, int count)
    {
        QStringList out;
        for (int i = 0; i < count && i < int(ranks.size()); ++i)
            out << ranks[size_t(i)].table + QLatin1Char('=') + ranks[size_t(i)].value +
                       (ranks[size_t(i)].zero ? QStringLiteral("/grey") : QStringLiteral("/red"));
        return out;
    }

private slots:
    void init() { f = std::make_unique<StatisticsFixture>(); }
    void cleanup() { f.reset(); }

    void elapsed_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDate>("openedOn");
        QTest::addColumn<QTime>("openedAt");
        QTest::addColumn<QTime>("lastItemAt"); // 00:00:00: no item yet
        QTest::addColumn<QString>("expected");
        const QDate day(2026, 12, 31);
        const QDate next(2027, 1, 1);
        const QTime none(0, 0);
        QTest::newRow("25 minutes today")
            << day << QTime(20, 40) << day << QTime(19, 0) << QTime(20, 15) << "00:25:00";
        QTest::newRow("nothing since")
            << day << QTime(20, 15) << day << QTime(19, 0) << QTime(20, 15) << "00:00:00";
        QTest::newRow("clock behind the item")
            << day << QTime(20, 0) << day << QTime(19, 0) << QTime(20, 0, 30) << "00:00:00";
        QTest::newRow("an item before midnight seen after")
            << next << QTime(0, 0) << day << QTime(23, 50) << QTime(23, 53) << "00:07:00";
        QTest::newRow("opened before midnight, item after")
            << next << QTime(1, 0) << day << QTime(22, 0) << QTime(0, 30) << "00:30:00";
        QTest::newRow("yesterday 23:00 seen at 01:00")
            << next << QTime(1, 0) << day << QTime(19, 0) << QTime(23, 0) << "02:00:00";
        QTest::newRow("no item: from the opening")
            << day << QTime(20, 45) << day << QTime(20, 0) << none << "00:45:00";
        QTest::newRow("no item, opened before midnight")
            << next << QTime(0, 15) << day << QTime(23, 30) << none << "00:45:00";
        QTest::newRow("a day or more is the longest")
            << next << QTime(22, 0) << day << QTime(19, 0) << QTime(22, 0) << "23:59:59";
        QTest::newRow("the same day of the next month is not today")
            << QDate(2027, 1, 31) << QTime(20, 40) << day << QTime(19, 0) << QTime(20, 15) << "23:59:59";
    }
    void elapsed()
    {
        QFETCH(QDate, today);
        QFETCH(QTime, now);
        QFETCH(QDate, openedOn);
        QFETCH(QTime, openedAt);
        QFETCH(QTime, lastItemAt);
        QFETCH(QString, expected);
        QCOMPARE(Format::time(Statistics::elapsed(today, now, openedOn, openedAt, lastItemAt)), expected);
    }

    void consumptionRanking_data()
    {
        QTest::addColumn<QList<int>>("open");      // table numbers
        QTest::addColumn<QList<qint64>>("cents");  // their totals
        QTest::addColumn<QStringList>("expected"); // the first ranks
        QTest::newRow("no open table") << QList<int>{} << QList<qint64>{}
                                       << QStringList{"001=0,00/grey", "002=0,00/grey", "003=0,00/grey"};
        QTest::newRow("ties by table number")
            << QList<int>{30, 7, 12} << QList<qint64>{1500, 1500, 99999}
            << QStringList{"012=999,99/red", "007=15,00/red", "030=15,00/red", "001=0,00/grey"};
        QTest::newRow("thousands point")
            << QList<int>{5} << QList<qint64>{123456} << QStringList{"005=1.234,56/red", "001=0,00/grey"};
        QTest::newRow("an open table at zero ranks in table order")
            << QList<int>{4, 2} << QList<qint64>{0, 100}
            << QStringList{"002=1,00/red", "001=0,00/grey", "003=0,00/grey", "004=0,00/grey"};
    }
    void consumptionRanking()
    {
        QFETCH(QList<int>, open);
        QFETCH(QList<qint64>, cents);
        QFETCH(QStringList, expected);
        for (int i = 0; i < open.size(); ++i)
            f->openTable(open[i], Money::fromCents(cents[i]), f->env->clock.date, QTime(20, 0));
        StatisticsModel model(app().Database, f->env->clock);
        model.open();
        QVERIFY(!model.timeViewShown());
        QCOMPARE(model.title(), QStringLiteral("CONSUMO DAS MESAS ABERTAS"));
        QCOMPARE(int(model.ranks().size()), 80);
        QCOMPARE(tables(model.ranks(), int(expected.size())), expected);
        QCOMPARE(model.ranks().back().table,
                 open.contains(80) ? model.ranks().back().table : QStringLiteral("080"));
    }

    void rankingsOfUnorderedRows()
    {
        auto figures = [](const char* table, qint64 cents, const char* difference) {
            TableRow f;
            f.table = QLatin1String(table);
            f.total = Money::fromCents(cents);
            if (difference)
                f.difference = QTime::fromString(QLatin1String(difference), QStringLiteral("HH:mm:ss"));
            return f;
        };
        const std::vector<TableRow> rows = {figures("030", 1500, "00:10:00"), figures("002", 0, nullptr),
                                            figures("007", 1500, "00:10:00"), figures("001", 0, "00:00:00"),
                                            figures("012", 2000, "01:00:00")};
        QCOMPARE(tables(Statistics::byConsumption(rows), 5),
                 (QStringList{"012=20,00/red", "007=15,00/red", "030=15,00/red", "001=0,00/grey",
                              "002=0,00/grey"}));
        QCOMPARE(tables(Statistics::byWaitingTime(rows), 5),
                 (QStringList{"012=01:00:00/red", "007=00:10:00/red", "030=00:10:00/red", "001=00:00:00/grey",
                              "002=00:00:00/grey"}));
    }

    void waitingRanking_data()
    {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<QList<QTime>>("lastItems");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no open table")
            << QList<int>{} << QList<QTime>{} << QStringList{"001=00:00:00/grey", "002=00:00:00/grey"};
        QTest::newRow("longest first, ties by table number")
            << QList<int>{9, 3, 40} << QList<QTime>{QTime(20, 5), QTime(20, 5), QTime(19, 15)}
            << QStringList{"040=01:00:00/red", "003=00:10:00/red", "009=00:10:00/red", "001=00:00:00/grey"};
        QTest::newRow("an item this very second") << QList<int>{6} << QList<QTime>{QTime(20, 15)}
                                                  << QStringList{"006=00:00:00/grey", "001=00:00:00/grey"};
    }
    void waitingRanking()
    {
        QFETCH(QList<int>, open);
        QFETCH(QList<QTime>, lastItems);
        QFETCH(QStringList, expected);
        for (int i = 0; i < open.size(); ++i)
            f->openTable(open[i], Money::fromCents(100), f->env->clock.date, lastItems[i]);
        StatisticsModel model(app().Database, f->env->clock);
        model.open();
        model.showWaitTimes();
        QVERIFY(model.timeViewShown());
        QCOMPARE(model.title(), QStringLiteral("TEMPO DO ÚLTIMO PEDIDO DAS MESAS ABERTAS"));
        QCOMPARE(int(model.ranks().size()), 80);
        QCOMPARE(tables(model.ranks(), int(expected.size())), expected);
    }

    void timeViewWritesOpenTablesOnly()
    {
        f->openTable(12, Money::fromCents(100), f->env->clock.date, QTime(19, 50));
        f->setDifference(30, QStringLiteral("05:00:00")); // a free table's old value
        StatisticsModel model(app().Database, f->env->clock);
        model.open();
        QCOMPARE(f->difference(12), QStringLiteral("00:00:00"));
        model.showConsumption();
        QCOMPARE(f->difference(12), QStringLiteral("00:00:00")); // the consumption view writes nothing
        model.showWaitTimes();
        QCOMPARE(f->difference(12), QStringLiteral("00:25:00"));
        QCOMPARE(f->difference(30), QStringLiteral("05:00:00"));
        // The free table's value stands as it is, after the open tables.
        QCOMPARE(tables(model.ranks(), 2), (QStringList{"012=00:25:00/red", "030=05:00:00/red"}));
    }

    void aFailedWriteSkipsThatRowOnly()
    {
        f->openTable(12, Money::fromCents(100), f->env->clock.date, QTime(19, 50));
        f->openTable(13, Money::fromCents(100), f->env->clock.date, QTime(20, 5));
        failWrites(app().Database, QStringLiteral("no_write"), QStringLiteral("UPDATE ON T_Abertas"),
                   QStringLiteral("NEW.IdMesa = '012'"));
        StatisticsModel model(app().Database, f->env->clock);
        model.open();
        model.showWaitTimes();
        QCOMPARE(f->difference(12), QStringLiteral("00:00:00"));
        QCOMPARE(f->difference(13), QStringLiteral("00:10:00"));
        QCOMPARE(tables(model.ranks(), 1), QStringList{"013=00:10:00/red"});
    }

    void minuteWatch_data()
    {
        QTest::addColumn<bool>("timeView");
        QTest::addColumn<QTime>("later");
        QTest::addColumn<bool>("refreshed");
        QTest::addColumn<QString>("written");
        QTest::newRow("time view, same minute") << true << QTime(20, 15, 59) << false << "00:25:00";
        QTest::newRow("time view, next minute") << true << QTime(20, 16, 0) << true << "00:26:00";
        QTest::newRow("time view, an hour on") << true << QTime(21, 15, 0) << true << "01:25:00";
        QTest::newRow("consumption view, next minute") << false << QTime(20, 16, 0) << false << "00:00:00";
    }
    void minuteWatch()
    {
        QFETCH(bool, timeView);
        QFETCH(QTime, later);
        QFETCH(bool, refreshed);
        QFETCH(QString, written);
        f->openTable(12, Money::fromCents(100), f->env->clock.date, QTime(19, 50));
        StatisticsModel model(app().Database, f->env->clock);
        model.open();
        if (timeView)
            model.showWaitTimes();
        QVERIFY(!model.tick());
        f->env->clock.time = later;
        QCOMPARE(model.tick(), refreshed);
        QCOMPARE(model.lastMinute(), Format::hourMinute(refreshed ? later : QTime(20, 15)));
        QCOMPARE(f->difference(12), written);
        QCOMPARE(model.timeViewShown(), timeView);
        QVERIFY(!model.tick());
    }
};

QTEST_MAIN(TestStatisticsModel)
#include "tst_statisticsmodel.moc"
