#include "PaymentModel.h"

#include <QTest>

namespace {

// "Cash 50,00 change 0,00" style, one line a payment, for comparing.
QString described(const std::vector<Payment>& payments)
{
    QStringList out;
    for (const Payment& p : payments)
        out << QStringLiteral("%1 %2/%3")
                   .arg(PaymentTypes::stored(p.type))
                   .arg(p.value.raw() / 100)
                   .arg(p.change.raw() / 100);
    return out.join(QStringLiteral(", "));
}

// Steps: "F1".."F5" choose a type, "=" accepts what the box offers, "/n"
// splits in n, "<" undoes; anything else is an amount typed then accepted.
// Returns the last refusal's text.
QString run(PaymentModel& m, const QStringList& steps)
{
    QString refusal;
    for (const QString& s : steps) {
        PaymentStep step;
        if (s.startsWith(u'F'))
            m.choose(PaymentTypes::All[size_t(s.mid(1).toInt() - 1)]);
        else if (s == u"=")
            step = m.pay(QString());
        else if (s.startsWith(u'/'))
            step = m.split(s.mid(1));
        else if (s == u"<")
            m.undo();
        else
            step = m.pay(s);
        if (step.notice)
            refusal = step.notice->text;
    }
    return refusal;
}

} // namespace

// The payment step's rules: what each key takes, what it refuses, and when
// the payments cover the bill.
class TestPaymentModel : public QObject
{
    Q_OBJECT
private slots:
    void payments_data()
    {
        QTest::addColumn<qint64>("totalCents");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("payments"); // type value/change, in cents
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("changeCents");

        QTest::newRow("Enter takes the whole total in cash")
            << qint64(4550) << QStringList{"="} << "DINHEIRO 4550/0" << true << "" << qint64(0);
        QTest::newRow("cash with change")
            << qint64(4550) << QStringList{"100,00"} << "DINHEIRO 10000/5450" << true << "" << qint64(5450);
        QTest::newRow("exact debit card")
            << qint64(4550) << QStringList{"F2", "="} << "DEBITO 4550/0" << true << "" << qint64(0);
        QTest::newRow("credit card typed exactly")
            << qint64(4550) << QStringList{"F3", "45,50"} << "CREDITO 4550/0" << true << "" << qint64(0);
        QTest::newRow("two types summing to the total")
            << qint64(10000) << QStringList{"F4", "60", "F1", "="} << "PIX 6000/0, DINHEIRO 4000/0" << true
            << "" << qint64(0);
        QTest::newRow("part cash, the rest by card with change refused")
            << qint64(10000) << QStringList{"30", "F3", "80"} << "DINHEIRO 3000/0" << false
            << "Em Cartão de Crédito o valor não pode passar do que falta pagar, R$ 70,00." << qint64(0);
        QTest::newRow("too little leaves the bill open")
            << qint64(10000) << QStringList{"60"} << "DINHEIRO 6000/0" << false << "" << qint64(0);
        QTest::newRow("split in 3, the last takes the cents")
            << qint64(10000) << QStringList{"/3", "=", "F2", "=", "F4", "="}
            << "DINHEIRO 3333/0, DEBITO 3333/0, PIX 3334/0" << true << "" << qint64(0);
        QTest::newRow("split part paid in cash with change")
            << qint64(10000) << QStringList{"/2", "F5", "=", "F1", "60"}
            << "OUTROS 5000/0, DINHEIRO 6000/1000" << true << "" << qint64(1000);
        QTest::newRow("split part in cash above the part gives change")
            << qint64(10000) << QStringList{"/3", "40", "F3", "=", "="}
            << "DINHEIRO 4000/667, CREDITO 3333/0, CREDITO 3334/0" << true << "" << qint64(0);
        QTest::newRow("split after a payment divides what is left")
            << qint64(10000) << QStringList{"F3", "40", "/3", "=", "=", "="}
            << "CREDITO 4000/0, CREDITO 2000/0, CREDITO 2000/0, CREDITO 2000/0" << true << "" << qint64(0);
        QTest::newRow("split in 1 refused")
            << qint64(10000) << QStringList{"/1"} << "" << false << "Informe de 2 a 20 partes." << qint64(0);
        QTest::newRow("split in 21 refused")
            << qint64(10000) << QStringList{"/21"} << "" << false << "Informe de 2 a 20 partes." << qint64(0);
        QTest::newRow("split of 2 cents in 3 refused")
            << qint64(2) << QStringList{"/3"} << "" << false << "O que falta pagar não se divide em 3 partes."
            << qint64(0);
        QTest::newRow("zero refused") << qint64(10000) << QStringList{"0"} << "" << false
                                      << "Informe um valor maior que zero." << qint64(0);
        QTest::newRow("no amount refused")
            << qint64(10000) << QStringList{"abc"} << "" << false << "Valor inválido." << qint64(0);
        QTest::newRow("a point for the decimals")
            << qint64(1250) << QStringList{"F2", "12.5"} << "DEBITO 1250/0" << true << "" << qint64(0);
        QTest::newRow("thousands as the box shows them")
            << qint64(123450) << QStringList{"1.234,50"} << "DINHEIRO 123450/0" << true << "" << qint64(0);
        QTest::newRow("undo takes the last payment back")
            << qint64(10000) << QStringList{"F2", "30", "<", "F3", "="} << "CREDITO 10000/0" << true << ""
            << qint64(0);
        QTest::newRow("undo before the split ends it") << qint64(9000) << QStringList{"20", "/2", "<", "="}
                                                       << "DINHEIRO 9000/0" << true << "" << qint64(0);
        QTest::newRow("nothing more once paid")
            << qint64(1000) << QStringList{"=", "F2", "5"} << "DINHEIRO 1000/0" << true << "" << qint64(0);
    }
    void payments()
    {
        QFETCH(qint64, totalCents);
        QFETCH(QStringList, steps);
        QFETCH(QString, payments);
        QFETCH(bool, complete);
        QFETCH(QString, refusal);
        QFETCH(qint64, changeCents);
        PaymentModel m(Money::fromCents(totalCents));
        QCOMPARE(run(m, steps), refusal);
        QCOMPARE(described(m.payments()), payments);
        QCOMPARE(m.complete(), complete);
        QCOMPARE(m.change(), Money::fromCents(changeCents));
        // Whatever was taken, the rest is what the payments leave.
        const Money left = Money::fromCents(totalCents) - settledBy(m.payments());
        QCOMPARE(m.remaining(), left);
    }

    void theBoxOffersEachPartInTurn()
    {
        PaymentModel m(Money::fromCents(10000));
        QCOMPARE(m.proposed(), Money::fromCents(10000));
        QVERIFY(!m.split(QStringLiteral("3")).notice);
        QCOMPARE(m.parts(), 3);
        QList<std::pair<int, Money>> offered;
        while (!m.complete()) {
            offered.append({m.part(), m.proposed()});
            m.pay(QString());
        }
        const QList<std::pair<int, Money>> expected = {
            {1, Money::fromCents(3333)}, {2, Money::fromCents(3333)}, {3, Money::fromCents(3334)}};
        QCOMPARE(offered, expected);
    }
};

QTEST_GUILESS_MAIN(TestPaymentModel)
#include "tst_paymentmodel.moc"
