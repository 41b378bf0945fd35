// Two terminals on one database: two connections, two order sessions, run
// one after the other where the order of events is the point, and on two
// threads at once where the locks are. Registered on the file and again on
// the test server (*_pg). After every case the data must hold together.
#include "AppState.h"
#include "ChangeWatcher.h"
#include "DbError.h"
#include "Fields.h"
#include "MesaFixture.h"
#include "OrderSession.h"
#include "Query.h"
#include "TablesStore.h"
#include "TransferModel.h"

#include <atomic>
#include <barrier>
#include <map>
#include <thread>

namespace {
const QString Beer = QStringLiteral("101");
const QString Soda = QStringLiteral("102");
const QString Water = QStringLiteral("103");
const QStringList Products{Beer, Soda, Water};
} // namespace

class TestTerminals : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;
    // The second terminal's connection; the first is app().Database.
    std::unique_ptr<Database> other;
    std::map<QString, double> stockAndSales;

    std::unique_ptr<OrderSession> session(Database& db, int table)
    {
        auto s = std::make_unique<OrderSession>(db, f->env->clock, table, app(), app());
        s->load();
        return s;
    }
    static Outcome record(OrderSession& o, const QString& code, int quantity)
    {
        const Outcome chosen = o.chooseProduct(code, code.left(1).toInt());
        if (!chosen.done())
            return chosen;
        return o.recordQuantity(QString::number(quantity));
    }
    double stored(const QString& sql, std::initializer_list<SqlValue> values = {})
    {
        return app().Database.scalar(Sql(sql, values)).toDouble();
    }
    double storedUnits(const QString& order, const QString& code)
    {
        return stored(QStringLiteral("SELECT SUM(Qtde) FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ?;"),
                      {order, code});
    }

    // What must hold whatever the terminals did.
    void checkInvariants()
    {
        Database& db = app().Database;
        // No line belongs to an order that no open table holds.
        QCOMPARE(
            db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos p WHERE NOT EXISTS (SELECT IdMesa FROM T_Abertas a "
                          "WHERE a.IdPedido = p.IdPedido AND a.IdGarcom <> '');"))
                .toLongLong(),
            0);
        // A product has one line in an order.
        QCOMPARE(
            Query(db, Sql("SELECT IdPedido FROM T_Pedidos GROUP BY IdPedido, IdProduto HAVING COUNT(*) > 1;"))
                .size(),
            0);
        // A product has one row of the day's sales.
        QCOMPARE(
            Query(db,
                  Sql("SELECT IdProduto FROM T_Vendas1 GROUP BY DataVenda, IdProduto HAVING COUNT(*) > 1;"))
                .size(),
            0);
        // One order per open table, and no order on two tables.
        QCOMPARE(Query(db, Sql("SELECT IdPedido FROM T_Abertas WHERE IdGarcom <> '' GROUP BY IdPedido "
                               "HAVING COUNT(IdMesa) > 1;"))
                     .size(),
                 0);
        TablesStore tables(db);
        for (const TableRow& r : tables.all()) {
            if (!r.open)
                continue;
            QVERIFY2(!r.orderNumber.isEmpty(), qPrintable(r.table));
            // The table's consumption is what its lines hold.
            QCOMPARE(r.total, tables.storedTotal(r.orderNumber));
        }
        for (const QString& code : Products) {
            // Units sold left the stock, each once.
            QCOMPARE(f->productField(code, QStringLiteral("Estoque")) +
                         f->productField(code, QStringLiteral("Vendas")),
                     stockAndSales[code]);
            // The day's sales are the running counter (one day, from zero).
            QCOMPARE(stored(QStringLiteral("SELECT SUM(Qtde) FROM T_Vendas1 WHERE IdProduto = ?;"), {code}),
                     f->productField(code, QStringLiteral("Vendas")));
        }
    }

