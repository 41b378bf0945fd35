// The write-off opened from the till itself: F3 over the listed records,
// the till disabled under the screen, its grid showing the new statuses
// after the write-off and the till taking the keyboard back on closing.
#include "CaixaFixture.h"
#include "Windows.h"
#include "frmDarBaixa.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>

class TestDarBaixaTill : public QObject
{
    Q_OBJECT

    static frmDarBaixa* writeOffScreen()
    {
        return shownWindow<frmDarBaixa>();
    }

    // The "Pg" column of the waiter commission, row by row.
    static QString listedStatuses(QTableView* grid)
    {
        QString out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out += grid->model()->index(row, 6).data().toString();
        return out;
    }

private slots:
    void f3WritesOffWhatTheTillLists()
    {
        CaixaFixture f;
        f.logIn(0);
        CaixaFixture::Cash c;
        for (const char* order : {"000001", "000002", "000003"}) {
            c.order = QString::fromLatin1(order);
            c.waiterStatus = c.order == QLatin1String("000002") ? QStringLiteral("X") : QStringLiteral("-");
            f.cash(c);
        }
        // Another day: not listed, not written off.
        c.order = QStringLiteral("000004");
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
        QPointer<frmDarBaixa> w = writeOffScreen();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!till->isEnabled());

        f.env->dialogs.answers = {true};
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCOMPARE(f.env->dialogs.lastText(), QStringLiteral("Deseja realmente Dar Baixa nas comissões selecionadas?"));
        const QString after = listedStatuses(grid);
        QVERIFY2(after != before, qPrintable(before + QStringLiteral(" -> ") + after));
        const Query stored = f.db().query(Sql("SELECT StatusGarcom FROM T_Caixa ORDER BY IdPedido;"));
        QString statuses;
        for (const QueryRow& r : stored)
            statuses += r.text(QStringLiteral("StatusGarcom"));
        QCOMPARE(statuses, QStringLiteral("XXX-"));

        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(till->isEnabled());
        QVERIFY(!f.map.isEnabled());
    }

    void f3RefusesAnotherUser()
    {
        CaixaFixture f;
        f.logIn(3);
        f.cash({});
        frmCaixa* till = f.open();
        QVERIFY(till);
        QTest::keyClick(till, Qt::Key_F3);
        QCoreApplication::processEvents();
        QVERIFY(!writeOffScreen());
        QCOMPARE(f.env->dialogs.lastText(), QStringLiteral("Só o Administrador pode dar baixa nas comissões."));
        QVERIFY(till->isEnabled());
    }
};

QTEST_MAIN(TestDarBaixaTill)
#include "tst_darbaixa_till.moc"
