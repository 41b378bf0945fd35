#include "AppState.h"
#include "BillLayout.h"
#include "MesaFixture.h"
#include "OrderSession.h"
#include "Pix.h"
#include "PixStore.h"
#include "RecordingPrinter.h"

#include <functional>

using Setup = std::function<void(MesaFixture&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

// The bill's settings and order of the fixture below, changed by each case.
void baseSettings()
{
    Parameters& p = app().Settings;
    p = Parameters();
    p.businessName = QStringLiteral("RESTAURANTE BOA MESA");
    p.address1 = QStringLiteral("RUA DAS FLORES, 123 - CENTRO");
    p.address2 = QStringLiteral("SÃO PAULO - SP");
    p.phrase1 = QStringLiteral("OBRIGADO PELA PREFERÊNCIA");
    p.phrase2 = QStringLiteral("VOLTE SEMPRE");
    app().ServicePercent = 10;
    app().CoverAmount = Money::fromUnits(5);
}

// Each printed line as "size text", blanks at the end left out.
QStringList printed(const RecordedPrint& print)
{
    const QStringList rows = print.text().split(QLatin1Char('\n'));
    QStringList out;
    for (int i = 0; i < print.document.lines.size(); ++i) {
        QString row = rows.value(i);
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        const QString size = QString::number(print.document.lines[i].font.size);
        out << (row.isEmpty() ? size : size + QLatin1Char(' ') + row);
    }
    return out;
}

} // namespace

// The bill as text: each piece of the layout by a table of cases, then whole
// bills printed from an order through the scratch table and compared line
// by line with what the paper must say.
class TestBillLayout : public QObject
{
    Q_OBJECT

private slots:
    void templatesAreTheirWidth()
    {
        QCOMPARE(BillLayout::orderLine(QStringLiteral("000001"), QDate(2026, 1, 2), QTime(3, 4, 5)).size(),
                 48);
        QCOMPARE(BillLayout::tableLine(QStringLiteral("001"), QStringLiteral("00"), {}, 0).size(), 49);
        for (const QString& caption :
             {BillLayout::SubTotalCaption, BillLayout::DeductionCaption, BillLayout::ServiceCaption,
              BillLayout::CoverCaption, BillLayout::DiscountCaption, BillLayout::TotalCaption})
            QCOMPARE(caption.size(), 38);
    }

