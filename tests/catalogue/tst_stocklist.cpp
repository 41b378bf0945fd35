/*
 * Checks the lines, fonts and outcome of PrintStockList by letting it print into a recorder. Each
 * test starts from a new fixture and recorder made in init, sets products, settings or a failure,
 * runs the print, and then reads the returned Notice and the recorder's last document. The layout
 * tests compare printed lines, so their expected texts depend on the business settings written in
 * init. The failure tests look at the message and at how the document was closed.
 */
#include "CatalogueFixture.h"
#include "RecordingPrinter.h"
#include "StockList.h"

namespace {

// Printed above and below the heading. The margin test puts its marks in front, so this holds the
// dashes alone.
const QString Dashes = QString(48, QLatin1Char('-'));
const QString Heading = printedAt({{1, "Cod."}, {6, "Descricao"}, {32, "Est."}, {42, "Vendas"}});

} // namespace

// The printed stock list, line by line, through a recording printer.
class TestStockList : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;
    // Made anew for each test, so size() counts the documents of that test alone.
    std::unique_ptr<PrinterRecorder> printer;

    QStringList printedLines() const
    {
        // The recorded text ends in a line break, so "a\nb\n" splits into "a", "b" and an empty
        // piece. Empty pieces in the middle stay, because blank lines are part of the layout.
        QStringList lines = printer->last().text().split(QLatin1Char('\n'));
        lines.removeLast(); // after the last "\n"
        return lines;
    }

