#include "OrderSession.h"
#include "ParametersStore.h"
#include "Platform.h"
#include "RecordingPrinter.h"
#include "Recordset.h"
#include "SettingsFixture.h"
#include "Snapshot.h"
#include "frmZentrim.h"

#include <QLineEdit>
#include <QTest>

namespace {

void storeSupplier(const QString& name, const QString& phone)
{
    ParametersStore(app().Database).writeSupplier(name, phone);
    app().Settings.supplier = name;
    app().Settings.supplierPhone = phone;
}

// The lines of a bill printed now for table 7 with one beer.
QStringList printBill()
{
    {
        Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Produtos WHERE IdProduto = '101';"));
        rs.edit();
        rs.set(QStringLiteral("Descricao"), QStringLiteral("CERVEJA"));
        rs.set(QStringLiteral("Preco"), Money::fromCents(500));
        rs.set(QStringLiteral("Estoque"), 100.0);
        rs.update();
    }
    PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
    OrderSession o(app().Database, Platform::clock(), 7, app(), app());
    o.load();
    if (!o.isOpen() && !o.openWithWaiter(QStringLiteral("00")).done())
        return {QStringLiteral("the table did not open")};
    if (o.lines().count() == 0 &&
        (!o.chooseProduct(QStringLiteral("101"), 1).done() || !o.recordQuantity(QStringLiteral("1")).done()))
        return {QStringLiteral("nothing recorded")};
    if (!o.printBill().done() || printers.size() != 1)
        return {QStringLiteral("nothing printed")};
    QStringList lines = printers.last().text().split(QLatin1Char('\n'));
    for (QString& l : lines)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    return lines;
}

const QString Rule(48, QLatin1Char('-'));

// The bill's last line: the name from the first column, the phone ending in the 48th.
QString supplierLine(const QString& name, const QString& phone)
{
    return name + QString(48 - name.size() - phone.size(), QLatin1Char(' ')) + phone;
}

} // namespace

class TestZentrim : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFixture> f;
    QPointer<frmZentrim> form;

    QLineEdit* box(const QString& name) { return form->findChild<QLineEdit*>(name); }

    void typeTheCode(const QString& code)
    {
        for (QChar c : code)
            QTest::keyClick(f->map, c.toLatin1());
        form = shownWindow<frmZentrim>();
    }
    void replace(const QString& name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
    }

private slots:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        QVERIFY(f->openMap());
    }
    void cleanup()
    {
        form.clear();
        f.reset();
    }

    void theCodeOpensTheFormAndClosingSaves()
    {
        storeSupplier(QStringLiteral("ANTIGA"), QStringLiteral("(11) 1111-1111"));
        const QString code = app().config.supplierAccessCode;
        QCOMPARE(code.size(), 9);
        // One letter wrong at the end opens nothing.
        typeTheCode(code.left(8) +
                    (code.at(8) == QLatin1Char('A') ? QStringLiteral("B") : QStringLiteral("A")));
        QVERIFY(!form);
        typeTheCode(code.toLower());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Zentrim"));
        QVERIFY(!f->map->isEnabled());
        QCOMPARE(box(QStringLiteral("txtFabricante"))->text(), QStringLiteral("ANTIGA"));
        QCOMPARE(box(QStringLiteral("txtFoneFabricante"))->text(), QStringLiteral("(11) 1111-1111"));
        QCOMPARE(box(QStringLiteral("txtFabricante"))->maxLength(), 10);
        QCOMPARE(box(QStringLiteral("txtFoneFabricante"))->maxLength(), 14);
        snapshot(form, QStringLiteral("zentrim"));

        replace(QStringLiteral("txtFabricante"), QStringLiteral("Sistemas X"));
        replace(QStringLiteral("txtFoneFabricante"), QStringLiteral("(21) 2222-3333"));
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QVERIFY(f->map->isEnabled());
        const StoredParameters stored = ParametersStore(app().Database).read().value();
        QCOMPARE(stored.settings.supplier, QStringLiteral("Sistemas X"));
        QCOMPARE(stored.settings.supplierPhone, QStringLiteral("(21) 2222-3333"));
        QCOMPARE(app().Settings.supplier, QStringLiteral("Sistemas X"));

        const QStringList bill = printBill();
        QVERIFY2(bill.contains(supplierLine(QStringLiteral("Sistemas X"), QStringLiteral("(21) 2222-3333"))),
                 qPrintable(bill.join('\n')));
    }

    void clearedBoxesTakeTheLineOffTheNextBill()
    {
        storeSupplier(QStringLiteral("ANTIGA"), QStringLiteral("(11) 1111-1111"));
        QStringList bill = printBill();
        const int rules = int(bill.count(Rule));
        QVERIFY2(bill.contains(supplierLine(QStringLiteral("ANTIGA"), QStringLiteral("(11) 1111-1111"))),
                 qPrintable(bill.join('\n')));

        typeTheCode(app().config.supplierAccessCode);
        QVERIFY(form);
        replace(QStringLiteral("txtFabricante"), QString());
        replace(QStringLiteral("txtFoneFabricante"), QString());
        form->close();
        QTRY_VERIFY(!form);
        const StoredParameters stored = ParametersStore(app().Database).read().value();
        QCOMPARE(stored.settings.supplier, QString());
        QCOMPARE(stored.settings.supplierPhone, QString());

        bill = printBill();
        QCOMPARE(int(bill.count(Rule)), rules - 1);
        QVERIFY(!bill.join('\n').contains(QStringLiteral("ANTIGA")));
    }

    void thePhoneBoxTakesPhoneCharactersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and signs")
            << QStringLiteral("(11) 98-7.6/5%") << QStringLiteral("(11) 98-7.6/5%");
        QTest::newRow("letters dropped") << QStringLiteral("a1b2c3") << QStringLiteral("123");
        QTest::newRow("others dropped") << QStringLiteral("1,2;3*4+5#6_7") << QStringLiteral("1234567");
        QTest::newRow("fourteen at most")
            << QStringLiteral("123456789012345678") << QStringLiteral("12345678901234");
    }
    void thePhoneBoxTakesPhoneCharactersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        typeTheCode(app().config.supplierAccessCode);
        QVERIFY(form);
        replace(QStringLiteral("txtFoneFabricante"), typed);
        QCOMPARE(box(QStringLiteral("txtFoneFabricante"))->text(), shown);
        // The name box takes anything.
        replace(QStringLiteral("txtFabricante"), QStringLiteral("a,b;c*"));
        QCOMPARE(box(QStringLiteral("txtFabricante"))->text(), QStringLiteral("a,b;c*"));
    }
};

QTEST_MAIN(TestZentrim)
#include "tst_zentrim.moc"
