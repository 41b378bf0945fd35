#include "MesaFixture.h"
#include "PaymentsStore.h"
#include "Platform.h"
#include "Windows.h"
#include "frmPagamento.h"

namespace {
const QString Beer = QStringLiteral("101");
const QString Order = QStringLiteral("000001");
} // namespace

// The payment step of a closing, typed as a cashier types it: what lands
// in T_Pagamentos beside the cash record, and what is refused.
class TestPayments : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    // Table 12 for the house (no service charge), no cover: a bill of 100,00.
    frmPagamento* payingHundred()
    {
        app().CoverAmount = Money();
        if (!f->open(12))
            return nullptr;
        f->type(QStringLiteral("0"));
        f->press(Qt::Key_Return);
        f->record(Beer, QStringLiteral("20"));
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        return shownWindow<frmPagamento>();
    }

    QString label(QWidget* w, const QString& name)
    {
        auto* l = w->findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<no %1>").arg(name);
    }

    QString storedPayments()
    {
        QStringList out;
        for (const Payment& p : PaymentsStore(app().Database).forOrder(Order))
            out << QStringLiteral("%1 %2/%3")
                       .arg(PaymentTypes::stored(p.type), Format::money(p.value), Format::money(p.change));
        return out.join(QStringLiteral(", "));
    }

    int count(const QString& table)
    {
        return f->row(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(";")).recordCount();
    }

    // "F2", "Enter", "Esc", "Del" or text typed into the amount box.
    void keys(const QStringList& steps)
    {
        for (const QString& s : steps) {
            if (s == u"Enter")
                f->press(Qt::Key_Return);
            else if (s == u"Esc")
                f->press(Qt::Key_Escape);
            else if (s == u"Del")
                f->press(Qt::Key_Delete);
            else if (s.size() == 2 && s.startsWith(u'F'))
                f->press(Qt::Key(Qt::Key_F1 + s.mid(1).toInt() - 1));
            else
                f->type(s);
        }
    }

