/*
 * Drives a till model over a database that the fixture fills, and compares the rows, totals,
 * captions and notices the model gives back. Each test function, and each data row of one, starts
 * with a new fixture and a new model, so records never carry over. A test first stores its records
 * through f, then sets filters on m; many of these setters refresh the list themselves, so records
 * have to be in place before the last filter or an explicit refresh. Deletes are checked by
 * counting in the database as well as in the model.
 */
#include "CaixaFixture.h"
#include "Fields.h"
#include "TillStore.h"

#include <QTest>

namespace {

// Gives the bound values in the form in which they go to the database, in the order of the
// question marks: a typed 18:00 appears as "18:00:00" and a date as "2024-03-01".
QStringList stored(const Sql& sql)
{
    QStringList values;
    for (const SqlValue& v : sql.params)
        values << storageOf(v).toString();
    return values;
}

// Keeps the order of the rows in the model, so comparing with it checks sorting as well as
// selection.
QStringList listedOrders(const TillModel& m)
{
    QStringList orders;
    for (int i = 0; i < m.cashRowCount(); ++i)
        orders << m.cashRow(i).text(Fld::IdPedido);
    return orders;
}

// Joins code and units, columns 0 and 2, so that twelve units of product 010 read "010 12". The
// row order is kept, which lets the sort tests use it too.
QStringList listedProducts(const TillModel& m)
{
    QStringList rows;
    for (int i = 0; i < m.productRowCount(); ++i)
        rows << m.productText(i, 0) + QLatin1Char(' ') + m.productText(i, 2);
    return rows;
}

} // namespace

// The till's rules without its window: the condition and what it selects,
// totals, deletes and the product sales build.
class TestTillModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;
    // Declared after f so that it is destroyed before it: the model is built on the fixture's
    // database and clock.
    std::unique_ptr<TillModel> m;

    // Needs f to exist already. A failed QVERIFY only leaves this helper, but as init() calls it,
    // Qt Test then counts the setup as failed and skips the test itself.
    void fresh()
    {
        // The fixture's clock takes the place of the real one, so "today" is always
        // CaixaFixture::Today, 5 March 2024, and the dates written out in the tests keep holding.
        m = std::make_unique<TillModel>(f->db(), f->env->clock, app());
        QVERIFY(m->open().empty());
    }
    // 1 to 5 March 2024 with the given hour boxes.
    TillModel::Notices period(const QString& start, const QString& end)
    {
        m->setCashDate(0, QDate(2024, 3, 1));
        m->setCashDate(1, QDate(2024, 3, 5));
        // A full start box already refreshes, against whatever the end box holds at that moment.
        // Its notices are dropped on purpose of the helper's result: what counts is the refresh
        // with both hours in place, returned by the next call.
        m->typeHour(TillModel::Hour::CashStart, start);
        return m->typeHour(TillModel::Hour::CashEnd, end);
    }

