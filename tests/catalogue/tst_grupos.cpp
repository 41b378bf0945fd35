/*
 * Tests the group screen through its window, where the keys, the focus, the buttons and the
 * printing come in. A test sets groups in the fixture, opens the screen, works it with keys or
 * clicks, and compares the boxes; after closing, stored() shows what was written. The boxes of a
 * row are the position (txtIdGrupo), the digit (txtDigito) and the name (txtDescricao). Rows count
 * from 0 and positions from 1, so row 2 shows position 3.
 */
#include "CatalogueFixture.h"
#include "GroupsStore.h"
#include "PictureButton.h"
#include "RecordingPrinter.h"
#include "Snapshot.h"
#include "frmGrupos.h"

#include <QCheckBox>

// The group screen driven by keys, found by its controls' names.
class TestGrupos : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;

    // Comes back null, with a warning, when the screen did not open, so a test checks it before
    // using any control.
    frmGrupos* open()
    {
        auto* w = f->open<frmGrupos>(Screen::Grupos);
        if (!w)
            qWarning("the group screen did not come up");
        return w;
    }
    QString name(int r) const { return f->text(indexedName("txtDescricao", r)); }
    QString digit(int r) const { return f->text(indexedName("txtDigito", r)); }
    QString position(int r) const { return f->text(indexedName("txtIdGrupo", r)); }
    // Reads the database and not the boxes, so it is asked after the screen has closed. The index
    // follows the places: index 0 is place 1.
    std::vector<GroupSlot> stored() { return GroupsStore(f->db()).all(); }

