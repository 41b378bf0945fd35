/*
 * Calls OrderSession directly and compares its memory with the rows it wrote. An order goes from
 * load through openWithWaiter, which gives it a number, to chooseProduct and recordQuantity for
 * each item, and ends with close, which writes a cash record or frees the number. A step answers
 * with an Outcome holding the kind of result and, where needed, a new text for the input box and a
 * notice. A failed write during recording, removal or closing comes out as a DbError, after which
 * memory and tables must be as before; printing turns its failures into a refusal.
 */
#include "AppState.h"
#include "DbError.h"
#include "Format.h"
#include "MesaFixture.h"
#include "OrderSession.h"
#include "RecordingPrinter.h"

Q_DECLARE_METATYPE(Outcome::Step)

namespace {
const QString Beer = QStringLiteral("101");
const QString Soda = QStringLiteral("102");
} // namespace

// The table order's rules without a window: opening, recording, refusals,
// taking back, removal, deduction and discount, against a real database.
class TestOrderSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;
    // Built on the fixture's clock and database, so cleanup destroys it before the fixture.
    std::unique_ptr<OrderSession> s;

    // Each call replaces the session held in s, so a reference from an earlier session() or
    // opened() must not be used after the next call. Tests that need two sessions on one table at
    // the same time make the second one as a local object.
    OrderSession& session(int table = 12)
    {
        s = std::make_unique<OrderSession>(app().Database, f->env->clock, table, app(), app());
        s->load();
        return *s;
    }
    // Opens table 12 with waiter 05 and records the pairs.
    OrderSession& opened(const QList<std::pair<QString, QString>>& items = {},
                         const QString& waiter = QStringLiteral("5"))
    {
        OrderSession& o = session();
        // QVERIFY returns without a value and so cannot stand in a function that returns a
        // reference. A table that does not open ends the whole run instead, since nothing after it
        // would mean anything.
        if (!o.openWithWaiter(waiter).done())
            qFatal("table 12 did not open");
        for (const auto& [code, quantity] : items)
            record(o, code, quantity);
        return o;
    }
    // Does the two steps a user does, the code and then the quantity. The group is the first digit
    // of the code, 2 for 205, because a product is looked for only in its own group. When the
    // choice fails, its outcome is returned and no quantity is tried.
    static Outcome record(OrderSession& o, const QString& code, const QString& quantity)
    {
        const Outcome chosen = o.chooseProduct(code, code.left(1).toInt());
        if (!chosen.done())
            return chosen;
        return o.recordQuantity(quantity);
    }
    Money storedTotal()
    {
        return f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).money("Total");
    }
    // Gives 0 when there is no line, so a removed product can be compared like the others. The
    // search goes by product alone, which is enough while a single order is open.
    double storedQuantity(const QString& code)
    {
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdProduto = ?;"), {code});
        return rs.eof() ? 0 : rs.number("Qtde");
    }
    // A trigger that makes the next matching write fail, as a full disk would.
    void failOn(const QString& event) { failWrites(app().Database, QStringLiteral("fail_write"), event); }

