/*
 * Drives the waiter screen from end to end: a test prepares waiters, tables and cash records
 * through the fixture, opens the screen, sends keys and clicks to controls found by name, and
 * compares the boxes, the dialogs or the stored rows. init() gives each test a new fixture with
 * waiters 3 and 5 in it. Tests that look at stored rows close the screen with Escape first and
 * check that it has closed. Dialogs are scripted: their messages are recorded, and the answer to a
 * question is queued before it is asked.
 */
#include "CatalogueFixture.h"
#include "PictureButton.h"
#include "Snapshot.h"
#include "frmGarcons.h"

#include <QDateEdit>

namespace {
// Gives the name of a control in a row, such as "txtCPF(5)" for row 5.
QString row(const char* name, int r)
{
    return indexedName(name, r);
}
} // namespace

// The waiter screen driven by keys, found by its controls' names.
class TestGarcons : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;

    // Comes back null, with a warning, when the screen did not open; a test must check the result
    // with QVERIFY before it goes on. Whatever the screen should show at opening has to be set up
    // before this call.
    frmGarcons* open()
    {
        auto* w = f->open<frmGarcons>(Screen::Garcons);
        if (!w)
            qWarning("the waiter screen did not come up");
        return w;
    }
    QString cpf(int r) const { return f->text(row("txtCPF", r)); }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function, so changes made by one test do not reach
        // the next. Waiter 3 has a CPF for the test of duplicates; waiter 5 has none, which leaves
        // that box free for typing.
        f = std::make_unique<CatalogueFixture>();
        f->setWaiter(3, QStringLiteral("ANA"), QStringLiteral("529.982.247-25"),
                     QStringLiteral("(11) 5555-0101"));
        f->setWaiter(5, QStringLiteral("JOÃO"));
    }
    void cleanup() { f.reset(); }

    void opensWithTheHouseLockedAndTheOpenTables()
    {
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        f->openTable(1, 5, QStringLiteral("000001"));
        f->openTable(2, 5, QStringLiteral("000002"));
        frmGarcons* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("BAR DO ZÉ - Cadastro de Garçons"));
        QCOMPARE(f->text(row("txtIdGarcom", 0)), QStringLiteral("00"));
        QCOMPARE(f->text(row("txtIdGarcom", 24)), QStringLiteral("24"));
        QCOMPARE(f->text(row("txtNome", 0)), QStringLiteral("CASA"));
        // Row 0 is the house and its three boxes are locked; row 1 stands for an ordinary waiter,
        // whose boxes can be edited.
        for (const char* name : {"txtNome", "txtCPF", "txtTelefone"}) {
            QVERIFY(f->box(row(name, 0))->isReadOnly());
            QVERIFY(!f->box(row(name, 1))->isReadOnly());
        }
        QCOMPARE(f->box(row("txtNome", 0))->palette().color(QPalette::Text), QColor(0xd0, 0, 0));
        QCOMPARE(f->text(row("txtMesas", 5)), QStringLiteral("2"));
        // A waiter without tables shows an empty box, not "0".
        QCOMPARE(f->text(row("txtMesas", 3)), QString());
        QCOMPARE(f->text(row("txtCPF", 3)), QStringLiteral("529.982.247-25"));
        QCOMPARE(f->box(row("txtNome", 1))->maxLength(), 35);
        QCOMPARE(f->box(row("txtCPF", 1))->maxLength(), 14);
        QCOMPARE(f->box(row("txtTelefone", 1))->maxLength(), 14);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w->findChild<QDateEdit*>(row("cboData", i))->date(), f->env->clock.date);
        QCOMPARE(w->findChild<PictureButton*>(QStringLiteral("imgBotao(0)"))->toolTip(),
                 QStringLiteral("EXCLUIR GARÇOM"));
        QCOMPARE(w->findChild<PictureButton*>(QStringLiteral("imgBotao(1)"))->toolTip(),
                 QStringLiteral("FECHAR TELA"));
    }

    void aValidCpfIsPunctuatedAndStored()
    {
        QVERIFY(open());
        f->focusBox(row("txtCPF", 5));
        // The dash, the point and the blank typed here are not the usual marks for their places.
        // The box must still end with its own punctuation, fourteen characters in all, which is
        // also its maximum length.
        f->type(QStringLiteral("123-456.789 09"));
        QCOMPARE(cpf(5), QStringLiteral("123.456.789-09"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->focusedName(), QStringLiteral("txtTelefone(5)"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->waiter(5).text("CPF"), QStringLiteral("123.456.789-09"));
    }

    void aWrongCheckDigitIsRefusedAndEmptiedOnLeaving()
    {
        QVERIFY(open());
        f->focusBox(row("txtCPF", 5));
        // The digits 123456789 call for 09, so 08 is wrong. The message comes with the eleventh
        // digit, before any key that leaves the box.
        f->type(QStringLiteral("12345678908"));
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(f->env->dialogs.messages()[0].text, QStringLiteral("CPF Inválido."));
        QCOMPARE(f->env->dialogs.messages()[0].title, QStringLiteral("Validação do CPF"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtCPF(5)"));
        QCOMPARE(cpf(5), QStringLiteral("123.456.789-08"));
        // The refused number stays in the box for correction while the focus is there; leaving the
        // box empties it.
        f->press(Qt::Key_Tab);
        QCOMPARE(cpf(5), QString());
    }

    void theSameCpfInAnotherRowIsTakenAndEmptied()
    {
        QVERIFY(open());
        f->focusBox(row("txtCPF", 5));
        // Row 3 already has this number from init(). The check digits are right, so the refusal is
        // for the duplicate, and row 3 must keep its copy when row 5 is emptied.
        f->type(QStringLiteral("52998224725"));
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("o CPF n.º 529.982.247-25 já foi cadastrado."));
        QCOMPARE(f->env->dialogs.messages().last().title, QStringLiteral("Aviso"));
        f->press(Qt::Key_Return);
        QCOMPARE(cpf(5), QString());
        QCOMPARE(cpf(3), QStringLiteral("529.982.247-25"));
    }

    void backspaceRemovesOneCharacterAtATime()
    {
        QVERIFY(open());
        f->focusBox(row("txtCPF", 3));
        QStringList seen;
        // The third Backspace takes away the dash and leaves nine digits. PunctuateCpf would add
        // the dash again to such a text, and the user could then never get past it, so deleting
        // must not punctuate.
        for (int i = 0; i < 4; ++i) {
            f->press(Qt::Key_Backspace);
            seen << cpf(3);
        }
        QCOMPARE(seen, (QStringList{"529.982.247-2", "529.982.247-", "529.982.247", "529.982.24"}));
        // Eight digits are not a whole CPF, so leaving the box empties it.
        f->press(Qt::Key_Tab);
        QCOMPARE(cpf(3), QString());
    }

    void aWaiterOnTwoTablesCannotBeDeletedNorTheHouse()
    {
        f->openTable(1, 5, QStringLiteral("000001"));
        f->openTable(2, 5, QStringLiteral("000002"));
        QVERIFY(open());
        f->focusBox(row("txtNome", 5));
        // F7 acts on the row that has the focus. Both cases here end in a message without a
        // question, so no answer is queued.
        f->press(Qt::Key_F7);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Impossível excluir o Garçom n.º 05, ele está servindo a 2 mesas,\n"
                                "aguarde o fechamento das mesas e tente novamente."));
        // The refusal for the house depends on the row and not on the box: the focus is on the
        // telephone here.
        f->focusBox(row("txtTelefone", 0));
        f->press(Qt::Key_F7);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("O Garçom n.º 00 (CASA), não pode ser excluído."));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->waiter(5).text("Nome"), QStringLiteral("JOÃO"));
    }

    void aFreeWaiterIsDeletedByTheButton()
    {
        frmGarcons* w = open();
        QVERIFY(w);
        f->focusBox(row("txtNome", 3));
        // Queued before the click, because the question is asked and answered while the click is
        // being handled.
        f->env->dialogs.answers << true;
        QTest::mouseClick(w->findChild<PictureButton*>(QStringLiteral("imgBotao(0)")), Qt::LeftButton);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Deseja realmente excluir o Garçom ANA?"));
        QCOMPARE(f->text(row("txtNome", 3)), QString());
        QCOMPARE(cpf(3), QString());
        // Leaving the box must not put back the name that was there when it got the focus.
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text(row("txtNome", 3)), QString());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->waiter(3).text("Nome"), QString());
        QCOMPARE(f->waiter(3).text("CPF"), QString());
    }

    void namesTakeCapitalsAndNoDigits()
    {
        QVERIFY(open());
        f->focusBox(row("txtNome", 7));
        // The digit 0 and the apostrophe are dropped and the rest becomes capitals, the accented
        // letter too.
        f->type(QStringLiteral("bet0o d'ávila"));
        QCOMPARE(f->text(row("txtNome", 7)), QStringLiteral("BETO DÁVILA"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->waiter(7).text("Nome"), QStringLiteral("BETO DÁVILA"));
    }

    void aTelephoneWithoutANameIsNotStored()
    {
        QVERIFY(open());
        f->focusBox(row("txtTelefone", 8));
        // The x would be the fifteenth character in a box that takes fourteen. Row 8 has no name,
        // so the number is shown while the screen is open but is not there after closing.
        f->type(QStringLiteral("(11) 5555-0000x"));
        QCOMPARE(f->text(row("txtTelefone", 8)), QStringLiteral("(11) 5555-0000"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->waiter(8).text("Telefone"), QString());
    }

    void theDatesChooseTheCommissions()
    {
        const QDate today = f->env->clock.date;
        // Both dates start at today, so the screen opens with the 10,00 of today and without the
        // 45,50 of three days ago.
        f->addCashRecord(QStringLiteral("05"), today.addDays(-3), Money::fromCents(4550));
        f->addCashRecord(QStringLiteral("05"), today, Money::fromCents(1000));
        frmGarcons* w = open();
        QVERIFY(w);
        QCOMPARE(f->text(row("txtComissao", 5)), QStringLiteral("10,00"));
        QCOMPARE(f->text(row("txtComissao", 3)), QString());
        // An earlier first date takes in both records: 45,50 + 10,00 = 55,50.
        w->findChild<QDateEdit*>(QStringLiteral("cboData(0)"))->setDate(today.addDays(-7));
        QCOMPARE(f->text(row("txtComissao", 5)), QStringLiteral("55,50"));
        // A final date of yesterday leaves out the 10,00 of today.
        w->findChild<QDateEdit*>(QStringLiteral("cboData(1)"))->setDate(today.addDays(-1));
        QCOMPARE(f->text(row("txtComissao", 5)), QStringLiteral("45,50"));
        // Wider than the box's eight characters, the amount is shown whole.
        f->addCashRecord(QStringLiteral("05"), today.addDays(-2), Money::fromCents(1234500));
        // The new record was added with the screen open; changing the date makes the screen add up
        // again: 45,50 + 10,00 + 12.345,00 = 12.400,50, nine characters.
        w->findChild<QDateEdit*>(QStringLiteral("cboData(1)"))->setDate(today);
        QCOMPARE(f->text(row("txtComissao", 5)), QStringLiteral("12.400,50"));
    }

    void afterTheFinalDateComesTheFirstName()
    {
        frmGarcons* w = open();
        QVERIFY(w);
        w->findChild<QDateEdit*>(QStringLiteral("cboData(1)"))->setFocus();
        // Lets the change of focus be handled before the key is sent. The key then leads to row 0,
        // which takes the focus although its name is locked.
        QCoreApplication::processEvents();
        f->press(Qt::Key_Return);
        QCOMPARE(f->focusedName(), QStringLiteral("txtNome(0)"));
    }

    void snapshotWithWaiters()
    {
        const QStringList names = {"ANA PAULA", "BRUNO SOUZA", "CARLOS EDUARDO",
                                   "JOÃO",      "DÉBORA LIMA", "FÁBIO"};
        const QStringList cpfs = {
            "529.982.247-25", "123.456.789-09", "111.444.777-35", "987.654.321-00", "", ""};
        // Waiters 1 to 6 are filled, which replaces the two from init(). Odd values of i get a
        // telephone, so waiter 2 (i = 1) has "(11) 5555-0101" and waiter 1 has none; the last two
        // have no CPF.
        for (int i = 0; i < names.size(); ++i)
            f->setWaiter(i + 1, names[i], cpfs[i],
                         i % 2 ? QStringLiteral("(11) 5555-01%1").arg(i, 2, 10, QLatin1Char('0'))
                               : QString());
        f->openTable(1, 4, QStringLiteral("000001"));
        f->openTable(2, 4, QStringLiteral("000002"));
        f->openTable(3, 2, QStringLiteral("000003"));
        // Records on the fixture's date fall within the dates the screen opens with, so both
        // commissions are in the picture.
        f->addCashRecord(QStringLiteral("04"), f->env->clock.date, Money::fromCents(12345));
        f->addCashRecord(QStringLiteral("02"), f->env->clock.date, Money::fromCents(4200));
        frmGarcons* w = open();
        QVERIFY(w);
        snapshot(w, QStringLiteral("frmGarcons"));
    }
};

QTEST_MAIN(TestGarcons)
#include "tst_garcons.moc"
