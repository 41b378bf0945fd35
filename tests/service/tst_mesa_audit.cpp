// Each sensitive action of the table screen, typed as a user would, leaves
// one row of the audit trail naming who did it and the amounts before and
// after, and the chain still verifies.
#include "AuditStore.h"
#include "MesaFixture.h"
#include "RecordingPrinter.h"
#include "Rights.h"
#include "TestServer.h"
#include "Windows.h"
#include "frmTransferirMesa.h"

#include <functional>

namespace {

const QString Beer = QStringLiteral("101");

enum class Step
{
    TakeBack,
    TakeBackAfterBill,
    RemoveLine,
    TypedPrice,
    Discount,
    Deduction,
    Responsible,
    Close,
    Print,
    Reprint,
    Transfer,
    Merge,
};

} // namespace

Q_DECLARE_METATYPE(Step)

class TestMesaAudit : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    void typeInto(const QString& box, const QString& keys)
    {
        f->box(box)->setFocus();
        QCoreApplication::processEvents();
        f->box(box)->selectAll();
        f->type(keys);
    }
    std::vector<AuditRow> trail()
    {
        std::vector<AuditRow> rows;
        AuditStore(app().Database).each([&](const AuditRow& r) { rows.push_back(r); });
        return rows;
    }
    void printBill()
    {
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
    }
    // From the table screen to the transfer screen, and the target typed there.
    void transferTo(const QString& target)
    {
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F4);
        QVERIFY(f->closed());
        QVERIFY(app().Requests.transfer);
        f->map.setEnabled(false);
        auto* transfer = qobject_cast<frmTransferirMesa*>(Navigator::open(Screen::TransferirMesa, &f->map));
        QVERIFY(transfer);
        QVERIFY(QTest::qWaitForWindowActive(transfer));
        f->type(target);
        f->env->dialogs.answers << true;
        f->press(Qt::Key_Return);
    }