private slots:
    void init()
    {
        f = std::make_unique<MesaFixture>();
        app().ServicePercent = 10;
        other = std::make_unique<Database>();
        f->env->openOther(*other);
        for (const QString& code : Products)
            stockAndSales[code] = f->productField(code, QStringLiteral("Estoque")) +
                                  f->productField(code, QStringLiteral("Vendas"));
        // The same few tables are in use on both terminals.
        QCOMPARE(f->productField(Beer, QStringLiteral("Vendas")), 0.0);
    }
    void cleanup()
    {
        other.reset();
        f.reset();
    }

    // Both terminals type the same free table and a waiter: one order, and
    // the second sees the first's waiter and number.
    void openingOneFreeTable()
    {
        auto a = session(app().Database, 12);
        auto b = session(*other, 12);
        QVERIFY(!a->isOpen() && !b->isOpen());
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        const Outcome second = b->openWithWaiter(QStringLiteral("3"));
        QCOMPARE(second.step, Outcome::Step::Refused);
        QVERIFY(b->isOpen());
        QCOMPARE(b->orderNumber(), a->orderNumber());
        QCOMPARE(b->waiterCode(), QStringLiteral("05"));
        checkInvariants();
    }

    // Thirty tables typed on both terminals at the same moment: thirty
    // orders, thirty numbers, none drawn twice.
    void openingAtOnce()
    {
        std::atomic<int> opened{0};
        std::atomic<int> failures{0};
        auto terminal = [&](Database& db, const QString& waiter) {
            for (int table = 1; table <= 30; ++table) {
                try {
                    OrderSession s(db, f->env->clock, table, app(), app());
                    s.load();
                    if (s.openWithWaiter(waiter).done())
                        ++opened;
                } catch (const DbError& e) {
                    qWarning("%s", qPrintable(e.numbered()));
                    ++failures;
                }
            }
        };
        std::thread second(terminal, std::ref(*other), QStringLiteral("3"));
        terminal(app().Database, QStringLiteral("5"));
        second.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(opened.load(), 30);
        QStringList numbers;
        for (const TableRow& r : TablesStore(app().Database).all())
            if (r.open)
                numbers << r.orderNumber;
        QCOMPARE(numbers.size(), 30);
        numbers.removeDuplicates();
        QCOMPARE(numbers.size(), 30);
        QCOMPARE(stored(QStringLiteral("SELECT IdMaxPedido FROM T_Parametros;")), 30.0);
        checkInvariants();
    }

    // A terminal whose screen is behind records on top of what is stored,
    // never over it.
    void recordingOnAStaleScreen()
    {
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        auto b = session(*other, 12);
        QVERIFY(record(*a, Beer, 2).done());
        // b still shows no line.
        QCOMPARE(b->lines().count(), 0);
        QVERIFY(record(*b, Beer, 3).done());
        QCOMPARE(storedUnits(a->orderNumber(), Beer), 5.0);
        // The recording read the order again: b now shows both.
        QCOMPARE(b->lines().count(), 1);
        QCOMPARE(b->lines().line(1).quantity, 5);
        // The limit is checked on what is stored: 994 more would pass on a's screen.
        const Outcome over = record(*a, Beer, 995);
        QCOMPARE(over.step, Outcome::Step::Refused);
        QVERIFY(over.reread);
        QCOMPARE(a->lines().line(1).quantity, 5);
        QCOMPARE(storedUnits(a->orderNumber(), Beer), 5.0);
        // A unit given back on one terminal is not given back again on the
        // other, whose screen still shows it.
        QVERIFY(record(*b, Soda, 1).done());
        QVERIFY(record(*a, Water, 1).done());
        QVERIFY(record(*a, Soda, -1).done());
        QCOMPARE(b->lines().find(Soda), 2);
        const Outcome back = record(*b, Soda, -1);
        QCOMPARE(back.step, Outcome::Step::Refused);
        QVERIFY(back.reread);
        QCOMPARE(b->lines().find(Soda), 0);
        QCOMPARE(storedUnits(a->orderNumber(), Soda), 0.0);
        checkInvariants();
    }

    // After its own recording a screen shows the order as stored, whatever
    // the other terminal did to it in between.
    void aRecordingShowsWhatTheOtherDid_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("quantity");
        QTest::newRow("a line added") << QStringLiteral("201") << 1;
        QTest::newRow("the same product") << Beer << 2;
        QTest::newRow("the last line taken away") << Water << -1;
        QTest::newRow("a middle line taken away") << Soda << -1;
        QTest::newRow("a middle line changed") << Soda << 4;
        // Changes the total by nothing: told by the last line number.
        QTest::newRow("a free line added") << QStringLiteral("215") << 1;
    }
    void aRecordingShowsWhatTheOtherDid()
    {
        QFETCH(QString, code);
        QFETCH(int, quantity);
        f->setProduct(QStringLiteral("215"), QStringLiteral("CORTESIA"), Money(), 100);
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        for (const QString& product : Products)
            QVERIFY(record(*a, product, 1).done());
        auto b = session(*other, 12);
        QVERIFY(record(*b, code, quantity).done());
        QVERIFY(record(*a, Beer, 1).done());
        QStringList shown;
        for (int n = 1; n <= a->lines().count(); ++n)
            shown << a->lines().line(n).code + QLatin1Char('x') +
                         QString::number(a->lines().line(n).quantity);
        QStringList stored;
        for (const StoredLine& l : TablesStore(app().Database).lines(a->orderNumber()))
            stored << l.code + QLatin1Char('x') + QString::number(l.quantity);
        QCOMPARE(shown, stored);
        checkInvariants();
    }

    // What the other terminal changed on the table's row or the product is
    // kept by this screen's next recording, not overwritten from its memory.
    void aRecordingKeepsWhatTheOtherChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deduction") << QStringLiteral(
            "UPDATE T_Abertas SET Abatimento = 20000 WHERE IdMesa = '012';");
        QTest::newRow("responsible") << QStringLiteral(
            "UPDATE T_Abertas SET resp = 'MARIA' WHERE IdMesa = '012';");
        QTest::newRow("product's group")
            << QStringLiteral("UPDATE T_Produtos SET Digito = 3 WHERE IdProduto = '103';");
        QTest::newRow("table closed") << QString();
    }
    void aRecordingKeepsWhatTheOtherChanged()
    {
        QFETCH(QString, change);
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(record(*a, Beer, 1).done());
        const QString order = a->orderNumber();
        if (change.isEmpty()) {
            auto b = session(*other, 12);
            QVERIFY(b->close().done());
        } else {
            other->execute(Sql(change));
        }
        const Outcome o = record(*a, Water, 1);
        const TableRow row = *TablesStore(app().Database).table(QStringLiteral("012"));
        if (change.isEmpty()) {
            QCOMPARE(o.step, Outcome::Step::Gone);
            QVERIFY(!row.open);
            QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM T_Pedidos WHERE IdPedido = ?;"), {order}),
                     0.0);
        } else {
            QVERIFY(o.done());
            QCOMPARE(row.deduction,
                     change.contains(QLatin1String("Abatimento")) ? Money::fromCents(200) : Money());
            QCOMPARE(a->deduction(), row.deduction);
            QCOMPARE(row.responsible.value_or(QString()),
                     change.contains(QLatin1String("MARIA")) ? QStringLiteral("MARIA") : QString());
            QCOMPARE(a->responsible(), row.responsible.value_or(QString()));
            const int group = change.contains(QLatin1String("Digito")) ? 3 : 1;
            QCOMPARE(a->recordedGroup(), group);
            QCOMPARE(stored(QStringLiteral("SELECT Digito FROM T_Vendas1 WHERE IdProduto = ?;"), {Water}),
                     double(group));
        }
        checkInvariants();
    }

    // The 500-line limit is counted on the stored order, not on a screen
    // that shows fewer.
    void lineLimitOnTheStoredOrder()
    {
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(record(*a, Beer, 1).done());
        auto b = session(*other, 12);
        QCOMPARE(b->lines().count(), 1);
        TablesStore tables(app().Database);
        for (int code = 200; tables.lineCount(a->orderNumber()) < OrderLines::MaxLines; ++code)
            tables.putLine(a->orderNumber(),
                           StoredLine{0, QString::number(code), QString(), 1, Money::fromCents(100)},
                           QString());
        for (OrderSession* s : {a.get(), b.get()}) {
            const Outcome full = record(*s, Soda, 1);
            QCOMPARE(full.step, Outcome::Step::Refused);
            QVERIFY(full.reread);
            QCOMPARE(s->lines().count(), OrderLines::MaxLines);
        }
        QCOMPARE(storedUnits(a->orderNumber(), Soda), 0.0);
        // A product already on the order still takes units.
        QVERIFY(record(*b, Beer, 2).done());
        QCOMPARE(storedUnits(a->orderNumber(), Beer), 3.0);
    }

    // 200 recordings on one table from both terminals at once: every unit kept.
    void interleavedRecordings()
    {
        auto opening = session(app().Database, 12);
        QVERIFY(opening->openWithWaiter(QStringLiteral("5")).done());
        const QString order = opening->orderNumber();
        std::atomic<int> failures{0};
        auto terminal = [&](Database& db, const QString& mine) {
            try {
                OrderSession s(db, f->env->clock, 12, app(), app());
                s.load();
                for (int i = 0; i < 100; ++i) {
                    // Each terminal its own product and a shared one.
                    const QString code = i % 2 == 0 ? mine : Beer;
                    if (!record(s, code, 1).done())
                        ++failures;
                }
            } catch (const DbError& e) {
                qWarning("%s", qPrintable(e.numbered()));
                ++failures;
            }
        };
        std::thread second(terminal, std::ref(*other), Water);
        terminal(app().Database, Soda);
        second.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(storedUnits(order, Beer), 100.0);
        QCOMPARE(storedUnits(order, Soda), 50.0);
        QCOMPARE(storedUnits(order, Water), 50.0);
        QCOMPARE(f->productField(Beer, QStringLiteral("Vendas")), 100.0);
        checkInvariants();
    }

    // One product sold on two tables at the same moment, day after day: its
    // row of the day's sales is made once and counts both.
    void oneProductOnTwoTablesAtOnce()
    {
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        auto b = session(*other, 13);
        QVERIFY(b->openWithWaiter(QStringLiteral("3")).done());
        constexpr int Days = 30;
        const QDate first = f->env->clock.date;
        std::barrier meet(2);
        std::atomic<int> failures{0};
        auto terminal = [&](OrderSession& s, bool movesTheClock) {
            for (int day = 0; day < Days; ++day) {
                if (movesTheClock)
                    f->env->clock.date = first.addDays(day + 1);
                meet.arrive_and_wait();
                try {
                    if (!record(s, Beer, 1).done())
                        ++failures;
                } catch (const DbError& e) {
                    qWarning("%s", qPrintable(e.numbered()));
                    ++failures;
                }
                meet.arrive_and_wait();
            }
        };
        std::thread second(terminal, std::ref(*b), false);
        terminal(*a, true);
        second.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM T_Vendas1 WHERE IdProduto = ?;"), {Beer}),
                 double(Days));
        QCOMPARE(stored(QStringLiteral("SELECT MIN(Qtde) FROM T_Vendas1 WHERE IdProduto = ?;"), {Beer}), 2.0);
        checkInvariants();
    }

    // A close on one terminal while the other records: each recording lands
    // before the close and is billed, or is refused after it; none is lost
    // or billed twice.
    void closingWhileTheOtherRecords()
    {
        auto a = session(app().Database, 12);
        QVERIFY(a->openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(record(*a, Soda, 2).done());
        const QString order = a->orderNumber();
        auto b = session(*other, 12);
        // In order first: a recording a has not seen stops its close once.
        QVERIFY(record(*b, Beer, 1).done());
        const Outcome stale = a->close();
        QCOMPARE(stale.step, Outcome::Step::Refused);
        QVERIFY(stale.reread);
        QCOMPARE(a->lines().count(), 2);
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM T_Caixa;")), 0.0);

        // Then at once: b records while a closes what it now shows.
        std::atomic<int> landed{0};
        std::atomic<int> gone{0};
        std::atomic<int> failures{0};
        std::thread recorder([&]() {
            try {
                for (int i = 0; i < 50; ++i) {
                    const Outcome o = record(*b, Beer, 1);
                    if (o.done())
                        ++landed;
                    else if (o.step == Outcome::Step::Gone)
                        ++gone;
                    else
                        ++failures;
                    if (o.step == Outcome::Step::Gone)
                        break;
                }
            } catch (const DbError& e) {
                qWarning("%s", qPrintable(e.numbered()));
                ++failures;
            }
        });
        Outcome closing;
        int attempts = 0;
        do {
            closing = a->close();
            ++attempts;
        } while (closing.reread && attempts < 200);
        recorder.join();
        QVERIFY(closing.done());
        QCOMPARE(failures.load(), 0);
        // Whatever landed before the close was billed; nothing came after it.
        const Money consumption = Money::fromCents(500) * (1 + landed.load()) + Money::fromCents(450) * 2;
        const Query cash(app().Database, Sql("SELECT IdPedido, Consumo FROM T_Caixa;"));
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cash[0].text(Fld::IdPedido), order);
        QCOMPARE(cash[0].money(Fld::Consumo), consumption);
        QCOMPARE(f->productField(Beer, QStringLiteral("Vendas")), double(1 + landed.load()));
        QVERIFY(!b->isOpen() || landed.load() == 50);
        checkInvariants();
    }

    // A transfer into a table open on the other terminal: that terminal's
    // next recording lands in the merged order and shows it; its close is
    // refused until it has seen it.
    void transferIntoATableOpenElsewhere()
    {
        auto source = session(app().Database, 12);
        QVERIFY(source->openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(record(*source, Beer, 2).done());
        QVERIFY(record(*source, Soda, 1).done());
        auto target = session(*other, 20);
        QVERIFY(target->openWithWaiter(QStringLiteral("3")).done());
        QVERIFY(record(*target, Beer, 1).done());
        const QString order = target->orderNumber();

        QCOMPARE(TablesStore(app().Database).transfer(QStringLiteral("012"), QStringLiteral("020"), 3).done,
                 TransferDone::Merged);
        // The source's screen finds its table gone.
        const Outcome moved = record(*source, Water, 1);
        QCOMPARE(moved.step, Outcome::Step::Gone);
        QVERIFY(!source->isOpen());
        // The target's screen has not seen the merge: its close waits for it.
        const Outcome stale = target->close();
        QCOMPARE(stale.step, Outcome::Step::Refused);
        QCOMPARE(target->lines().count(), 2);
        QVERIFY(record(*target, Water, 1).done());
        QCOMPARE(target->lines().count(), 3);
        QCOMPARE(storedUnits(order, Beer), 3.0);
        checkInvariants();
        QVERIFY(target->close().done());
        QCOMPARE(stored(QStringLiteral("SELECT Consumo FROM T_Caixa;")),
                 double(Money::fromCents(500 * 3 + 450 + 300).raw()));
        checkInvariants();
    }

    // A transfer asked for on one terminal while the other changes the
    // source's order: the order moves only as it was shown; changed, nothing
    // moves, and the map is asked to show the source again.
    void transferOfAnOrderChangedElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << "";
        QTest::newRow("a line recorded elsewhere") << "line";
        QTest::newRow("more units elsewhere") << "units";
        QTest::newRow("a deduction elsewhere") << "deduction";
    }
    void transferOfAnOrderChangedElsewhere()
    {
        QFETCH(QString, change);
        auto shown = session(app().Database, 12);
        QVERIFY(shown->openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(record(*shown, Beer, 2).done());
        const QString order = shown->orderNumber();
        const TransferRequest request = shown->transferRequest();
        auto elsewhere = session(*other, 12);
        if (change == QLatin1String("line"))
            QVERIFY(record(*elsewhere, Soda, 1).done());
        else if (change == QLatin1String("units"))
            QVERIFY(record(*elsewhere, Beer, 1).done());
        else if (change == QLatin1String("deduction")) {
            QVERIFY(elsewhere->beginDeduction().done());
            QVERIFY(elsewhere->enterDeduction(QStringLiteral("1,00")).done());
        }
        TransferModel transfer(app().Database, request, app().ServicePercent, app().Requests,
                               Audit(app().Database, f->env->clock, app()));
        QVERIFY(transfer.checkConfirm(QStringLiteral("020")).done());
        app().Requests = {};
        const Outcome done = transfer.transfer();
        QVERIFY(app().Requests.refresh);
        const std::optional<TableRow> source = TablesStore(app().Database).table(QStringLiteral("012"));
        const std::optional<TableRow> target = TablesStore(app().Database).table(QStringLiteral("020"));
        QVERIFY(source && target);
        if (change.isEmpty()) {
            QVERIFY(done.done());
            QCOMPARE(app().Requests.tableToSelect.value_or(0), 20);
            QVERIFY(!source->open);
            QCOMPARE(target->orderNumber, order);
        } else {
            QCOMPARE(done.step, Outcome::Step::Refused);
            QCOMPARE(done.notice->title, QStringLiteral("Impossível Transferir Mesa"));
            QCOMPARE(done.notice->text,
                     QStringLiteral("O pedido ") + order +
                         QStringLiteral(" da Mesa 012 foi alterado em outro terminal; a mesa não "
                                        "foi transferida. Abra a mesa, confira o pedido e repita a "
                                        "operação."));
            QCOMPARE(app().Requests.tableToSelect.value_or(0), 12);
            QVERIFY(source->open);
            QCOMPARE(source->orderNumber, order);
            QVERIFY(!target->open);
            // Read again, the order goes.
            auto reread = session(app().Database, 12);
            TransferModel again(app().Database, reread->transferRequest(), app().ServicePercent,
                                app().Requests, Audit(app().Database, f->env->clock, app()));
            QVERIFY(again.checkConfirm(QStringLiteral("020")).done());
            QVERIFY(again.transfer().done());
            QCOMPARE(TablesStore(app().Database).table(QStringLiteral("020"))->orderNumber, order);
        }
        checkInvariants();
    }

    // This terminal's connection dropped by the server: the next action
    // makes it again, and what the other terminal changes afterwards is
    // still heard, without anything asking for it.
    void stillHearsTheOtherAfterAReconnect()
    {
        if (!f->env->onServer())
            QSKIP("the file has one terminal");
        ChangeWatcher watcher(app().Database, QString::fromLatin1(TablesStore::Channel));
        int heard = 0;
        connect(&watcher, &ChangeWatcher::changed, [&]() { ++heard; });
        const QString pid = app().Database.scalar(Sql("SELECT pg_backend_pid();")).toString();
        QVERIFY(
            other->scalar(Sql(QStringLiteral("SELECT pg_terminate_backend(?, 5000);"), {pid})).toLongLong());
        QTest::qWait(100);
        // The next action: once refused as unreachable at most, then made.
        auto mine = session(app().Database, 12);
        Outcome opened;
        try {
            opened = mine->openWithWaiter(QStringLiteral("5"));
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::ServerUnreachable));
            opened = mine->openWithWaiter(QStringLiteral("5"));
        }
        QVERIFY(opened.done());
        QVERIFY(app().Database.scalar(Sql("SELECT pg_backend_pid();")).toString() != pid);
        heard = 0;
        auto theirs = session(*other, 12);
        QVERIFY(record(*theirs, Beer, 1).done());
        QTRY_VERIFY(heard > 0);
        checkInvariants();
    }

    // The table screen follows the other terminal: its lines as they are
    // stored, and back to the map when the table is closed there.
    void theScreenFollowsTheOtherTerminal()
    {
        if (!f->env->onServer())
            QSKIP("the file has one terminal");
        // The map behind the screen listens on the same connection.
        ChangeWatcher map(app().Database, QString::fromLatin1(TablesStore::Channel));
        int mapHeard = 0;
        connect(&map, &ChangeWatcher::changed, [&]() { ++mapHeard; });
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        auto b = session(*other, 12);
        QVERIFY(b->isOpen());
        QVERIFY(record(*b, Soda, 3).done());
        QTRY_VERIFY(f->screenLines().join(QLatin1Char('\n')).contains(QStringLiteral("102  REFRIGERANTE")));
        QTRY_COMPARE(f->text(QStringLiteral("lblSubTotal")).trimmed(), QStringLiteral("23,50"));
        QVERIFY(mapHeard > 0);
        f->env->dialogs.clear();
        QVERIFY(b->close().done());
        QTRY_VERIFY(f->closed());
        QCOMPARE(f->env->dialogs.shown.size(), 1);
        QVERIFY(f->env->dialogs.shown[0].text.contains(QStringLiteral("em outro terminal")));
        checkInvariants();
    }
};

QTEST_MAIN(TestTerminals)
#include "tst_terminals.moc"