private slots:
    // Qt Test calls this before every test function and before every row of a data-driven one.
    void init()
    {
        f = std::make_unique<CaixaFixture>();
        fresh();
    }
    void cleanup()
    {
        // The model goes first, while the database it was built on is still there.
        m.reset();
        f.reset();
    }

    // Dates, hours on each day, waiter 03 and "Não Pagas": the condition
    // carries every value bound, and it selects exactly these records.
    void theExampleCondition()
    {
        using C = CaixaFixture::Cash;
        // One record and whether the filters should let it through. Fields left out of cash take
        // the fixture's defaults, among them waiter 03 and the unpaid mark, which is why the short
        // rows can be listed.
        struct Row
        {
            C cash;
            bool listed;
        };
        const QDate first(2024, 3, 1);
        const QDate last(2024, 3, 5);
        // Each row marked false breaks just one filter, so a filter that is lost shows up by
        // itself. The hours hold on every day and do not make one span from the 1st at 18:00 to
        // the 5th at 23:30: order 000010, closed on the 4th at 09:00, would lie inside such a span
        // and is not listed.
        const Row rows[] = {
            {{"000001", first, QTime(18, 0)}, true}, // the first second of the hours
            {{"000002", last, QTime(23, 30)}, true}, // the last
            {{"000003", QDate(2024, 3, 3), QTime(17, 59, 59)}, false},
            {{"000004", QDate(2024, 3, 3), QTime(23, 30, 1)}, false},
            {{"000005", QDate(2024, 2, 29), QTime(20, 0)}, false},
            {{"000006", QDate(2024, 3, 6), QTime(20, 0)}, false},
            {{"000007", QDate(2024, 3, 2), QTime(20, 0), "04"}, false},
            {{"000008", QDate(2024, 3, 2), QTime(20, 0), "03", "X"}, false},
            // A paid cover does not matter.
            {{"000009", QDate(2024, 3, 2), QTime(20, 0), "03", "-", "X"}, true},
            {{"000010", QDate(2024, 3, 4), QTime(9, 0)}, false},
        };
        for (const Row& r : rows)
            f->cash(r.cash);

        // The records are stored before this, since the typed hours refresh the list.
        QVERIFY(period(QStringLiteral("18:00"), QStringLiteral("23:30")).empty());
        m->typeBox(TillModel::Box::Waiter, QStringLiteral("03"));
        QVERIFY(m->setStatus(WaiterStatus::Unpaid).empty());

        const Sql& where = m->cashCondition();
        // The whole text is compared, so the order of the parts counts: it has to match the order
        // of the bound values checked next. Both ends of the dates and of the hours are inclusive.
        QCOMPARE(where.text,
                 QStringLiteral("WHERE DataEncerramento BETWEEN ? AND ? AND HoraEncerramento >= ? "
                                "AND HoraEncerramento <= ? AND IdGarcom = ? AND StatusGarcom = ?"));
        QCOMPARE(stored(where), QStringList({"2024-03-01", "2024-03-05", "18:00:00", "23:30:00", "03", "-"}));

        // By closing date, then order number.
        QStringList expected;
        // Collected in the order of the table above, which gives 1, 2, 9. The model lists 1, 9, 2,
        // because order 000009 closed on 2 March and order 000002 on 5 March.
        for (const Row& r : rows)
            if (r.listed)
                expected << r.cash.order;
        QCOMPARE(expected, QStringList({"000001", "000002", "000009"}));
        QCOMPARE(listedOrders(*m), QStringList({"000001", "000009", "000002"}));
        QCOMPARE(m->totals().count, 3);
        QCOMPARE(m->cashCaption(), QStringLiteral("Movimento do Caixa de 01/03/2024 até 05/03/2024"));
    }

    // Typed text never reaches the SQL text; a quote is just a value.
    void typedTextIsBound()
    {
        m->typeBox(TillModel::Box::Order, QStringLiteral("1' OR '1'='1"));
        // Dates and marks are bound as well, so the condition has no quoted literal of its own and
        // a single quote could only come from the typed text.
        QVERIFY(!m->cashCondition().text.contains(QLatin1Char('\'')));
        QCOMPARE(m->cashRowCount(), 0);
    }

    // The hours are taken as text, as typed. Two equal boxes switch the limit off, and any other
    // pair becomes two comparisons that both have to hold.
    void hourLimits_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("listed");
        // Records closed at 01:00, 12:00 and 23:00 on the 3rd.
        QTest::newRow("equal boxes: no limit") << "20:15"
                                               << "20:15" << QStringList{"000001", "000002", "000003"};
        // The boxes are compared before they are read as times, so this pair gives no notice even
        // though neither is an hour.
        QTest::newRow("equal and not a time: no limit either")
            << "25:99"
            << "25:99" << QStringList{"000001", "000002", "000003"};
        // No time is both 22:00 or later and 02:00 or earlier, so even the record closed at 23:00
        // is left out. The limits do not wrap around to the next day.
        QTest::newRow("across midnight lists nothing") << "22:00"
                                                       << "02:00" << QStringList{};
        QTest::newRow("the evening") << "22:00"
                                     << "23:59" << QStringList{"000003"};
        // Four characters do not refresh by themselves, but the full end box does, and the start
        // is then read as 01:00. The record closed exactly at 01:00 is in the list, as is the one
        // at 12:00.
        QTest::newRow("one hour and a five") << "1:00"
                                             << "12:00" << QStringList{"000001", "000002"};
    }
    void hourLimits()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, listed);
        const QDate day(2024, 3, 3);
        f->cash({"000001", day, QTime(1, 0)});
        f->cash({"000002", day, QTime(12, 0)});
        f->cash({"000003", day, QTime(23, 0)});
        QVERIFY(period(start, end).empty());
        QCOMPARE(listedOrders(*m), listed);
        // The hour column is in the condition exactly when the two boxes differ. For the equal
        // pairs the parts are left out, not filled with limits that let everything pass.
        QCOMPARE(m->cashCondition().text.contains(QStringLiteral("HoraEncerramento")), start != end);
    }

    // A five-character hour that is not a time: the "Aviso" box, and what
    // the refresh had set before stays.
    void anHourThatIsNotATime()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        // This first refresh gives the list the row that has to outlive the failed one below.
        QVERIFY(m->refreshCashMovement().empty());
        QCOMPARE(m->cashRowCount(), 1);
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("18:00"));
        m->setCashDate(0, QDate(2024, 3, 1));
        // The start holds a real hour and differs from 25:99, so the limit applies and the end has
        // to be read as a time. With 25:99 in both boxes there would be no notice.
        const TillModel::Notices notices = m->typeHour(TillModel::Hour::CashEnd, QStringLiteral("25:99"));
        QCOMPARE(notices.size(), size_t(1));
        QCOMPARE(notices[0].title, QStringLiteral("Aviso"));
        QCOMPARE(
            notices[0].text,
            QStringLiteral("Ocorreram erros confira os dados digitados\r\n\r\n1008 - Hora inválida: 25:99"));
        QCOMPARE(m->cashCaption(), QStringLiteral("Movimento do Caixa de 01/03/2024 até 05/03/2024"));
        // Still the row of the last refresh that worked; the rows and the count in the totals are
        // not cleared by the failure.
        QCOMPARE(m->cashRowCount(), 1);
        QCOMPARE(m->totalText(3), QStringLiteral("1"));
    }

    // The hour boxes refresh once full, the other box not empty.
    void anHourBoxRefreshesWhenFull()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(10, 0)});
        m->refreshCashMovement();
        // Four characters are taken as typing in progress: no refresh and no notice, and the
        // record closed at 10:00 stays listed.
        QVERIFY(m->typeHour(TillModel::Hour::CashStart, QStringLiteral("18:0")).empty());
        QCOMPARE(m->cashRowCount(), 1);
        // The fifth character triggers the refresh, and 10:00 is before 18:00, so the record drops
        // out. It also shows that the end box of a new model is not empty.
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("18:00"));
        QCOMPARE(m->cashRowCount(), 0);
        m->typeHour(TillModel::Hour::CashEnd, QString());
        // 10:00 is after 08:00, yet the record does not return, since the list stays as the
        // previous refresh left it.
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("08:00"));
        QCOMPARE(m->cashRowCount(), 0); // not refreshed: the end box is empty
    }

    void paidLooksAtTheWaiterOnly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Todas") << int(WaiterStatus::All) << QStringList{"000001", "000002", "000003"};
        QTest::newRow("Pagas") << int(WaiterStatus::Paid) << QStringList{"000002"};
        QTest::newRow("Não Pagas") << int(WaiterStatus::Unpaid) << QStringList{"000001", "000003"};
    }
    void paidLooksAtTheWaiterOnly()
    {
        QFETCH(int, status);
        QFETCH(QStringList, listed);
        // The last two marks are the waiter's and the cover's, in that order. Orders 000001 and
        // 000002 have them crossed, so a filter that looked at the cover would list 000001 as paid
        // and fail.
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0), "03", "-", "X"});
        f->cash({"000002", CaixaFixture::Today, QTime(19, 0), "03", "X", "-"});
        f->cash({"000003", CaixaFixture::Today, QTime(19, 0), "03", "-", "-"});
        // No explicit refresh follows: setting the status applies it to the list at once.
        m->setStatus(WaiterStatus(status));
        QCOMPARE(listedOrders(*m), listed);
    }

    // Checks the totals before and after records exist. An empty list gives written zeros, not
    // empty text.
    void totalsAndTheirForms()
    {
        QCOMPARE(m->totalText(0), QStringLiteral("0,00"));
        QCOMPARE(m->totalText(1), QStringLiteral("0,00"));
        QCOMPARE(m->totalText(2), QStringLiteral("0,00"));
        QCOMPARE(m->totalText(3), QStringLiteral("0"));
        // The last three numbers are cents. The sums are 123450 + 5 = 123455, 12345 + 1 = 12346
        // and 250 + 1 = 251; the small second record makes a lost cent visible.
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0), "03", "-", "-", 123450, 12345, 250});
        f->cash({"000002", CaixaFixture::Today, QTime(19, 5), "00", "X", "X", 5, 1, 1});
        m->refreshCashMovement();
        QCOMPARE(m->totalText(0), QStringLiteral("1.234,55"));
        QCOMPARE(m->totalText(1), QStringLiteral("123,46"));
        QCOMPARE(m->totalText(2), QStringLiteral("2,51"));
        QCOMPARE(m->totalText(3), QStringLiteral("2"));
        // The grid's forms: "Fixed" amounts, the marks as stored, dates and times.
        QCOMPARE(m->cashText(0, 4), QStringLiteral("1234,50"));
        QCOMPARE(m->cashText(0, 6), QStringLiteral("-"));
        QCOMPARE(m->cashText(1, 6), QStringLiteral("X"));
        QCOMPARE(m->cashText(0, 11), QStringLiteral("05/03/2024"));
        QCOMPARE(m->cashText(0, 12), QStringLiteral("19:00:00"));
        // The selection is what the write-off works from. It carries the same totals as exact
        // amounts, not as the formatted text.
        const TillSelection s = m->selection();
        QCOMPARE(s.count, 2);
        QCOMPARE(s.commissionTotal, Money::fromCents(12346));
        QCOMPARE(s.coverTotal, Money::fromCents(251));
    }

    // Only a completely typed code is corrected. "00000" and the table "0" stay as they are,
    // because the user may still be typing, and correcting them early would change the text under
    // the cursor.
    void normalisations_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        using B = TillModel::Box;
        QTest::newRow("order 000000") << int(B::Order) << "000000"
                                      << "000001";
        QTest::newRow("order partly typed") << int(B::Order) << "00000"
                                            << "00000";
        QTest::newRow("order 999999") << int(B::Order) << "999999"
                                      << "999999";
        QTest::newRow("table 000") << int(B::Table) << "000"
                                   << "001";
        // A full code above the limit is brought down to the highest valid one: table 250 becomes
        // 200, waiter 30 becomes 24 and user 15 becomes 10. The limits themselves pass unchanged.
        QTest::newRow("table 250") << int(B::Table) << "250"
                                   << "200";
        QTest::newRow("table 200") << int(B::Table) << "200"
                                   << "200";
        QTest::newRow("table 0") << int(B::Table) << "0"
                                 << "0";
        QTest::newRow("waiter 30") << int(B::Waiter) << "30"
                                   << "24";
        // Unlike order 000000 and table 000, waiter 00 is a valid code and is not raised to 1.
        QTest::newRow("waiter 00, the house") << int(B::Waiter) << "00"
                                              << "00";
        QTest::newRow("user 15") << int(B::User) << "15"
                                 << "10";
        QTest::newRow("user 10") << int(B::User) << "10"
                                 << "10";
    }
    void normalisations()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Called on the class, without a model, so the rule depends on the box and the text alone.
        QCOMPARE(TillModel::normalised(TillModel::Box(box), typed), shown);
    }

    // The sums by payment type follow the list's condition, every box and
    // the hours included (the order's number and a time are also the
    // payments' own fields), and the cash the drawer should hold is the cash
    // received less the change.
    void paymentSums_data()
    {
        QTest::addColumn<int>("box");             // a TillModel::Box; -1: none
        QTest::addColumn<QString>("typed");       // into the box
        QTest::addColumn<QString>("from");        // yyyy-MM-dd; empty: today alone
        QTest::addColumn<QString>("hours");       // "hh:mm hh:mm" on each day; empty: none
        QTest::addColumn<QList<qint64>>("cents"); // cash, debit, credit, Pix, other, change, drawer
        const int waiter = int(TillModel::Box::Waiter);
        QTest::newRow("today") << -1 << ""
                               << ""
                               << "" << QList<qint64>{10000, 3000, 0, 5000, 0, 2000, 8000};
        // Order 000003 also belongs to waiter 03, but it closed on the day before, so its credit
        // and other amounts stay out.
        QTest::newRow("today, waiter 03") << waiter << "03"
                                          << ""
                                          << "" << QList<qint64>{10000, 3000, 0, 0, 0, 2000, 8000};
        QTest::newRow("today, waiter 05") << waiter << "05"
                                          << ""
                                          << "" << QList<qint64>{0, 0, 0, 5000, 0, 0, 0};
        QTest::newRow("since yesterday") << -1 << ""
                                         << "2024-03-04"
                                         << "" << QList<qint64>{10000, 3000, 7000, 5000, 1500, 2000, 8000};
        // All seven lines are still given, each with zero, when nothing is selected.
        QTest::newRow("a waiter without records") << waiter << "09"
                                                  << ""
                                                  << "" << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("order 000002") << int(TillModel::Box::Order) << "000002"
                                      << "2024-03-04"
                                      << "" << QList<qint64>{0, 0, 0, 5000, 0, 0, 0};
        QTest::newRow("the order paid without a record") << int(TillModel::Box::Order) << "000004"
                                                         << "2024-03-04"
                                                         << "" << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
        // The table is known only from the cash record, not from the payment. Orders 000002 and
        // 000003 both have table 021 and add up to Pix 5000, credit 7000 and other 1500.
        QTest::newRow("table 021") << int(TillModel::Box::Table) << "021"
                                   << "2024-03-04"
                                   << "" << QList<qint64>{0, 0, 7000, 5000, 1500, 0, 0};
        QTest::newRow("user 05") << int(TillModel::Box::User) << "05"
                                 << "2024-03-04"
                                 << "" << QList<qint64>{0, 0, 7000, 0, 1500, 0, 0};
        QTest::newRow("closed 19:15 to 20:00") << -1 << ""
                                               << "2024-03-04"
                                               << "19:15 20:00" << QList<qint64>{0, 0, 0, 5000, 0, 0, 0};
        // Orders 000001 and 000003 closed exactly at 19:00 and are counted, so the upper limit is
        // inclusive here as in the list.
        QTest::newRow("closed 18:00 to 19:00")
            << -1 << ""
            << "2024-03-04"
            << "18:00 19:00" << QList<qint64>{10000, 3000, 7000, 0, 1500, 2000, 8000};
    }
    void paymentSums()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, from);
        QFETCH(QString, hours);
        QFETCH(QList<qint64>, cents);
        CaixaFixture::Cash first{"000001", CaixaFixture::Today, QTime(19, 0), "03"};
        f->cash(first);
        // The customer hands over 100,00 and gets 20,00 back. The drawer line is therefore 10000 -
        // 2000 = 8000; debit, Pix and the rest do not enter it.
        f->paid("000001", {{PaymentType::Cash, Money::fromCents(10000), Money::fromCents(2000)},
                           {PaymentType::Debit, Money::fromCents(3000), Money()}});
        CaixaFixture::Cash second{"000002", CaixaFixture::Today, QTime(19, 30), "05"};
        second.table = QStringLiteral("021");
        f->cash(second);
        f->paid("000002", {{PaymentType::Pix, Money::fromCents(5000), Money()}});
        CaixaFixture::Cash third{"000003", QDate(2024, 3, 4), QTime(19, 0), "03"};
        third.table = QStringLiteral("021");
        third.user = QStringLiteral("05");
        f->cash(third);
        f->paid("000003", {{PaymentType::Credit, Money::fromCents(7000), Money()},
                           {PaymentType::Other, Money::fromCents(1500), Money()}});
        // Payments of an order with no cash record are no one's.
        f->paid("000004", {{PaymentType::Cash, Money::fromCents(99900), Money()}});
        // Only the start date moves. The end stays on the fixture's today, so "2024-03-04" covers
        // two days.
        if (!from.isEmpty())
            m->setCashDate(0, QDate::fromString(from, Qt::ISODate));
        if (!hours.isEmpty()) {
            m->typeHour(TillModel::Hour::CashStart, hours.section(QLatin1Char(' '), 0, 0));
            m->typeHour(TillModel::Hour::CashEnd, hours.section(QLatin1Char(' '), 1, 1));
        }
        if (box >= 0)
            m->typeBox(TillModel::Box(box), typed);
        // Needed for the rows that set no filter: the model was opened before these records were
        // stored and has not read them yet.
        QVERIFY(m->refreshCashMovement().empty());
        QList<qint64> got;
        // raw() counts in hundredths of a cent, so 800000 becomes the 8000 cents of the table.
        for (const TillModel::PaymentLine& l : m->paymentLines())
            got << l.amount.raw() / 100;
        QCOMPARE(got, cents);
        // The drawer amount has to come last, since the expected lists are compared by position.
        QCOMPARE(m->paymentLines().back().caption, QStringLiteral("Dinheiro esperado no caixa"));
    }

    void deletedRecordsTakeTheirPayments()
    {
        // One order of today and one of the day before. The model opens on today alone, so only
        // the first is in the selection that is deleted.
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        f->paid("000001", {{PaymentType::Debit, Money::fromCents(3000), Money()}});
        f->cash({"000002", QDate(2024, 3, 4), QTime(19, 0)});
        f->paid("000002", {{PaymentType::Pix, Money::fromCents(5000), Money()}});
        m->refreshCashMovement();
        // Called without askDelete(): the deletion does not depend on the question having been
        // asked before.
        QVERIFY(m->confirmDelete().empty());
        // The payments are read from the store, not through the model, so this shows that the rows
        // are really gone and not merely filtered out.
        QVERIFY(PaymentsStore(f->db()).forOrder(QStringLiteral("000001")).empty());
        QCOMPARE(PaymentsStore(f->db()).forOrder(QStringLiteral("000002")).size(), size_t(1));
        QCOMPARE(m->paymentSums().of(PaymentType::Debit), Money());
    }

    void deleting_data()
    {
        // User 0 is the administrator and 1 is another user. With security off nobody logs in and
        // deleting is open to anyone.
        QTest::addColumn<int>("loggedIn"); // -1: security off
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Counts the whole table, including the record of another day that each run adds. A
        // successful delete therefore leaves 1, and two records that were kept leave 3.
        QTest::addColumn<int>("left");
        const QString cannot = QStringLiteral("Impossível Excluir Registro(s)");
        const QString onlyAdmin =
            QStringLiteral("Só o Administrador pode excluir registros do Controle do Caixa.");
        const QString none = QStringLiteral("Não há registro(s) selecionado(s) para excluir.");
        // With nothing listed and no right to delete, the refusal about the right wins, so that
        // check comes before the one for an empty list.
        QTest::newRow("not the administrator, nothing listed") << 1 << 0 << true << onlyAdmin << cannot << 1;
        QTest::newRow("not the administrator") << 1 << 2 << true << onlyAdmin << cannot << 3;
        QTest::newRow("security off, nothing listed") << -1 << 0 << true << none << cannot << 1;
        QTest::newRow("one, yes") << -1 << 1 << true
                                  << "Deseja realmente excluir o Movimento do Caixa selecionado?"
                                  << "Excluir Movimento do Caixa" << 1;
        // The number of records is part of the question from two upwards; a single record has its
        // own wording and title.
        QTest::newRow("two, no") << 0 << 2 << false
                                 << "Deseja realmente excluir os 2 Movimentos do Caixa selecionados?"
                                 << "Excluir Movimentos do Caixa" << 3;
        QTest::newRow("administrator, two, yes")
            << 0 << 2 << true << "Deseja realmente excluir os 2 Movimentos do Caixa selecionados?"
            << "Excluir Movimentos do Caixa" << 1;
    }
    void deleting()
    {
        QFETCH(int, loggedIn);
        QFETCH(int, records);
        QFETCH(bool, yes);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, left);
        // Another day's record is never touched.
        f->cash({"000099", QDate(2024, 3, 4), QTime(19, 0)});
        // Codes start at 000001 and the closing times are a minute apart, so each record is
        // distinct.
        for (int i = 0; i < records; ++i)
            f->cash({Format::code(i + 1, 6), CaixaFixture::Today, QTime(19, i)});
        if (loggedIn >= 0)
            f->logIn(loggedIn);
        m->refreshCashMovement();
        const Notice prompt = m->askDelete();
        QCOMPARE(prompt.text, text);
        QCOMPARE(prompt.title, title);
        // A refusal is a notice that does not ask, so "yes" has no effect in those rows. The
        // delete runs only where there was a question to answer.
        if (prompt.asks() && yes) {
            QVERIFY(m->confirmDelete().empty());
            QCOMPARE(m->totalText(3), QStringLiteral("0"));
        }
        QCOMPARE(f->cashCount(), left);
    }

    // The delete checks the right where it acts, not only when it asks.
    void aDeleteConfirmedByAnotherUserIsRefused_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::newRow("cash records") << true;
        QTest::newRow("product sales") << false;
    }
    void aDeleteConfirmedByAnotherUserIsRefused()
    {
        QFETCH(bool, cash);
        // Both a cash record and a sale are stored whichever list is tested, so the counts at the
        // end also show that the refused delete did not touch the other table.
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        f->product(QStringLiteral("011"), QStringLiteral("P011"), 1);
        f->sale(QStringLiteral("011"), CaixaFixture::Today, QTime(19, 0), 2);
        f->logIn(0);
        // The list on show decides what a delete acts on. A new model shows the cash records, so
        // only the product row has to switch.
        if (!cash)
            m->showProducts();
        m->refreshCashMovement();
        m->buildProductSales();
        // The question is asked while the administrator is logged in, so the refusal below can
        // only come from the check made at confirmation.
        QVERIFY(m->askDelete().asks());
        // The administrator leaves; another user answers the question.
        f->logIn(1);
        const TillModel::Notices refused = m->confirmDelete();
        QCOMPARE(refused.size(), size_t(1));
        QCOMPARE(refused.front().text,
                 cash ? QStringLiteral("Só o Administrador pode excluir registros do Controle do Caixa.")
                      : QStringLiteral("Só o Administrador pode excluir registros de Vendas de Produtos."));
        QCOMPARE(f->cashCount(), 1);
        QCOMPARE(f->count(QStringLiteral("T_Vendas1")), 1);
    }

    // A delete whose refresh fails deletes nothing: the list on screen
    // is not what the filters now say.
    void noDeleteWhenTheRefreshFails()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        m->refreshCashMovement();
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("18:00"));
        m->typeHour(TillModel::Hour::CashEnd, QStringLiteral("25:99"));
        // The failed refresh has left the old row listed, so there is something to ask about. The
        // failure only matters at confirmation, which refreshes before it deletes and gives back
        // that notice.
        QVERIFY(m->askDelete().asks());
        const TillModel::Notices notices = m->confirmDelete();
        QCOMPARE(notices.size(), size_t(1));
        QCOMPARE(notices[0].title, QStringLiteral("Aviso"));
        QCOMPARE(f->cashCount(), 1);
    }

    // After a write-off the rows stay, their marks read again.
    void marksReadAgainKeepTheRows()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        f->cash({"000002", CaixaFixture::Today, QTime(19, 5)});
        // Both records are unpaid and pass the filter. It stays on for the rest of the test.
        m->setStatus(WaiterStatus::Unpaid);
        QCOMPARE(m->cashRowCount(), 2);
        // Written straight to the database, so the model learns nothing of it until it reads
        // again.
        f->db().execute(Sql("UPDATE T_Caixa SET StatusGarcom = 'X' WHERE IdPedido = '000002';"));
        // Reads the marks of the listed rows without applying the filter again: order 000002 now
        // shows X although the filter asks for unpaid records.
        m->reloadStatuses();
        QCOMPARE(m->cashRowCount(), 2);
        QCOMPARE(m->cashText(0, 6), QStringLiteral("-"));
        QCOMPARE(m->cashText(1, 6), QStringLiteral("X"));
        // A full refresh applies the filter to the new marks, and only now does the paid order
        // leave the list.
        m->refreshCashMovement();
        QCOMPARE(listedOrders(*m), QStringList{"000001"});
    }

    // ---- Product sales ----

    void salesOverThreeDays()
    {
        f->product(QStringLiteral("010"), QStringLiteral("CERVEJA"), 2);
        f->product(QStringLiteral("020"), QStringLiteral("PORÇÃO"), 1);
        // After the time come the units and then the group digit stored with the sale. The days in
        // the period add up to 3 + 4 + 5 = 12, and the 100 sold on 6 March would stand out if the
        // end date were not respected.
        f->sale(QStringLiteral("010"), QDate(2024, 3, 1), QTime(19, 0), 3, 2);
        f->sale(QStringLiteral("010"), QDate(2024, 3, 2), QTime(12, 0), 4, 2);
        f->sale(QStringLiteral("010"), QDate(2024, 3, 5), QTime(20, 0), 5, 2);
        f->sale(QStringLiteral("010"), QDate(2024, 3, 6), QTime(20, 0), 100, 2); // after the period
        f->sale(QStringLiteral("020"), QDate(2024, 3, 3), QTime(21, 0), 2, 1);
        m->setProductDate(0, QDate(2024, 3, 1));
        // Sorting by group is the default: product 020 has digit 1 and comes before 010 with digit
        // 2, although it sold less.
        QCOMPARE(listedProducts(*m), QStringList({"020 2", "010 12"}));
        QCOMPARE(m->productText(1, 1), QStringLiteral("CERVEJA"));
        QCOMPARE(m->productCount(), 2);
        QCOMPARE(m->productCaption(), QStringLiteral("Vendas de Produtos de 01/03/2024 até 05/03/2024"));
        // Takes effect without a new build call, and the larger number of units now comes first.
        m->setByGroup(false);
        QCOMPARE(listedProducts(*m), QStringList({"010 12", "020 2"}));
        // With the same day at both ends the caption names one date in place of a range.
        m->setProductDate(0, CaixaFixture::Today);
        QCOMPARE(m->productCaption(), QStringLiteral("Vendas de Produtos 05/03/2024"));
    }

    // Hours choose the products by the time of a day's first sale; the
    // units are the whole period's.
    void hoursChooseByTheFirstSale()
    {
        const QDate day(2024, 3, 4);
        f->product(QStringLiteral("001"), QStringLiteral("CAFÉ"));
        f->product(QStringLiteral("002"), QStringLiteral("SUCO"));
        f->sale(QStringLiteral("001"), day, QTime(19, 0), 6);              // first sold at 19:00
        f->sale(QStringLiteral("001"), QDate(2024, 3, 3), QTime(9, 0), 4); // another day, other hours
        f->sale(QStringLiteral("002"), day, QTime(12, 0), 7);              // first sold at noon
        m->setProductDate(0, QDate(2024, 3, 1));
        // Product 001 gets in by its sale on the 4th at 19:00, and then counts all its units in
        // the period, 6 + 4 = 10, including those of the morning of the 3rd. Product 002 has no
        // day that starts within the hours and is left out altogether.
        m->typeHour(TillModel::Hour::ProductStart, QStringLiteral("18:00"));
        QVERIFY(m->typeHour(TillModel::Hour::ProductEnd, QStringLiteral("20:00")).empty());
        QCOMPARE(listedProducts(*m), QStringList({"001 10"}));
        QCOMPARE(stored(m->salesCondition()),
                 QStringList({"2024-03-01", "2024-03-05", "18:00:00", "20:00:00"}));
        // Deleting with the hours: only the product-days inside them.
        m->showProducts();
        // Deleting is narrower than listing. Of three stored product-days only 001 on the 4th
        // goes; its morning of the 3rd stays although those units were part of the 10 shown. What
        // is left does not match the hours, so the list ends empty.
        QVERIFY(m->confirmDelete().empty());
        QCOMPARE(f->count(Tbl::T_Vendas1), 2);
        QCOMPARE(m->productCount(), 0);
    }

    // The digit kept is the one of the product's first day in the period.
    void theDigitOfTheFirstDay()
    {
        f->product(QStringLiteral("005"), QStringLiteral("VINHO"), 7);
        f->product(QStringLiteral("006"), QStringLiteral("ÁGUA"), 3);
        // The later day is stored first, so taking the first record found would give 7. The
        // earliest date has to decide, and it gives 1.
        f->sale(QStringLiteral("005"), QDate(2024, 3, 4), QTime(19, 0), 1, 7);
        f->sale(QStringLiteral("005"), QDate(2024, 3, 2), QTime(19, 0), 1, 1); // moved group since
        f->sale(QStringLiteral("006"), QDate(2024, 3, 3), QTime(19, 0), 9, 3);
        m->setProductDate(0, QDate(2024, 3, 1));
        // The order proves the digit as well: with 1 product 005 comes before 006, which has 3,
        // while with its present digit 7 it would come after.
        QCOMPARE(listedProducts(*m), QStringList({"005 2", "006 9"}));
        QCOMPARE(m->productRow(0).digit, qint64(1));
    }

    // A product whose slot reads "z": every one of its sales records goes,
    // of any date, and it is listed in no period again.
    void emptiedSlotsArePurged()
    {
        f->product(QStringLiteral("007"), QStringLiteral("z"));
        f->product(QStringLiteral("008"), QStringLiteral("PASTEL"));
        // Today's sale is what brings the emptied slot into the period. Once it is met, the sale
        // from 2023 goes too, although it lies far outside the dates.
        f->sale(QStringLiteral("007"), CaixaFixture::Today, QTime(19, 0), 2);
        f->sale(QStringLiteral("007"), QDate(2023, 1, 10), QTime(19, 0), 2);
        f->sale(QStringLiteral("008"), CaixaFixture::Today, QTime(19, 0), 1);
        // Not met by the period: left as it is.
        f->product(QStringLiteral("009"), QStringLiteral("z"));
        f->sale(QStringLiteral("009"), QDate(2023, 1, 10), QTime(19, 0), 2);
        // The purge is part of building the list, so merely showing the sales changes the table.
        m->buildProductSales();
        QCOMPARE(listedProducts(*m), QStringList({"008 1"}));
        // Asks the table itself, since the list would hide product 009 by its date anyway and
        // could not show that its record is still there.
        const Query left = f->db().query(Sql("SELECT IdProduto FROM T_Vendas1 ORDER BY IdProduto;"));
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].text(Fld::IdProduto), QStringLiteral("008"));
        QCOMPARE(left[1].text(Fld::IdProduto), QStringLiteral("009"));
    }

    // A build that fails part-way leaves the last list whole, never half a list.
    void aFailedBuildKeepsTheLastList()
    {
        f->product(QStringLiteral("008"), QStringLiteral("PASTEL"));
        f->sale(QStringLiteral("008"), CaixaFixture::Today, QTime(19, 0), 1);
        m->buildProductSales();
        QCOMPARE(listedProducts(*m), QStringList{"008 1"});
        // With the products table gone under its name, the build fails when it needs it, while the
        // sales are still readable. The name is restored before the checks.
        f->db().execute(Sql("ALTER TABLE T_Produtos RENAME TO T_ProdutosFora;"));
        const TillModel::Notices notices = m->buildProductSales();
        f->db().execute(Sql("ALTER TABLE T_ProdutosFora RENAME TO T_Produtos;"));
        QCOMPARE(notices.size(), size_t(1));
        QCOMPARE(notices[0].title, QStringLiteral("Aviso"));
        QCOMPARE(listedProducts(*m), QStringList{"008 1"});
        QCOMPARE(m->productCount(), 1);
    }

    void sortOrders_data()
    {
        QTest::addColumn<bool>("byGroup");
        QTest::addColumn<QStringList>("rows");
        // Equal units go by code.
        QTest::newRow("by group") << true << QStringList({"013 5", "015 5", "011 1", "012 9", "014 2"});
        QTest::newRow("by units") << false << QStringList({"012 9", "013 5", "015 5", "014 2", "011 1"});
    }
    void sortOrders()
    {
        QFETCH(bool, byGroup);
        QFETCH(QStringList, rows);
        // Each entry is the code, then the digit and the units. 015 is stored before 013 with
        // equal units, so listing them in the order of storage would fail.
        const std::pair<const char*, std::pair<int, int>> sales[] = {
            {"015", {1, 5}}, {"011", {1, 1}}, {"012", {2, 9}}, {"013", {1, 5}}, {"014", {2, 2}}};
        for (const auto& [code, s] : sales) {
            f->product(QString::fromLatin1(code), QStringLiteral("P") + QString::fromLatin1(code), s.first);
            f->sale(QString::fromLatin1(code), CaixaFixture::Today, QTime(19, 0), s.second, s.first);
        }
        m->setByGroup(byGroup);
        m->buildProductSales();
        QCOMPARE(listedProducts(*m), rows);
    }

    void deletingSales_data()
    {
        QTest::addColumn<int>("loggedIn");
        QTest::addColumn<int>("products");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // No products are stored here, which again shows that the right is checked before the
        // empty list.
        QTest::newRow("not the administrator")
            << 1 << 0 << "Só o Administrador pode excluir registros de Vendas de Produtos."
            << "Impossível Excluir Registro(s)";
        QTest::newRow("nothing") << -1 << 0 << "Não há registro(s) selecionado(s) para excluir."
                                 << "Impossível Excluir Registro(s)";
        QTest::newRow("one") << 0 << 1 << "Deseja realmente excluir a(s) Venda(s) do Produto selecionado?"
                             << "Excluir Venda(s) de Produto";
        // Unlike the question for cash records, the plural here does not give the number of
        // products.
        QTest::newRow("two") << -1 << 2 << "Deseja realmente excluir as Vendas dos Produtos selecionados?"
                             << "Excluir Vendas de Produtos";
    }
    void deletingSales()
    {
        QFETCH(int, loggedIn);
        QFETCH(int, products);
        QFETCH(QString, text);
        QFETCH(QString, title);
        for (int i = 0; i < products; ++i) {
            f->product(Format::code(i, 3), QStringLiteral("P"));
            f->sale(Format::code(i, 3), CaixaFixture::Today, QTime(19, 0), 1);
        }
        if (loggedIn >= 0)
            f->logIn(loggedIn);
        m->buildProductSales();
        // Without this the question would be about the cash records, which are the list a new
        // model shows.
        m->showProducts();
        const Notice prompt = m->askDelete();
        QCOMPARE(prompt.text, text);
        QCOMPARE(prompt.title, title);
    }
};

QTEST_MAIN(TestTillModel)
#include "tst_tillmodel.moc"