private slots:
    void init() { f = std::make_unique<MesaFixture>(); }
    void cleanup()
    {
        f.reset();
        deleteLeftScreens();
    }

    void payingByKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("split"); // the parts answered to F6
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("change"); // the large change on screen before the last key
        QTest::newRow("Enter: the whole total in cash")
            << QStringList{"Enter"} << "" << true << "DINHEIRO 100,00/0,00"
            << "";
        QTest::newRow("cash with change, Enter once it is read")
            << QStringList{"150", "Enter", "Enter"} << "" << true << "DINHEIRO 150,00/50,00"
            << "50,00";
        QTest::newRow("Esc while the change shows writes nothing")
            << QStringList{"150", "Enter", "Esc"} << "" << false << ""
            << "50,00";
        QTest::newRow("exact debit card") << QStringList{"F2", "Enter"} << "" << true << "DEBITO 100,00/0,00"
                                          << "";
        QTest::newRow("Pix and credit summing to the total")
            << QStringList{"F4", "30", "Enter", "F3", "Enter"} << "" << true
            << "PIX 30,00/0,00, CREDITO 70,00/0,00"
            << "";
        QTest::newRow("split in 3, each its own type")
            << QStringList{"F6", "Enter", "F2", "Enter", "F4", "Enter"} << "3" << true
            << "DINHEIRO 33,33/0,00, DEBITO 33,33/0,00, PIX 33,34/0,00"
            << "";
        QTest::newRow("split in 2, the second part in cash with change")
            << QStringList{"F6", "F5", "Enter", "F1", "60", "Enter", "Enter"} << "2" << true
            << "OUTROS 50,00/0,00, DINHEIRO 60,00/10,00"
            << "10,00";
        QTest::newRow("too little keeps the table open") << QStringList{"40", "Enter"} << "" << false << ""
                                                         << "0,00";
        QTest::newRow("a card above the rest is refused")
            << QStringList{"F3", "120", "Enter"} << "" << false << ""
            << "0,00";
        QTest::newRow("Esc writes nothing") << QStringList{"F2", "Esc"} << "" << false << ""
                                            << "";
        QTest::newRow("Esc after a part paid writes nothing")
            << QStringList{"40", "Enter", "Esc"} << "" << false << ""
            << "";
        QTest::newRow("Delete takes a payment back")
            << QStringList{"F2", "40", "Enter", "Del", "F3", "Enter"} << "" << true << "CREDITO 100,00/0,00"
            << "";
    }
    void payingByKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, split);
        QFETCH(bool, closed);
        QFETCH(QString, payments);
        QFETCH(QString, change);
        QPointer<frmPagamento> step = payingHundred();
        QVERIFY(step);
        QCOMPARE(label(step, QStringLiteral("lblTotal")), QStringLiteral("100,00"));
        QVERIFY(!f->mesa->isEnabled());
        if (!split.isEmpty())
            f->env->dialogs.inputs << split;
        keys(steps.mid(0, steps.size() - 1));
        if (!change.isEmpty()) {
            QVERIFY(step);
            QCOMPARE(label(step, QStringLiteral("lblTroco")), change);
        }
        keys(steps.mid(steps.size() - 1));
        QCOMPARE(f->closed(), closed);
        QCOMPARE(count(QStringLiteral("T_Caixa")), closed ? 1 : 0);
        QCOMPARE(storedPayments(), payments);
        if (closed) {
            QVERIFY(!step);
            QCOMPARE(f->map.freed, QList<int>{12});
            const Recordset paid = f->row(QStringLiteral("SELECT * FROM T_Pagamentos ORDER BY Seq;"));
            QCOMPARE(paid.integer("Seq"), qint64(1));
            QCOMPARE(paid.date("Data"), Platform::clock().today());
        } else {
            QCOMPARE(f->storedLines(Order), 1);
            QVERIFY(f->map.freed.isEmpty());
            // Esc is the way back to the table, enabled again.
            if (step)
                f->press(Qt::Key_Escape);
            QVERIFY(!step);
            QVERIFY(f->mesa->isEnabled());
            // Esc hands nothing over: the closing was not even tried.
            for (const auto& shown : f->env->dialogs.messages())
                QVERIFY(shown.text != QStringLiteral("Os pagamentos não cobrem o total a pagar."));
            QCOMPARE(count(QStringLiteral("T_Pagamentos")), 0);
        }
    }

    void theChangeShowsLarge()
    {
        QPointer<frmPagamento> step = payingHundred();
        QVERIFY(step);
        f->type(QStringLiteral("60"));
        f->press(Qt::Key_Return);
        QCOMPARE(label(step, QStringLiteral("lblFalta")), QStringLiteral("40,00"));
        QCOMPARE(label(step, QStringLiteral("lblPago")), QStringLiteral("60,00"));
        // The box offers the rest; more is handed over.
        QCOMPARE(f->focused()->property("text").toString(), QStringLiteral("40,00"));
        f->type(QStringLiteral("50"));
        QCOMPARE(label(step, QStringLiteral("lblTroco")), QStringLiteral("0,00"));
        f->press(Qt::Key_Return);
        // Paid: the change stays up until Enter, nothing written yet.
        QVERIFY(step);
        QCOMPARE(label(step, QStringLiteral("lblTroco")), QStringLiteral("10,00"));
        QCOMPARE(label(step, QStringLiteral("lblFalta")), QStringLiteral("0,00"));
        QCOMPARE(count(QStringLiteral("T_Caixa")), 0);
        f->press(Qt::Key_Return);
        QVERIFY(f->closed());
        QCOMPARE(storedPayments(), QStringLiteral("DINHEIRO 60,00/0,00, DINHEIRO 50,00/10,00"));
    }

    void theRefusalIsTold()
    {
        QPointer<frmPagamento> step = payingHundred();
        QVERIFY(step);
        f->press(Qt::Key_F2);
        f->type(QStringLiteral("120"));
        f->press(Qt::Key_Return);
        QCOMPARE(
            f->env->dialogs.lastText(),
            QStringLiteral("Em Cartão de Débito o valor não pode passar do que falta pagar, R$ 100,00."));
        QVERIFY(step);
    }

    void anOrderOfNothingSkipsTheStep()
    {
        f->openAndRecord({});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        QVERIFY(!shownWindow<frmPagamento>());
        QVERIFY(f->closed());
        QCOMPARE(storedPayments(), QString());
    }

    void closingRefusesPaymentsShortOfTheTotal()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        OrderSession session(app().Database, Platform::clock(), 12, app(), app());
        session.load();
        QCOMPARE(session.amountDue(), Money::fromCents(1600));
        const Outcome short1 = session.close({Payment{PaymentType::Debit, Money::fromCents(1599), Money()}});
        QCOMPARE(short1.step, Outcome::Step::Refused);
        QCOMPARE(short1.notice->text, QStringLiteral("Os pagamentos não cobrem o total a pagar."));
        QCOMPARE(count(QStringLiteral("T_Caixa")), 0);
        QCOMPARE(storedPayments(), QString());
        QVERIFY(session.close({Payment{PaymentType::Debit, Money::fromCents(1600), Money()}}).done());
        QCOMPARE(storedPayments(), QStringLiteral("DEBITO 16,00/0,00"));
    }
};

QTEST_MAIN(TestPayments)
#include "tst_payments.moc"