    void theOrderLine_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("line");
        QTest::newRow("evening") << "000123" << QDate(2026, 12, 31) << QTime(20, 15, 0)
                                 << "Pedido: 000123   Data/Hora: 31/12/2026  20:15:00";
        QTest::newRow("morning, early year") << "000001" << QDate(987, 3, 5) << QTime(8, 5, 9)
                                             << "Pedido: 000001   Data/Hora: 05/03/0987  08:05:09";
    }
    void theOrderLine()
    {
        QFETCH(QString, order);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, line);
        QCOMPARE(BillLayout::orderLine(order, date, time), line);
    }

    void theTableLine_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("line");
        QTest::newRow("a waiter") << "05"
                                  << " JOÃO" << 3 << "Mesa: 007   Garcom: 05 JOÃO           Itens:   3 ";
        QTest::newRow("the house has no name")
            << "00"
            << " CASA" << 12 << "Mesa: 007   Garcom: 00                Itens:  12 ";
        QTest::newRow("a long name gives its first 11 letters")
            << "24"
            << " MARIA APARECIDA" << 500 << "Mesa: 007   Garcom: 24 MARIA APARE    Itens: 500 ";
        QTest::newRow("a count of five digits keeps its last four")
            << "05"
            << " JOÃO" << 12345 << "Mesa: 007   Garcom: 05 JOÃO           Itens:2345 ";
    }
    void theTableLine()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, label);
        QFETCH(int, items);
        QFETCH(QString, line);
        QCOMPARE(BillLayout::tableLine(QStringLiteral("007"), waiter, label, items), line);
    }

    void amountsEndInColumn48_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << BillLayout::TotalCaption << "85,85"
                               << "(=)           --->   TOTAL A PAGAR R$      85,85";
        QTest::newRow("ten columns") << BillLayout::SubTotalCaption << "998.990,01"
                                     << "(=)                      SUB-TOTAL R$ 998.990,01";
        // Wider values take blanks from the caption's widest gap, never digits.
        QTest::newRow("a negative million") << BillLayout::TotalCaption << "-1.098.907,72"
                                            << "(=)        --->   TOTAL A PAGAR R$ -1.098.907,72";
        QTest::newRow("the widest total") << BillLayout::TotalCaption << "-1.093.995.058,95"
                                          << "(=)    --->   TOTAL A PAGAR R$ -1.093.995.058,95";
        QTest::newRow("the largest sub-total") << BillLayout::SubTotalCaption << "499.495.005,00"
                                               << "(=)                  SUB-TOTAL R$ 499.495.005,00";
        QTest::newRow("a wide deduction") << BillLayout::DeductionCaption << "993.995.315,94"
                                          << "(-)        ABATIMENTO DA CONTA R$ 993.995.315,94";
    }
    void amountsEndInColumn48()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, line);
        const QString made = BillLayout::amountLine(caption, value);
        QCOMPARE(made, line);
        QCOMPARE(made.size(), 48);
    }

    void theCoverFigureEndsInColumn14_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("caption");
        QTest::newRow("5") << 5 << "(+)          5% DE COVER ARTISTICO R$ ";
        QTest::newRow("10") << 10 << "(+)         10% DE COVER ARTISTICO R$ ";
        QTest::newRow("255") << 255 << "(+)        255% DE COVER ARTISTICO R$ ";
        QTest::newRow("0") << 0 << "(+)          0% DE COVER ARTISTICO R$ ";
    }
    void theCoverFigureEndsInColumn14()
    {
        QFETCH(int, percent);
        QFETCH(QString, caption);
        QCOMPARE(BillLayout::coverCaption(percent), caption);
    }

    void phrasesAreCentred_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("column"); // where it starts, from 1
        QTest::newRow("even length") << "VOLTE SEMPRE" << 19;
        QTest::newRow("odd length, 12.5 to the even 12") << "OBRIGADO PELA PREFERÊNCIA" << 12;
        QTest::newRow("odd length, 22.5 to the even 22") << "VOLTE" << 22;
        QTest::newRow("one letter, 24.5 to 24") << "X" << 24;
        QTest::newRow("35 letters, 7.5 to 8") << "12345678901234567890123456789012345" << 8;
    }
    void phrasesAreCentred()
    {
        QFETCH(QString, phrase);
        QFETCH(int, column);
        const QString line = BillLayout::centred(phrase);
        QCOMPARE(line.size(), 47);
        QCOMPARE(line.indexOf(phrase) + 1, column);
        QCOMPARE(line.trimmed(), phrase);
    }

    void aPhraseStopsAtColumn47()
    {
        const QString phrase(60, QLatin1Char('A'));
        const QString line = BillLayout::centred(phrase);
        QCOMPARE(line, QString(47, QLatin1Char('A')));
    }

    void theSupplierLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << "ZENTRIM SISTEMAS"
                              << "(11) 5555-0101"
                              << "ZENTRIM SISTEMAS                  (11) 5555-0101";
        QTest::newRow("name only") << "ZENTRIM SISTEMAS"
                                   << ""
                                   << "ZENTRIM SISTEMAS                                ";
        QTest::newRow("phone only") << ""
                                    << "5555-0101"
                                    << "                                       5555-0101";
        QTest::newRow("neither") << ""
                                 << "" << QString(48, QLatin1Char(' '));
        QTest::newRow("the phone overwrites a long name")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"
            << "5555-0101"
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM5555-0101";
    }
    void theSupplierLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, line);
        QCOMPARE(BillLayout::supplierLine(name, phone), line);
    }

    // With a Pix key the bill ends with its code drawn square under the
    // columns, then the same payload as text, 48 columns a line.
    void thePixCodeEndsTheBill()
    {
        MesaFixture f;
        baseSettings();
        PixStore(app().Database)
            .write({QStringLiteral("caixa@boamesa.com.br"), QStringLiteral("Boa Mesa"),
                    QStringLiteral("São Paulo")});
        PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
        OrderSession o(app().Database, f.env->clock, 7, app(), app());
        o.load();
        QVERIFY(o.openWithWaiter(QStringLiteral("5")).done());
        QVERIFY(o.chooseProduct(QStringLiteral("101"), 1).done());
        QVERIFY(o.recordQuantity(QStringLiteral("3")).done());
        QVERIFY(o.printBill().done());
        const QString payload =
            Pix::forBill(QStringLiteral("caixa@boamesa.com.br"), QStringLiteral("Boa Mesa"),
                         QStringLiteral("São Paulo"), o.bill().total, o.orderNumber());
        QVERIFY(payload.contains(QStringLiteral("5405") + QStringLiteral("21.50")));
        QStringList text;
        for (qsizetype at = 0; at < payload.size(); at += 48)
            text << QStringLiteral("8 ") + payload.mid(at, 48);
        const QStringList lines = printed(printers.last());
        QCOMPARE(lines.mid(lines.size() - text.size() - 1), QStringList{"8 Pix copia e cola:"} + text);

        const PrintedDocument& d = printers.last().document;
        QVERIFY(!d.boxes.isEmpty());
        QRect drawn;
        for (const PrintedBox& b : d.boxes)
            drawn |= QRect(b.from, b.to);
        // Square, within the frame, between the supplier's line and the text.
        QCOMPARE(drawn.width(), drawn.height());
        QVERIFY(drawn.left() >= 0 && drawn.right() <= int(d.width));
        const PrintedLine& caption = d.lines[d.lines.size() - text.size() - 1];
        QVERIFY(drawn.bottom() < caption.y);
        QVERIFY(drawn.top() > d.lines[d.lines.size() - text.size() - 2].y);
    }

    void wholeBills_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("bill");
        const QStringList head = {
            "10 RESTAURANTE BOA MESA",
            "10 RUA DAS FLORES, 123 - CENTRO",
            "10 SÃO PAULO - SP",
            "8 ------------------------------------------------",
            "8",
            "8 Pedido: 000123   Data/Hora: 31/12/2026  20:15:00",
            "8 Cliente: MARIA",
        };
        const QStringList products = {
            "8",
            "8 Cod. Descricao        Qtde.  Vl. Unit.     Total",
            "8 ------------------------------------------------",
            "8 012  CAFE EXPRESSO",
            "8                          3 x   4,50 =      13,50",
            "8 101  CERVEJA",
            "8                          4 x   5,00 =      20,00",
            "8 305  PORCAO 26",
            "8                          2 x  20,00 =      40,00",
            "8 ------------------------------------------------",
        };
        const QStringList foot = {
            "8",
            "9            OBRIGADO PELA PREFERÊNCIA",
            "9                   VOLTE SEMPRE",
            "9",
        };
        const QString waiterLine = "8 Mesa: 007   Garcom: 05 JOAO           Itens:   3";
        const QStringList block = {
            "8 (=)                      SUB-TOTAL R$      73,50",
            "8 (+)                      SERVIÇOS  R$       7,35",
            "8 (+)          5% DE COVER ARTISTICO R$       5,00",
            "8",
            "8 (=)           --->   TOTAL A PAGAR R$      85,85",
        };

        QTest::newRow("margin 0") << Setup([](MesaFixture&) {}) << QStringLiteral("5") << QStringLiteral("")
                                  << QStringLiteral("")
                                  << head + QStringList{waiterLine} + products + block + foot;

        QTest::newRow("margin 3") << Setup([](MesaFixture&) { app().Settings.leftMargin = 3; })
                                  << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("")
                                  << QStringList{
                                         "10 RESTAURANTE BOA MESA",
                                         "10 RUA DAS FLORES, 123 - CENTRO",
                                         "10 SÃO PAULO - SP",
                                         "8 ###------------------------------------------------",
                                         "8",
                                         "8 ###Pedido: 000123   Data/Hora: 31/12/2026  20:15:00",
                                         "8 ###Cliente: MARIA",
                                         "8 ###Mesa: 007   Garcom: 05 JOAO           Itens:   3",
                                         "8",
                                         "8 ###Cod. Descricao        Qtde.  Vl. Unit.     Total",
                                         "8 ###------------------------------------------------",
                                         "8 ###012  CAFE EXPRESSO",
                                         "8 ###                         3 x   4,50 =      13,50",
                                         "8 ###101  CERVEJA",
                                         "8 ###                         4 x   5,00 =      20,00",
                                         "8 ###305  PORCAO 26",
                                         "8 ###                         2 x  20,00 =      40,00",
                                         "8 ###------------------------------------------------",
                                         "8 ###(=)                      SUB-TOTAL R$      73,50",
                                         "8 ###(+)                      SERVIÇOS  R$       7,35",
                                         "8 ###(+)          5% DE COVER ARTISTICO R$       5,00",
                                         "8",
                                         "8 ###(=)           --->   TOTAL A PAGAR R$      85,85",
                                         "8",
                                         "9 ###           OBRIGADO PELA PREFERÊNCIA",
                                         "9 ###                  VOLTE SEMPRE",
                                         "9 ###",
                                     };

        QTest::newRow("the house") << Setup([](MesaFixture&) {}) << QStringLiteral("0") << QStringLiteral("")
                                   << QStringLiteral("")
                                   << head +
                                          QStringList{"8 Mesa: 007   Garcom: 00                Itens:   3"} +
                                          products +
                                          QStringList{
                                              "8 (=)                      SUB-TOTAL R$      73,50",
                                              "8 (+)          5% DE COVER ARTISTICO R$       5,00",
                                              "8",
                                              "8 (=)           --->   TOTAL A PAGAR R$      78,50",
                                          } +
                                          foot;

        QTest::newRow("a deduction and no service")
            << Setup([](MesaFixture&) { app().ServicePercent = 0; }) << QStringLiteral("5")
            << QStringLiteral("10") << QStringLiteral("")
            << head + QStringList{waiterLine} + products +
                   QStringList{
                       "8 (=)                      SUB-TOTAL R$      73,50",
                       "8 (-)            ABATIMENTO DA CONTA R$      10,00",
                       "8 (+)          5% DE COVER ARTISTICO R$       5,00",
                       "8",
                       "8 (=)           --->   TOTAL A PAGAR R$      68,50",
                   } +
                   foot;

        QTest::newRow("no charges: no sub-total, even with a discount")
            << Setup([](MesaFixture&) {
                   app().CoverAmount = Money();
                   app().ServicePercent = 0;
               })
            << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("3,5")
            << head + QStringList{waiterLine} + products +
                   QStringList{
                       "8 (-)                      DESCONTO  R$       3,50",
                       "8",
                       "8 (=)           --->   TOTAL A PAGAR R$      70,00",
                   } +
                   foot;

        QStringList longAddress = head;
        longAddress[1] = "10 AVENIDA DOS TRABALHADORES DO PORTO, 12";
        QTest::newRow("a long address") << Setup([](MesaFixture&) {
            app().Settings.address1 = QStringLiteral("AVENIDA DOS TRABALHADORES DO PORTO, 1234 - SL");
        }) << QStringLiteral("5") << QStringLiteral("")
                                        << QStringLiteral("")
                                        << longAddress + QStringList{waiterLine} + products + block + foot;

        QStringList noAddress = head;
        noAddress.removeAt(2);
        noAddress.removeAt(1);
        QTest::newRow("no address, no phrases")
            << Setup([](MesaFixture&) {
                   app().Settings.address1.clear();
                   app().Settings.address2.clear();
                   app().Settings.phrase1.clear();
                   app().Settings.phrase2.clear();
               })
            << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("")
            << noAddress + QStringList{waiterLine} + products + block + QStringList{"8", "9"};

        QStringList cover10 = block;
        cover10[2] = "8 (+)         10% DE COVER ARTISTICO R$      10,00";
        cover10[4] = "8 (=)           --->   TOTAL A PAGAR R$      90,85";
        QTest::newRow("cover 10") << Setup([](MesaFixture&) { app().CoverAmount = Money::fromUnits(10); })
                                  << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("")
                                  << head + QStringList{waiterLine} + products + cover10 + foot;

        QTest::newRow("four blank lines")
            << Setup([](MesaFixture&) { app().Settings.blankLines = 4; }) << QStringLiteral("5")
            << QStringLiteral("") << QStringLiteral("")
            << head + QStringList{waiterLine} + products + block + foot + QStringList{"9", "9", "9", "9"};

        QStringList wideMargin;
        for (const QString& l : head + QStringList{waiterLine} + products + block + foot) {
            // The margin marks every line but the header's and the empty ones.
            const bool marked = !l.startsWith(QLatin1String("10 ")) && l.contains(QLatin1Char(' '));
            wideMargin << (marked ? l.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" #####") +
                                        l.section(QLatin1Char(' '), 1)
                                  : l);
        }
        wideMargin.last() = QStringLiteral("8.5 #####------------------------------------------------");
        wideMargin << QStringLiteral("9 #####ZENTRIM SISTEMAS DE AUTOMACAO     (11) 5555-0101");
        QTest::newRow("margin 5 and a supplier: the paper takes 53 columns") << Setup([](MesaFixture&) {
            app().Settings.leftMargin = 5;
            app().Settings.supplier = QStringLiteral("ZENTRIM SISTEMAS DE AUTOMAÇÃO");
            app().Settings.supplierPhone = QStringLiteral("(11) 5555-0101");
        }) << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("") << wideMargin;

        QStringList supplier = foot;
        supplier.removeLast();
        supplier << "8.5 ------------------------------------------------"
                 << "9 ZENTRIM SISTEMAS DE AUTOMACAO     (11) 5555-0101";
        QTest::newRow("a supplier name and phone")
            << Setup([](MesaFixture&) {
                   app().Settings.supplier = QStringLiteral("ZENTRIM SISTEMAS DE AUTOMAÇÃO");
                   app().Settings.supplierPhone = QStringLiteral("(11) 5555-0101");
               })
            << QStringLiteral("5") << QStringLiteral("") << QStringLiteral("")
            << head + QStringList{waiterLine} + products + block + supplier;
    }
    void wholeBills()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, waiter);
        QFETCH(QString, deduction);
        QFETCH(QString, discount);
        QFETCH(QStringList, bill);
        MesaFixture f;
        baseSettings();
        f.setProduct(QStringLiteral("012"), QStringLiteral("CAFÉ EXPRESSO"), Money::fromCents(450));
        f.setMaxOrder(122);
        setup(f);
        PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
        OrderSession o(app().Database, f.env->clock, 7, app(), app());
        o.load();
        QVERIFY(o.openWithWaiter(waiter).done());
        // Recorded out of code order; the bill sorts them.
        for (const auto& [code, quantity] :
             {std::pair{"305", "2"}, std::pair{"012", "3"}, std::pair{"101", "4"}}) {
            QVERIFY(o.chooseProduct(QString::fromLatin1(code), code[0] - '0').done());
            QVERIFY(o.recordQuantity(QString::fromLatin1(quantity)).done());
        }
        o.setResponsible(QStringLiteral("Maria"));
        if (!deduction.isEmpty()) {
            QVERIFY(o.beginDeduction().done());
            QVERIFY(o.enterDeduction(deduction).done());
        }
        if (!discount.isEmpty())
            QVERIFY(o.enterDiscount(discount).done());

        QVERIFY(o.printBill().done());
        QCOMPARE(printers.size(), 1);
        QVERIFY(printers.last().ended());
        QCOMPARE(printed(printers.last()), bill);
        const PrintedDocument& document = printers.last().document;
        for (const PrintedLine& line : document.lines) {
            QCOMPARE(line.font.name, QStringLiteral("Courier new"));
            // Every character lands on the paper.
            for (const PrintedText& t : line.texts) {
                QString shown = t.text;
                while (shown.endsWith(QLatin1Char(' ')))
                    shown.chop(1);
                QVERIFY2(t.x + shown.size() * RecordingPrinter::charWidth(line.font.size) <= document.width,
                         qPrintable(t.text));
            }
        }
        // The scratch table is emptied after a good print.
        QCOMPARE(f.row(QStringLiteral("SELECT * FROM T_Nota;")).recordCount(), 0);
    }
};

QTEST_MAIN(TestBillLayout)
#include "tst_billlayout.moc"
