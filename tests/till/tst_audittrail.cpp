// The till's side of the audit trail: its deletes and the commission
// write-off leave their rows, and F9 lists the trail for the administrator
// alone, filtered, totalled per user and printed.
#include "Audit.h"
#include "AuditStore.h"
#include "CaixaFixture.h"
#include "RecordingPrinter.h"
#include "Windows.h"
#include "frmAuditoria.h"
#include "frmDarBaixa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

namespace {

enum class TillStep
{
    DeleteCash,
    DeleteSales,
    WriteOff,
};

AuditRow row(QDate day, QTime at, const QString& user, const QString& name, const QString& action,
             const QString& table, qint64 beforeCents, qint64 afterCents)
{
    AuditRow r;
    r.date = r.utcDate = day;
    r.time = r.utcTime = at;
    r.terminal = QStringLiteral("caixa");
    r.userCode = user;
    r.userName = name;
    r.action = action;
    r.table = table;
    r.before = Money::fromCents(beforeCents);
    r.after = Money::fromCents(afterCents);
    return r;
}

} // namespace

Q_DECLARE_METATYPE(TillStep)

class TestAuditTrail : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;

    void key(QWidget* w, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
        QCoreApplication::processEvents();
    }
    AuditRow last()
    {
        AuditRow l;
        AuditStore(f->db()).each([&](const AuditRow& r) { l = r; });
        return l;
    }
    // An evening of three users on two days.
    void trail()
    {
        const QDate today = CaixaFixture::Today;
        AuditStore s(f->db());
        s.append(
            row(today.addDays(-1), QTime(22, 0), "01", "JOAO", AuditAction::TakenBack, "012", 3000, 2000));
        s.append(row(today, QTime(19, 5), "01", "JOAO", AuditAction::TakenBack, "012", 2000, 1500));
        s.append(row(today, QTime(19, 30), "01", "JOAO", AuditAction::Discount, "012", 0, 300));
        s.append(row(today, QTime(20, 10), "02", "ANA", AuditAction::LineRemoved, "020", 4500, 0));
        s.append(row(today, QTime(20, 12, 30), "02", "ANA", AuditAction::Deduction, "020", 0, 250));
        s.append(row(today, QTime(20, 14), "01", "JOAO", AuditAction::Discount, "012", 300, 100));
        s.append(row(today, QTime(21, 0), "00", "ADMIN", AuditAction::Closing, "012", 1500, 1750));
    }
    frmAuditoria* openTrail()
    {
        frmCaixa* till = f->open();
        if (!till)
            return nullptr;
        key(till, Qt::Key_F9);
        auto* w = shownWindow<frmAuditoria>();
        if (!w || !QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }

private slots:
    void init() { f = std::make_unique<CaixaFixture>(); }
    void cleanup()
    {
        if (auto* w = shownWindow<frmAuditoria>())
            delete w;
        f.reset();
    }

    void tillActionsLeaveTheirRows_data()
    {
        QTest::addColumn<TillStep>("step");
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<Money>("before");
        QTest::addColumn<Money>("after");
        QTest::newRow("cash records deleted")
            << TillStep::DeleteCash << "Caixa excluído" << qint64(2) << Money::fromCents(25000) << Money();
        QTest::newRow("product sales deleted")
            << TillStep::DeleteSales << "Vendas excluídas" << qint64(1) << Money() << Money();
        QTest::newRow("commissions written off")
            << TillStep::WriteOff << "Baixa de comissão" << qint64(2) << Money() << Money::fromCents(2500);
    }
    void tillActionsLeaveTheirRows()
    {
        QFETCH(TillStep, step);
        QFETCH(QString, action);
        QFETCH(qint64, quantity);
        QFETCH(Money, before);
        QFETCH(Money, after);
        f->logIn(0);
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        CaixaFixture::Cash second{"000002", CaixaFixture::Today, QTime(19, 30)};
        second.consumptionCents = 15000;
        second.commissionCents = 1500;
        f->cash(second);
        f->product(QStringLiteral("101"), QStringLiteral("CERVEJA"));
        f->sale(QStringLiteral("101"), CaixaFixture::Today, QTime(19, 0), 4);
        frmCaixa* till = f->open();
        QVERIFY(till);
        switch (step) {
        case TillStep::DeleteCash:
            f->env->dialogs.answers = {true};
            key(till, Qt::Key_F7);
            QCOMPARE(f->cashCount(), 0);
            break;
        case TillStep::DeleteSales:
            key(till, Qt::Key_F5);
            f->env->dialogs.answers = {true};
            key(till, Qt::Key_F7);
            QCOMPARE(f->count(QStringLiteral("T_Vendas1")), 0);
            break;
        case TillStep::WriteOff: {
            key(till, Qt::Key_F3);
            QPointer<frmDarBaixa> w = shownWindow<frmDarBaixa>();
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            f->env->dialogs.answers = {true};
            QTest::keyClick(w, Qt::Key_F1);
            QCoreApplication::processEvents();
            QTest::keyClick(w, Qt::Key_Escape);
            QCoreApplication::processEvents();
            break;
        }
        }
        const AuditRow r = last();
        QCOMPARE(r.action, action);
        QCOMPARE(r.userCode, QStringLiteral("00"));
        QCOMPARE(r.userName, QStringLiteral("ADMIN"));
        QCOMPARE(r.quantity, quantity);
        QCOMPARE(r.before, before);
        QCOMPARE(r.after, after);
        QVERIFY(AuditStore(f->db()).verify().intact);
    }

    void onlyTheAdministratorReadsTheTrail()
    {
        f->logIn(1);
        frmCaixa* till = f->open();
        QVERIFY(till);
        key(till, Qt::Key_F9);
        QVERIFY(!shownWindow<frmAuditoria>());
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Só o Administrador pode ver o Registro de Auditoria."));
    }

    void theFiltersChooseTheRows_data()
    {
        QTest::addColumn<int>("daysBack"); // the first day of the period, counted back from today
        QTest::addColumn<QString>("fromHour");
        QTest::addColumn<QString>("toHour");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<QStringList>("totals"); // "user: taken back / discounted"
        QTest::newRow("today") << 0 << ""
                               << ""
                               << ""
                               << ""
                               << "" << QStringList{"2", "3", "4", "5", "6", "7"}
                               << QStringList{"01 JOAO: 5,00 / 1,00", "02 ANA: 45,00 / 2,50",
                                              "00 ADMIN: 0,00 / 0,00"};
        QTest::newRow("two days") << 1 << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                                  << QStringList{"01 JOAO: 15,00 / 1,00", "02 ANA: 45,00 / 2,50",
                                                 "00 ADMIN: 0,00 / 0,00"};
        QTest::newRow("hours, the last minute whole")
            << 0 << "19:30"
            << "20:12"
            << ""
            << ""
            << "" << QStringList{"3", "4", "5"}
            << QStringList{"01 JOAO: 0,00 / 3,00", "02 ANA: 45,00 / 2,50"};
        QTest::newRow("a user") << 1 << ""
                                << ""
                                << "1"
                                << ""
                                << "" << QStringList{"1", "2", "3", "6"}
                                << QStringList{"01 JOAO: 15,00 / 1,00"};
        QTest::newRow("a table") << 0 << ""
                                 << ""
                                 << ""
                                 << "20"
                                 << "" << QStringList{"4", "5"} << QStringList{"02 ANA: 45,00 / 2,50"};
        QTest::newRow("an action") << 1 << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "Estorno" << QStringList{"1", "2"}
                                   << QStringList{"01 JOAO: 15,00 / 0,00"};
    }
    void theFiltersChooseTheRows()
    {
        QFETCH(int, daysBack);
        QFETCH(QString, fromHour);
        QFETCH(QString, toHour);
        QFETCH(QString, user);
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QStringList, sequences);
        QFETCH(QStringList, totals);
        f->logIn(0);
        trail();
        frmAuditoria* w = openTrail();
        QVERIFY(w);
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdAuditoria"));
        QCOMPARE(grid->rowCount(), 6); // today's, as it opens
        w->findChild<QDateEdit*>(QStringLiteral("dtpInicio"))
            ->setDate(CaixaFixture::Today.addDays(-daysBack));
        auto typeInto = [&](const char* name, const QString& keys) {
            auto* box = w->findChild<QLineEdit*>(QLatin1String(name));
            box->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClicks(box, keys);
            QTest::keyClick(box, Qt::Key_Tab);
            QCoreApplication::processEvents();
        };
        typeInto("txtHoraInicio", fromHour);
        typeInto("txtHoraFim", toHour);
        typeInto("txtIdUsuario", user);
        typeInto("txtIdMesa", table);
        if (!action.isEmpty())
            w->findChild<QComboBox*>(QStringLiteral("cboAcao"))->setCurrentText(action);
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r)
            shown << grid->item(r, AuditModel::Sequence)->text();
        QCOMPARE(shown, sequences);
        auto* sums = w->findChild<QTableWidget*>(QStringLiteral("grdTotais"));
        QStringList summed;
        for (int r = 0; r < sums->rowCount(); ++r)
            summed << sums->item(r, 0)->text() + QStringLiteral(": ") + sums->item(r, 1)->text() +
                          QStringLiteral(" / ") + sums->item(r, 2)->text();
        QCOMPARE(summed, totals);
    }

    void theTrailIsPrintedThroughThePrinter()
    {
        PrinterRecorder printer;
        f->logIn(0);
        trail();
        frmAuditoria* w = openTrail();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCOMPARE(printer.size(), 1);
        QCOMPARE(printer.last().kind, QStringLiteral("Auditoria"));
        QVERIFY(printer.last().ended());
        const QString text = printer.last().text();
        QVERIFY2(text.contains(QStringLiteral("REGISTRO DE AUDITORIA")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Item excluído")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("02 ANA: ESTORNADO R$ 45,00   DESCONTADO R$ 2,50")),
                 qPrintable(text));
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Impressão realizada com sucesso"));
    }
};

QTEST_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"