private slots:
    // Runs before each test, and before each data row, so every run starts without the groups of
    // the one before.
    void init() { f = std::make_unique<CatalogueFixture>(); }
    void cleanup() { f.reset(); }

    void opensWithItsRowsAndControls()
    {
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        frmGrupos* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("BAR DO ZÉ - Cadastro de Grupos de Produtos"));
        // The window that opened the screen is disabled as long as the screen is up; another test
        // checks that closing enables it again.
        QVERIFY(!f->opener.isEnabled());
        for (int r = 0; r < 10; ++r) {
            QCOMPARE(position(r), QString::number(r + 1));
            QCOMPARE(digit(r), QString::number(r));
            // The digit is shown but cannot be typed: it changes through moving or exchanging
            // groups.
            QVERIFY(f->box(indexedName("txtDigito", r))->isReadOnly());
            QCOMPARE(f->box(indexedName("txtDescricao", r))->maxLength(), 25);
            // Two characters are enough for the highest position, 10.
            QCOMPARE(f->box(indexedName("txtIdGrupo", r))->maxLength(), 2);
            QVERIFY(w->findChild<QCheckBox*>(indexedName("chkImprimir", r))->isChecked());
        }
        QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkComPreco"))->isChecked());
        const QStringList tips = {"IMPRIMIR CARDÁPIO", "EXCLUIR GRUPO", "FECHAR TELA"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->findChild<PictureButton*>(indexedName("imgBotao", i))->toolTip(), tips[i]);
        // The screen opens with the focus on the first name; a test may type there without calling
        // focusBox().
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
    }

    void aNameTypedInRowFiveMovesUpAndTheFocusFollows()
    {
        QVERIFY(open());
        f->focusBox(QStringLiteral("txtDescricao(5)"));
        // Capitals are made and the apostrophe is dropped while typing; the move to row 0 comes
        // with Return, which leaves the box.
        f->type(QStringLiteral("bebida's"));
        f->press(Qt::Key_Return);
        QCOMPARE(name(0), QStringLiteral("BEBIDAS"));
        QCOMPARE(digit(0), QStringLiteral("5"));
        QCOMPARE(name(5), QString());
        // Rows 0 and 5 exchange digits, so no digit is lost or used twice.
        QCOMPARE(digit(5), QStringLiteral("0"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QVERIFY(f->opener.isEnabled());
        QCOMPARE(stored()[0].name, QStringLiteral("BEBIDAS"));
        QCOMPARE(stored()[0].digit, 5);
    }

    void exchangingPositionsByKeysAndClosing()
    {
        for (int d = 0; d < 10; ++d)
            f->setGroup(d, QStringLiteral("G%1").arg(d));
        QVERIFY(open());
        f->focusBox(QStringLiteral("txtIdGrupo(2)"));
        // Replaces the text in the box. Adding to the "3" already there would give "38", which is
        // no position.
        f->retype(QStringLiteral("8"));
        // Leaving the box is what makes the exchange: G2 and G7 change rows, while the positions
        // shown stay in order.
        f->press(Qt::Key_Tab);
        QCOMPARE(name(2), QStringLiteral("G7"));
        QCOMPARE(name(7), QStringLiteral("G2"));
        QCOMPARE(position(2), QStringLiteral("3"));
        QCOMPARE(position(7), QStringLiteral("8"));
        // F8 closes the screen and stores the changes, as Escape does in the other tests.
        f->press(Qt::Key_F8);
        QVERIFY(f->closed());
        QCOMPARE(stored()[2].digit, 7);
        QCOMPARE(stored()[7].digit, 2);
    }

    // Reached by Tab, the position shown is typed over, not added to ("3"
    // and "8" made "38", refused and put back).
    void aPositionReachedByTabIsTypedOver_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        // Qt has a key code of its own for Shift+Tab, Key_Backtab.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aPositionReachedByTabIsTypedOver()
    {
        QFETCH(int, key);
        for (int d = 0; d < 10; ++d)
            f->setGroup(d, QStringLiteral("G%1").arg(d));
        QVERIFY(open());
        // The start is chosen so that each key ends in row 2: Tab and Enter come down from row 1,
        // Shift+Tab comes up from row 3.
        f->focusBox(key == Qt::Key_Backtab ? QStringLiteral("txtIdGrupo(3)")
                                           : QStringLiteral("txtIdGrupo(1)"));
        f->press(Qt::Key(key));
        QCOMPARE(f->focusedName(), QStringLiteral("txtIdGrupo(2)"));
        // type() and not retype(), since the test is about the key replacing the old text by
        // itself. That needs the whole position to be selected on arrival.
        f->type(QStringLiteral("8"));
        QCOMPARE(position(2), QStringLiteral("8"));
        f->press(Qt::Key_Tab);
        QCOMPARE(name(2), QStringLiteral("G7"));
        QCOMPARE(name(7), QStringLiteral("G2"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void aPositionOutOfRangeComesBack()
    {
        QVERIFY(open());
        f->focusBox(QStringLiteral("txtIdGrupo(4)"));
        // 11 is one past the last position. The old 5 comes back on leaving, and the focus still
        // moves on to the next row instead of being held.
        f->retype(QStringLiteral("11"));
        f->press(Qt::Key_Return);
        QCOMPARE(position(4), QStringLiteral("5"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtIdGrupo(5)"));
    }

    void afterTheLastPositionComesTheFirstName()
    {
        QVERIFY(open());
        // Enter runs down the names, then down the positions, and then starts again at the first
        // name, so the two columns form one ring.
        f->focusBox(QStringLiteral("txtDescricao(9)"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->focusedName(), QStringLiteral("txtIdGrupo(0)"));
        f->focusBox(QStringLiteral("txtIdGrupo(9)"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
    }

    void deletingByF7AsksAndTheNameStaysGone()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        f->setGroup(1, QStringLiteral("PRATOS"));
        QVERIFY(open());
        f->focusBox(QStringLiteral("txtDescricao(1)"));
        // The answer has to be waiting before F7 is pressed, because the question comes up while
        // the key is handled.
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F7);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Deseja realmente excluir o Grupo PRATOS?"));
        QCOMPARE(name(1), QString());
        // Leaving an emptied box brings back a name erased by hand; a name deleted by F7 must stay
        // away.
        f->press(Qt::Key_Tab);
        QCOMPARE(name(1), QString());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(stored()[1].name, QString());
        QCOMPARE(stored()[0].name, QStringLiteral("BEBIDAS"));
    }

    void deletingWithNoGroupTellsSo()
    {
        frmGrupos* w = open();
        QVERIFY(w);
        // The second button does the same as F7. Nothing is named, so one information message
        // appears and no answer is needed.
        QTest::mouseClick(w->findChild<PictureButton*>(QStringLiteral("imgBotao(1)")), Qt::LeftButton);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages()[0].kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(f->env->dialogs.messages()[0].title, QStringLiteral("Impossível Excluir Grupo"));
    }

    void aNameErasedAndClosedAtOnceIsKept()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        QVERIFY(open());
        // The focus is already on the first name at opening. The box is emptied and the screen
        // closed without leaving the box first, and the stored name must survive that.
        f->retype(QString());
        QCOMPARE(name(0), QString());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(stored()[0].name, QStringLiteral("BEBIDAS"));
    }

    void theMenuPrintsTheTickedGroups_data()
    {
        QTest::addColumn<bool>("prices");
        QTest::addColumn<QString>("beer");
        // With prices the 500 cents appear as "5,00" after a row of dots; without them the line is
        // the bare name.
        QTest::newRow("with prices") << true << "CERVEJA ................................... 5,00";
        QTest::newRow("without prices") << false << "CERVEJA";
    }
    void theMenuPrintsTheTickedGroups()
    {
        QFETCH(bool, prices);
        QFETCH(QString, beer);
        // Has to exist before F1 is pressed, so that the printed menu can be read from it.
        PrinterRecorder printer;
        f->setGroup(1, QStringLiteral("BEBIDAS"));
        f->setGroup(3, QStringLiteral("DOCES"));
        // The first digit of the code ties a product to its group: 101 goes with digit 1 and 301
        // with digit 3.
        f->setProduct(QStringLiteral("101"), QStringLiteral("CERVEJA"), Money::fromCents(500));
        f->setProduct(QStringLiteral("301"), QStringLiteral("PUDIM"), Money::fromCents(850));
        frmGrupos* w = open();
        QVERIFY(w);
        // Row 3 holds DOCES (digit 3): not ticked.
        QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkImprimir(3)")), Qt::LeftButton);
        // The box for prices is ticked at opening, so one click turns them off.
        if (!prices)
            QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkComPreco")), Qt::LeftButton);
        f->press(Qt::Key_F1);
        QCOMPARE(printer.size(), 1);
        const QString text = printer.last().text();
        // The line break belongs to the check: "CERVEJA" alone would also be found in the line
        // with a price.
        QVERIFY(text.contains(beer + u'\n'));
        // An unticked group is left out whole, its heading as well as its products.
        QVERIFY(!text.contains(QStringLiteral("DOCES")));
        QVERIFY(!text.contains(QStringLiteral("PUDIM")));
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Impressao realizada com sucesso"));
    }

    void snapshotWithGroups()
    {
        // Six groups leave the last four rows without a name, and row 3 (PORÇÕES) is unticked, so
        // the picture shows filled, empty and unticked rows together.
        const QStringList names = {"BEBIDAS", "CERVEJAS", "VINHOS", "PORÇÕES", "PRATOS", "SOBREMESAS"};
        for (int i = 0; i < names.size(); ++i)
            f->setGroup(i, names[i]);
        frmGrupos* w = open();
        QVERIFY(w);
        QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkImprimir(3)")), Qt::LeftButton);
        snapshot(w, QStringLiteral("frmGrupos"));
    }
};

QTEST_MAIN(TestGrupos)
#include "tst_grupos.moc"