private slots:
    void init()
    {
        f = std::make_unique<CatalogueFixture>();
        printer = std::make_unique<PrinterRecorder>();
        // Qt Test runs init before each test and each data row. All four settings are written
        // again here, so a margin of 5 or a cleared address2 does not reach the next test.
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        app().Settings.address1 = QStringLiteral("RUA DAS FLORES, 123 - CENTRO - SÃO PAULO - SP");
        app().Settings.address2 = QStringLiteral("FONE 5555-0101");
        app().Settings.leftMargin = 0;
    }
    void cleanup()
    {
        printer.reset();
        f.reset();
    }

    void theWholeListLineByLine()
    {
        // The last two numbers are printed under "Est." and "Vendas". The totals add quantities,
        // not prices: 10 - 2 + 1000 = 1008 and 3 + 1250 + 0 = 1253, shown with two decimals.
        f->setProduct(QStringLiteral("000"), QStringLiteral("CERVEJA"), Money::fromCents(500), 10, 3);
        f->setProduct(QStringLiteral("101"), QStringLiteral("REFRIGERANTE DE LIMÃO EM LATA 350ML"),
                      Money::fromCents(450), -2, 1250);
        f->setProduct(QStringLiteral("999"), QStringLiteral("ÁGUA"), Money::fromCents(300), 1000, 0);
        const Notice result = PrintStockList(f->db(), app());
        QCOMPARE(result.text, QStringLiteral("Impressao realizada com sucesso"));
        QCOMPARE(result.title, QString());
        QCOMPARE(result.kind, Notice::Kind::Information);
        QCOMPARE(printer->size(), 1);
        QVERIFY(printer->last().ended());
        const QStringList expected = {
            "BAR DO ZÉ",
            // The address is cut to 38 characters.
            "RUA DAS FLORES, 123 - CENTRO - SÃO PAU",
            "FONE 5555-0101",
            Dashes,
            "",
            Heading,
            Dashes,
            printedAt({{1, "000"}, {6, "CERVEJA"}, {32, " 10"}, {42, " 3"}}),
            // The description is cut to 25; a negative number takes its sign place.
            printedAt({{1, "101"}, {6, "REFRIGERANTE DE LIMÃO EM "}, {32, "-2"}, {42, " 1250"}}),
            printedAt({{1, "999"}, {6, "ÁGUA"}, {32, " 1000"}, {42, " 0"}}),
            "",
            printedAt({{32, "Total"}, {42, "Total"}}),
            printedAt({{32, "1.008,00"}, {42, "1.253,00"}}),
        };
        QCOMPARE(printedLines(), expected);
        // The header in 10 points, the list in 8, all in Courier.
        const PrintedDocument& doc = printer->last().document;
        QCOMPARE(doc.kind, QStringLiteral("Estoque"));
        // The indexes follow the printed lines: 0 to 2 are the name and both addresses, and 3 is
        // the first row of dashes, where the smaller font begins. Another header line would shift
        // them.
        QCOMPARE(doc.lines[0].font.size, 10.0);
        QCOMPARE(doc.lines[2].font.size, 10.0);
        QCOMPARE(doc.lines[3].font.size, 8.0);
        QCOMPARE(doc.lines.last().font.size, 8.0);
        for (const PrintedLine& line : doc.lines)
            QCOMPARE(line.font.name, QStringLiteral("Courier new"));
    }

    void anEmptyCatalogue()
    {
        // Without a second address its line is left out, not printed blank, so the dashes directly
        // follow the first address. The totals are printed even with no product set.
        app().Settings.address2.clear();
        PrintStockList(f->db(), app());
        const QStringList expected = {"BAR DO ZÉ",
                                      "RUA DAS FLORES, 123 - CENTRO - SÃO PAU",
                                      Dashes,
                                      "",
                                      Heading,
                                      Dashes,
                                      "",
                                      printedAt({{32, "Total"}, {42, "Total"}}),
                                      printedAt({{32, "0,00"}, {42, "0,00"}})};
        QCOMPARE(printedLines(), expected);
    }

    void theMarginStandsBeforeTheDashes_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("dashes");
        // Each unit of margin shows as one "#": a margin of 3 gives "###" and then all 48 dashes,
        // 51 characters in all, so the row grows and is not cut.
        QTest::newRow("none") << 0 << Dashes;
        QTest::newRow("three") << 3 << "###" + Dashes;
        QTest::newRow("five") << 5 << "#####" + Dashes;
    }
    void theMarginStandsBeforeTheDashes()
    {
        QFETCH(int, margin);
        QFETCH(QString, dashes);
        app().Settings.leftMargin = margin;
        f->setProduct(QStringLiteral("000"), QStringLiteral("CERVEJA"), Money::fromCents(500), 10, 3);
        PrintStockList(f->db(), app());
        const QStringList lines = printedLines();
        // These indexes need both address lines, as init leaves them: 3 and 6 are the dashes, 5
        // the heading and 7 the first product.
        QCOMPARE(lines[3], dashes);
        QCOMPARE(lines[6], dashes);
        // Only there: the rest keeps its columns.
        QCOMPARE(lines[5], Heading);
        QCOMPARE(lines[7], printedAt({{1, "000"}, {6, "CERVEJA"}, {32, " 10"}, {42, " 3"}}));
    }

    void aFailureCancelsTheDocument_data()
    {
        QTest::addColumn<int>("printers");
        QTest::addColumn<QString>("endError");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("why");
        // With no printer, no document is begun. A printer that refuses at the end leaves one
        // behind, begun but not ended.
        QTest::newRow("no printer") << 0 << "" << 0 << "não há impressora instalada";
        QTest::newRow("the printer refuses the job")
            << 1 << "impressora desligada" << 1 << "impressora desligada";
    }
    void aFailureCancelsTheDocument()
    {
        QFETCH(int, printers);
        QFETCH(QString, endError);
        QFETCH(int, documents);
        QFETCH(QString, why);
        // Both must be set before printing. The text given to failEnd comes back as the second
        // line of the message.
        printer->setCount(printers);
        printer->failEnd(endError);
        const Notice result = PrintStockList(f->db(), app());
        QCOMPARE(result.text,
                 QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada\n") + why);
        QCOMPARE(result.title, QStringLiteral("Impossível Imprimir Nota"));
        QCOMPARE(printer->size(), documents);
        // With no document begun there is no last one to ask.
        if (documents > 0)
            QVERIFY(!printer->last().ended());
    }

    void aDatabaseFailureCancelsTheDocument()
    {
        // The reading fails here while a printer is available. The count of 1 shows that the
        // document had already been begun, so it has to be killed.
        f->db().close();
        const Notice result = PrintStockList(f->db(), app());
        QCOMPARE(result.title, QStringLiteral("Impossível Imprimir Nota"));
        QCOMPARE(printer->size(), 1);
        QVERIFY(printer->last().killed());
    }
};

// Supplies main, which runs the private slots as tests. The moc output is included below because
// the Q_OBJECT class stands in a source file.
QTEST_MAIN(TestStockList)
#include "tst_stocklist.moc"
