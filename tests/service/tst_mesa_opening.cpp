/*
 * Drives the table screen through a fixture: a test opens a table by number, types and presses
 * keys, then checks labels, focus, recorded dialogs, the map and the database rows. The central
 * path is opening with a waiter: a code typed in txtIdGarcom and confirmed with Return takes an
 * order number, fills the table's row in T_Abertas, reports the table to the map and moves the
 * focus to the product box. Other cases follow that path when the code is refused, the write
 * fails, a second table is opened or the same table is reopened. The shared state sits in the
 * fixture f, so seeds such as the highest order number are set before the screen opens.
 */
#include "MesaFixture.h"
#include "PictureButton.h"
#include "Snapshot.h"

#include <QFrame>

namespace {
// Reads WindowText, the palette role a label draws its text with. A null widget gives an invalid
// QColor, so a missing label fails the colour comparison instead of crashing the run.
QColor colourOf(QWidget* w)
{
    return w ? w->palette().color(QPalette::WindowText) : QColor();
}
} // namespace

// Loading the table screen, the waiter entry and opening a table.
class TestMesaOpening : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the orders, dialogs or map calls of the one before.
    void init() { f = std::make_unique<MesaFixture>(); }
    // Runs even when a check failed. QVERIFY and QCOMPARE return from the test function at once,
    // so teardown placed at the end of a test would be skipped.
    void cleanup() { f.reset(); }

    void loadsAnAvailableTable()
    {
        QVERIFY(f->open(12));
        QCOMPARE(f->mesa->windowTitle(), QStringLiteral("TAVOLARIA - Controle da Mesa n.º 012"));
        QCOMPARE(f->text("lblidMesa"), QStringLiteral("012"));
        QCOMPARE(f->text("lblStatus"), QStringLiteral("DISPONÍVEL"));
        QCOMPARE(colourOf(f->label("lblStatus")), QColor(0x00, 0x80, 0x00));
        // The map is disabled while the table screen is open; the closing tests check that it is
        // enabled again.
        QVERIFY(!f->map.isEnabled());
        // The waiter box has the focus and the list shows the house first, then the waiters by name.
        QCOMPARE(f->focused(), f->box("txtIdGarcom"));
        QCOMPARE(f->text("lblBarra(1)"), QStringLiteral("                      NOME DO GARÇOM"));
        // Code and name are joined per slot, so one comparison checks both labels and their order.
        // ANA, BETO, JOÃO with codes 03, 07, 05 shows the sort is by name, not by code; the fifth
        // slot must be blank in both labels.
        const QStringList list = {
            f->text("lblIdItem(0)") + f->text("lblItem(0)"), f->text("lblIdItem(1)") + f->text("lblItem(1)"),
            f->text("lblIdItem(2)") + f->text("lblItem(2)"), f->text("lblIdItem(3)") + f->text("lblItem(3)"),
            f->text("lblIdItem(4)") + f->text("lblItem(4)")};
        // The extra parentheses are needed because QCOMPARE is a macro: the commas inside the
        // braces would otherwise split the list into several macro arguments.
        QCOMPARE(list, (QStringList{QStringLiteral("00CASA"), QStringLiteral("03ANA"),
                                    QStringLiteral("07BETO"), QStringLiteral("05JOÃO"), QString()}));
        QCOMPARE(colourOf(f->label("lblItem(0)")), QColor(0xd0, 0, 0));
        // Product and quantity stay locked until a waiter is accepted; waiterCodes checks that the
        // product box then becomes writable.
        QVERIFY(f->box("txtIdProduto")->isReadOnly());
        QVERIFY(f->box("txtQtde")->isReadOnly());
        QCOMPARE(f->text("lblGrupo(1)"), QStringLiteral("BEBIDAS"));
        QCOMPARE(f->text("lblGrupo(3)"), QStringLiteral("PORÇÕES"));
        QCOMPARE(f->text("lblGrupo(4)"), QString());
        // The digit labels are filled even for slots without a group: slot 4 above has no name,
        // yet slot 9 still shows its 9.
        QCOMPARE(f->text("lblIdGrupo(9)"), QStringLiteral("9"));
        QCOMPARE(f->text("lbl(14)"), QStringLiteral("Garçom 10%"));
        QCOMPARE(f->text("lbl(15)"), QStringLiteral("Cover "));
        QCOMPARE(f->text("lblItens"), QStringLiteral("0"));
        QCOMPARE(f->text("lblSubTotal"), QStringLiteral("0,00"));
        QCOMPARE(f->text("lblValorCover"), QStringLiteral("5,00"));
        // With no items the cover charge alone makes the total: 0,00 of items plus 5,00 of cover,
        // less a discount of 0,00, gives 5,00.
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("5,00"));
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("0,00"));
        QVERIFY(!f->mesa->orderChanged());
        QVERIFY(!f->mesa->inPageMode());
        snapshot(f->mesa, QStringLiteral("mesa_available"));
    }

    void everyControlIsThereWithItsTips()
    {
        QVERIFY(f->open(7));
        // The position in this list is the index in imgBotao(n), so the order matters. Index 2,
        // FECHAR TELA, is the button that the closing test clicks.
        const QStringList tips = {QStringLiteral("ENCERRAR MESA"), QStringLiteral("IMPRIMIR NOTA"),
                                  QStringLiteral("FECHAR TELA"), QStringLiteral("ABATER CONTA"),
                                  QStringLiteral("TRANSFERIR MESA")};
        for (int i = 0; i < 5; ++i) {
            auto* b = f->mesa->findChild<PictureButton*>(QStringLiteral("imgBotao(%1)").arg(i));
            // findChild returns null when no child has both this object name and this type, so the
            // pointer is checked before the lines below use it.
            QVERIFY(b);
            QCOMPARE(b->toolTip(), tips[i]);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!b->pixmap().isNull());
        }
        const QStringList arrows = {
            QStringLiteral("MOVER ENTRE REGISTROS"), QStringLiteral("MOVER ENTRE REGISTROS"),
            QStringLiteral("VER PÁGINA ANTERIOR"), QStringLiteral("VER PÁGINA POSTERIOR")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f->label(QStringLiteral("imgSeta(%1)").arg(i))->toolTip(), arrows[i]);
        QVERIFY(f->mesa->findChild<QFrame*>(QStringLiteral("fraSetas")));
        QCOMPARE(f->box("txtIdGarcom")->toolTip(), QStringLiteral("DIGITE O CÓDIGO DO GARÇOM (00= CASA)"));
        QCOMPARE(f->box("txtIdGarcom")->maxLength(), 2);
        QCOMPARE(f->box("txtIdProduto")->maxLength(), 3);
        QCOMPARE(f->box("txtQtde")->maxLength(), 4);
        QCOMPARE(f->box("Text2")->maxLength(), 7);
        // The deduction box holds the largest deduction a total allows, as "##0.00": 993995315,94.
        QCOMPARE(f->box("txtAbatimento")->maxLength(), 12);
        // The discount box takes eight typed characters but shows a longer amount whole, so it
        // has no maximum length; its typing is tried in the bill tests.
        QVERIFY(f->box("txtDesconto")->validator());
        QVERIFY(f->box("Text1"));
        // Both rows run from index 0 to 6, and the labels of the second row must be bold.
        for (int i = 0; i < 7; ++i) {
            QVERIFY(f->label(QStringLiteral("lblLinha1(%1)").arg(i)));
            QCOMPARE(f->label(QStringLiteral("lblLinha2(%1)").arg(i))->font().bold(), true);
        }
        for (int i = 0; i < 25; ++i)
            QVERIFY(f->label(QStringLiteral("lblIdItem(%1)").arg(i)) &&
                    f->label(QStringLiteral("lblItem(%1)").arg(i)));
        // Leading and inner spaces belong to the expected text: they line the headings up with the
        // columns, and the comparison is exact.
        QCOMPARE(f->text("lblBarra(6)"),
                 QStringLiteral(
                     " Cód.    Descrição                    Qtde.     Vl. Unit.                     Total"));
        QCOMPARE(f->text("lblBarra(3)"),
                 QStringLiteral("DÍG.            GRUPO                DÍG.            GRUPO"));
        // QVERIFY2 prints the name on failure, which tells which label of the loop is missing; a
        // plain QVERIFY would show just the expression.
        for (const char* name :
             {"lblDataAbertura", "lblHoraAbertura", "lblIdPedido", "lblIdGarcom", "lblGarcom", "lblDescricao",
              "lblSubTotal", "lblValorGarcom", "lblValorCover", "lblAbatimento", "lblTotalaPagar", "lblItens",
              "lblPagina", "lbl(16)"})
            QVERIFY2(f->label(QString::fromLatin1(name)), name);
        // The table number behind the bill, in one of the four light colours.
        QCOMPARE(f->text("lblIdMesaG(1)") + f->text("lblIdMesaG(2)") + f->text("lblIdMesaG(3)"),
                 QStringLiteral("007"));
        // Any colour of the set is accepted, so the test does not depend on which one was picked;
        // the label beside it must then have the same one. The search calls watermarkColours()
        // several times and compares the iterators, so that function has to return a reference to
        // one container, not a copy.
        const QColor watermark = colourOf(f->label("lblIdMesaG(2)"));
        QVERIFY(std::find(frmMesa::watermarkColours().begin(), frmMesa::watermarkColours().end(),
                          watermark) != frmMesa::watermarkColours().end());
        QCOMPARE(colourOf(f->label("lblIdMesaG(1)")), watermark);
        QCOMPARE(f->label("lblIdMesaG(3)")->font().pointSize(), 170);
        // Strips: two hidden pictures, the visible pair shows the first.
        QVERIFY(!f->label("imgForm(0)")->isVisible() && !f->label("imgForm(1)")->isVisible());
        // The pixmaps are compared as images because QPixmap has no equality operator, while
        // QImage compares the pixels.
        QCOMPARE(f->label("imgForm(2)")->pixmap().toImage(), f->label("imgForm(0)")->pixmap().toImage());
        QVERIFY(f->mesa->width() <= 1366 && f->mesa->height() <= 700);
    }

    // Qt Test calls the function with the _data suffix first and then runs waiterCodes once per
    // row. The same code takes three forms: typed 5 is shown as " 05", with a leading space and a
    // padding zero, and stored as 5. The house is typed as 0 or 00, shown as " 00" and stored as
    // 0.
    void waiterCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("5 becomes 05")
            << QStringLiteral("5") << QStringLiteral(" 05") << QStringLiteral(" JOÃO") << QStringLiteral("5");
        QTest::newRow("the house") << QStringLiteral("00") << QStringLiteral(" 00") << QStringLiteral(" CASA")
                                   << QStringLiteral("0");
        QTest::newRow("0 is the house")
            << QStringLiteral("0") << QStringLiteral(" 00") << QStringLiteral(" CASA") << QStringLiteral("0");
        QTest::newRow("two digits") << QStringLiteral("07") << QStringLiteral(" 07")
                                    << QStringLiteral(" BETO") << QStringLiteral("7");
    }
    void waiterCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        f->setMaxOrder(41);
        QVERIFY(f->open(12));
        f->type(typed);
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblIdGarcom"), code);
        QCOMPARE(f->text("lblGarcom"), name);
        QCOMPARE(f->text("lblStatus"), QStringLiteral("ABERTA"));
        QCOMPARE(colourOf(f->label("lblStatus")), QColor(0xd0, 0, 0));
        // isHidden is true only for a widget that was itself hidden, whereas isVisible is also
        // false when a parent window is not shown.
        QVERIFY(f->box("txtIdGarcom")->isHidden());
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        QCOMPARE(f->text("lblBarra(1)"), QStringLiteral("                DESCRIÇÃO DO PRODUTO"));
        // The list area changes use once the waiter is accepted: its heading now announces
        // products, and the slot that held the house is cleared.
        QCOMPARE(f->text("lblIdItem(0)"), QString());
        QVERIFY(!f->box("txtIdProduto")->isReadOnly());
        // Reads the stored row, not the screen. The table key is padded to three digits, so table
        // 12 is looked up as '012'.
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        QCOMPARE(rs.text("IdGarcom"), stored);
        // Comparing the whole list checks both that the map was told about table 12 and that it
        // was told just once.
        QCOMPARE(f->map.opened, QList<int>{12});
    }

    void unknownWaiterIsRefused()
    {
        QVERIFY(f->open(12));
        f->type(QStringLiteral("9"));
        // One digit brings up no name yet. The lookup that refuses the code comes with Return, and
        // by then 9 has been padded to the 09 in the message.
        QCOMPARE(f->text("lblGarcom"), QString());
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        // Reached only if the count above matched, since a failed QCOMPARE leaves the function;
        // first() must not be called on an empty list.
        const auto shown = f->env->dialogs.messages().first();
        QCOMPARE(shown.kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown.text, QStringLiteral("Não há um garçom cadastrado com o código 09."));
        QCOMPARE(shown.title, QStringLiteral("Seleção de Garçom"));
        // After a refusal the box is emptied and keeps the focus, so the next code can be typed
        // straight away.
        QCOMPARE(f->text("txtIdGarcom"), QString());
        QCOMPARE(f->focused(), f->box("txtIdGarcom"));
        QCOMPARE(f->text("lblStatus"), QStringLiteral("DISPONÍVEL"));
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        QVERIFY(rs.text("IdGarcom").isEmpty());
        QVERIFY(f->map.opened.isEmpty());
    }

    // The name follows the text at each key: "0" shows nothing, "03" shows ANA, and deleting back
    // to "0" clears the name again. No Return is pressed, so nothing is opened here.
    void typingShowsTheNameOfTwoDigits()
    {
        QVERIFY(f->open(12));
        f->type(QStringLiteral("0"));
        QCOMPARE(f->text("lblGarcom"), QString());
        f->type(QStringLiteral("3"));
        QCOMPARE(f->text("lblGarcom"), QStringLiteral(" ANA"));
        f->press(Qt::Key_Backspace);
        QCOMPARE(f->text("lblGarcom"), QString());
    }

    void leavingAnEmptyWaiterBoxOpensNothing()
    {
        QVERIFY(f->open(12));
        f->press(Qt::Key_Tab);
        // The product box sends the focus back while the table has no waiter.
        QCOMPARE(f->focused(), f->box("txtIdGarcom"));
        QCOMPARE(f->text("lblStatus"), QStringLiteral("DISPONÍVEL"));
        // The waiter list must still be in place, since the screen is still waiting for a code.
        QCOMPARE(f->text("lblItem(0)"), QStringLiteral("CASA"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void orderNumbers_data()
    {
        QTest::addColumn<QList<qint64>>("freed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<qint64>>("left");
        QTest::addColumn<double>("maxAfter");
        // The value's type must match the column's type exactly, or Qt Test stops the run. That is
        // why the empty list is spelled out with its type and the maximum is written 42.0, not 42.
        QTest::newRow("none freed") << QList<qint64>{} << QStringLiteral("000042") << QList<qint64>{} << 42.0;
        QTest::newRow("7 and 12 freed")
            << QList<qint64>{7, 12} << QStringLiteral("000007") << QList<qint64>{12} << 41.0;
        // Same numbers as the row above in the other order. The first one added is taken, so 12
        // wins over the smaller 7; 7 stays in the table and the maximum remains 41.
        QTest::newRow("12 and 7 freed")
            << QList<qint64>{12, 7} << QStringLiteral("000012") << QList<qint64>{7} << 41.0;
    }
    void orderNumbers()
    {
        QFETCH(QList<qint64>, freed);
        QFETCH(QString, number);
        QFETCH(QList<qint64>, left);
        QFETCH(double, maxAfter);
        f->setMaxOrder(41);
        // The order of these inserts is what the last two data rows vary, so the list must not be
        // sorted here.
        for (qint64 n : freed)
            f->addFreedNumber(n);
        // Differs from the 20:15:00 that the reopening test sees without setting the clock, so a
        // match proves that the opening time comes from this clock. It must be set before Return
        // opens the table.
        f->env->clock.time = QTime(19, 42, 7);
        QVERIFY(f->open(12));
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblIdPedido"), number);
        QCOMPARE(f->text("lblDataAbertura"), QStringLiteral("31/12/2026"));
        QCOMPARE(f->text("lblHoraAbertura"), QStringLiteral("19:42:07"));
        QCOMPARE(f->text("lblItens"), QStringLiteral("0"));
        // After the opening the subtotal carries a trailing space, which it lacks on a table that
        // is still available.
        QCOMPARE(f->text("lblSubTotal"), QStringLiteral("0,00 "));
        Recordset table = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        QCOMPARE(table.text("IdPedido"), number);
        QCOMPARE(table.text("IdGarcom"), QStringLiteral("5"));
        QCOMPARE(table.date("DataAbertura"), QDate(2026, 12, 31));
        QCOMPARE(table.time("HoraAbertura"), QTime(19, 42, 7));
        QList<qint64> remaining;
        // An empty table is at its end from the start and leaves the list empty. The query has no
        // ORDER BY, which does no harm because the rows above expect at most one number to remain.
        for (Recordset rs = f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")); !rs.eof();
             rs.moveNext())
            remaining << rs.integer("IdPedidoExcluido");
        QCOMPARE(remaining, left);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Parametros;")).number("IdMaxPedido"), maxAfter);
    }

    void twoTablesNeverShareANumber()
    {
        f->setMaxOrder(41);
        QVERIFY(f->open(12));
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        // Closing with Esc does not give the number back: table 12 keeps 42, so table 13 gets 43
        // from a starting maximum of 41.
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QVERIFY(f->open(13));
        f->type(QStringLiteral("3"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblIdPedido"), QStringLiteral("000043"));
        QCOMPARE(f->map.opened, (QList<int>{12, 13}));
    }

    void reopeningAnOpenTableShowsItsWaiter()
    {
        QVERIFY(f->open(12));
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        // Kept before closing, to compare with what the reopened screen reads back: reopening must
        // not take a new number.
        const QString number = f->text("lblIdPedido");
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QVERIFY(f->map.isEnabled());

        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblStatus"), QStringLiteral("ABERTA"));
        QCOMPARE(f->text("lblIdGarcom"), QStringLiteral(" 05"));
        QCOMPARE(f->text("lblGarcom"), QStringLiteral(" JOÃO"));
        QCOMPARE(f->text("lblIdPedido"), number);
        QCOMPARE(f->text("lblDataAbertura"), QStringLiteral("31/12/2026"));
        QCOMPARE(f->text("lblHoraAbertura"), QStringLiteral("20:15:00"));
        QVERIFY(f->box("txtIdGarcom")->isHidden());
        // No waiter list for an open table: the focus starts in the product box.
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        QCOMPARE(f->text("lblItem(0)"), QString());
        QCOMPARE(f->text("lblBarra(1)"), QStringLiteral("                DESCRIÇÃO DO PRODUTO"));
        // Still a single entry: showing a table that is already open is not reported to the map a
        // second time.
        QCOMPARE(f->map.opened, QList<int>{12});
        // Nothing to ask either: the name is asked only of an order with lines.
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    // Both sources of order numbers are seeded so that each can be checked afterwards. A
    // successful opening would take the freed 7 and leave the maximum at 41, so here it is the
    // surviving row in T_IdPedidosExcluidos that shows nothing was consumed.
    void anOpeningThatFailsTakesNoNumber()
    {
        f->setMaxOrder(41);
        f->addFreedNumber(7);
        QVERIFY(f->open(12));
        // The table's row goes away under the screen: the opening cannot be written.
        app().Database.execute(Sql("DELETE FROM T_Abertas WHERE IdMesa = '012';"));
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        // Only the start of the message, up to the error number, is compared; the text after it is
        // left open.
        QVERIFY(f->env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n1002 - ")));
        QCOMPARE(f->text("lblStatus"), QStringLiteral("DISPONÍVEL"));
        QCOMPARE(f->focused(), f->box("txtIdGarcom"));
        QVERIFY(f->map.opened.isEmpty());
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(), 1);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Parametros;")).number("IdMaxPedido"), 41.0);
    }

    void anEmptiedWaiterSlotShowsNoName()
    {
        QVERIFY(f->open(12));
        f->type(QStringLiteral("7"));
        f->press(Qt::Key_Return);
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        // The name is removed between the two openings, while the order still refers to waiter 7.
        // The reopened screen must keep the code and leave the name blank, without even the
        // leading space that a found name gets.
        f->setWaiter(7, QString());
        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblIdGarcom"), QStringLiteral(" 07"));
        QCOMPARE(f->text("lblGarcom"), QString());
        QCOMPARE(f->text("lblStatus"), QStringLiteral("ABERTA"));
    }

    // The rows chain together: value, responsible, discount, then back to the product box.
    void enterMovesOnLikeTab_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("value to responsible") << QStringLiteral("Text2") << QStringLiteral("Text1");
        QTest::newRow("responsible to discount") << QStringLiteral("Text1") << QStringLiteral("txtDesconto");
        QTest::newRow("discount round to product")
            << QStringLiteral("txtDesconto") << QStringLiteral("txtIdProduto");
    }
    void enterMovesOnLikeTab()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QVERIFY(f->open(12));
        // A waiter is needed first, because without one the product box sends the focus back and
        // the last row could not end there.
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        f->box(from)->setFocus();
        // Lets pending events from the focus change be handled before the key is pressed.
        QCoreApplication::processEvents();
        f->press(Qt::Key_Return);
        QCOMPARE(f->focused(), f->box(to));
        // Return has already moved the focus, so it goes back to the starting box for Tab to be
        // tried from the same place.
        f->box(from)->setFocus();
        QCoreApplication::processEvents();
        f->press(Qt::Key_Tab);
        QCOMPARE(f->focused(), f->box(to));
    }

    void escAndF8AndTheCloseButtonClose_data()
    {
        // The number selects the branch in the test: 0 and 1 press a key, 2 clicks the button.
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << 0;
        QTest::newRow("F8") << 1;
        QTest::newRow("button 2") << 2;
    }
    void escAndF8AndTheCloseButtonClose()
    {
        QFETCH(int, how);
        // No waiter is entered, so this covers leaving a table that is still available; closing an
        // open one with Esc is covered by the reopening test.
        QVERIFY(f->open(12));
        if (how == 0)
            f->press(Qt::Key_Escape);
        else if (how == 1)
            f->press(Qt::Key_F8);
        else
            f->click(QStringLiteral("imgBotao(2)"));
        QVERIFY(f->closed());
        QVERIFY(f->map.isEnabled());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMesaOpening)
#include "tst_mesa_opening.moc"
