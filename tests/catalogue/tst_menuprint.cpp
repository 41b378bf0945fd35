#include "CatalogueFixture.h"
#include "MenuPrint.h"
#include "RecordingPrinter.h"

namespace {
const QString Rule = QString(48, QLatin1Char('='));
} // namespace

// The printed menu, line by line, through a recording printer.
class TestMenuPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;
    std::unique_ptr<PrinterRecorder> printer;
    const QList<MenuGroup> all{
        {1, QStringLiteral("BEBIDAS")}, {2, QStringLiteral("PRATOS")}, {3, QStringLiteral("DOCES")}};

    QStringList printedLines() const
    {
        QStringList lines = printer->last().text().split(QLatin1Char('\n'));
        lines.removeLast();
        for (QString& l : lines)
            l = l.trimmed();
        return lines;
    }

private slots:
    void init()
    {
        f = std::make_unique<CatalogueFixture>();
        printer = std::make_unique<PrinterRecorder>();
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        f->setProduct(QStringLiteral("101"), QStringLiteral("CERVEJA"), Money::fromCents(500));
        f->setProduct(QStringLiteral("102"), QStringLiteral("ÁGUA"), Money::fromCents(300));
        f->setProduct(QStringLiteral("103"), QStringLiteral("VINHO DA CASA"), Money::fromCents(123450));
        f->setProduct(QStringLiteral("301"), QStringLiteral("PUDIM"), Money::fromCents(850));
        // A slot whose name was rubbed out is no product.
        f->setProduct(QStringLiteral("302"), QString(), Money::fromCents(100));
    }
    void cleanup()
    {
        printer.reset();
        f.reset();
    }

    void withPrices()
    {
        const Notice result = PrintMenu(f->db(), app(), all, true);
        QCOMPARE(result.text, QStringLiteral("Impressao realizada com sucesso"));
        const QStringList expected = {
            "BAR DO ZÉ",
            "CARDÁPIO",
            "",
            "BEBIDAS",
            Rule,
            // Description order, accents aside; the price closes the 48 columns.
            "ÁGUA ...................................... 3,00",
            "CERVEJA ................................... 5,00",
            "VINHO DA CASA ......................... 1.234,50",
            // The group without products is left out.
            "",
            "DOCES",
            Rule,
            "PUDIM ..................................... 8,50",
        };
        QCOMPARE(printedLines(), expected);
        for (const QString& line : printedLines().mid(5, 3))
            QCOMPARE(line.size(), 48);
        const PrintedDocument& doc = printer->last().document;
        QCOMPARE(doc.kind, QStringLiteral("Cardapio"));
        // The title centred over the 48 columns, in 14-point bold; the group names bold.
        QVERIFY(doc.lines[0].font.bold);
        QCOMPARE(doc.lines[0].font.size, 14.0);
        const int titleWidth = RecordingPrinter::charWidth(14) * 9;
        QCOMPARE(doc.lines[0].x, (48 * RecordingPrinter::charWidth(10) - titleWidth) / 2);
        QVERIFY(doc.lines[3].font.bold);
        QVERIFY(!doc.lines[5].font.bold);
    }

    void withoutPricesAndInTheScreensOrder()
    {
        PrintMenu(f->db(), app(), {{3, QStringLiteral("DOCES")}, {1, QStringLiteral("BEBIDAS")}}, false);
        const QStringList expected = {"BAR DO ZÉ", "CARDÁPIO", "",   "DOCES", Rule,      "PUDIM",
                                      "",          "BEBIDAS",  Rule, "ÁGUA",  "CERVEJA", "VINHO DA CASA"};
        QCOMPARE(printedLines(), expected);
    }

    void theMarginMovesTheMenuRight()
    {
        app().Settings.leftMargin = 2;
        PrintMenu(f->db(), app(), {{3, QStringLiteral("DOCES")}}, true);
        const QStringList lines = printer->last().text().split(QLatin1Char('\n'));
        QCOMPARE(lines[3], QStringLiteral("  DOCES"));
        QCOMPARE(lines[5], QStringLiteral("  PUDIM ..................................... 8,50"));
    }

    void nothingToPrint_data()
    {
        QTest::addColumn<QList<MenuGroup>>("groups");
        QTest::newRow("no group ticked") << QList<MenuGroup>{};
        QTest::newRow("only groups without products") << QList<MenuGroup>{{2, QStringLiteral("PRATOS")}};
    }
    void nothingToPrint()
    {
        QFETCH(QList<MenuGroup>, groups);
        const Notice result = PrintMenu(f->db(), app(), groups, true);
        QCOMPARE(result.text, QStringLiteral("Não há produtos cadastrados nos grupos marcados."));
        QCOMPARE(result.title, QStringLiteral("Imprimir Cardápio"));
        QCOMPARE(printer->size(), 0);
    }

    void aFailureCancelsTheDocument_data()
    {
        QTest::addColumn<int>("printers");
        QTest::addColumn<QString>("endError");
        QTest::addColumn<QString>("why");
        QTest::newRow("no printer") << 0 << ""
                                    << "não há impressora instalada";
        QTest::newRow("the printer refuses the job") << 1 << "sem papel"
                                                     << "sem papel";
    }
    void aFailureCancelsTheDocument()
    {
        QFETCH(int, printers);
        QFETCH(QString, endError);
        QFETCH(QString, why);
        printer->setCount(printers);
        printer->failEnd(endError);
        const Notice result = PrintMenu(f->db(), app(), all, true);
        QCOMPARE(result.text,
                 QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada\n") + why);
        QCOMPARE(result.title, QStringLiteral("Impossível Imprimir Cardápio"));
        if (printer->size() > 0)
            QVERIFY(!printer->last().ended());
    }
};

QTEST_MAIN(TestMenuPrint)
#include "tst_menuprint.moc"
