// The commission write-off: the till's checks before it opens, the screen's
// options, keys and buttons, the three turns on the listed records only,
// the whole write-off undone by a failure part-way, and the receipt's
// refusals; records changed on another terminal after the till read them
// refuse the write-off and have the till read its list again.
#include "CommissionWriteOff.h"
#include "DarBaixaFixture.h"
#include "DarBaixaModel.h"
#include "PrintServer.h"
#include "RecordingPrinter.h"
#include "Rights.h"
#include "TillStore.h"
#include "Windows.h"
#include "frmDarBaixa.h"
#include "printer/Printers.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

// Drives the commission write-off at two levels. Some cases open frmDarBaixa through
// OpenCommissionWriteOff and work it with clicks and keys, others call DarBaixaModel or CashStore
// directly. The cases run on the six records addRecords stores, and the outcome is read back from
// the database as one string, a character per record in order. Two counters show what the screen
// asked of the till: the fixture's repaints after a write-off, and relists after a refusal. init
// builds the fixture anew before a case and cleanup takes it down, so a case may change app(), the
// records or the printers freely.
class TestDarBaixa : public QObject
{
    Q_OBJECT

    std::unique_ptr<DarBaixaFixture> f;
    // Stands in for the system's printers while it exists. The print server case resets it early
    // to reach the real queues.
    std::unique_ptr<PrinterRecorder> printers;
    // Not reset in cleanup, so a server once started serves the later rows too.
    std::unique_ptr<PrintServer> printServer; // started by the first case that needs it
    // Counts calls of the function through which the screen has the till read its list again. It
    // lives here and not in the fixture, so init sets it back to zero.
    int relists = 0;

    // Listed: 000001-000005 (the 1st to the 20th); 000006 on the 25th is not.
    void addRecords()
    {
        // The last two arguments are the waiter's status and the cover's status: "-" is unpaid and
        // "X" is paid. The two differ in most records, so a write-off that turned the wrong column
        // would show.
        f->add(QStringLiteral("000001"), 1, QStringLiteral("-"), QStringLiteral("X"));
        f->add(QStringLiteral("000002"), 5, QStringLiteral("X"), QStringLiteral("-"));
        f->add(QStringLiteral("000003"), 10, QStringLiteral("-"), QStringLiteral("-"));
        // An empty status, shown as "_" by statuses(). It is neither paid nor unpaid, so no type
        // of write-off may turn it.
        f->add(QStringLiteral("000004"), 15, QStringLiteral(""), QStringLiteral("X"));
        // NULL in both columns, shown as "?". It is listed and counted like the others but has to
        // stay NULL.
        f->add(QStringLiteral("000005"), 20, DarBaixaFixture::Null, DarBaixaFixture::Null);
        // Unpaid but outside the period: a write-off that ignored the till's condition would turn
        // this last character to "X".
        f->add(QStringLiteral("000006"), 25, QStringLiteral("-"), QStringLiteral("-"));
    }

    // Null when no such screen is shown, which is how the refused openings are recognised.
    static frmDarBaixa* screen() { return shownWindow<frmDarBaixa>(); }

    // What the till lists when it reads its list now.
    static TillSelection listedNow()
    {
        // Reads the database at the time of the call with whatever clause app() holds then. A case
        // that changes the clause or the records must do so before calling this to see the effect.
        const CashTotals t = TillStore(app().Database).cashTotals(app().TillFilterClause);
        return {
            DarBaixaFixture::From, DarBaixaFixture::To, QStringLiteral("03"), t.commission, t.cover, t.count};
    }

    // F3 on the till as the till makes it.
    frmDarBaixa* open(const TillSelection& selection)
    {
        // The write-off screen reports back through two functions: the first after records were
        // written, the second when it needs a fresh list. Both capture this and use the fixture,
        // so the screen must be gone before the fixture is.
        OpenCommissionWriteOff(
            selection, [this]() { ++f->repaints; }, &f->till,
            [this]() {
                ++relists;
                return listedNow();
            });
        frmDarBaixa* w = screen();
        if (!w)
            return nullptr;
        // Focus moves and focusWidget() need an active window. Returning null here makes the
        // caller's QVERIFY stop the case before it sends keys nowhere.
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }

    // QVERIFY2 in a helper leaves the helper only. The case is marked failed but goes on with its
    // next line.
    static void click(QWidget* w, const QString& name)
    {
        QWidget* target = w->findChild<QWidget*>(name);
        QVERIFY2(target, qPrintable(name));
        // Clicks near the left edge at mid height. A radio button reacts only on its indicator and
        // label, so the centre of a wide one with a short label could miss.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
        QCoreApplication::processEvents();
    }

    // Sends the key to the control that has the focus, not to the window, so the key has to find
    // its way to the screen's handling from there, as it does for a user.
    static void press(Qt::Key key)
    {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, key);
        QCoreApplication::processEvents();
    }

private slots:
    // Runs before each case, and before each data row of a case. The fixture comes first because
    // addRecords stores through it.
    void init()
    {
        f = std::make_unique<DarBaixaFixture>();
        printers = std::make_unique<PrinterRecorder>();
        relists = 0;
        addRecords();
    }
    // The order matters: open screens go first, since they hold the fixture's till and functions
    // that use the fixture. Only then are the printers and the fixture released.
    void cleanup()
    {
        // A failed case leaves its screen open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDarBaixa*>(w))
                delete w;
        printers.reset();
        f.reset();
    }

    // ---- Opening ------------------------------------------------------------

    void opensOnlyForTheAdministratorAndAList_data()
    {
        // The first row has both reasons to refuse and expects the administrator's message, which
        // fixes the order: the right is checked before the list. With security off, user 3 passes
        // the first check and is stopped only by an empty list.
        QTest::addColumn<bool>("security");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message"); // empty: the screen opens

        const QString admin = QStringLiteral("Só o Administrador pode dar baixa nas comissões.");
        const QString none = QStringLiteral("Não há comissões selecionadas para Dar Baixa.");
        QTest::newRow("another user, nothing listed") << true << 3 << 0 << admin;
        QTest::newRow("another user, a list") << true << 3 << 5 << admin;
        QTest::newRow("administrator, nothing listed") << true << 0 << 0 << none;
        QTest::newRow("security off, nothing listed") << false << 3 << 0 << none;
        QTest::newRow("administrator, a list") << true << 0 << 5 << QString();
        QTest::newRow("security off, a list") << false << 3 << 5 << QString();
    }
    void opensOnlyForTheAdministratorAndAList()
    {
        QFETCH(bool, security);
        QFETCH(int, user);
        QFETCH(int, count);
        QFETCH(QString, message);
        // A password user count of 0 means security is off and anyone may write off. With users
        // present, only user 0 counts as the administrator.
        app().PasswordUserCount = security ? 2 : 0;
        app().CurrentUser = user;
        // No relist function is given here: the case opens and closes the screen without writing
        // off.
        OpenCommissionWriteOff(
            f->selection(QStringLiteral("03"), count), []() {}, &f->till);
        // A QPointer turns null when the screen is destroyed, so the check after closing proves
        // that the screen was deleted and not merely hidden.
        QPointer<frmDarBaixa> w = screen();
        if (message.isEmpty()) {
            QVERIFY(w);
            QVERIFY(f->env->dialogs.messages().isEmpty());
            // The till is disabled while the screen is open and must be enabled again once it has
            // closed, or the user could not go on.
            QVERIFY(!f->till.isEnabled());
            QCOMPARE(w->windowTitle(), QStringLiteral("Dar Baixa nas Comissões"));
            w->close();
            DarBaixaFixture::settle();
            QVERIFY(w.isNull());
            QVERIFY(f->till.isEnabled());
            return;
        }
        QVERIFY(!w);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.lastText(), message);
        QCOMPARE(f->env->dialogs.shown.last().title, QStringLiteral("Impossível Dar Baixa"));
        QCOMPARE(f->env->dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
        QVERIFY(f->till.isEnabled());
    }

    void screenShowsItsOptionsAndButtons()
    {
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        QCOMPARE(w->findChild<QGroupBox*>(QStringLiteral("fraComissao"))->title(),
                 QStringLiteral("Dar Baixa"));
        QCOMPARE(w->findChild<QGroupBox*>(QStringLiteral("fraTipo"))->title(),
                 QStringLiteral("Tipos de Baixa"));
        const QStringList options = {QStringLiteral("Comissão do Garçom"),
                                     QStringLiteral("Comissão Cover Artístico")};
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("optComissao(%1)").arg(i))->text(),
                     options[i]);
        const QStringList types = {QStringLiteral("Não Pg -> Pg"), QStringLiteral("Pg -> Não Pg"),
                                   QStringLiteral("Não Pg -> Pg / Pg -> Não Pg")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("optTipo(%1)").arg(i))->text(), types[i]);
        // The cases that press F1 without choosing first rely on these defaults: waiter's
        // commission, unpaid to paid.
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optComissao(0)"))->isChecked());
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optTipo(0)"))->isChecked());
        const QStringList tips = {QStringLiteral("CONFIRMAR BAIXA DE COMISSÕES"),
                                  QStringLiteral("IMPRIMIR RECIBO"), QStringLiteral("FECHAR TELA")};
        for (int i = 0; i < 3; ++i) {
            QWidget* b = w->findChild<QWidget*>(QStringLiteral("imgBotao(%1)").arg(i));
            QCOMPARE(b->toolTip(), tips[i]);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
        // Every control inside the window: nothing clipped or overlapping.
        const QRect inside = w->rect();
        QList<QRect> buttons;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            // Controls may sit inside the group boxes, so their positions are mapped to the window
            // before they are compared with its area.
            QVERIFY2(inside.contains(QRect(child->mapTo(w, QPoint(0, 0)), child->size())),
                     qPrintable(child->objectName()));
            if (child->objectName().startsWith(QLatin1String("imgBotao")))
                buttons << QRect(child->mapTo(w, QPoint(0, 0)), child->size());
        }
        QVERIFY(!buttons[0].intersects(buttons[1]) && !buttons[1].intersects(buttons[2]));
        w->close();
    }

    // ---- The write-off --------------------------------------------------------

    void turnsTheListedRecords_data()
    {
        // Commission and type are the indexes of optComissao and optTipo. Both columns are checked
        // in every row, because turning one must leave the other as it was.
        QTest::addColumn<int>("commission");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("waiter"); // StatusGarcom of 000001-000006 after
        QTest::addColumn<QString>("cover");

        // Before: waiter "-X-_?-", cover "X--X?-"; the sixth is not listed.
        QTest::newRow("waiter, unpaid to paid") << 0 << 0 << "XXX_?-"
                                                << "X--X?-";
        QTest::newRow("waiter, paid to unpaid") << 0 << 1 << "---_?-"
                                                << "X--X?-";
        // Both ways turns each record once from its status before the write-off: 000001 and 000003
        // go from "-" to "X", 000002 from "X" to "-". Two passes in a row, unpaid to paid and then
        // back, would end with all three unpaid.
        QTest::newRow("waiter, both ways") << 0 << 2 << "X-X_?-"
                                           << "X--X?-";
        QTest::newRow("cover, unpaid to paid") << 1 << 0 << "-X-_?-"
                                               << "XXXX?-";
        QTest::newRow("cover, paid to unpaid") << 1 << 1 << "-X-_?-"
                                               << "----?-";
        // Cover "X--X?-" becomes "-XX-?-": 000001 and 000004 turn unpaid, 000002 and 000003 turn
        // paid, the NULL and the record outside the period stay.
        QTest::newRow("cover, both ways") << 1 << 2 << "-X-_?-"
                                          << "-XX-?-";
    }
    void turnsTheListedRecords()
    {
        QFETCH(int, commission);
        QFETCH(int, type);
        QFETCH(QString, waiter);
        QFETCH(QString, cover);
        // Checks the starting statuses, so a change to addRecords fails here and not as a puzzling
        // result further down.
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("-X-_?-"));
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        click(w, QStringLiteral("optComissao(%1)").arg(commission));
        click(w, QStringLiteral("optTipo(%1)").arg(type));
        // The model's enum values have to equal the button indexes, as the screen's options and
        // the rows above share the same numbers.
        QCOMPARE(int(w->model().commission()), commission);
        QCOMPARE(int(w->model().type()), type);
        // The answer is laid ready before the click, because the question is asked and answered
        // while the click is being handled.
        f->env->dialogs.answers = {true};
        click(w, QStringLiteral("imgBotao(0)"));
        QCOMPARE(f->env->dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Deseja realmente Dar Baixa nas comissões selecionadas?"));
        QCOMPARE(f->env->dialogs.shown.last().title, QStringLiteral("Dar Baixa nas Comissões"));
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), waiter);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusCover), cover);
        // One repaint for the whole write-off, however many records it turned.
        QCOMPARE(f->repaints, 1);
        // The screen stays for the receipt.
        QVERIFY(w->isVisible());
        w->close();
    }

    void answeredNoChangesNothing()
    {
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        // Answering no must leave the records and the till's display alone, yet keep the screen
        // usable: the same screen writes off on the second F1.
        f->env->dialogs.answers = {false};
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(f->env->dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("-X-_?-"));
        QCOMPARE(f->repaints, 0);
        // F1 writes off as the button does.
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("XXX_?-"));
        QCOMPARE(f->repaints, 1);
        w->close();
    }

    void aFailurePartWayLeavesEveryRecord()
    {
        // The third listed record cannot be written; the two before it were.
        failWrites(app().Database, QStringLiteral("falha"), QStringLiteral("UPDATE ON T_Caixa"),
                   QStringLiteral("OLD.IdPedido = '000003'"));
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        // Both ways would already have turned 000001 to "X" and 000002 to "-" when 000003 fails.
        // Finding "-X-_?-" again shows that those two were taken back with it.
        click(w, QStringLiteral("optTipo(2)"));
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("-X-_?-"));
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusCover), QStringLiteral("X--X?-"));
        const ScriptedDialogs::Shown& shown = f->env->dialogs.shown.last();
        QCOMPARE(shown.kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown.title, QStringLiteral("Dar Baixa nas Comissões"));
        QVERIFY2(shown.text.startsWith(
                     QStringLiteral("Ocorreram erros ao dar baixa nas comissões, nenhuma comissão "
                                    "foi alterada.\r\n\r\n")),
                 qPrintable(shown.text));
        // The cause reported by the database follows the fixed text, so the user sees why it
        // failed.
        QVERIFY(shown.text.contains(QLatin1String("disco cheio")));
        // Nothing was written, so the till has nothing new to paint.
        QCOMPARE(f->repaints, 0);
        QVERIFY(w->isVisible());
        w->close();
    }

    void recordsChangedElsewhereRefuseTheWriteOff_data()
    {
        // The three changes differ in what they leave to notice: a table closed makes the count 6,
        // a record deleted makes it 4, while a changed commission keeps the count at 5 and alters
        // only an amount.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("waiter"); // StatusGarcom of the stored records after the second F1

        // Before: waiter "-X-_?-" on 000001-000006.
        QTest::newRow("a table closed into the period") << "close"
                                                        << "XXX_?-X";
        QTest::newRow("a record deleted") << "delete"
                                          << "XX_?-";
        QTest::newRow("a commission changed") << "amount"
                                              << "XXX_?-";
    }
    void recordsChangedElsewhereRefuseTheWriteOff()
    {
        QFETCH(QString, change);
        QFETCH(QString, waiter);
        // Read before the other terminal's change, so the screen opens on a list that is out of
        // date by the time of F1.
        const TillSelection read = listedNow();
        QCOMPARE(read.count, 5);
        frmDarBaixa* w = open(read);
        QVERIFY(w);
        // Another terminal, between the till's read and the write-off.
        {
            Database other;
            f->env->openOther(other);
            // The new record is closed within the period and so joins the list. It is stored
            // unpaid, and the accepted write-off turns it to the "X" at the end of "XXX_?-X".
            if (change == QLatin1String("close")) {
                CashRecord r;
                r.orderNumber = QStringLiteral("000007");
                r.table = QStringLiteral("013");
                r.waiter = QStringLiteral("03");
                r.user = QStringLiteral("00");
                r.service = Money::fromCents(5000);
                r.openedOn = r.closedOn = QDate(2026, 12, 12);
                r.openedAt = QTime(19, 0);
                r.closedAt = QTime(20, 0);
                CashStore(other).add(r);
            } else if (change == QLatin1String("delete"))
                other.execute(Sql("DELETE FROM T_Caixa WHERE IdPedido = '000003';"));
            else
                other.execute(Sql("UPDATE T_Caixa SET ValorGarcom = 1 WHERE IdPedido = '000002';"));
        }
        // Taken after the other terminal's change, which itself alters the string: a deletion
        // leaves five characters, a new record makes seven.
        const QString before = DarBaixaFixture::statuses(Fld::StatusGarcom);
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), before);
        const ScriptedDialogs::Shown& shown = f->env->dialogs.shown.last();
        QCOMPARE(shown.kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown.title, QStringLiteral("Dar Baixa nas Comissões"));
        QCOMPARE(shown.text,
                 QStringLiteral("Os registros do caixa foram alterados em outro terminal depois que a "
                                "lista foi lida, nenhuma comissão foi alterada.\r\n\r\nConfira a lista "
                                "atualizada e dê baixa novamente."));
        // The refusal has the list read again once but causes no repaint through the write-off's
        // own function, since no commission was altered.
        QCOMPARE(relists, 1);
        QCOMPARE(f->repaints, 0);
        QVERIFY(w->isVisible());
        // The till read its list again: the write-off goes ahead on it.
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        // The question being the last dialog means that no refusal or error came after it.
        QCOMPARE(f->env->dialogs.lastText(), DarBaixaModel::question().text);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), waiter);
        QCOMPARE(f->repaints, 1);
        // And again, on what its own write-off left: nothing refused.
        click(w, QStringLiteral("optTipo(1)"));
        f->env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(f->env->dialogs.lastText(), DarBaixaModel::question().text);
        QCOMPARE(f->repaints, 2);
        QCOMPARE(relists, 1);
        w->close();
    }

    // The till lists the unpaid: paying them leaves the condition selecting
    // none, and the list read again totals 0,00.
    void theReceiptStatesWhatWasWrittenOff()
    {
        // The condition now depends on the very status the write-off changes. It selects 000001
        // and 000003, and none once both are paid.
        app().TillFilterClause =
            Sql(QStringLiteral("WHERE DataEncerramento BETWEEN ? AND ? AND StatusGarcom = '-'"),
                {DarBaixaFixture::From, DarBaixaFixture::To});
        const TillSelection unpaid = listedNow();
        QCOMPARE(unpaid.count, 2);
        DarBaixaModel model(app().Database, unpaid, app().TillFilterClause, app(), app());
        // The commission of the two unpaid records, to be compared with the amount after they are
        // paid.
        QCOMPARE(model.receiptFacts()->amount, QStringLiteral("493,80"));
        QVERIFY(!model.nothingToWriteOff());
        // An empty result means success; a Notice comes back only when the write-off was refused
        // or failed.
        QVERIFY(!model.WriteOffCommissions());
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("XXX_?-"));
        const std::optional<Notice> again = model.WriteOffCommissions();
        // relist is false because reading the list again would not help: the condition itself
        // selects nothing any more.
        QVERIFY(again && !again->relist);
        QCOMPARE(again->text, QStringLiteral("A condição do caixa não seleciona mais nenhum registro, não há "
                                             "comissões a dar baixa. Nenhuma comissão foi alterada."));
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("XXX_?-"));
        model.setSelection(listedNow());
        QCOMPARE(listedNow().commissionTotal, Money());
        // The new selection totals zero, yet the receipt keeps the amount that was written off.
        // Taking it from the current list would print a receipt for 0,00.
        QCOMPARE(model.receiptFacts()->amount, QStringLiteral("493,80"));
    }

    // The right is checked where the write-off acts, not only on opening.
    void aWriteOffByAnotherUserIsRefused()
    {
        app().PasswordUserCount = 2;
        app().CurrentUser = 0;
        DarBaixaModel model(app().Database, listedNow(), app().TillFilterClause, app(), app());
        // The user changes after the model was made. The model has to look at the current user
        // when it writes, and the same model works again once user 0 is back.
        app().CurrentUser = 3;
        const std::optional<Notice> refused = model.WriteOffCommissions();
        QVERIFY(refused);
        QCOMPARE(refused->text, QStringLiteral("Só o Administrador pode dar baixa nas comissões."));
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("-X-_?-"));
        app().CurrentUser = 0;
        QVERIFY(!model.WriteOffCommissions());
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("XXX_?-"));
    }

    void withoutAConditionNothingIsWritten()
    {
        // An empty condition must mean no records, not the whole table. Toggle makes a slip
        // visible: 000001, 000002, 000003 and 000006 would all turn.
        const CashWriteOff done =
            CashStore(app().Database)
                .writeOffCommissions(Sql(), Commission::Waiter, WriteOffType::Toggle, {});
        // Nothing changed and nothing refused: a missing condition is not reported as records
        // changed elsewhere.
        QCOMPARE(done.changed, 0);
        QVERIFY(!done.refused);
        QCOMPARE(DarBaixaFixture::statuses(Fld::StatusGarcom), QStringLiteral("-X-_?-"));
    }

    // ---- Keys -------------------------------------------------------------------

    void enterMovesOnAndEscOrF8Close_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("F8") << int(Qt::Key_F8);
        // Key 0 stands for no key: the row closes the screen with its button.
        QTest::newRow("FECHAR TELA") << 0;
    }
    void enterMovesOnAndEscOrF8Close()
    {
        QFETCH(int, key);
        QPointer<frmDarBaixa> w = open(f->selection());
        QVERIFY(w);
        auto* waiter = w->findChild<QRadioButton*>(QStringLiteral("optComissao(0)"));
        waiter->setFocus();
        QCoreApplication::processEvents();
        // Enter goes from the commission options to the types without closing the screen or
        // writing off. Esc or F8 is then pressed from that second control.
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("optTipo(0)")));
        QVERIFY(!f->till.isEnabled());
        if (key)
            press(Qt::Key(key));
        else
            click(w, QStringLiteral("imgBotao(2)"));
        DarBaixaFixture::settle();
        QVERIFY(w.isNull());
        QVERIFY(f->till.isEnabled());
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    // ---- The receipt -------------------------------------------------------------

    void receiptStartsThePrintProgramInTheDataFolder_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F5") << true;
        QTest::newRow("IMPRIMIR RECIBO") << false;
    }
    void receiptStartsThePrintProgramInTheDataFolder()
    {
        QFETCH(bool, byKey);
        f->setWaiterName(3, QStringLiteral("MARIA SOUZA"));
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        if (byKey)
            QTest::keyClick(w, Qt::Key_F5);
        else
            click(w, QStringLiteral("imgBotao(1)"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QCOMPARE(f->env->shell.started.size(), 1);
        // The program is started without arguments. What it needs has to be in file.tmp in its
        // working folder, hence the checks on both.
        QCOMPARE(f->env->shell.started[0].program, app().config.receiptPrintCommand);
        QVERIFY(f->env->shell.started[0].arguments.isEmpty());
        QCOMPARE(f->env->shell.started[0].workingFolder, app().config.dataFolder);
        QVERIFY(QFile::exists(app().config.dataFolder + QStringLiteral("/file.tmp")));
        // As often as wanted.
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(f->env->shell.started.size(), 2);
        QVERIFY(w->isVisible());
        w->close();
    }

    void receiptRefusedStartsNothing_data()
    {
        QTest::addColumn<int>("printersInstalled");
        // The printer is checked first: with none installed, a missing waiter adds no message of
        // its own. The last two rows have a printer and fail later, one at the waiter and one at
        // the start.
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<bool>("startFails");
        QTest::newRow("no printer") << 0 << "03" << false;
        QTest::newRow("no printer, no waiter typed") << 0 << "" << false;
        QTest::newRow("waiter without a slot") << 1 << "07" << false;
        QTest::newRow("print program missing") << 1 << "03" << true;
    }
    void receiptRefusedStartsNothing()
    {
        QFETCH(int, printersInstalled);
        QFETCH(QString, waiter);
        QFETCH(bool, startFails);
        printers->setCount(printersInstalled);
        // Removes the slot of waiter 7 for the row that types "07"; the other rows do not use it.
        app().Database.execute(Sql("DELETE FROM T_Garcons WHERE IdGarcom = 7;"));
        f->env->shell.succeeds = !startFails;
        frmDarBaixa* w = open(f->selection(waiter));
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        // All rows share the first line of the text. Only a missing printer adds a second line
        // with the reason; a waiter without a slot or a failed start shows the first line alone.
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Não há impressora instalada, ou a mesma não está pronta.") +
                     (printersInstalled == 0 ? QStringLiteral("\nnão há impressora instalada") : QString()));
        QCOMPARE(f->env->dialogs.shown.last().title, QStringLiteral("Impossível Imprimir Nota"));
        QCOMPARE(f->env->dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
        // The recorder also notes a start that fails, so the missing program counts 1. In the
        // other rows the refusal comes before any start.
        QCOMPARE(f->env->shell.started.size(), startFails ? 1 : 0);
        QVERIFY(w->isVisible());
        w->close();
    }

    // The print program prints unwatched: a receipt queue that cannot take
    // the receipt is told here, and the program is not started.
    void receiptQueueOnAPrintServer_data()
    {
        // The command puts the queue in the state under test as it is added. An empty one leaves
        // the queue accepting.
        QTest::addColumn<QString>("command"); // run on the queue first
        QTest::addColumn<QString>("why");     // empty: the program starts
        QTest::newRow("accepting") << QString() << QString();
        QTest::newRow("rejecting") << "cupsreject"
                                   << "a impressora CAIXA não aceita trabalhos";
        QTest::newRow("paused") << "cupsdisable"
                                << "a impressora CAIXA está pausada";
    }
    void receiptQueueOnAPrintServer()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        USE_PRINT_SERVER(printServer);
        // Must come before the receipt is asked for, or the check would see the recorder's
        // printers and not the CAIXA queue.
        printers.reset(); // the system's printers again
        QString error;
        QVERIFY2(
            printServer->addQueue(QStringLiteral("CAIXA"), PrintServer::Paper::Roll80, true, &error, command),
            qPrintable(error));
        f->setWaiterName(3, QStringLiteral("MARIA SOUZA"));
        frmDarBaixa* w = open(f->selection());
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_F5);
        // A stopped queue has to be noticed before the start, so the count stays 0 and the reason
        // appears as the second line of the message.
        QCOMPARE(f->env->shell.started.size(), why.isEmpty() ? 1 : 0);
        if (why.isEmpty())
            QVERIFY(f->env->dialogs.messages().isEmpty());
        else
            QCOMPARE(f->env->dialogs.lastText(),
                     QStringLiteral("Não há impressora instalada, ou a mesma não está pronta.\n") + why);
        w->close();
    }

    void coverReceiptNeedsNoWaiter()
    {
        // The waiter typed has no slot, but the cover receipt names nobody.
        app().Database.execute(Sql("DELETE FROM T_Garcons WHERE IdGarcom = 7;"));
        frmDarBaixa* w = open(f->selection(QStringLiteral("07")));
        QVERIFY(w);
        // The same waiter "07" is refused for the waiter's commission in
        // receiptRefusedStartsNothing. Choosing the cover is what lets the receipt through here.
        click(w, QStringLiteral("optComissao(1)"));
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QCOMPARE(f->env->shell.started.size(), 1);
        w->close();
    }
};

// Supplies main() with the QApplication the widgets need and runs the private slots as cases. The
// moc file is included after it because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_MAIN(TestDarBaixa)
#include "tst_darbaixa.moc"