private slots:
    void init()
    {
        f = std::make_unique<MesaFixture>();
        // The administrator at the keyboard: every row names him.
        f->env->setUser(0, QStringLiteral("CHEFE"), QStringLiteral("x"),
                        QString::fromLatin1(Right::AllGranted));
        app().PasswordUserCount = 1;
        app().CurrentUser = 0;
        app().Users[0].name = QStringLiteral("CHEFE");
    }
    void cleanup() { f.reset(); }

    void eachActionLeavesItsRow_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("product");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<Money>("before");
        QTest::addColumn<Money>("after");
        QTest::addColumn<QString>("text"); // what the text holds; empty: nothing

        const Money beer3 = Money::fromCents(1500);
        QTest::newRow("taken back") << Step::TakeBack << "Estorno" << Beer << qint64(-1) << beer3
                                    << Money::fromCents(1000) << QString();
        QTest::newRow("taken back after the bill")
            << Step::TakeBackAfterBill << "Estorno" << Beer << qint64(-2) << beer3 << Money::fromCents(500)
            << "nota já impressa";
        QTest::newRow("stored line removed")
            << Step::RemoveLine << "Item excluído" << Beer << qint64(-3) << beer3 << Money() << QString();
        QTest::newRow("typed price") << Step::TypedPrice << "Preço digitado"
                                     << "102" << qint64(1) << Money::fromCents(450) << Money::fromCents(700)
                                     << QString();
        QTest::newRow("discount") << Step::Discount << "Desconto" << QString() << qint64(0) << Money()
                                  << Money::fromCents(200) << QString();
        QTest::newRow("deduction") << Step::Deduction << "Abatimento" << QString() << qint64(0) << Money()
                                   << Money::fromCents(150) << QString();
        QTest::newRow("responsible") << Step::Responsible << "Responsável" << QString() << qint64(0)
                                     << Money() << Money() << "→ MARIA";
        // 15,00 of beer, 10 % service, 5,00 cover.
        QTest::newRow("closing") << Step::Close << "Encerramento" << QString() << qint64(0) << beer3
                                 << Money::fromCents(2150) << "serviço 1,50, couvert 5,00";
        QTest::newRow("bill printed") << Step::Print << "Nota impressa" << QString() << qint64(0) << beer3
                                      << Money::fromCents(2150) << QString();
        QTest::newRow("bill printed again") << Step::Reprint << "Nota reimpressa" << QString() << qint64(0)
                                            << beer3 << Money::fromCents(2150) << QString();
        QTest::newRow("moved") << Step::Transfer << "Transferência" << QString() << qint64(0) << Money()
                               << Money() << "para a mesa 020";
        QTest::newRow("merged") << Step::Merge << "Junção de mesas" << QString() << qint64(0) << Money()
                                << Money() << "para a mesa 030";
    }
    void eachActionLeavesItsRow()
    {
        QFETCH(Step, step);
        QFETCH(QString, action);
        QFETCH(QString, product);
        QFETCH(qint64, quantity);
        QFETCH(Money, before);
        QFETCH(Money, after);
        QFETCH(QString, text);
        app().ServicePercent = 10;
        PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
        if (step == Step::Merge) {
            // Table 30 open with its own order first.
            QVERIFY(f->open(30));
            f->type(QStringLiteral("3"));
            f->press(Qt::Key_Return);
            f->record(Beer, QStringLiteral("1"));
            f->press(Qt::Key_Escape);
            QVERIFY(f->closed());
        }
        f->openAndRecord({{Beer, QStringLiteral("3")}});
        const QString order = f->mesa->session().orderNumber();
        const size_t rowsBefore = trail().size();
        switch (step) {
        case Step::TakeBack:
            f->record(Beer, QStringLiteral("-1"));
            break;
        case Step::TakeBackAfterBill:
            printBill();
            f->record(Beer, QStringLiteral("-2"));
            break;
        case Step::RemoveLine:
            f->env->dialogs.answers << true;
            QTest::mouseDClick(f->label("lblLinha1(0)"), Qt::LeftButton);
            break;
        case Step::TypedPrice:
            f->type(QStringLiteral("102"));
            f->press(Qt::Key_Tab);
            f->type(QStringLiteral("7,00"));
            f->press(Qt::Key_Return);
            break;
        case Step::Discount:
            typeInto(QStringLiteral("txtDesconto"), QStringLiteral("2,00"));
            f->press(Qt::Key_Tab);
            break;
        case Step::Deduction:
            f->press(Qt::Key_F3);
            f->type(QStringLiteral("1,50"));
            f->press(Qt::Key_Return);
            break;
        case Step::Responsible:
            f->box("Text1")->setText(QStringLiteral("MARIA"));
            f->press(Qt::Key_Escape);
            QVERIFY(f->closed());
            break;
        case Step::Close:
            f->env->dialogs.answers << true;
            f->press(Qt::Key_F1);
            // Enter on the payment step: the whole total in cash.
            f->press(Qt::Key_Return);
            break;
        case Step::Print:
            printBill();
            break;
        case Step::Reprint:
            printBill();
            printBill();
            break;
        case Step::Transfer:
            transferTo(QStringLiteral("020"));
            break;
        case Step::Merge:
            transferTo(QStringLiteral("030"));
            break;
        }
        const std::vector<AuditRow> rows = trail();
        QVERIFY2(rows.size() > rowsBefore, "no row was written");
        const AuditRow& r = rows.back();
        QCOMPARE(r.action, action);
        QCOMPARE(r.userCode, QStringLiteral("00"));
        QCOMPARE(r.userName, QStringLiteral("CHEFE"));
        QCOMPARE(r.table, QStringLiteral("012"));
        QCOMPARE(r.order, order);
        QCOMPARE(r.product, product);
        QCOMPARE(r.quantity, quantity);
        QCOMPARE(r.before, before);
        QCOMPARE(r.after, after);
        if (text.isEmpty())
            QCOMPARE(r.text, QString());
        else
            QVERIFY2(r.text.contains(text), qPrintable(r.text));
        QCOMPARE(r.date, f->env->clock.date);
        QCOMPARE(r.time, f->env->clock.now());
        const AuditCheck check = AuditStore(app().Database).verify();
        QVERIFY2(check.intact, qPrintable(check.text()));
        QCOMPARE(check.rows, qint64(rows.size()));
    }

    // The row is written inside the action's own transaction: when it cannot
    // be written, the action does not land either.
    void noActionLandsWithoutItsRow_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("taken back") << Step::TakeBack;
        QTest::newRow("stored line removed") << Step::RemoveLine;
        QTest::newRow("closing") << Step::Close;
    }
    void noActionLandsWithoutItsRow()
    {
        QFETCH(Step, step);
        f->openAndRecord({{Beer, QStringLiteral("3")}});
        failWrites(app().Database, QStringLiteral("no_audit"), QStringLiteral("INSERT ON T_Auditoria"));
        f->env->dialogs.clear();
        if (step == Step::TakeBack) {
            f->record(Beer, QStringLiteral("-1"));
        } else if (step == Step::RemoveLine) {
            f->env->dialogs.answers << true;
            QTest::mouseDClick(f->label("lblLinha1(0)"), Qt::LeftButton);
        } else {
            f->env->dialogs.answers << true;
            f->press(Qt::Key_F1);
            f->press(Qt::Key_Return); // paid in cash
        }
        QVERIFY2(f->env->dialogs.lastText().contains(QStringLiteral("disco cheio")),
                 qPrintable(f->env->dialogs.lastText()));
        allowWrites(app().Database, QStringLiteral("no_audit"), QStringLiteral("INSERT ON T_Auditoria"));
        Recordset line = f->row(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdProduto = ?;"), {Beer});
        QVERIFY(!line.eof());
        QCOMPARE(line.number("Qtde"), 3.0);
        QCOMPARE(f->productField(Beer, "Estoque"), 97.0);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Caixa;")).recordCount(), 0);
        QCOMPARE(trail().size(), size_t(0));
    }

    // A plain recording is no audited action, nor a discount typed again as it was.
    void aRecordingAtTheCataloguePriceLeavesNoRow()
    {
        f->openAndRecord({{Beer, QStringLiteral("3")}, {Beer, QStringLiteral("2")}});
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("2,00"));
        f->press(Qt::Key_Tab);
        QCOMPARE(trail().size(), size_t(1));
        // The same amount typed another way.
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("2"));
        f->press(Qt::Key_Tab);
        QCOMPARE(trail().size(), size_t(1));
    }
};

QTEST_MAIN(TestMesaAudit)
#include "tst_mesa_audit.moc"
