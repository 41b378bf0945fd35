// Moving an open order to another table: the store's one-transaction move
// and merge, the screen's model (box, waiters, commissions, refusals) and
// the window the map opens.
#include "MesaFixture.h"
#include "OrderSession.h"
#include "Query.h"
#include "TablesStore.h"
#include "TransferModel.h"
#include "frmTransferirMesa.h"

#include <QRadioButton>

namespace {

// "101x2@500,102x1@450": code, units and unit price in cents.
struct Item
{
    QString code;
    int quantity;
    qint64 cents;
};

QList<Item> items(const QString& text)
{
    QList<Item> list;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList a = part.split(QLatin1Char('x'));
        const QStringList b = a[1].split(QLatin1Char('@'));
        list.append({a[0], b[0].toInt(), b[1].toLongLong()});
    }
    return list;
}

Money sum(const QList<Item>& list)
{
    Money total;
    for (const Item& i : list)
        total += Money::fromCents(i.cents) * i.quantity;
    return total;
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    // Opens the table with these lines and figures; returns its order number.
    QString openTable(int table, qint64 waiter, const QString& lines, Money deduction = {},
                      const QString& responsible = {}, QDate on = QDate(2026, 12, 31),
                      QTime at = QTime(19, 0))
    {
        TablesStore store(app().Database);
        const QString code = Format::code(table, 3);
        const QString order = store.openTable(code, waiter, on, at).value_or(QString());
        const QList<Item> list = items(lines);
        for (const Item& i : list)
            store.putLine(order, StoredLine{0, i.code, {}, i.quantity, Money::fromCents(i.cents)},
                          responsible);
        store.writeFigures(order, sum(list), deduction, at.addSecs(600), responsible);
        return order;
    }

    static TableRow row(int table) { return *TablesStore(app().Database).table(Format::code(table, 3)); }

    // "1:102x4@400,2:201x1@1000" in line order.
    static QString storedLines(const QString& order)
    {
        QStringList out;
        const Query q = app().Database.query(Sql(
            QStringLiteral("SELECT IdOrdem, IdProduto, Qtde, VlUnitario FROM T_Pedidos WHERE IdPedido = ? "
                           "ORDER BY IdOrdem;"),
            {order}));
        for (const QueryRow& r : q)
            out << QStringLiteral("%1:%2x%3@%4")
                       .arg(r.integer(QStringLiteral("IdOrdem")))
                       .arg(r.text(QStringLiteral("IdProduto")))
                       .arg(r.number(QStringLiteral("Qtde")))
                       .arg(r.money(QStringLiteral("VlUnitario")).raw() / 100);
        return out.join(QLatin1Char(','));
    }

    static bool listedFreed(const QString& order)
    {
        return !app()
                    .Database
                    .query(Sql(QStringLiteral("SELECT IdPedidoExcluido FROM T_IdPedidosExcluidos WHERE "
                                              "IdPedidoExcluido = ?;"),
                               {order.toLongLong()}))
                    .isEmpty();
    }

    static int openTables()
    {
        int open = 0;
        for (const TableRow& r : TablesStore(app().Database).all())
            open += r.open ? 1 : 0;
        return open;
    }

    TransferModel model(int table, qint64 waiter, Money commission)
    {
        return TransferModel(app().Database,
                             TransferRequest{Format::code(table, 3),
                                             QStringLiteral(" ") + Format::code(waiter, 2), commission},
                             app().ServicePercent, app().Requests,
                             Audit(app().Database, f->env->clock, app()));
    }

private slots:
    void init()
    {
        f = std::make_unique<MesaFixture>();
        app().ServicePercent = 10;
    }
    void cleanup() { f.reset(); }

    void storeMovesOrMerges_data()
    {
        QTest::addColumn<QString>("sourceLines");
        QTest::addColumn<QString>("targetLines"); // "-" for a free target
        QTest::addColumn<QString>("expected");

        QTest::newRow("free target takes the order whole") << "101x2@500,102x1@450"
                                                           << "-"
                                                           << "1:101x2@500,2:102x1@450";
        QTest::newRow("shared product summed at the target's price, the rest appended")
            << "101x2@500,102x1@450,103x5@300"
            << "102x3@400,201x1@1001"
            << "1:102x4@400,2:201x1@1001,3:101x2@500,4:103x5@300";
        QTest::newRow("source without lines leaves the target's alone") << ""
                                                                        << "102x3@400"
                                                                        << "1:102x3@400";
        QTest::newRow("target without lines takes the source's") << "101x1@500,102x2@450"
                                                                 << ""
                                                                 << "1:101x1@500,2:102x2@450";
        QTest::newRow("every product shared") << "101x1@500,102x2@450"
                                              << "102x1@450,101x3@500"
                                              << "1:102x3@450,2:101x4@500";
    }
    void aMergeKeepsTheTargetsResponsibleWhenTheSourceNamesNone_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("kept");
        QTest::newRow("the source's name goes with its lines") << "MARIA"
                                                               << "PEDRO"
                                                               << "MARIA";
        QTest::newRow("none at the source: the target's stays") << ""
                                                                << "PEDRO"
                                                                << "PEDRO";
        QTest::newRow("none at the target: the source's") << "MARIA"
                                                          << ""
                                                          << "MARIA";
        QTest::newRow("none at either") << ""
                                        << ""
                                        << "";
    }
    void aMergeKeepsTheTargetsResponsibleWhenTheSourceNamesNone()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, kept);
        openTable(12, 5, QStringLiteral("101x1@500"), {}, source);
        openTable(20, 3, QStringLiteral("102x1@450"), {}, target);
        QCOMPARE(TablesStore(app().Database).transfer(QStringLiteral("012"), QStringLiteral("020"), 3).done,
                 TransferDone::Merged);
        QCOMPARE(row(20).responsible.value_or(QString()), kept);
    }

    void storeMovesOrMerges()
    {
        QFETCH(QString, sourceLines);
        QFETCH(QString, targetLines);
        QFETCH(QString, expected);
        const bool merge = targetLines != QLatin1String("-");
        const QString s = openTable(12, 5, sourceLines, Money::fromCents(150), QStringLiteral("MARIA"),
                                    QDate(2026, 12, 30), QTime(23, 10, 5));
        QString t;
        if (merge)
            t = openTable(20, 3, targetLines, Money::fromCents(200), QStringLiteral("PEDRO"));
        const TableRow before = row(20);
        const TableRow source = row(12);
        const int openBefore = openTables();

        QCOMPARE(TablesStore(app().Database).transfer(QStringLiteral("012"), QStringLiteral("020"), 7).done ==
                     TransferDone::Merged,
                 merge);

        const TableRow after = row(20);
        const QString order = merge ? t : s;
        QCOMPARE(after.orderNumber, order);
        QCOMPARE(storedLines(order), expected);
        QCOMPARE(f->storedLines(s), merge ? 0 : int(items(sourceLines).size()));
        QCOMPARE(after.waiter, QStringLiteral("7"));
        QCOMPARE(after.responsible.value_or(QStringLiteral("<null>")), QStringLiteral("MARIA"));
        // What the lines hold: a shared product's units moved at the target's price.
        QCOMPARE(after.total, TablesStore(app().Database).storedTotal(order));
        QCOMPARE(after.deduction, source.deduction + before.deduction);
        if (merge) {
            QCOMPARE(after.openedOn, before.openedOn);
            QCOMPARE(after.openedAt, before.openedAt);
            QCOMPARE(after.lastItemAt, before.lastItemAt);
        } else {
            QCOMPARE(after.openedOn, source.openedOn);
            QCOMPARE(after.openedAt, source.openedAt);
            QCOMPARE(after.lastItemAt, source.lastItemAt);
        }
        // Only a merge gives the source's number back.
        QCOMPARE(listedFreed(s), merge);
        const TableRow freed = row(12);
        QVERIFY(!freed.open);
        QVERIFY(freed.orderNumber.isEmpty());
        QVERIFY(freed.total.isZero());
        QVERIFY(freed.deduction.isZero());
        QCOMPARE(freed.responsible.value_or(QString()), QString());
        // The map counts one open table fewer after a merge, as many after a move.
        QCOMPARE(openTables(), merge ? openBefore - 1 : openBefore);
    }

    void printedMarkFollowsTheBill_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("sourcePrinted");
        QTest::addColumn<bool>("targetPrinted");
        QTest::addColumn<bool>("after");
        QTest::newRow("moved, printed") << false << true << false << true;
        QTest::newRow("moved, not printed") << false << false << false << false;
        QTest::newRow("merged into a printed bill") << true << false << true << false;
        QTest::newRow("merged from a printed bill") << true << true << false << false;
    }
    void printedMarkFollowsTheBill()
    {
        QFETCH(bool, merge);
        QFETCH(bool, sourcePrinted);
        QFETCH(bool, targetPrinted);
        QFETCH(bool, after);
        TablesStore store(app().Database);
        const QString s = openTable(12, 5, QStringLiteral("101x1@500"));
        if (sourcePrinted)
            store.markPrinted(s);
        if (merge) {
            const QString t = openTable(20, 3, QStringLiteral("102x1@450"));
            if (targetPrinted)
                store.markPrinted(t);
        }
        store.transfer(QStringLiteral("012"), QStringLiteral("020"), 3);
        QCOMPARE(row(20).printed, after);
        // The next order opened at the source starts unprinted.
        QVERIFY(!row(12).printed);
    }

    void failurePartWayChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("condition");
        QTest::newRow("appending a line") << "INSERT ON T_Pedidos" << QString();
        QTest::newRow("freeing the number") << "INSERT ON T_IdPedidosExcluidos" << QString();
        QTest::newRow("freeing the source") << "UPDATE ON T_Abertas"
                                            << "NEW.IdMesa = '012'";
    }
    void failurePartWayChangesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, condition);
        const QString s = openTable(12, 5, QStringLiteral("101x2@500,103x1@300"));
        const QString t = openTable(20, 3, QStringLiteral("101x1@500"));
        failWrites(app().Database, QStringLiteral("fail_transfer"), trigger, condition);
        QVERIFY_THROWS_EXCEPTION(
            DbError, TablesStore(app().Database).transfer(QStringLiteral("012"), QStringLiteral("020"), 3));
        QCOMPARE(storedLines(s), QStringLiteral("1:101x2@500,2:103x1@300"));
        QCOMPARE(storedLines(t), QStringLiteral("1:101x1@500"));
        QCOMPARE(row(12).orderNumber, s);
        QCOMPARE(row(20).waiter, QStringLiteral("3"));
        QCOMPARE(row(20).total, Money::fromCents(500));
        QVERIFY(!listedFreed(s));
    }

    void storeRefusesMissingRowsAndFreeSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("no such target") << "012"
                                        << "150";
        QTest::newRow("no such source") << "150"
                                        << "020";
        QTest::newRow("free source") << "013"
                                     << "020";
    }
    void storeRefusesMissingRowsAndFreeSource()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        const QString s = openTable(12, 5, QStringLiteral("101x2@500"));
        QVERIFY_THROWS_EXCEPTION(DbError, TablesStore(app().Database).transfer(source, target, 3));
        QCOMPARE(row(12).orderNumber, s);
        QVERIFY(!row(20).open);
    }

    void boxNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("000") << "000"
                             << "001";
        QTest::newRow("0") << "0"
                           << "001";
        QTest::newRow("999") << "999"
                             << "200";
        QTest::newRow("201") << "201"
                             << "200";
        QTest::newRow("200") << "200"
                             << "200";
        QTest::newRow("5") << "5"
                           << "005";
        QTest::newRow("45") << "45"
                            << "045";
        QTest::newRow("080") << "080"
                             << "080";
        QTest::newRow("empty") << ""
                               << "";
    }
    void boxNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(normalisedTarget(typed), shown);
    }

    void targetShown_data()
    {
        QTest::addColumn<qint64>("sourceWaiter");
        QTest::addColumn<qint64>("sourceCommissionCents");
        QTest::addColumn<int>("targetWaiter"); // -1: free
        QTest::addColumn<QString>("targetLines");
        QTest::addColumn<QString>("waiterText");
        QTest::addColumn<QString>("commissionText");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("targetChosen");

        QTest::newRow("free target") << qint64(5) << qint64(1500) << -1 << ""
                                     << "--"
                                     << "0,00" << false << false;
        QTest::newRow("equal commissions pick the target") << qint64(5) << qint64(1500) << 3 << "101x30@500"
                                                           << "03"
                                                           << "15,00" << true << true;
        QTest::newRow("greater source commission keeps the source")
            << qint64(5) << qint64(1501) << 3 << "101x30@500"
            << "03"
            << "15,00" << true << false;
        QTest::newRow("smaller source commission picks the target")
            << qint64(5) << qint64(1499) << 3 << "101x30@500"
            << "03"
            << "15,00" << true << true;
        QTest::newRow("equal as shown, apart in the fourth decimal")
            << qint64(5) << qint64(1500) << 3 << "101x1@14999"
            << "03"
            << "15,00" << true << true;
        QTest::newRow("house target has no commission") << qint64(5) << qint64(100) << 0 << "101x30@500"
                                                        << "00"
                                                        << "0,00" << true << false;
        QTest::newRow("house against house") << qint64(0) << qint64(0) << 0 << "101x1@500"
                                             << "00"
                                             << "0,00" << false << true;
        QTest::newRow("same waiter, nothing to choose") << qint64(5) << qint64(100) << 5 << "101x30@500"
                                                        << "05"
                                                        << "15,00" << false << true;
    }
    void targetShown()
    {
        QFETCH(qint64, sourceWaiter);
        QFETCH(qint64, sourceCommissionCents);
        QFETCH(int, targetWaiter);
        QFETCH(QString, targetLines);
        QFETCH(QString, waiterText);
        QFETCH(QString, commissionText);
        QFETCH(bool, options);
        QFETCH(bool, targetChosen);
        openTable(12, sourceWaiter, QStringLiteral("101x1@500"));
        if (targetWaiter >= 0)
            openTable(20, targetWaiter, targetLines);
        TransferModel m = model(12, sourceWaiter, Money::fromCents(sourceCommissionCents));
        const Outcome shown = m.showTarget(QStringLiteral("20"));
        QVERIFY(shown.done());
        QCOMPARE(shown.boxText.value_or(QString()), QStringLiteral("020"));
        QCOMPARE(m.targetWaiterText(), waiterText);
        QCOMPARE(m.targetCommissionText(), commissionText);
        QCOMPARE(m.optionsShown(), options);
        QCOMPARE(m.sameWaiter(), targetWaiter == int(sourceWaiter));
        QCOMPARE(m.chosen() == TransferModel::Side::Target, targetChosen);
        QCOMPARE(m.chosenWaiter(), targetChosen ? qint64(targetWaiter) : sourceWaiter);
        // The user may change the choice only when there is one.
        m.choose(targetChosen ? TransferModel::Side::Source : TransferModel::Side::Target);
        QCOMPARE(m.chosen() == TransferModel::Side::Target, options ? !targetChosen : targetChosen);
        // Going below three characters forgets the target.
        m.targetShortened();
        QCOMPARE(m.targetWaiterText(), QString());
        QCOMPARE(m.targetCommissionText(), QString());
        QCOMPARE(m.chosen(), TransferModel::Side::Source);
        QVERIFY(!m.optionsShown());
    }

    void refusedTargets_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("own number") << "012"
                                    << "A mesa 012 não pode ser transferida p/ela mesma."
                                    << "";
        QTest::newRow("own number short") << "12"
                                          << "A mesa 012 não pode ser transferida p/ela mesma."
                                          << "";
        QTest::newRow("no such table") << "150"
                                       << "A mesa 150 não existe, escolha uma das mesas do mapa."
                                       << "150";
        QTest::newRow("past the box's highest") << "999"
                                                << "A mesa 200 não existe, escolha uma das mesas do mapa."
                                                << "200";
        QTest::newRow("first table past the map") << "081"
                                                  << "A mesa 081 não existe, escolha uma das mesas do mapa."
                                                  << "081";
    }
    void refusedTargets()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, boxAfter);
        const QString s = openTable(12, 5, QStringLiteral("101x1@500"));
        TransferModel m = model(12, 5, Money::fromCents(50));
        const Outcome shown = m.showTarget(typed);
        QCOMPARE(shown.step, Outcome::Step::Refused);
        QCOMPARE(shown.notice->text, message);
        QCOMPARE(shown.notice->title, QStringLiteral("Impossível Transferir Mesa"));
        QCOMPARE(shown.boxText.value_or(QStringLiteral("<none>")), boxAfter);
        QVERIFY(!m.hasTarget());
        // Confirming the same text is refused again and moves nothing.
        if (boxAfter.size() == 3)
            QCOMPARE(m.checkConfirm(boxAfter).step, Outcome::Step::Refused);
        QCOMPARE(row(12).orderNumber, s);
    }

    void confirmNeedsThreeCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << "";
        QTest::newRow("two") << "02";
    }
    void confirmNeedsThreeCharacters()
    {
        QFETCH(QString, box);
        openTable(12, 5, QStringLiteral("101x1@500"));
        TransferModel m = model(12, 5, Money::fromCents(50));
        const Outcome o = m.checkConfirm(box);
        QCOMPARE(o.step, Outcome::Step::Refused);
        QCOMPARE(o.notice->text, QStringLiteral("Selecione uma mesa p/ser transferida."));
    }

    void questionNamesTablesAndWaiter()
    {
        openTable(12, 5, QStringLiteral("101x1@500"));
        openTable(20, 3, QStringLiteral("101x30@500"));
        TransferModel m = model(12, 5, Money::fromCents(50));
        QVERIFY(m.checkConfirm(QStringLiteral("020")).done());
        QCOMPARE(m.question().text,
                 QStringLiteral("Confirma a Transferência da Mesa 012 p/a Mesa 020,\ne o Garçom n.º 03?"));
        m.choose(TransferModel::Side::Source);
        QCOMPARE(m.question().text,
                 QStringLiteral("Confirma a Transferência da Mesa 012 p/a Mesa 020,\ne o Garçom n.º 05?"));
    }

    void transferLeavesRequestsForTheMap()
    {
        openTable(12, 5, QStringLiteral("101x1@500"));
        TransferModel m = model(12, 5, Money::fromCents(50));
        app().Requests.refresh = false;
        QVERIFY(m.checkConfirm(QStringLiteral("033")).done());
        m.transfer();
        QVERIFY(app().Requests.refresh);
        QCOMPARE(app().Requests.tableToSelect.value_or(0), 33);
        QVERIFY(row(33).open);
    }

    // ---- The window --------------------------------------------------------

    void windowMergesThroughTheKeyboard()
    {
        const QString s = openTable(12, 5, QStringLiteral("101x2@500"));
        const QString t = openTable(20, 3, QStringLiteral("101x1@500,102x1@450"));
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(50)};
        f->map.setEnabled(false);
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QPointer<frmTransferirMesa> guard(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!app().Requests.transfer);
        auto text = [w](const char* name) { return w->findChild<QLabel*>(QLatin1String(name))->text(); };
        QCOMPARE(text("lblidMesa"), QStringLiteral("012"));
        QCOMPARE(text("lblIdGarcom(0)"), QStringLiteral("05"));
        QCOMPARE(text("lblComissao(0)"), QStringLiteral("0,50"));
        auto* option = w->findChild<QRadioButton*>(QStringLiteral("optGarcom(1)"));
        QVERIFY(option->isHidden());

        f->type(QStringLiteral("020"));
        QCOMPARE(text("lblIdGarcom(1)"), QStringLiteral("03"));
        QCOMPARE(text("lblComissao(1)"), QStringLiteral("0,95"));
        QVERIFY(!option->isHidden());
        QVERIFY(option->isChecked());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblIdGarcom(1)"))
                    ->styleSheet()
                    .contains(QLatin1String("#d00000")));

        // Backspace forgets the target.
        f->press(Qt::Key_Backspace);
        QCOMPARE(text("lblIdGarcom(1)"), QString());
        QVERIFY(option->isHidden());
        f->type(QStringLiteral("0"));
        QCOMPARE(text("lblIdGarcom(1)"), QStringLiteral("03"));

        // The arrows choose the waiter of the merge: left the table's own, right the other's.
        f->press(Qt::Key_Left);
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optGarcom(0)"))->isChecked());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtidMesa"))->text(), QStringLiteral("020"));
        f->env->dialogs.answers = {false};
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Confirma a Transferência da Mesa 012 p/a Mesa 020,\ne o Garçom n.º 05?"));
        f->press(Qt::Key_Right);
        QVERIFY(option->isChecked());

        f->env->dialogs.answers = {false};
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Confirma a Transferência da Mesa 012 p/a Mesa 020,\ne o Garçom n.º 03?"));
        QVERIFY(!guard.isNull() && w->isVisible());
        QCOMPARE(row(12).orderNumber, s);

        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QVERIFY(f->map.isEnabled());
        QCOMPARE(storedLines(t), QStringLiteral("1:101x3@500,2:102x1@450"));
        QVERIFY(!row(12).open);
        QCOMPARE(app().Requests.tableToSelect.value_or(0), 20);
        QVERIFY(!app().Requests.transfer);
    }

    // Another terminal changes the target between the typing of its number
    // and the answer: nothing moves, the target is shown as it is, and the
    // question is asked again with the waiter the merge rule gives now.
    void windowAsksAgainWhenTheTargetChangedElsewhere_data()
    {
        QTest::addColumn<QString>("before");      // the target's lines when typed; empty: free
        QTest::addColumn<QString>("elsewhere");   // "open", "close", "reopen" or nothing
        QTest::addColumn<QStringList>("waiters"); // the waiter each question names
        QTest::addColumn<QString>("shownAfter");  // the target's waiter box at the last question
        QTest::addColumn<QString>("servedBy");    // IdGarcom of table 20 afterwards
        QTest::newRow("nothing changed") << ""
                                         << "" << QStringList{"05"} << "--"
                                         << "5";
        QTest::newRow("an open target unchanged") << "101x1@500,102x1@450"
                                                  << "" << QStringList{"05"} << "03"
                                                  << "5";
        // Opened by waiter 03 with 45,00: his commission (4,50) beats 1,00.
        QTest::newRow("opened elsewhere") << ""
                                          << "open" << QStringList{"05", "03"} << "03"
                                          << "3";
        QTest::newRow("closed elsewhere") << "101x1@500,102x1@450"
                                          << "close" << QStringList{"05", "05"} << "--"
                                          << "5";
        // Closed and opened again by waiter 04 with 45,00.
        QTest::newRow("served anew elsewhere") << "101x1@500,102x1@450"
                                               << "reopen" << QStringList{"05", "04"} << "04"
                                               << "4";
    }
    void windowAsksAgainWhenTheTargetChangedElsewhere()
    {
        QFETCH(QString, before);
        QFETCH(QString, elsewhere);
        QFETCH(QStringList, waiters);
        QFETCH(QString, shownAfter);
        QFETCH(QString, servedBy);
        const QString s = openTable(12, 5, QStringLiteral("101x2@500"));
        if (!before.isEmpty())
            openTable(20, 3, before);
        Database other;
        f->env->openOther(other);
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(100)};
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QPointer<frmTransferirMesa> guard(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        f->type(QStringLiteral("020"));
        // The other terminal, after the number was typed.
        if (elsewhere == QLatin1String("close") || elsewhere == QLatin1String("reopen")) {
            OrderSession closing(other, f->env->clock, 20, app(), app());
            closing.load();
            QVERIFY(closing.close().done());
        }
        if (elsewhere == QLatin1String("open") || elsewhere == QLatin1String("reopen")) {
            TablesStore store(other);
            const QString order =
                store
                    .openTable(QStringLiteral("020"), elsewhere == QLatin1String("open") ? 3 : 4,
                               QDate(2026, 12, 31), QTime(19, 30))
                    .value_or(QString());
            store.putLine(order, StoredLine{0, QStringLiteral("101"), {}, 9, Money::fromCents(500)},
                          QString());
            store.writeFigures(order, Money::fromCents(4500), Money(), QTime(19, 40), QString());
        }
        f->env->dialogs.clear();
        f->env->dialogs.answers = {true, true};
        // What the target's waiter box shows while each question is up.
        QStringList shownTarget;
        f->env->dialogs.onShow = [&](const ScriptedDialogs::Shown& shown) {
            if (shown.kind == ScriptedDialogs::Kind::Question)
                shownTarget << w->findChild<QLabel*>(QStringLiteral("lblIdGarcom(1)"))->text();
        };
        QTest::keyClick(w, Qt::Key_F1);
        f->env->dialogs.onShow = nullptr;
        QCoreApplication::processEvents();
        QStringList asked;
        QStringList told;
        for (const ScriptedDialogs::Shown& shown : f->env->dialogs.shown) {
            if (shown.kind == ScriptedDialogs::Kind::Question)
                asked << shown.text.right(3).left(2);
            else
                told << shown.text;
        }
        QCOMPARE(asked, waiters);
        QCOMPARE(told, waiters.size() == 1
                           ? QStringList()
                           : QStringList{QStringLiteral(
                                 "A Mesa 020 foi alterada em outro terminal; nada foi transferido. "
                                 "Confira a transferência e confirme de novo.")});
        QCOMPARE(f->env->dialogs.shown.size(), waiters.size() * 2 - 1);
        QCOMPARE(shownTarget.last(), shownAfter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QVERIFY(!row(12).open);
        QCOMPARE(row(20).waiter, servedBy);
        // Beer 101 of the source is on table 20, with what the target held.
        const Query beer = app().Database.query(Sql(
            QStringLiteral("SELECT SUM(Qtde) AS n FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = '101';"),
            {row(20).orderNumber}));
        const double held = elsewhere == QLatin1String("open") || elsewhere == QLatin1String("reopen") ? 9
                            : before.isEmpty() || elsewhere == QLatin1String("close")                  ? 0
                                                                                                       : 1;
        QCOMPARE(beer[0].number(QStringLiteral("n")), held + 2);
    }

    // A merge sums the lines of two orders: what no recording may make, no
    // merge makes either.
    void aMergeBeyondTheLineLimitsIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("filler");      // lines of other products already at the target
        QTest::addColumn<QString>("refusal"); // empty: merged
        const QString head =
            QStringLiteral("A Mesa 012 não pode ser juntada à Mesa 020, nada foi transferido; ");
        QTest::newRow("600 and 600 units of one product")
            << "101x600@500"
            << "101x600@500" << 0
            << head + "produto 101: Uma linha aceita no máximo 999 unidades; a mesa já tem 600, Confira";
        QTest::newRow("400 and 599 make 999") << "101x400@500"
                                              << "101x599@500" << 0 << "";
        QTest::newRow("a shared product at another price keeps the target's") << "101x2@700"
                                                                              << "101x1@500" << 0 << "";
        QTest::newRow("the 501st line")
            << "102x1@450,103x1@300"
            << "101x1@500" << 498 << head + "produto 103: A mesa já tem 500 produtos, não cabe mais nenhum";
        QTest::newRow("the 500th line, and a shared one") << "101x1@500,102x1@450"
                                                          << "101x1@500" << 498 << "";
    }
    void aMergeBeyondTheLineLimitsIsRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, filler);
        QFETCH(QString, refusal);
        const QString s = openTable(12, 5, source);
        QStringList lines{target};
        for (int i = 0; i < filler; ++i)
            lines << QStringLiteral("%1x1@100").arg(500 + i);
        const QString t = openTable(20, 3, lines.join(QLatin1Char(',')));
        const QString sourceBefore = storedLines(s);
        const QString targetBefore = storedLines(t);
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(100),
                            ShownOrder{s, TablesStore(app().Database).lines(s), Money()}};
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QPointer<frmTransferirMesa> guard(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        f->type(QStringLiteral("020"));
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        if (refusal.isEmpty()) {
            QVERIFY(f->env->dialogs.lastText().startsWith(
                QStringLiteral("Confirma a Transferência da Mesa 012")));
            QVERIFY(!row(12).open);
            QCOMPARE(row(20).total, TablesStore(app().Database).storedTotal(t));
        } else {
            QCOMPARE(f->env->dialogs.lastText(), refusal);
            QCOMPARE(f->env->dialogs.shown.last().title, QStringLiteral("Impossível Transferir Mesa"));
            QCOMPARE(storedLines(s), sourceBefore);
            QCOMPARE(storedLines(t), targetBefore);
            QCOMPARE(row(12).orderNumber, s);
            QCOMPARE(row(20).waiter, QStringLiteral("3"));
            QCOMPARE(app().Requests.tableToSelect.value_or(0), 12);
        }
    }

    void theLargestCommissionsShowEveryDigit()
    {
        app().ServicePercent = 99;
        openTable(12, 5, QStringLiteral("101x999@99999"));
        TablesStore(app().Database)
            .writeFigures(openTable(20, 3, QStringLiteral("102x1@100")), Money::fromCents(49949500500),
                          Money(), QTime(19, 0), QString());
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(49450005495)};
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        f->type(QStringLiteral("020"));
        for (int i : {0, 1}) {
            auto* l = w->findChild<QLabel*>(QStringLiteral("lblComissao(%1)").arg(i));
            QCOMPARE(l->text(), QStringLiteral("494.500.054,95"));
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     qPrintable(l->text()));
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowRefusesOwnNumberAndLeavesOnTab()
    {
        openTable(12, 5, QStringLiteral("101x2@500"));
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(100)};
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtidMesa"));
        f->type(QStringLiteral("012"));
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("A mesa 012 não pode ser transferida p/ela mesma."));
        QCOMPARE(box->text(), QString());
        QCOMPARE(f->focused(), box);
        // One digit, then leaving the box, pads it; so does Enter.
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Tab);
        QCOMPARE(box->text(), QStringLiteral("005"));
        box->clear();
        f->type(QStringLiteral("7"));
        f->press(Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("007"));
        for (const ScriptedDialogs::Shown& shown : f->env->dialogs.shown)
            QVERIFY(shown.kind != ScriptedDialogs::Kind::Question);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblIdGarcom(1)"))->text(), QStringLiteral("--"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblComissao(1)"))->text(), QStringLiteral("0,00"));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f->map.isEnabled());
        QVERIFY(row(12).open);
    }

    void windowShowsTheFailureAndStays()
    {
        const QString s = openTable(12, 5, QStringLiteral("101x2@500"));
        openTable(20, 3, QStringLiteral("102x1@450"));
        app().Requests.transfer =
            TransferRequest{QStringLiteral("012"), QStringLiteral(" 05"), Money::fromCents(100)};
        auto* w = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(w);
        QPointer<frmTransferirMesa> guard(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        failWrites(app().Database, QStringLiteral("fail_transfer"),
                   QStringLiteral("INSERT ON T_IdPedidosExcluidos"));
        f->type(QStringLiteral("020"));
        f->env->dialogs.answers = {true};
        f->press(Qt::Key_Return);
        QVERIFY(f->env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n")));
        QVERIFY(f->env->dialogs.lastText().contains(QStringLiteral("disco cheio")));
        QVERIFY(!guard.isNull());
        QCOMPARE(row(12).orderNumber, s);
        QCOMPARE(storedLines(s), QStringLiteral("1:101x2@500"));
        w->close();
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