private slots:
    // The expected bills rest on these 10 %: 100,00 of consumption gives 10,00 of service.
    void init()
    {
        f = std::make_unique<MesaFixture>();
        app().ServicePercent = 10;
    }
    void cleanup()
    {
        s.reset();
        f.reset();
    }

    void openingTakesAFreedNumberOrTheNextOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("freed");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("notice");
        const QList<qint64> none;
        QTest::newRow("next after the highest") << "5" << none << Outcome::Step::Done << "05"
                                                << "000042"
                                                << "";
        // Both 7 and 12 are free: the first is taken before the counter is touched, although the
        // highest number given so far is 41.
        QTest::newRow("first freed number") << "05" << QList<qint64>{7, 12} << Outcome::Step::Done << "05"
                                            << "000007"
                                            << "";
        QTest::newRow("the house") << "0" << none << Outcome::Step::Done << "00"
                                   << "000042"
                                   << "";
        QTest::newRow("no such waiter") << "9" << none << Outcome::Step::Refused << ""
                                        << ""
                                        << "Não há um garçom cadastrado com o código 09.";
        QTest::newRow("empty box") << "" << none << Outcome::Step::Nothing << "<none>"
                                   << ""
                                   << "";
    }
    // Opens table 12 and checks the order number against the two places it can come from. Without
    // freed numbers the counter goes from 41 to 42 and the order is 000042. With 7 and 12 freed
    // the order is 000007, one number stays on the list and the counter remains 41. A refused or
    // empty entry leaves the table's row without an order.
    void openingTakesAFreedNumberOrTheNextOne()
    {
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, freed);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, box);
        QFETCH(QString, order);
        QFETCH(QString, notice);
        f->setMaxOrder(41);
        for (qint64 n : freed)
            f->addFreedNumber(n);
        OrderSession& o = session();
        const Outcome outcome = o.openWithWaiter(typed);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.boxText.value_or(QStringLiteral("<none>")), box);
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        QCOMPARE(o.isOpen(), step == Outcome::Step::Done);
        QCOMPARE(o.orderNumber(), order);
        Recordset table = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        QCOMPARE(table.text("IdPedido"), order);
        if (step == Outcome::Step::Done) {
            // The code is shown with two digits but stored without the leading zero: 05 in the
            // box, 5 in the row.
            QCOMPARE(table.text("IdGarcom"), QString::number(box.toInt()));
            QCOMPARE(table.date("DataAbertura"), f->env->clock.date);
            QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(),
                     freed.isEmpty() ? 0 : int(freed.size()) - 1);
            QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Parametros;")).number("IdMaxPedido"),
                     freed.isEmpty() ? 42.0 : 41.0);
        }
    }

    // Both sessions read the table while it is free, as two terminals would. The second must look
    // at the stored row again when it opens, not trust what it loaded: it is refused, takes over
    // the first one's order and waiter, and uses up no number, so the counter stands at 1.
    void aTableOpensOnceEvenFromTwoScreens()
    {
        OrderSession first(app().Database, f->env->clock, 12, app(), app());
        OrderSession second(app().Database, f->env->clock, 12, app(), app());
        first.load();
        second.load();
        QVERIFY(first.openWithWaiter(QStringLiteral("5")).done());
        const Outcome late = second.openWithWaiter(QStringLiteral("3"));
        QCOMPARE(late.step, Outcome::Step::Refused);
        // The second screen now shows the order the first one opened.
        QVERIFY(second.isOpen());
        QCOMPARE(second.orderNumber(), first.orderNumber());
        QCOMPARE(second.waiterCode(), QStringLiteral("05"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Parametros;")).number("IdMaxPedido"), 1.0);
    }

    void recordingAQuantity_data()
    {
        QTest::addColumn<int>("before"); // units already on the product's line
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("after"); // units on the line afterwards; 0 = no line
        QTest::addColumn<QString>("notice");
        const auto Done = Outcome::Step::Done;
        const auto Refused = Outcome::Step::Refused;
        QTest::newRow("a new line") << 0 << "3" << Done << "<none>" << 3 << "";
        QTest::newRow("added to its line") << 2 << "3" << Done << "<none>" << 5 << "";
        QTest::newRow("taken back to nothing") << 2 << "-2" << Done << "<none>" << 0 << "";
        // Taking back 5 where 2 are on the line is cut to what there is: the box is corrected to
        // -2 and the line goes. Too many added units, on the other hand, are refused whole and not
        // cut to 999.
        QTest::newRow("taking back more than there is") << 2 << "-5" << Done << "-2" << 0 << "";
        QTest::newRow("partly taken back") << 5 << "-2" << Done << "<none>" << 3 << "";
        QTest::newRow("999 on a new line") << 0 << "999" << Done << "<none>" << 999 << "";
        QTest::newRow("more than 999 is refused")
            << 0 << "1500" << Refused << "<none>" << 0 << "Uma linha aceita no máximo 999 unidades, Confira";
        QTest::newRow("a line reaching 999") << 998 << "1" << Done << "<none>" << 999 << "";
        QTest::newRow("a line passing 999")
            << 999 << "1" << Refused << "<none>" << 999
            << "Uma linha aceita no máximo 999 unidades; a mesa já tem 999, Confira";
        QTest::newRow("nothing to take back") << 0 << "-1" << Refused << "<none>" << 0
                                              << "Este produto não está na mesa, não há o que devolver";
        QTest::newRow("zero") << 0 << "0" << Refused << "<none>" << 0 << "Quantidade não informada, Confira";
        QTest::newRow("a lone minus")
            << 2 << "-" << Refused << "<none>" << 2 << "Quantidade não informada, Confira";
        QTest::newRow("empty") << 2 << "" << Outcome::Step::Nothing << "<none>" << 2 << "";
        // Two minus signs in front give up the entry and drop the chosen product without a
        // message. A second minus further on, as in the next row, only empties the box and keeps
        // the product for another try.
        QTest::newRow("double minus drops the entry")
            << 2 << "--3" << Outcome::Step::Cleared << "<none>" << 2 << "";
        QTest::newRow("two minus signs") << 2 << "-3-" << Refused << "" << 2 << "";
    }
    // Each row starts with one soda, so the totals have a fixed 4,50 and the beers add 5,00 each.
    // Adding 3 to a line of 2 gives 5 units: 95 in stock, 5 sold and a total of 29,50. A refused
    // entry must leave the figures that go with the units there before.
    void recordingAQuantity()
    {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, box);
        QFETCH(int, after);
        QFETCH(QString, notice);
        OrderSession& o = opened({{Soda, QStringLiteral("1")}});
        if (before > 0)
            QVERIFY(record(o, Beer, QString::number(before)).done());
        // Chosen again because a finished recording drops the product, so the units recorded just
        // above left none chosen.
        QVERIFY(o.chooseProduct(Beer, 1).done());
        const Outcome outcome = o.recordQuantity(typed);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.boxText.value_or(QStringLiteral("<none>")), box);
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        // Memory, line, stock, sales counter, the day's sales and the table's total agree.
        const int line = o.lines().find(Beer);
        QCOMPARE(line > 0 ? o.lines().line(line).quantity : 0, after);
        QCOMPARE(storedQuantity(Beer), double(after));
        QCOMPARE(f->productField(Beer, "Estoque"), 100.0 - after);
        QCOMPARE(f->productField(Beer, "Vendas"), double(after));
        QCOMPARE(f->todaysSales(Beer), after == 0 ? -1.0 : double(after));
        QCOMPARE(storedTotal(), Money::fromCents(450 + 500 * after));
        QCOMPARE(o.bill().subTotal, Money::fromCents(450 + 500 * after));
        // The product stays chosen after a refusal or an empty entry, so the user can correct the
        // quantity without typing the code again.
        QCOMPARE(o.hasProduct(), !(step == Outcome::Step::Done || step == Outcome::Step::Cleared));
    }

    void recordingWithoutAProductIsRefused()
    {
        OrderSession& o = opened();
        const Outcome outcome = o.recordQuantity(QStringLiteral("2"));
        QCOMPARE(outcome.step, Outcome::Step::Refused);
        QCOMPARE(outcome.notice->text, QStringLiteral("Nenhum produto informado, Confira"));
        QCOMPARE(outcome.notice->title, QStringLiteral("Agente Interno"));
        QCOMPARE(f->storedLines(o.orderNumber()), 0);
    }

    void choosingAProduct_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("group");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("notice");
        QTest::newRow("found") << "103" << 1 << Outcome::Step::Done << "";
        // A code with fewer than three digits is treated as not finished: the product is cleared,
        // but no error is shown.
        QTest::newRow("short code") << "10" << 1 << Outcome::Step::Cleared << "";
        QTest::newRow("free slot") << "150" << 1 << Outcome::Step::Refused
                                   << "Não há um produto cadastrado com o código 150.";
        // The slot exists but has no description, and counts as not registered, just like a code
        // without a slot.
        QTest::newRow("nameless slot")
            << "401" << 4 << Outcome::Step::Refused << "Não há um produto cadastrado com o código 401.";
        // Only the group whose page was listed is searched.
        QTest::newRow("another group")
            << "103" << 2 << Outcome::Step::Refused << "Não há um produto cadastrado com o código 103.";
    }
    void choosingAProduct()
    {
        QFETCH(QString, code);
        QFETCH(int, group);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, notice);
        OrderSession& o = opened();
        const Outcome outcome = o.chooseProduct(code, group);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        QCOMPARE(o.hasProduct(), step == Outcome::Step::Done);
        if (o.hasProduct()) {
            QCOMPARE(o.product()->description, QStringLiteral("ÁGUA"));
            QCOMPARE(o.unitPrice(), Money::fromCents(300));
        }
    }

    // A price typed in place of a quantity records one unit at that price. It is rounded to cents
    // first, so 2,499 gives a line at 2,50; a text that is no amount puts 0 in the box and records
    // nothing.
    void aTypedPriceRecordsOneUnit_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("line");
        QTest::newRow("a price") << "7,5" << Outcome::Step::Done << "<none>"
                                 << "  1 x   7,50 =       7,50";
        QTest::newRow("rounded to the line") << "2,499" << Outcome::Step::Done << "<none>"
                                             << "  1 x   2,50 =       2,50";
        QTest::newRow("not an amount") << "1,,2" << Outcome::Step::Nothing << "0"
                                       << "";
        QTest::newRow("above 999,99") << "1000" << Outcome::Step::Refused << "<none>"
                                      << "";
    }
    void aTypedPriceRecordsOneUnit()
    {
        QFETCH(QString, value);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, box);
        QFETCH(QString, line);
        OrderSession& o = opened();
        QVERIFY(o.chooseProduct(Beer, 1).done());
        const Outcome outcome = o.recordAtPrice(value, Beer);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.boxText.value_or(QStringLiteral("<none>")), box);
        QCOMPARE(o.lines().isEmpty() ? QString() : o.lines().line(1).text2(), line);
        // A refused price must not stay with the product: the catalogue's 5,00 is still in force
        // for the next entry.
        if (step == Outcome::Step::Refused)
            QCOMPARE(o.unitPrice(), Money::fromCents(500));
    }

    // Removes a line by its product code and expects the 3 beers back in stock and out of both
    // sales figures, leaving 2 x 4,50 = 9,00. A second removal finds no line and is refused, so
    // the stock is not given back twice.
    void takingBackAStoredLine()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("3")}, {Soda, QStringLiteral("2")}});
        QVERIFY(o.hasStoredLine(Beer));
        QVERIFY(o.removeStoredLine(Beer).done());
        QCOMPARE(o.lines().count(), 1);
        QCOMPARE(storedQuantity(Beer), 0.0);
        QCOMPARE(f->productField(Beer, "Estoque"), 100.0);
        QCOMPARE(f->productField(Beer, "Vendas"), 0.0);
        QCOMPARE(f->todaysSales(Beer), -1.0);
        QCOMPARE(storedTotal(), Money::fromCents(900));
        const Outcome again = o.removeStoredLine(Beer);
        QCOMPARE(again.step, Outcome::Step::Refused);
        QCOMPARE(again.notice->text, QStringLiteral("Não foi possível excluir"));
        QCOMPARE(again.notice->kind, Notice::Kind::Plain);
    }

    // Blocks the deletion of the line. The stock must still read 97 and the sales 3: if part of
    // the removal were kept, the beers would be back in stock while still on the bill. The line in
    // memory stays as well, so the screen matches the tables.
    void aFailureWhileTakingBackChangesNothing()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("3")}});
        failOn(QStringLiteral("DELETE ON T_Pedidos"));
        QVERIFY_THROWS_EXCEPTION(DbError, o.removeStoredLine(Beer));
        QCOMPARE(storedQuantity(Beer), 3.0);
        QCOMPARE(f->productField(Beer, "Estoque"), 97.0);
        QCOMPARE(f->productField(Beer, "Vendas"), 3.0);
        QCOMPARE(f->todaysSales(Beer), 3.0);
        QCOMPARE(o.lines().count(), 1);
    }

    // The three events hit different writes of a single recording. Whichever one fails, the others
    // must be undone with it.
    void aFailureWhileRecordingChangesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("the line") << "INSERT ON T_Pedidos";
        QTest::newRow("the table's figures") << "UPDATE ON T_Abertas";
        QTest::newRow("the day's sales") << "INSERT ON T_Vendas1";
    }
    void aFailureWhileRecordingChangesNothing()
    {
        QFETCH(QString, event);
        OrderSession& o = opened({{Beer, QStringLiteral("2")}});
        failOn(event);
        QVERIFY(o.chooseProduct(Soda, 1).done());
        QVERIFY_THROWS_EXCEPTION(DbError, o.recordQuantity(QStringLiteral("4")));
        QCOMPARE(o.lines().count(), 1);
        // The soda is still chosen after the failure, so the quantity can be sent again as it is.
        QVERIFY(o.hasProduct());
        QCOMPARE(storedQuantity(Soda), 0.0);
        QCOMPARE(f->productField(Soda, "Estoque"), 100.0);
        QCOMPARE(f->productField(Soda, "Vendas"), 0.0);
        QCOMPARE(f->todaysSales(Soda), -1.0);
        QCOMPARE(storedTotal(), Money::fromCents(1000));
    }

    // Beer, soda and 103 get the numbers 1, 2 and 3, and the soda is then taken back. The next
    // line becomes 3 + 1 = 4. It neither fills the gap at 2 nor counts the lines, which would give
    // 3 a second time and mix up the order in which lines are read back.
    void aNewLineTakesTheHighestNumberPlusOne()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("1")},
                                  {Soda, QStringLiteral("1")},
                                  {QStringLiteral("103"), QStringLiteral("1")}});
        QVERIFY(record(o, Soda, QStringLiteral("-1")).done());
        QVERIFY(record(o, QStringLiteral("201"), QStringLiteral("1")).done());
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Pedidos ORDER BY IdOrdem;"));
        QStringList numbered;
        for (; !rs.eof(); rs.moveNext())
            numbered << rs.text("IdProduto") + QLatin1Char(':') + rs.text("IdOrdem");
        QCOMPARE(numbered, QStringList({"101:1", "103:3", "201:4"}));
        // Read back in line order, descriptions joined from the catalogue.
        OrderSession& again = session();
        QCOMPARE(again.lines().count(), 3);
        QCOMPARE(again.lines().line(3).text1(), QStringLiteral("201  PRATO 01"));
    }

    void theBill_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<Money>("service");
        QTest::addColumn<Money>("total");
        QTest::addColumn<bool>("lines"); // the order has its 100,00 line
        // 100,00 + 10,00 service + 5,00 cover - 20,00 deduction - 3,00 discount = 92,00. Waiter 0
        // is the house and earns no service, hence 82,00 in the next row.
        QTest::newRow("waiter, deduction and discount")
            << "5"
            << "20"
            << "3" << Money::fromUnits(10) << Money::fromUnits(92) << true;
        QTest::newRow("the house") << "0"
                                   << "20"
                                   << "3" << Money() << Money::fromUnits(82) << true;
        QTest::newRow("discount with a comma") << "0"
                                               << ""
                                               << "1,5" << Money() << Money::fromCents(10350) << true;
        QTest::newRow("no lines: the cover") << "5"
                                             << ""
                                             << "" << Money() << Money::fromUnits(5) << false;
    }
    // Product 104 is set to 100,00 so that the percentages come out even. The deduction is entered
    // only when the row has one, because an empty deduction keeps its entry open, whereas an empty
    // discount is accepted as zero.
    void theBill()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, deduction);
        QFETCH(QString, discount);
        QFETCH(Money, service);
        QFETCH(Money, total);
        QFETCH(bool, lines);
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(100));
        OrderSession& o =
            lines ? opened({{QStringLiteral("104"), QStringLiteral("1")}}, waiter) : opened({}, waiter);
        QCOMPARE(o.bill().subTotal, lines ? Money::fromUnits(100) : Money());
        if (!deduction.isEmpty()) {
            QVERIFY(o.beginDeduction().done());
            QVERIFY(o.enterDeduction(deduction).done());
        }
        QVERIFY(o.enterDiscount(discount).done());
        QCOMPARE(o.bill().service, service);
        QCOMPARE(o.bill().cover, Money::fromUnits(5));
        QCOMPARE(o.bill().total, total);
    }

    void theDeduction_data()
    {
        QTest::addColumn<QString>("earlier"); // a deduction already in force
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Money>("deduction");
        const auto Done = Outcome::Step::Done;
        const auto Refused = Outcome::Step::Refused;
        // 100,00 of consumption by the house, no cover: the total to pay is 100,00.
        QTest::newRow("exactly the total") << ""
                                           << "100" << Done << "100,00" << Money::fromUnits(100);
        QTest::newRow("a cent more") << ""
                                     << "100,01" << Refused << "100,01" << Money();
        QTest::newRow("a point is a comma") << ""
                                            << "12.5" << Done << "12,50" << Money::fromCents(1250);
        // A new amount is held against what is left to pay, 100,00 - 30,00 = 70,00, so 80 is
        // refused. The refusal also drops the earlier 30,00: the deduction is zero afterwards.
        QTest::newRow("compared with the total after the earlier one")
            << "30"
            << "80" << Refused << "80,00" << Money();
        // The new amount takes the place of the old one and is not added to it: 30 and then 70
        // leaves 70,00, not 100,00.
        QTest::newRow("replaces the earlier one") << "30"
                                                  << "70" << Done << "70,00" << Money::fromUnits(70);
        QTest::newRow("no amount reads as 0") << ""
                                              << "1,2,3" << Done << "0,00" << Money();
        QTest::newRow("empty keeps the entry open") << ""
                                                    << "" << Outcome::Step::Nothing << "0,00" << Money();
    }
    // No cover and the house as waiter make the total to pay exactly the 100,00 of the wine, so
    // the rows can test the limit to the cent. Both an accepted and a refused amount end the
    // entry; only an empty one leaves it open.
    void theDeduction()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, typed);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, box);
        QFETCH(Money, deduction);
        app().CoverAmount = Money();
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(100));
        OrderSession& o = opened({{QStringLiteral("104"), QStringLiteral("1")}}, QStringLiteral("0"));
        if (!earlier.isEmpty()) {
            QVERIFY(o.beginDeduction().done());
            QVERIFY(o.enterDeduction(earlier).done());
        }
        QVERIFY(o.beginDeduction().done());
        const Outcome outcome = o.enterDeduction(typed);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.boxText.value_or(QString()), box);
        QCOMPARE(o.deductionEntry(), step == Outcome::Step::Nothing);
        if (step == Outcome::Step::Refused)
            QCOMPARE(outcome.notice->text,
                     QStringLiteral("O Valor a abater não pode ser superior ao valor Total da Conta."));
        // With the entry still open nothing has been decided, so there is no deduction to compare
        // yet.
        if (step == Outcome::Step::Nothing)
            return;
        QCOMPARE(o.deduction(), deduction);
        // Stored as soon as it is accepted.
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).money("Abatimento"),
                 deduction);
    }

    // The rights text has one place for each right, counted from 1. The first row lacks only the
    // eighth and the second holds only the eighth, so no other right can decide the result. User 0
    // passes without a single right.
    void theDeductionNeedsRight8_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("user");
        QTest::addColumn<Outcome::Step>("step");
        QTest::newRow("lacking right 8") << "111111101111111" << 1 << Outcome::Step::Denied;
        QTest::newRow("holding right 8") << "000000010000000" << 1 << Outcome::Step::Done;
        QTest::newRow("the administrator") << "000000000000000" << 0 << Outcome::Step::Done;
    }
    void theDeductionNeedsRight8()
    {
        QFETCH(QString, rights);
        QFETCH(int, user);
        QFETCH(Outcome::Step, step);
        OrderSession& o = opened({{Beer, QStringLiteral("1")}});
        f->env->setUser(user, QStringLiteral("ANA"), QStringLiteral("x"), rights);
        app().PasswordUserCount = 1;
        app().CurrentUser = user;
        QCOMPARE(o.beginDeduction().step, step);
        QCOMPARE(o.deductionEntry(), step == Outcome::Step::Done);
    }

    // The cover is set so that there would be an amount to pay; the refusal therefore comes from
    // the table being free and not from a zero total. Asking twice shows that a refusal leaves no
    // entry half begun.
    void nothingToDeductOnAFreeTable()
    {
        app().CoverAmount = Money::fromCents(500);
        OrderSession& o = session();
        QVERIFY(!o.beginDeduction().done());
        const Outcome outcome = o.beginDeduction();
        QCOMPARE(outcome.step, Outcome::Step::Refused);
        QCOMPARE(outcome.notice->text, QStringLiteral("Não é possível Abater uma mesa Disponível."));
        QVERIFY(!o.deductionEntry());
    }

    void nothingToDeductAtAZeroTotal()
    {
        app().CoverAmount = Money();
        OrderSession& o = opened();
        const Outcome outcome = o.beginDeduction();
        QCOMPARE(outcome.step, Outcome::Step::Refused);
        QCOMPARE(outcome.notice->text,
                 QStringLiteral("Não há o que Abater, o Total a Pagar é igual a 0,00."));
        QVERIFY(!o.deductionEntry());
    }

    // Text that cannot be read as a number gives a refusal and a discount of zero, not an error
    // out of the bill: 10,00 + 1,00 + 5,00 = 16,00 stays to be paid.
    void aDiscountThatIsNoNumberCountsAsNone()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("2")}});
        const Outcome outcome = o.enterDiscount(QStringLiteral("1,,5"));
        QCOMPARE(outcome.step, Outcome::Step::Refused);
        QCOMPARE(outcome.notice->title, QStringLiteral("Aviso"));
        QCOMPARE(o.discount(), Money());
        QCOMPARE(o.bill().total, Money::fromCents(1000 + 100 + 500));
    }

    void theDiscount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<Money>("discount");
        QTest::addColumn<QString>("notice");
        const auto Done = Outcome::Step::Done;
        const QString above = QStringLiteral("O Desconto não pode ser superior ao valor Total da Conta.");
        // 100,00 of consumption, 10,00 of service, 5,00 of cover: 115,00 to pay.
        QTest::newRow("1,5") << "1,5" << Done << Money::fromCents(150) << "";
        // Rounded to 1,56 as it is taken in, so that the total is reduced by the amount the box
        // shows.
        QTest::newRow("held as the two decimals shown") << "1,555" << Done << Money::fromCents(156) << "";
        // Accepted although a discount of 2,00 is already in force and only 113,00 is left to pay:
        // the limit for a discount is the total without the earlier one. The deduction works the
        // other way and is held against what remains.
        QTest::newRow("the whole total") << "115" << Done << Money::fromUnits(115) << "";
        QTest::newRow("a cent above the total") << "115,01" << Outcome::Step::Refused << Money() << above;
        QTest::newRow("eight digits") << "12345678" << Outcome::Step::Refused << Money() << above;
        QTest::newRow("empty") << "" << Done << Money() << "";
        QTest::newRow("a lone comma") << "," << Done << Money() << "";
        QTest::newRow("not a number")
            << "1,,5" << Outcome::Step::Refused << Money()
            << "Ocorreram erros confira os dados digitados\n\n13 - Tipos incompatíveis";
    }
    // Each row begins with a discount of 2,00. A refused entry does not bring it back: after
    // 115,01 the discount is zero and the full 115,00 is due. The last check makes sure that no
    // accepted discount takes the total below zero.
    void theDiscount()
    {
        QFETCH(QString, typed);
        QFETCH(Outcome::Step, step);
        QFETCH(Money, discount);
        QFETCH(QString, notice);
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(100));
        OrderSession& o = opened({{QStringLiteral("104"), QStringLiteral("1")}});
        // A discount in force is replaced, whatever the new one gives.
        QVERIFY(o.enterDiscount(QStringLiteral("2")).done());
        const Outcome outcome = o.enterDiscount(typed);
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        QCOMPARE(o.discount(), discount);
        QCOMPARE(o.bill().total, Money::fromUnits(115) - discount);
        QVERIFY(o.bill().total >= Money());
    }

    void aLargeDeductionReadsBackWhole()
    {
        // 2.500,00 of consumption by the house, no cover.
        app().CoverAmount = Money();
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(500));
        OrderSession& o = opened({{QStringLiteral("104"), QStringLiteral("5")}}, QStringLiteral("0"));
        QVERIFY(o.beginDeduction().done());
        Outcome outcome = o.enterDeduction(QStringLiteral("1000"));
        QVERIFY(outcome.done());
        // Shown without a thousands separator. The entry reads a point as a decimal comma, so
        // 1.000,00 could not be read back as one thousand.
        QCOMPARE(*outcome.boxText, QStringLiteral("1000,00"));
        // The entry opened again reads back what it showed (and the 1.500,00
        // still to pay allows it).
        QVERIFY(o.beginDeduction().done());
        outcome = o.enterDeduction(*outcome.boxText);
        QVERIFY(outcome.done());
        // The second 1000 replaces the first, so 2.500,00 - 1.000,00 = 1.500,00 is left to pay.
        // Had it been added, the deduction would be 2.000,00.
        QCOMPARE(o.deduction(), Money::fromUnits(1000));
        QCOMPARE(o.bill().total, Money::fromUnits(1500));
    }

    // The user code goes into the cash record with two digits, or as -- when security is off. The
    // rows without consumption expect no cash record at all, so their code is left empty.
    void closingATable_data()
    {
        QTest::addColumn<int>("user"); // -1: security off
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("userCode");
        QTest::addColumn<bool>("alreadyFreed"); // the number is on the freed list before
        QTest::newRow("user slot 3") << 3 << true << "03" << false;
        QTest::newRow("the administrator") << 0 << true << "00" << false;
        QTest::newRow("security off") << -1 << true << "--" << false;
        QTest::newRow("nothing consumed frees the number") << -1 << false << "" << false;
        QTest::newRow("a number freed once only") << -1 << false << "" << true;
    }
    // Takes table 7 through a whole life: opened as order 123, perhaps used, printed and closed,
    // then opened again. A consumed order leaves one cash record and keeps its number. An order
    // without consumption leaves no cash record and gives its number back for the next opening.
    void closingATable()
    {
        QFETCH(int, user);
        QFETCH(bool, consumed);
        QFETCH(QString, userCode);
        QFETCH(bool, alreadyFreed);
        f->setMaxOrder(122);
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(100));
        OrderSession& o = session(7);
        QVERIFY(o.openWithWaiter(QStringLiteral("5")).done());
        QCOMPARE(o.orderNumber(), QStringLiteral("000123"));
        if (consumed)
            QVERIFY(record(o, QStringLiteral("104"), QStringLiteral("1")).done());
        o.setResponsible(QStringLiteral("MARIA"));
        if (consumed) {
            QVERIFY(o.beginDeduction().done());
            QVERIFY(o.enterDeduction(QStringLiteral("20")).done());
        }
        // Added only after the opening, which would otherwise have taken the number from the list.
        // Closing must notice that 123 is already there and not add it a second time.
        if (alreadyFreed)
            f->addFreedNumber(123);
        if (user >= 0) {
            f->env->setUser(user, QStringLiteral("ANA"), QStringLiteral("x"),
                            QStringLiteral("000001000000000"));
            app().PasswordUserCount = 1;
            app().CurrentUser = user;
        }
        // A printed bill: its mark must not pass to the table's next order.
        PrinterRecorder printers;
        // The user set above holds right 6 only. The right to print is asked by checkPrint, the
        // step before; printBill does the printing itself.
        if (consumed)
            QVERIFY(o.printBill().done());
        // Moved on from the opening at 20:15:00, so that the two times in the cash record cannot
        // be mistaken for one another.
        f->env->clock.time = QTime(23, 40, 5);
        QVERIFY(o.checkClose().done());
        QVERIFY(o.close().done());

        Recordset cash = f->row(QStringLiteral("SELECT * FROM T_Caixa;"));
        QCOMPARE(cash.recordCount(), consumed ? 1 : 0);
        if (consumed) {
            QCOMPARE(cash.text("IdPedido"), QStringLiteral("000123"));
            QCOMPARE(cash.text("IdMesa"), QStringLiteral("007"));
            QCOMPARE(cash.text("IdGarcom"), QStringLiteral("05"));
            QCOMPARE(cash.text("IdUsuario"), userCode);
            // Consumption is recorded whole, 100,00, although 20,00 was deducted; service and
            // cover have their own fields.
            QCOMPARE(cash.money("Consumo"), Money::fromUnits(100));
            QCOMPARE(cash.money("ValorGarcom"), Money::fromUnits(10));
            QCOMPARE(cash.money("ValorCover"), Money::fromUnits(5));
            QCOMPARE(cash.text("StatusGarcom"), QStringLiteral("-"));
            QCOMPARE(cash.text("StatusCover"), QStringLiteral("-"));
            QCOMPARE(cash.date("DataAbertura"), QDate(2026, 12, 31));
            QCOMPARE(cash.time("HoraAbertura"), QTime(20, 15, 0));
            QCOMPARE(cash.date("DataEncerramento"), QDate(2026, 12, 31));
            QCOMPARE(cash.time("HoraEncerramento"), QTime(23, 40, 5));
        }
        Recordset freed = f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;"));
        QCOMPARE(freed.recordCount(), consumed ? 0 : 1);
        if (!consumed)
            QCOMPARE(freed.integer("IdPedidoExcluido"), qint64(123));
        // The table is free and its lines gone.
        Recordset table = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '007';"));
        for (const char* field : {"IdPedido", "IdGarcom", "resp"})
            QCOMPARE(table.text(QString::fromLatin1(field)), QString());
        for (const char* field : {"Total", "Abatimento"})
            QCOMPARE(table.money(QString::fromLatin1(field)), Money());
        // A freed row gets zero dates and times, not Null. Day zero of this date format is 30
        // December 1899.
        QCOMPARE(table.date("DataAbertura"), QDate(1899, 12, 30));
        for (const char* field : {"HoraAbertura", "HoraUltimoPedido", "Diferenca"})
            QCOMPARE(table.time(QString::fromLatin1(field)), QTime(0, 0));
        QVERIFY(!table.yesNo("Impressao"));
        QCOMPARE(f->storedLines(QStringLiteral("000123")), 0);
        QVERIFY(!o.isOpen());
        QVERIFY(!o.changed());
        QCOMPARE(o.bill().items, 0);
        // The stock stays as the recording left it.
        QCOMPARE(f->productField(QStringLiteral("104"), "Estoque"), consumed ? 99.0 : 100.0);
        // Opening again takes the freed number, or the next one.
        OrderSession& again = session(7);
        QVERIFY(again.openWithWaiter(QStringLiteral("3")).done());
        QCOMPARE(again.orderNumber(), consumed ? QStringLiteral("000124") : QStringLiteral("000123"));
        // Empty in both cases: a consumed order never put its number there, and the number freed
        // without consumption has just been taken again. A number listed twice would leave one
        // entry here.
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(), 0);
    }

    // The first row of rights lacks only the sixth place and the next holds only the sixth, so the
    // result hangs on right 6 alone.
    void closingNeedsAnOpenTableAndRight6_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("user"); // -1: security off
        QTest::addColumn<Outcome::Step>("step");
        QTest::newRow("a free table") << false << "" << -1 << Outcome::Step::Refused;
        QTest::newRow("lacking right 6") << true << "111110111111111" << 1 << Outcome::Step::Denied;
        QTest::newRow("holding right 6") << true << "000001000000000" << 1 << Outcome::Step::Done;
        QTest::newRow("the administrator") << true << "000000000000000" << 0 << Outcome::Step::Done;
        QTest::newRow("security off") << true << "" << -1 << Outcome::Step::Done;
    }
    void closingNeedsAnOpenTableAndRight6()
    {
        QFETCH(bool, open);
        QFETCH(QString, rights);
        QFETCH(int, user);
        QFETCH(Outcome::Step, step);
        OrderSession& o = open ? opened({{Beer, QStringLiteral("1")}}) : session();
        if (user >= 0) {
            f->env->setUser(user, QStringLiteral("ANA"), QStringLiteral("x"), rights);
            app().PasswordUserCount = 1;
            app().CurrentUser = user;
        }
        const Outcome outcome = o.checkClose();
        QCOMPARE(outcome.step, step);
        if (step == Outcome::Step::Refused) {
            QCOMPARE(outcome.notice->text, QStringLiteral("Não é possível Encerrar uma mesa Disponível."));
            QCOMPARE(outcome.notice->title, QStringLiteral("Encerrar Mesa"));
            // The closing itself refuses a free table too, without relying on checkClose having
            // been called. Otherwise a table without an order could put a number on the freed
            // list.
            QCOMPARE(o.close().step, Outcome::Step::Refused);
            QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(), 0);
        }
    }

    // Each event stops the closing at a different write. The freed number is written only for an
    // order without consumption, so that row opens the table and records nothing.
    void aFailureWhileClosingChangesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("the cash record") << "INSERT ON T_Caixa" << true;
        QTest::newRow("the table's row") << "UPDATE ON T_Abertas" << true;
        QTest::newRow("the lines") << "DELETE ON T_Pedidos" << true;
        QTest::newRow("the freed number") << "INSERT ON T_IdPedidosExcluidos" << false;
    }
    // Lets close fail, checks that the order is still there in memory and in the tables, then
    // removes the fault and closes the same session again. One cash record at the end shows that
    // the failed attempt left nothing behind that would count the money twice.
    void aFailureWhileClosingChangesNothing()
    {
        QFETCH(QString, event);
        QFETCH(bool, consumed);
        OrderSession& o =
            consumed ? opened({{Beer, QStringLiteral("2")}, {Soda, QStringLiteral("1")}}) : opened();
        const QString order = o.orderNumber();
        // Set after the order is ready, since opening the table also updates its row in T_Abertas
        // and would fail on the same trigger.
        failOn(event);
        QVERIFY_THROWS_EXCEPTION(DbError, o.close());
        // Still open with all its lines, no money recorded, no number freed.
        QVERIFY(o.isOpen());
        QCOMPARE(f->storedLines(order), consumed ? 2 : 0);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).text("IdPedido"),
                 order);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Caixa;")).recordCount(), 0);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(), 0);
        // Closed again once the fault is gone: one cash record, not two.
        allowWrites(app().Database, QStringLiteral("fail_write"), event);
        QVERIFY(o.close().done());
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Caixa;")).recordCount(), consumed ? 1 : 0);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(),
                 consumed ? 0 : 1);
        QCOMPARE(f->storedLines(order), 0);
    }

    void aSmallerOrderCutsTheStoredDeduction_data()
    {
        QTest::addColumn<bool>("stale"); // another terminal recorded after this screen read the order
        QTest::newRow("screen as stored") << false;
        QTest::newRow("screen behind the stored order") << true;
    }
    void aSmallerOrderCutsTheStoredDeduction()
    {
        QFETCH(bool, stale);
        // 4 beers and a soda: 24,50 + 2,45 + 5,00, all deducted.
        OrderSession& o = opened({{Beer, QStringLiteral("4")}, {Soda, QStringLiteral("1")}});
        QVERIFY(o.beginDeduction().done());
        o.enterDeduction(QStringLiteral("31,95"));
        Money gross = Money::fromCents(2095); // 2 beers back: 14,50 + 1,45 + 5,00
        if (stale) {
            // A local session plays the other terminal. Calling session() here would destroy the
            // one that o refers to.
            OrderSession other(app().Database, f->env->clock, 12, app(), app());
            other.load();
            QVERIFY(record(other, Soda, QStringLiteral("1")).done());
            gross = Money::fromCents(2590); // and one soda more: 19,00 + 1,90 + 5,00
        }
        // The limit comes from the order as stored and not from the lines this screen knows. In
        // the second row o has not seen the extra soda, yet the deduction is cut to 25,90 and not
        // to 20,95.
        const Outcome outcome = record(o, Beer, QStringLiteral("-2"));
        QVERIFY(outcome.done());
        // The recording succeeds and still carries a notice, so a caller that shows notices only
        // after a refusal would hide the change from the user.
        QCOMPARE(outcome.notice->text,
                 QStringLiteral("O Valor a abater foi reduzido para ") + Format::money(gross) +
                     QStringLiteral(": não pode ser superior ao valor Total da Conta."));
        QCOMPARE(o.bill().deduction, gross);
        QCOMPARE(o.bill().total, Money());
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).money("Abatimento"),
                 gross);
    }

    // 24,50 of consumption and 2,45 of service are left once the cover is gone. The deduction of
    // 31,95 is cut to 26,95 on loading, so the total shown is zero and not -5,00.
    void aLowerCoverCutsTheDeductionShown()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("4")}, {Soda, QStringLiteral("1")}});
        QVERIFY(o.beginDeduction().done());
        o.enterDeduction(QStringLiteral("31,95"));
        // The owner drops the cover meanwhile; the screen is opened again.
        app().CoverAmount = Money();
        o.reload();
        QCOMPARE(o.bill().deduction, Money::fromCents(2695));
        QCOMPARE(o.bill().total, Money());
    }

    // The second session still believes that order 1 is open. Its close must check the stored row
    // first, because a second cash record would count the same money again. After the refusal it
    // shows the table as free.
    void aTableClosedElsewhereIsNotClosedTwice()
    {
        OrderSession& first = opened({{Beer, QStringLiteral("2")}});
        OrderSession second(app().Database, f->env->clock, 12, app(), app());
        second.load();
        QVERIFY(first.close().done());
        const Outcome late = second.close();
        QCOMPARE(late.step, Outcome::Step::Refused);
        QCOMPARE(late.notice->text, QStringLiteral("O pedido 000001 já foi encerrado."));
        QVERIFY(!second.isOpen());
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Caixa;")).recordCount(), 1);
    }

    // The lines are checked first, then the printer, and the right last. A user without right 7 at
    // a terminal without a printer therefore hears about the printer.
    void printingNeedsLinesAPrinterAndRight7_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<int>("printers");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("user"); // -1: security off
        QTest::addColumn<Outcome::Step>("step");
        QTest::addColumn<QString>("notice");
        const QString failure =
            QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada");
        QTest::newRow("no lines") << false << 1 << "" << -1 << Outcome::Step::Refused
                                  << "Não há itens a Imprimir.";
        QTest::newRow("no printer") << true << 0 << "" << -1 << Outcome::Step::Refused
                                    << failure + "\nnão há impressora instalada";
        // The printer is looked for before the right, as the steps go.
        QTest::newRow("no printer, no right") << true << 0 << "111111011111111" << 1 << Outcome::Step::Refused
                                              << failure + "\nnão há impressora instalada";
        QTest::newRow("lacking right 7")
            << true << 1 << "111111011111111" << 1 << Outcome::Step::Denied << "";
        QTest::newRow("holding right 7") << true << 1 << "000000100000000" << 1 << Outcome::Step::Done << "";
        QTest::newRow("security off") << true << 1 << "" << -1 << Outcome::Step::Done << "";
    }
    void printingNeedsLinesAPrinterAndRight7()
    {
        QFETCH(bool, lines);
        QFETCH(int, printers);
        QFETCH(QString, rights);
        QFETCH(int, user);
        QFETCH(Outcome::Step, step);
        QFETCH(QString, notice);
        PrinterRecorder recorder;
        recorder.setCount(printers);
        OrderSession& o = lines ? opened({{Beer, QStringLiteral("1")}}) : opened();
        if (user >= 0) {
            f->env->setUser(user, QStringLiteral("ANA"), QStringLiteral("x"), rights);
            app().PasswordUserCount = 1;
            app().CurrentUser = user;
        }
        const Outcome outcome = o.checkPrint();
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        // The title depends on how far the check got: an order without lines is turned away under
        // the plain title, a missing printer under the one that says printing is impossible.
        if (outcome.notice)
            QCOMPARE(outcome.notice->title,
                     lines ? QStringLiteral("Impossível Imprimir Nota") : QStringLiteral("Imprimir Nota"));
        // checkPrint only answers whether printing may go ahead. Even when it says yes, no
        // document has been begun.
        QCOMPARE(recorder.size(), 0);
    }

    // Printing sets the mark in memory and in the table's row at once, without leaving the order
    // as changed, so closing the screen afterwards has nothing to store. The next recording clears
    // the stored mark again, since the paper no longer matches the order.
    void aGoodPrintMarksTheBill()
    {
        PrinterRecorder recorder;
        OrderSession& o = opened({{Beer, QStringLiteral("2")}});
        QVERIFY(o.printBill().done());
        QCOMPARE(recorder.size(), 1);
        QVERIFY(recorder.last().ended());
        QCOMPARE(recorder.last().kind, QStringLiteral("Nota"));
        QVERIFY(o.printed());
        QVERIFY(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).yesNo("Impressao"));
        // Printing is no change of the order.
        QVERIFY(!o.changed());
        // A later change makes the printed bill out of date.
        QVERIFY(record(o, Soda, QStringLiteral("1")).done());
        QVERIFY(!f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).yesNo("Impressao"));
    }

    void aFailedPrintLeavesTheMarkUnset_data()
    {
        // The fault is either a word for the recorder, count, open or end, or the event of a
        // database write to be blocked.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("opened"); // a document was begun
        QTest::addColumn<QString>("why"); // the printer's reason, on the message's second line
        QTest::newRow("no printer") << "count" << false << "\nnão há impressora instalada";
        QTest::newRow("the printer cannot be opened") << "open" << false << "\nA impressora está desligada.";
        QTest::newRow("the printer refuses the job")
            << "end" << true << "\nA impressora recusou o documento.";
        // A database error during printing gives the general message only; the second line is kept
        // for reasons that come from the printer.
        QTest::newRow("the scratch table cannot be written") << "INSERT ON T_Nota" << true << "";
        QTest::newRow("the mark cannot be written") << "UPDATE ON T_Abertas" << true << "";
    }
    // Each row breaks the printing at a later point and checks three things: what the user is
    // told, whether a document was begun and given up, and that the bill does not count as
    // printed. Unlike the other writes, a failure here does not come out as a DbError but as a
    // refusal with a notice.
    void aFailedPrintLeavesTheMarkUnset()
    {
        QFETCH(QString, fault);
        QFETCH(bool, opened);
        QFETCH(QString, why);
        PrinterRecorder recorder;
        // The fetched column opened hides the helper of the same name, so the helper is called
        // through this.
        OrderSession& o = this->opened({{Beer, QStringLiteral("2")}});
        if (fault == QLatin1String("count"))
            recorder.setCount(0);
        else if (fault == QLatin1String("open"))
            recorder.failOpen(QStringLiteral("A impressora está desligada."));
        else if (fault == QLatin1String("end"))
            recorder.failEnd(QStringLiteral("A impressora recusou o documento."));
        else
            failOn(fault);
        const Outcome outcome = o.printBill();
        QCOMPARE(outcome.step, Outcome::Step::Refused);
        // Here the page is already out when the write fails, so the notice is a warning that the
        // mark is missing. Saying that the printing was cancelled would lead the user to print it
        // again.
        if (fault == QLatin1String("UPDATE ON T_Abertas")) {
            // The page went out: the user is told so, not that it was cancelled.
            QVERIFY2(outcome.notice->text.startsWith(
                         QStringLiteral("A nota foi impressa, mas não foi possível registrar a impressão no "
                                        "banco de dados; a mesa "
                                        "continua como não impressa.\n\n")),
                     qPrintable(outcome.notice->text));
            QCOMPARE(outcome.notice->title, QStringLiteral("Imprimir Nota"));
            QCOMPARE(outcome.notice->kind, Notice::Kind::Warning);
            QVERIFY(recorder.last().ended());
        } else {
            QCOMPARE(outcome.notice->text,
                     QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada") + why);
            QCOMPARE(outcome.notice->title, QStringLiteral("Impossível Imprimir Nota"));
            QCOMPARE(outcome.notice->kind, Notice::Kind::Information);
        }
        // Without a printer, or with one that cannot be opened, no document is begun and there is
        // none to cancel.
        QCOMPARE(recorder.size(), opened ? 1 : 0);
        // Cancelled before anything went out; only the mark fails after the page was sent.
        if (opened && fault != QLatin1String("UPDATE ON T_Abertas"))
            QVERIFY(recorder.last().killed());
        QVERIFY(!o.printed());
        QVERIFY(!f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).yesNo("Impressao"));
    }

    // Setting the name changes only memory and marks the order as changed. The call to store
    // writes it to the table's row and to the lines recorded earlier, and clears the mark.
    // Recording items leaves no such mark, because each one is stored at once.
    void theResponsiblePersonIsStoredWithTheOrder()
    {
        OrderSession& o = opened({{Beer, QStringLiteral("1")}, {Soda, QStringLiteral("1")}});
        QVERIFY(!o.changed());
        o.setResponsible(QStringLiteral("MARIA"));
        QVERIFY(o.changed());
        o.store();
        QVERIFY(!o.changed());
        Recordset lines = f->row(QStringLiteral("SELECT * FROM T_Pedidos;"));
        for (; !lines.eof(); lines.moveNext())
            QCOMPARE(lines.text("resp"), QStringLiteral("MARIA"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).text("resp"),
                 QStringLiteral("MARIA"));
        // A new session reads the name from the database, so it has no reason to ask for one.
        OrderSession& again = session();
        QCOMPARE(again.responsible(), QStringLiteral("MARIA"));
        QVERIFY(!again.needsResponsible());
    }

    // checkTransfer decides whether a transfer may start, and transferRequest then describes the
    // table it starts from. The session for table 20 is replaced when table 12 is opened, so its
    // two checks come first.
    void aTransferNeedsAnOpenTableAndRight9()
    {
        OrderSession& free = session(20);
        QCOMPARE(free.checkTransfer().step, Outcome::Step::Refused);
        QCOMPARE(free.checkTransfer().notice->text,
                 QStringLiteral("Uma mesa Disponível não pode ser Transferida."));
        OrderSession& o = opened({{Beer, QStringLiteral("2")}});
        QVERIFY(o.checkTransfer().done());
        const TransferRequest request = o.transferRequest();
        QCOMPARE(request.sourceTable, QStringLiteral("012"));
        QCOMPARE(request.sourceWaiter, QStringLiteral(" 05"));
        // 2 x 5,00 = 10,00, and 10 % of that is 1,00.
        QCOMPARE(request.sourceCommission, Money::fromUnits(1));
        // Only the ninth place is 0. The same order passed the check a moment ago with security
        // off, so the denial comes from that right alone.
        f->env->setUser(1, QStringLiteral("ANA"), QStringLiteral("x"), QStringLiteral("111111110111111"));
        app().PasswordUserCount = 1;
        app().CurrentUser = 1;
        QCOMPARE(o.checkTransfer().step, Outcome::Step::Denied);
    }
};

QTEST_MAIN(TestOrderSession)
#include "tst_ordersession.moc"
