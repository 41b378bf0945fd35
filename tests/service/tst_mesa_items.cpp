/*
 * Drives the table screen the way a waiter would, by keys, clicks and posted events, and checks
 * what an entry leaves behind: the drawn line, the boxes and the focus, the messages, and the
 * stock, sales and order rows read back from the database. All tests share one fixture pointer,
 * which is filled anew before a test or data row runs and emptied after it, so no row sees the
 * recordings of another. A test first opens table 12 and gets past its opening entry, then types
 * product codes and quantities. Methods whose names end in _data supply the rows that the test of
 * the same name fetches.
 */
#include "MesaFixture.h"
#include "Snapshot.h"

// Qt needs Money registered as a metatype before it can be a column type in addColumn and be read
// back by QFETCH, as the typed price test does.
Q_DECLARE_METATYPE(Money)

namespace {
// A null widget gives an invalid colour, which equals none of the colours expected below, so a
// label that is not found fails the comparison instead of crashing the run.
QColor colourOf(QWidget* w)
{
    return w ? w->palette().color(QPalette::WindowText) : QColor();
}
// The expected figures rest on how the fixture sets this product up: a price of 5,00, a stock of
// 100 and no sales. Two units recorded therefore leave 98 in stock and 2 sold.
const QString Beer = QStringLiteral("101");
} // namespace

// Recording items: codes, quantities, values, the seven-line window and the product pages.
class TestMesaItems : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    // Opens table 12 and answers the entry that comes before the products. The tests type codes
    // straight after this call, so it has to end with the focus on the product code box.
    void openTable()
    {
        if (!f->open(12))
            QFAIL("the table screen did not come up");
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
    }
    void record(const QString& code, const QString& quantity) { f->record(code, quantity); }

