// The write-off opened from the till itself: F3 over the listed records,
// the till disabled under the screen, its grid showing the new statuses
// after the write-off and the till taking the keyboard back on closing.
#include "CaixaFixture.h"
#include "RecordingPrinter.h"
#include "Windows.h"
#include "frmDarBaixa.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

// Each case fills its own CaixaFixture before opening the till, drives both windows by key and
// mouse, and then reads the result from the grid, the scripted dialogs or T_Caixa itself.
class TestDarBaixaTill : public QObject
{
    Q_OBJECT

    static frmDarBaixa* writeOffScreen() { return shownWindow<frmDarBaixa>(); }

    // The "Pg" column of the waiter commission, row by row.
    static QString listedStatuses(QTableView* grid)
    {
        // The statuses are joined in grid order into one string, so a change in any row makes the
        // before and after texts differ.
        QString out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out += grid->model()->index(row, 6).data().toString();
        return out;
    }

private slots:
    // What a failed case left open.
    void cleanup() { deleteLeftScreens(); }

    void f3WritesOffWhatTheTillLists()
    {
        CaixaFixture f;
        f.logIn(0);
        CaixaFixture::Cash c;
        // The same Cash is reused for each order, so the status has to be set on every pass.
        // Orders 1 and 3 start as "-" and order 2 already as "X".
        for (const char* order : {"000001", "000002", "000003"}) {
            c.order = QString::fromLatin1(order);
            c.waiterStatus = c.order == QLatin1String("000002") ? QStringLiteral("X") : QStringLiteral("-");
            f.cash(c);
        }
        // Another day: not listed, not written off.
        c.order = QStringLiteral("000004");
        // The till has to leave this order out, which the row count of 3 confirms before the
        // write-off starts.
        c.closedOn = CaixaFixture::Today.addDays(-1);
        c.waiterStatus = QStringLiteral("-");
        f.cash(c);
        frmCaixa* till = f.open();
        QVERIFY(till);
        auto* grid = f.find<QTableView>(QStringLiteral("dbgCaixa"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 3);
        const QString before = listedStatuses(grid);

        QTest::keyClick(till, Qt::Key_F3);
        QCoreApplication::processEvents();
        // A QPointer turns null when the screen is destroyed, and the check after Escape relies on
        // that. A plain pointer would be left dangling.
        QPointer<frmDarBaixa> w = writeOffScreen();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!till->isEnabled());

        // The answer has to be in place before F1, because the question comes up while that key is
        // being handled.
        f.env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCOMPARE(f.env->dialogs.lastText(),
                 QStringLiteral("Deseja realmente Dar Baixa nas comissões selecionadas?"));
        const QString after = listedStatuses(grid);
        // This only asks that the grid changed while the write-off screen is still open. The exact
        // statuses are checked in the database below.
        QVERIFY2(after != before, qPrintable(before + QStringLiteral(" -> ") + after));
        // Sorting by IdPedido puts the order of the day before last, so "XXX-" means that the
        // three listed orders are paid and the fourth is untouched.
        const Query stored = f.db().query(Sql("SELECT StatusGarcom FROM T_Caixa ORDER BY IdPedido;"));
        QString statuses;
        for (const QueryRow& r : stored)
            statuses += r.text(QStringLiteral("StatusGarcom"));
        QCOMPARE(statuses, QStringLiteral("XXX-"));

        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // processEvents() called outside a running event loop does not deliver deferred deletes,
        // so they are sent explicitly before the pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(till->isEnabled());
        // Only the till gets its input back. The map stays disabled for as long as the till is
        // open.
        QVERIFY(!f.map.isEnabled());
    }

    // Under "Não Pagas" the write-off leaves the condition selecting nothing.
    void aSecondWriteOffOfTheUnpaidFindsNothing()
    {
        CaixaFixture f;
        f.logIn(0);
        PrinterRecorder printers;
        CaixaFixture::Cash c;
        for (const char* order : {"000001", "000002", "000003"}) {
            c.order = QString::fromLatin1(order);
            c.waiterStatus = c.order == QLatin1String("000002") ? QStringLiteral("X") : QStringLiteral("-");
            f.cash(c);
        }
        frmCaixa* till = f.open();
        QVERIFY(till);
        // Of "-", "X" and "-" this choice keeps two rows. Once those two are paid, the same
        // condition matches no record, which is what the second F1 has to meet.
        QTest::mouseClick(f.find<QRadioButton>(QStringLiteral("optGarcom(2)")), Qt::LeftButton);
        QCoreApplication::processEvents();
        auto* grid = f.find<QTableView>(QStringLiteral("dbgCaixa"));
        QCOMPARE(grid->model()->rowCount(), 2);
        f.find<QLineEdit>(QStringLiteral("txtIdGarcom"))->setText(QStringLiteral("03"));
        QCoreApplication::processEvents();
        QTest::keyClick(till, Qt::Key_F3);
        QCoreApplication::processEvents();
        QPointer<frmDarBaixa> w = writeOffScreen();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Messages recorded earlier are dropped so that the list read below holds just what the
        // two F1 presses showed.
        f.env->dialogs.clear();
        f.env->dialogs.answers = {true, true};
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        // Entry 0 is the question of the first press and entry 1 the notice of the second. A
        // repeated question would show up in entry 1 and fail the text check.
        const auto shown = f.env->dialogs.messages();
        // The second F1 asks nothing: there is nothing left to write off.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(shown[1].text,
                 QStringLiteral("A condição do caixa não seleciona mais nenhum registro, não há "
                                "comissões a dar baixa. Nenhuma comissão foi alterada."));
        QCOMPARE(shown[1].title, QStringLiteral("Impossível Dar Baixa"));
        const Query stored = f.db().query(Sql("SELECT StatusGarcom FROM T_Caixa ORDER BY IdPedido;"));
        QString statuses;
        for (const QueryRow& r : stored)
            statuses += r.text(QStringLiteral("StatusGarcom"));
        QCOMPARE(statuses, QStringLiteral("XXX"));

        // The receipt states what the write-off paid.
        QTest::keyClick(w, Qt::Key_F5);
        QCoreApplication::processEvents();
        // The receipt is read after the write-off that found nothing, so the amount paid by the
        // first one must have outlived it.
        QFile receipt(app().config.receiptFile());
        QVERIFY(receipt.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(receipt.readAll());
        QVERIFY2(text.contains(QStringLiteral("20,00")), qPrintable(text));
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    void f3RefusesAnotherUser()
    {
        CaixaFixture f;
        // The cases above log in as 0 and get the screen. User 3 must be stopped by a message,
        // with no window opened and the till left enabled.
        f.logIn(3);
        f.cash({});
        frmCaixa* till = f.open();
        QVERIFY(till);
        QTest::keyClick(till, Qt::Key_F3);
        QCoreApplication::processEvents();
        QVERIFY(!writeOffScreen());
        QCOMPARE(f.env->dialogs.lastText(),
                 QStringLiteral("Só o Administrador pode dar baixa nas comissões."));
        QVERIFY(till->isEnabled());
    }
};

QTEST_MAIN(TestDarBaixaTill)
#include "tst_darbaixa_till.moc"