private slots:
    void init() { f = std::make_unique<MesaFixture>(); }
    // Destroying the fixture here keeps two from being alive at once. Left to the assignment in
    // init, the new one would be built before the old one was released.
    void cleanup() { f.reset(); }

    // Keys that arrive together (a fast waiter, the X server handing them
    // over at once) are all handled before the screen draws: the product
    // page shown and blanked again within the burst is never drawn, and the
    // frame shows the recorded line.
    void aBurstOfKeysDrawsOnlyItsEnd()
    {
        openTable();
        record(Beer, QStringLiteral("1"));
        // Counts paint events per group of widgets. The list instance watches the product page
        // rows, bill watches the subtotal, and unchanged watches the boxes and the label that end
        // the burst as they began it.
        struct Paints : QObject
        {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                count += event->type() == QEvent::Paint ? 1 : 0;
                // Returning false lets the event go on to its widget, so watching does not alter
                // the drawing.
                return false;
            }
        } list, bill, unchanged;
        // Typed into and emptied again, or passed through.
        for (const char* name : {"txtIdProduto", "txtQtde", "Text2"})
            f->box(QLatin1String(name))->installEventFilter(&unchanged);
        f->label(QStringLiteral("lblDescricao"))->installEventFilter(&unchanged);
        for (int i = 0; i < frmMesa::ListRows; ++i) {
            f->label(QStringLiteral("lblIdItem(%1)").arg(i))->installEventFilter(&list);
            f->label(QStringLiteral("lblItem(%1)").arg(i))->installEventFilter(&list);
        }
        f->label(QStringLiteral("lblSubTotal"))->installEventFilter(&bill);
        // Posting only queues the keys, so none is handled until the event loop runs in the QTRY
        // checks further down. They go to the window and not to a box, because the focus moves
        // from the code box to the quantity box part way through the burst. The event queue takes
        // ownership of the posted events.
        auto post = [this](int key, const QString& text) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(f->mesa->windowHandle(),
                                            new QKeyEvent(type, key, Qt::NoModifier, text));
        };
        // Three digits complete the code 101 and the fourth is the quantity 2. Adding the digit
        // value to Qt::Key_0 gives the matching key, so '2' becomes Qt::Key_2.
        for (QChar c : QStringLiteral("1012"))
            post(Qt::Key_0 + c.digitValue(), QString(c));
        post(Qt::Key_Return, QStringLiteral("\r"));
        QTRY_COMPARE(f->screenLines().first(), QStringLiteral("101  CERVEJA |   3 x   5,00 =      15,00"));
        // Waits for a real paint of the subtotal before the two zero counts are read. Without it
        // they could pass merely because nothing had been drawn yet.
        QTRY_VERIFY(bill.count > 0);
        QCOMPARE(list.count, 0);
        QCOMPARE(unchanged.count, 0);
        QCOMPARE(f->text("lblItem(0)"), QString());
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        QCOMPARE(f->text("txtIdProduto"), QString());
        QCOMPARE(f->text("lblSubTotal"), QStringLiteral("15,00"));
    }

    void aCodeAndAQuantityMakeALine()
    {
        openTable();
        // The first digit alone opens the product page of its group. The two digits that follow
        // complete the code, which closes the entry and moves the focus to the quantity without
        // Return or Tab.
        f->type(QStringLiteral("1"));
        QVERIFY(f->mesa->inPageMode());
        f->type(QStringLiteral("01"));
        // The whole code moved on by itself.
        QCOMPARE(f->focused(), f->box("txtQtde"));
        QCOMPARE(f->text("lblDescricao"), QStringLiteral(" CERVEJA"));
        QCOMPARE(colourOf(f->label("lblDescricao")), QColor(0, 0, 192));
        f->type(QStringLiteral("2"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        QCOMPARE(f->text("txtIdProduto"), QString());
        QCOMPARE(f->text("txtQtde"), QString());
        QCOMPARE(f->text("lblDescricao"), QString());
        QCOMPARE(f->screenLines().first(), QStringLiteral("101  CERVEJA |   2 x   5,00 =      10,00"));
        QCOMPARE(f->text("lblItens"), QStringLiteral("1"));
        QCOMPARE(f->text("lblSubTotal"), QStringLiteral("10,00"));
        QCOMPARE(f->text("lblValorGarcom"), QStringLiteral("1,00"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("16,00"));
        QCOMPARE(f->productField(Beer, "Estoque"), 98.0);
        QCOMPARE(f->productField(Beer, "Vendas"), 2.0);
        QCOMPARE(f->todaysSales(Beer), 2.0);
        Recordset sale = f->row(QStringLiteral("SELECT * FROM T_Vendas1;"));
        QCOMPARE(sale.integer("Digito"), 1);
        // An exact time can be expected only because the screen runs on a fixed clock at 20:15.
        // The order time checked further down depends on the same clock.
        QCOMPARE(sale.time("Horavenda"), QTime(20, 15, 0));
        // The line is stored with the recording, not only when the screen closes.
        Recordset line =
            f->row(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ?;"), {f->text("lblIdPedido")});
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.integer("IdOrdem"), 1);
        QCOMPARE(line.text("IdProduto"), Beer);
        QCOMPARE(line.number("Qtde"), 2.0);
        QCOMPARE(line.money("VlUnitario"), Money::fromCents(500));
        // The table number is stored as three-character text, so table 12 is looked up as '012'.
        // The Total kept there is the 10,00 of the products, not the 16,00 to pay.
        Recordset table = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        QCOMPARE(table.money("Total"), Money::fromCents(1000));
        QCOMPARE(table.time("HoraUltimoPedido"), QTime(20, 15, 0));
    }

    // The second quantity is added to the first on the same line, and stock is 100 less what
    // remains. For 3 and then -1 the line keeps 2, stock is 98 and sales are 2. Taking back more
    // than the line holds is cut to what is there, so -5 on a line of 2 acts as -2 and removes the
    // line.
    void recordingOnALine_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("line"); // screen line 0 afterwards, empty when removed
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("sold");
        QTest::addColumn<double>("today"); // -1: no row for today
        QTest::newRow("2 + 3 make one line of 5")
            << QStringLiteral("2") << QStringLiteral("3")
            << QStringLiteral("101  CERVEJA |   5 x   5,00 =      25,00") << 95.0 << 5.0 << 5.0;
        QTest::newRow("-2 of 2 removes the line")
            << QStringLiteral("2") << QStringLiteral("-2") << QStringLiteral(" | ") << 100.0 << 0.0 << -1.0;
        QTest::newRow("-5 of 2 records -2")
            << QStringLiteral("2") << QStringLiteral("-5") << QStringLiteral(" | ") << 100.0 << 0.0 << -1.0;
        QTest::newRow("-1 of 3 leaves 2")
            << QStringLiteral("3") << QStringLiteral("-1")
            << QStringLiteral("101  CERVEJA |   2 x   5,00 =      10,00") << 98.0 << 2.0 << 2.0;
        // 999 is the most a line holds. Stock does not limit a recording: 100 - 999 gives -899.
        // The empty second quantity makes the test skip its second entry.
        QTest::newRow("999 make one line")
            << QStringLiteral("999") << QString()
            << QStringLiteral("101  CERVEJA | 999 x   5,00 =   4.995,00") << -899.0 << 999.0 << 999.0;
    }
    void recordingOnALine()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, line);
        QFETCH(double, stock);
        QFETCH(double, sold);
        QFETCH(double, today);
        openTable();
        QStringList quantities;
        f->env->dialogs.onShow = nullptr;
        record(Beer, first);
        // The second entry is typed step by step instead of through record, so that the colours
        // can be checked between the code and the quantity.
        if (!second.isEmpty()) {
            f->type(Beer);
            // The product is on a line: that line comes to the top, in red.
            QCOMPARE(colourOf(f->label("lblDescricao")), QColor(0xd0, 0, 0));
            QCOMPARE(colourOf(f->label("lblLinha1(0)")), QColor(0xd0, 0, 0));
            f->type(second);
            // What the box shows when it is left is the quantity recorded.
            QObject::connect(f->box("txtQtde"), &QLineEdit::textChanged, f->mesa,
                             [&quantities](const QString& t) { quantities << t; });
            f->press(Qt::Key_Return);
        }
        QCOMPARE(f->screenLines().first(), line);
        QCOMPARE(f->productField(Beer, "Estoque"), stock);
        QCOMPARE(f->productField(Beer, "Vendas"), sold);
        QCOMPARE(f->todaysSales(Beer), today);
        // A blank screen line means the product was taken off, and then its stored row must be
        // gone too, not kept with a quantity of zero.
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), line == QLatin1String(" | ") ? 0 : 1);
        // The signal is connected after the typing, so the first text collected is the first
        // change made by leaving the box: the typed -5 is rewritten as -2.
        if (second == QLatin1String("-5"))
            QCOMPARE(quantities.value(0), QStringLiteral("-2"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    // The line column holds only the part after the description, which the test puts in front
    // itself. A price with more than two decimals is rounded to the cent before it is used: 2,499
    // is 249,9 cents and becomes 250, both in the amount charged and in the stored row.
    void aTypedPriceRecordsOneUnit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<Money>("stored");
        QTest::newRow("2,499 is charged and stored as 2,50")
            << QStringLiteral("2,499") << QStringLiteral("  1 x   2,50 =       2,50")
            << Money::fromCents(250);
        QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral("  1 x  12,00 =      12,00")
                               << Money::fromCents(1200);
        // 999,99 is the highest price accepted. The refusal of 1000 is tested in
        // refusedEntriesChangeNothing.
        QTest::newRow("largest") << QStringLiteral("999,99") << QStringLiteral("  1 x 999,99 =     999,99")
                                 << Money::fromCents(99999);
    }
    void aTypedPriceRecordsOneUnit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(Money, stored);
        openTable();
        f->type(QStringLiteral("102"));
        f->press(Qt::Key_Tab); // past the empty quantity to the value box
        QCOMPARE(f->focused(), f->box("Text2"));
        f->type(typed);
        f->press(Qt::Key_Return);
        QCOMPARE(f->screenLines().first(), QStringLiteral("102  REFRIGERANTE | ") + line);
        QCOMPARE(f->text("Text2"), QString());
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Pedidos;"));
        QCOMPARE(rs.money("VlUnitario"), stored);
        QCOMPARE(rs.number("Qtde"), 1.0);
        // The first 15 characters of the expected text run up to and including the equals sign and
        // a space, so mid(15) leaves the padded amount. With one unit that amount is also the
        // subtotal.
        QCOMPARE(f->text("lblSubTotal"), line.mid(15).trimmed());
        // No quantity was typed, so the typed price stands for exactly one unit: 100 - 1 = 99.
        QCOMPARE(f->productField(QStringLiteral("102"), "Estoque"), 99.0);
    }

    // Leaving the value box empty only writes a 0 into it and records nothing. Leaving it again
    // with that 0 in place counts as a typed price of zero and records one unit at 0,00.
    void anEmptyValueIsZeroAndThenRecordsAFreeUnit()
    {
        openTable();
        f->type(QStringLiteral("103"));
        f->press(Qt::Key_Tab);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("Text2"), QStringLiteral("0"));
        QVERIFY(f->screenLines().first() == QStringLiteral(" | "));
        // Tab has moved the focus away, so the box is focused again and the events are run. The
        // next Tab then leaves it a second time, now with the 0 inside.
        f->box("Text2")->setFocus();
        QCoreApplication::processEvents();
        f->press(Qt::Key_Tab);
        QCOMPARE(f->screenLines().first(), QStringLiteral("103  ÁGUA |   1 x   0,00 =       0,00"));
        QCOMPARE(f->text("Text2"), QString());
    }

    // A row fills either quantity or value, and the empty one tells the test which box to use. The
    // limit applies to the sum on the line, so 600 more on a line of 600 is refused although 600
    // alone is accepted. When the product already has a line, the message names the quantity on
    // it.
    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("before"); // quantity already on the beer line, empty for none
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line holds 999 units")
            << QStringLiteral("600") << QStringLiteral("600") << QString()
            << QStringLiteral("Uma linha aceita no máximo 999 unidades; a mesa já tem 600, Confira");
        QTest::newRow("1500 on a line of 1")
            << QStringLiteral("1") << QStringLiteral("1500") << QString()
            << QStringLiteral("Uma linha aceita no máximo 999 unidades; a mesa já tem 1, Confira");
        QTest::newRow("3402 on a new line")
            << QString() << QStringLiteral("3402") << QString()
            << QStringLiteral("Uma linha aceita no máximo 999 unidades, Confira");
        QTest::newRow("1000 on a new line")
            << QString() << QStringLiteral("1000") << QString()
            << QStringLiteral("Uma linha aceita no máximo 999 unidades, Confira");
        QTest::newRow("a price over 999,99")
            << QString() << QString() << QStringLiteral("1000")
            << QStringLiteral("O valor unitário não pode passar de 999,99, Confira");
        QTest::newRow("taking back what the table does not have")
            << QString() << QStringLiteral("-3") << QString()
            << QStringLiteral("Este produto não está na mesa, não há o que devolver");
        // A line has one unit price. Typing 4 for a beer that is on the table at 5,00 is refused
        // instead of changing the price or starting a second line.
        QTest::newRow("another price on the same line")
            << QStringLiteral("2") << QString() << QStringLiteral("4")
            << QStringLiteral("Este produto já está na mesa com o preço 5,00, Confira");
    }
    void refusedEntriesChangeNothing()
    {
        QFETCH(QString, before);
        QFETCH(QString, quantity);
        QFETCH(QString, value);
        QFETCH(QString, message);
        openTable();
        if (!before.isEmpty())
            record(Beer, before);
        // Taken after the earlier recording and before the refused one, so the comparisons below
        // show the effect of the refused entry alone.
        const QStringList lines = f->screenLines();
        const double stock = f->productField(Beer, "Estoque");
        f->type(Beer);
        // A quantity is confirmed with Return. For a price, Tab first passes the empty quantity
        // box to reach the value box.
        if (!quantity.isEmpty()) {
            f->type(quantity);
            f->press(Qt::Key_Return);
        } else {
            f->press(Qt::Key_Tab);
            f->type(value);
            f->press(Qt::Key_Return);
        }
        // Exactly one message: the refusal hands the focus back to the box, and that must not set
        // off a second warning.
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.lastText(), message);
        QCOMPARE(f->env->dialogs.messages().last().kind, ScriptedDialogs::Kind::Warning);
        QCOMPARE(f->env->dialogs.messages().last().title, QStringLiteral("Agente Interno"));
        QCOMPARE(f->screenLines(), lines);
        QCOMPARE(f->productField(Beer, "Estoque"), stock);
        // The value -1 means that there is no sales row for today, which is the case when nothing
        // was recorded before the refusal.
        QCOMPARE(f->todaysSales(Beer), before.isEmpty() ? -1.0 : before.toDouble());
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), before.isEmpty() ? 0 : 1);
        // The box keeps what was typed, for the user to put right.
        QCOMPARE(f->focused(),
                 f->box(quantity.isEmpty() ? QStringLiteral("Text2") : QStringLiteral("txtQtde")));
    }

    void aRefusedQuantityIsTypedOverWhole()
    {
        // Digits typed after a refusal used to join the refused ones: 3402
        // then 2 became 999 units.
        openTable();
        f->type(Beer);
        f->type(QStringLiteral("3402"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Uma linha aceita no máximo 999 unidades, Confira"));
        QCOMPARE(f->text("txtQtde"), QStringLiteral("3402"));
        // The refused text stays in the box but is wholly selected, so the next digit replaces it.
        // Typing 2 now gives 2 and not 34022.
        QCOMPARE(f->box("txtQtde")->selectedText(), QStringLiteral("3402"));
        f->type(QStringLiteral("2"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->screenLines().first(), QStringLiteral("101  CERVEJA |   2 x   5,00 =      10,00"));
        QCOMPARE(f->productField(Beer, "Estoque"), 98.0);
    }

    // The limit is on the number of different products on one table. The test fills the order to
    // exactly 500 lines and then tries one product more.
    void theFiveHundredAndFirstProductIsRefused()
    {
        openTable();
        const QString order = f->text("lblIdPedido");
        // 500 lines stored already (a test of the limit, not of typing).
        for (int i = 0; i < 500; ++i) {
            // The codes run from 500 to 999, one for each pass, so there are no duplicates and the
            // beer, 101, is not among them. It would therefore need a line of its own.
            Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ?;"), {order});
            rs.addNew();
            rs.set("IdPedido", order);
            rs.set("IdOrdem", qint64(i + 1));
            rs.set("IdProduto", QStringLiteral("%1").arg(500 + i, 3, 10, QLatin1Char('0')).right(3));
            rs.set("Qtde", qint64(1));
            rs.set("resp", QStringLiteral("X"));
            rs.update();
        }
        // The rows were written behind the open screen. Closing and reopening it makes it load
        // them, which the item count of 500 confirms.
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        // Opened directly and not through openTable: on this order, which already has lines, the
        // next thing typed is a product code.
        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblItens"), QStringLiteral("500"));
        record(Beer, QStringLiteral("1"));
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("A mesa já tem 500 produtos, não cabe mais nenhum"));
        QCOMPARE(f->storedLines(order), 500);
        QCOMPARE(f->productField(Beer, "Estoque"), 100.0);
    }

    // An empty code selects the path with no product; the other rows try the beer with quantities
    // that amount to nothing. A lone minus sign and -0 are treated like plain zeros.
    void quantityMessages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no product") << QString() << QString()
                                    << QStringLiteral("Nenhum produto informado, Confira")
                                    << QStringLiteral("Agente Interno") << QStringLiteral("txtIdProduto");
        for (const char* zero : {"0", "00", "000", "-0", "-"})
            QTest::addRow("quantity %s", zero)
                << Beer << QString::fromLatin1(zero) << QStringLiteral("Quantidade não informada, Confira")
                << QStringLiteral("Agente Interno") << QStringLiteral("txtQtde");
    }
    void quantityMessages()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        openTable();
        // Leaving the empty code box is allowed and raises nothing. The warning comes on leaving
        // the quantity box with no product chosen, and the focus then goes back to the code box.
        if (code.isEmpty()) {
            f->press(Qt::Key_Tab);
            QCOMPARE(f->focused(), f->box("txtQtde"));
            f->press(Qt::Key_Tab);
        } else {
            record(code, quantity);
        }
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Warning);
        QCOMPARE(f->env->dialogs.lastText(), message);
        QCOMPARE(f->env->dialogs.messages().first().title, title);
        QCOMPARE(f->focused(), f->box(focus));
        QCOMPARE(f->productField(Beer, "Estoque"), 100.0);
    }

    // The place of the second minus sign decides the result. With --2 the whole entry is dropped,
    // product included, and the focus ends on the value box. With -2- only the quantity is
    // emptied, and the product stays with the focus on the quantity.
    void doubledMinusSigns_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("focus");
        QTest::newRow("--2 clears the entry")
            << QStringLiteral("--2") << QString() << QStringLiteral("Text2");
        QTest::newRow("-2- is emptied") << QStringLiteral("-2-") << Beer << QStringLiteral("txtQtde");
    }
    void doubledMinusSigns()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, product);
        QFETCH(QString, focus);
        openTable();
        // Four units are on the line first, so a -2 would be a valid return. If either text were
        // read as -2, the stock would end at 98 and not at 96.
        record(Beer, QStringLiteral("4"));
        f->type(Beer);
        f->type(quantity);
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("txtIdProduto"), product);
        QCOMPARE(f->text("txtQtde"), QString());
        QCOMPARE(f->focused(), f->box(focus));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QCOMPARE(f->productField(Beer, "Estoque"), 96.0);
    }

    // Three ways for a code to have no product: an unused number in a group that has products, a
    // group with none at all, and a slot that has no name.
    void anUnknownCodeIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("free slot") << QStringLiteral("199");
        QTest::newRow("empty group") << QStringLiteral("450");
        QTest::newRow("slot without a name") << QStringLiteral("401");
    }
    void anUnknownCodeIsRefused()
    {
        QFETCH(QString, code);
        openTable();
        f->type(code);
        // No Return is pressed: the third digit completes the code and starts the lookup, so the
        // message is already there.
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Não há um produto cadastrado com o código ") + code + QStringLiteral("."));
        QCOMPARE(f->env->dialogs.messages().first().title, QStringLiteral("Seleção de Produto"));
        QCOMPARE(f->env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(f->text("txtIdProduto"), QString());
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        // Ready for the next code, with no false alarm from the quantity box.
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        record(Beer, QStringLiteral("1"));
        QCOMPARE(f->text("lblItens"), QStringLiteral("1"));
    }

    void theSevenLineWindow()
    {
        openTable();
        // Records 201 to 208 as eight separate lines. The newest line is kept in view at the
        // bottom of the seven, so the window starts at 8 - 7 + 1 = 2.
        for (int i = 1; i <= 8; ++i)
            record(QStringLiteral("2%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1"));
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
        // A ninth product: lines 3 to 9 show.
        record(QStringLiteral("209"), QStringLiteral("1"));
        QCOMPARE(f->mesa->firstVisibleLine(), 3);
        QVERIFY(f->screenLines().first().startsWith(QStringLiteral("203  PRATO 03")));
        QVERIFY(f->screenLines().last().startsWith(QStringLiteral("209  PRATO 09")));
        record(QStringLiteral("210"), QStringLiteral("1"));
        // Taking a line away from ten by a negative quantity shows lines 2 to 8.
        record(QStringLiteral("204"), QStringLiteral("-1"));
        QCOMPARE(f->text("lblItens"), QStringLiteral("9"));
        // Nine lines are left: 201, 202, 203 and 205 to 210. A window starting at 2 runs from 202
        // to 209, and 210 lies just below it.
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
        QVERIFY(f->screenLines().first().startsWith(QStringLiteral("202  PRATO 02")));
        QVERIFY(f->screenLines().last().startsWith(QStringLiteral("209  PRATO 09")));
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), 9);
        // Adding to a line that is on the order brings it to the top.
        f->type(QStringLiteral("207"));
        // Typing the code is enough to move the window; no quantity has been entered. With 204
        // gone, 207 is the sixth line.
        QCOMPARE(f->mesa->firstVisibleLine(), 6);
        QVERIFY(f->screenLines().first().startsWith(QStringLiteral("207  PRATO 07")));
    }

    void scrollingTheLines()
    {
        openTable();
        for (int i = 1; i <= 9; ++i)
            record(QStringLiteral("2%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2"));
        QCOMPARE(f->mesa->firstVisibleLine(), 3);
        // The paper strip along the lines has two pictures, 0 and 1, and swaps them whenever the
        // window moves, so 1 - strip is the other one. Only the change matters here, which is why
        // the starting picture is read and not assumed.
        const int strip = f->mesa->stripPicture();
        f->press(Qt::Key_Up);
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
        QCOMPARE(f->mesa->stripPicture(), 1 - strip);
        QCOMPARE(f->label("imgForm(3)")->pixmap().toImage(),
                 f->label(QStringLiteral("imgForm(%1)").arg(1 - strip))->pixmap().toImage());
        f->press(Qt::Key_Up);
        QCOMPARE(f->mesa->firstVisibleLine(), 1);
        QCOMPARE(f->mesa->stripPicture(), strip);
        // At the first line there is no move, and the paper stays still.
        f->press(Qt::Key_Up);
        QCOMPARE(f->mesa->firstVisibleLine(), 1);
        QCOMPARE(f->mesa->stripPicture(), strip);
        f->press(Qt::Key_Down);
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
        // The page arrows move a window of seven lines at a time.
        f->click(QStringLiteral("imgSeta(3)"));
        QCOMPARE(f->mesa->firstVisibleLine(), 9);
        QVERIFY(f->screenLines().first().startsWith(QStringLiteral("209")));
        QVERIFY(f->screenLines().at(1).startsWith(QStringLiteral(" | ")));
        f->click(QStringLiteral("imgSeta(3)"));
        QCOMPARE(f->mesa->firstVisibleLine(), 9);
        f->click(QStringLiteral("imgSeta(2)"));
        // One page back is 9 - 7 = 2. The last two arrows are then checked with a step of one
        // line, from 2 to 1 and back to 2.
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
        f->click(QStringLiteral("imgSeta(0)"));
        QCOMPARE(f->mesa->firstVisibleLine(), 1);
        f->click(QStringLiteral("imgSeta(1)"));
        QCOMPARE(f->mesa->firstVisibleLine(), 2);
    }

    // With no lines the arrow keys must neither move the window from its first position nor swap
    // the strip picture.
    void nothingScrollsWithoutLines()
    {
        openTable();
        const int strip = f->mesa->stripPicture();
        f->press(Qt::Key_Down);
        f->press(Qt::Key_Up);
        QCOMPARE(f->mesa->firstVisibleLine(), 1);
        QCOMPARE(f->mesa->stripPicture(), strip);
    }

    // Group 3 has 30 products and a page holds 25, so the second page has five and its sixth row
    // is blank. The order follows the description and not the code: 330 is PORÇÃO 01 and comes
    // first.
    void groupPages()
    {
        openTable();
        f->type(QStringLiteral("3"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 2"));
        QVERIFY(f->mesa->inPageMode());
        QCOMPARE(f->mesa->currentGroup(), 3);
        // Page 1: the first 25 by description.
        QCOMPARE(f->text("lblIdItem(0)") + f->text("lblItem(0)"), QStringLiteral("330PORÇÃO 01"));
        QCOMPARE(f->text("lblIdItem(24)") + f->text("lblItem(24)"), QStringLiteral("306PORÇÃO 25"));
        QCOMPARE(colourOf(f->label("lblItem(0)")), QColor(0, 0, 0));
        // Up on page 1 shows page 2, and Up again returns to page 1, so paging wraps round. While
        // a page is open, the keys and arrows turn pages and do not scroll the order lines.
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 2 de 2"));
        QCOMPARE(f->text("lblIdItem(0)") + f->text("lblItem(0)"), QStringLiteral("305PORÇÃO 26"));
        QCOMPARE(f->text("lblIdItem(4)") + f->text("lblItem(4)"), QStringLiteral("301PORÇÃO 30"));
        QCOMPARE(f->text("lblIdItem(5)") + f->text("lblItem(5)"), QString());
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 2"));
        f->press(Qt::Key_Down);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 2 de 2"));
        // With two pages a turn in either direction reaches the other page, so the expected page
        // alternates through the four arrow clicks.
        f->click(QStringLiteral("imgSeta(2)"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 2"));
        f->click(QStringLiteral("imgSeta(3)"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 2 de 2"));
        f->click(QStringLiteral("imgSeta(0)"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 2"));
        f->click(QStringLiteral("imgSeta(1)"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 2 de 2"));
        // Rubbing the digit out goes back to line mode.
        f->press(Qt::Key_Backspace);
        QVERIFY(!f->mesa->inPageMode());
        QCOMPARE(f->text("lblPagina"), QString());
        QCOMPARE(f->text("lblIdItem(0)"), QString());
        f->type(QStringLiteral("1"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 1"));
        // The description sort places the accented Á of ÁGUA before C. Ordering by code would put
        // CERVEJA, 101, first and ÁGUA, 103, last.
        QCOMPARE(f->text("lblItem(0)") + f->text("lblItem(1)") + f->text("lblItem(2)"),
                 QStringLiteral("ÁGUACERVEJAREFRIGERANTE"));
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 1 de 1"));
        // The 1 typed earlier is still in the code box after the page key, so these two digits
        // complete 102.
        f->type(QStringLiteral("02"));
        QCOMPARE(f->text("lblDescricao"), QStringLiteral(" REFRIGERANTE"));
    }

    // Produces the pictures of a full screen: twelve dishes with quantities 1 to 12 and then 24
    // beers make 13 lines. The two Up presses move the window off the end, so there are lines out
    // of view both above and below it.
    void aDozenLinesAndThePages()
    {
        openTable();
        f->box("Text1")->setText(QStringLiteral("MARIA DAS DORES"));
        for (int i = 1; i <= 12; ++i)
            record(QStringLiteral("2%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i));
        record(Beer, QStringLiteral("24"));
        f->press(Qt::Key_Up);
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblItens"), QStringLiteral("13"));
        snapshot(f->mesa, QStringLiteral("mesa_lines"));
        // The digit switches the screen to the product pages, and Up then turns to the second one,
        // so both pages of the group are pictured.
        f->type(QStringLiteral("3"));
        snapshot(f->mesa, QStringLiteral("mesa_pages"));
        f->press(Qt::Key_Up);
        snapshot(f->mesa, QStringLiteral("mesa_pages2"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("Pág. 2 de 2"));
    }
    // The first three characters are the code and the rest is the quantity: 0032 is 2 units of 003
    // and 10112 is 12 units of 101. The last key confirms, Tab in one row and Return in the other.
    void keysTypedInOneBurstAllLand_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("units");
        QTest::newRow("0032 and Tab") << QStringLiteral("0032\t") << QStringLiteral("003") << 2;
        QTest::newRow("a scanner's 10112 and Enter")
            << QStringLiteral("10112\r") << QStringLiteral("101") << 12;
    }
    void keysTypedInOneBurstAllLand()
    {
        QFETCH(QString, keys);
        QFETCH(QString, code);
        QFETCH(int, units);
        // The first row needs a product at 003, a code whose leading zeros must survive the
        // typing. It is set up before the table is opened.
        f->setProduct(QStringLiteral("003"), QStringLiteral("CAFÉ"), Money::fromCents(400));
        openTable();
        // No event is processed between the keys, as with a fast typist or a barcode reader.
        for (QChar c : keys) {
            // Asked again for every key, because keyClick sends to the widget it is given and the
            // third digit moves the focus to the quantity box. A widget kept from the start would
            // receive the quantity in the code box.
            QWidget* w = f->focused();
            QVERIFY(w);
            if (c == QLatin1Char('\t'))
                QTest::keyClick(w, Qt::Key_Tab);
            else if (c == QLatin1Char('\r'))
                QTest::keyClick(w, Qt::Key_Return);
            else
                QTest::keyClick(w, c.toLatin1());
        }
        // Whatever the keys left in the event queue is run here, before the results are read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f->env->dialogs.messages().size(), 0);
        QCOMPARE(f->mesa->lines().count(), 1);
        QCOMPARE(f->mesa->lines().line(1).code, code);
        QCOMPARE(f->mesa->lines().line(1).quantity, units);
        QCOMPARE(f->productField(code, "Vendas"), double(units));
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
    }

    // Both rows are refused on a beer line of 1: a zero, and 999, which would make 1000 on the
    // line.
    void aCorrectedEntryIsActedOnWhenLeftAgain_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("Quantidade não informada, Confira");
        QTest::newRow("more than the line holds")
            << QStringLiteral("999")
            << QStringLiteral("Uma linha aceita no máximo 999 unidades; a mesa já tem 1, Confira");
    }
    void aCorrectedEntryIsActedOnWhenLeftAgain()
    {
        QFETCH(QString, first);
        QFETCH(QString, message);
        openTable();
        record(Beer, QStringLiteral("1"));
        // Clears the record of messages so that the count of one at the end covers the refusal
        // only. The corrected entry must add no second message.
        f->env->dialogs.clear();
        f->type(Beer);
        f->type(first);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->env->dialogs.lastText(), message);
        QCOMPARE(f->focused(), f->box("txtQtde"));
        // Corrected and left again: the item is recorded and shown.
        f->box("txtQtde")->selectAll();
        // The whole text is selected, so one Backspace empties the box and the 3 stands alone.
        // Added to the 1 already on the line it makes 4 units, or 20,00.
        f->press(Qt::Key_Backspace);
        f->type(QStringLiteral("3"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->mesa->lines().line(1).quantity, 4);
        QCOMPARE(f->screenLines().first(), QStringLiteral("101  CERVEJA |   4 x   5,00 =      20,00"));
        QCOMPARE(f->productField(Beer, "Vendas"), 4.0);
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
    }

    // A product name that looks like markup must appear letter for letter. QLabel guesses the
    // format by default and would draw this name in italics. Its text() returns the raw string in
    // either case, so the check of the text format is the one that proves the point.
    void userTextShowsAsText()
    {
        f->setProduct(QStringLiteral("104"), QStringLiteral("<I>VINHO</I>"), Money::fromCents(900));
        openTable();
        record(QStringLiteral("104"), QStringLiteral("1"));
        QLabel* line = f->label(QStringLiteral("lblLinha1(0)"));
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QCOMPARE(line->text(), QStringLiteral("104  <I>VINHO</I>"));
    }
};

// QTEST_MAIN supplies main and runs the private slots as tests. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMesaItems)
#include "tst_mesa_items.moc"
