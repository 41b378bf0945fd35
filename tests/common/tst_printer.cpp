#include "FakePlatform.h"
#include "RecordingPrinter.h"
#include "printer/PaintedPrinter.h"
#include "printer/Printers.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Script = std::function<void(Printer&)>;
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(PrintItem)

namespace {

constexpr double MmPerInch = 25.4;

QPageLayout receiptLayout()
{
    return QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
}

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void printCentred(Printer& p, const QString& text)
{
    p.setCurrentX((p.scaleWidth() - p.textWidth(text)) / 2);
    p.print({text});
}

// A receipt of 48 columns in the shape of a bill, with a ruler to count them by.
void printSampleBill(Printer& p)
{
    const QString dashes(48, u'-');
    const QString ruler = QStringLiteral("123456789012345678901234567890123456789012345678");
    p.setFontName(QStringLiteral("Courier new"));

    p.setFontSize(10);
    p.setBold(true);
    const int top = p.currentY();
    printCentred(p, QStringLiteral("RESTAURANTE EXEMPLO"));
    p.setBold(false);
    p.print({QStringLiteral("Rua das Flores, 123 - Centro")});
    p.print({QStringLiteral("Fone (11) 5555-0101")});
    p.box({0, top}, {p.scaleWidth(), p.currentY()}, BoxStyle::Outlined);

    p.setFontSize(8);
    p.print({dashes});
    p.print({});
    p.print({QStringLiteral("Pedido:"), Tab(9, QStringLiteral("000123")),
             Tab(18, QStringLiteral("Data/Hora:")), Tab(29, QStringLiteral("31/12/2026")),
             Tab(41, QStringLiteral("20:15:03"))});
    p.print({QStringLiteral("Cliente: MARIA DA SILVA")});
    p.print({QStringLiteral("Mesa:"), Tab(7, QStringLiteral("012")), Tab(13, QStringLiteral("Garcom:")),
             Tab(21, QStringLiteral("03 JOAO CARLOS")), Tab(39, QStringLiteral("Itens:")),
             Tab(45, QStringLiteral("3").rightJustified(4))});
    p.print({});
    p.print({QStringLiteral("Cod. Descricao        Qtde.  Vl. Unit.     Total")});
    p.print({dashes});
    const struct
    {
        const char* product;
        const char* quantity;
        const char* unit;
        const char* total;
    } items[] = {{"012 CERVEJA LATA 350ML", "2,000", "6,50", "13,00"},
                 {"101 FILE A PARMEGIANA", "1,000", "58,90", "58,90"},
                 {"305 AGUA MINERAL S/ GAS", "3,000", "4,00", "12,00"}};
    for (const auto& item : items) {
        p.print({QString::fromUtf8(item.product)});
        p.print({Tab(24, QString::fromUtf8(item.quantity)),
                 Tab(31, QString::fromUtf8(item.unit).rightJustified(9)),
                 Tab(39, QString::fromUtf8(item.total).rightJustified(10))});
    }
    p.print({dashes});
    p.print({QStringLiteral("(=)                      SUB-TOTAL R$ "),
             Tab(39, QStringLiteral("83,90").rightJustified(10))});
    p.print({QStringLiteral("(+)                      SERVIÇOS  R$ "),
             Tab(39, QStringLiteral("8,39").rightJustified(10))});
    p.print({});
    p.print({QStringLiteral("(=)           --->   TOTAL A PAGAR R$ "),
             Tab(39, QStringLiteral("92,29").rightJustified(10))});
    p.box({0, p.currentY()}, {p.scaleWidth(), p.currentY() + 20}, BoxStyle::Filled);
    p.print({});
    p.print({ruler});

    p.setFontSize(9);
    const QString phrase = QStringLiteral("OBRIGADO PELA PREFERENCIA");
    p.print({Tab(qRound(25 - phrase.size() / 2.0), phrase)});
    p.setFontSize(8.5);
    p.print({dashes});
    p.setFontSize(9);
    const QString phone = QStringLiteral("(11) 5555-0199");
    p.print({QStringLiteral("SISTEMA EXEMPLO"), Tab(49 - int(phone.size()), phone)});
    p.print({ruler});
}

// A till report in the shape of the cash movement one: framed title, boxed
// headings, rows at fixed columns running over pages, a bar and a summary.
void printSampleReport(Printer& p, int rows)
{
    const int w = p.scaleWidth();
    p.setFontName(QStringLiteral("Courier new"));
    p.box({10, 500}, {w - 20, 1500}, BoxStyle::Outlined);
    p.box({20, 510}, {w - 10, 1510}, BoxStyle::Outlined);
    p.setCurrentY(550);
    p.setBold(true);
    p.setFontSize(14);
    printCentred(p, QStringLiteral("RESTAURANTE EXEMPLO"));
    p.print({});
    p.setFontSize(12);
    p.setCurrentY(1100);
    printCentred(p, QStringLiteral("MOVIMENTAÇÃO DO CAIXA"));
    p.box({10, 1600}, {w - 20, 1900}, BoxStyle::Outlined);
    p.setFontSize(10);
    p.setCurrentY(1650);
    p.print({Tab(2, QStringLiteral("PEDIDO")), Tab(15, QStringLiteral("MESA")),
             Tab(25, QStringLiteral("GARÇOM")), Tab(42, QStringLiteral("CONSUMO")),
             Tab(55, QStringLiteral("ABERTURA")), Tab(80, QStringLiteral("ENCERRAMENTO"))});
    p.setBold(false);
    p.setFontSize(9);
    p.setCurrentY(1950);
    for (int row = 1; row <= rows; ++row) {
        p.print({Tab(2, QStringLiteral("%1").arg(row, 6, 10, QChar(u'0'))),
                 Tab(16, QStringLiteral("%1").arg(row % 80 + 1, 3, 10, QChar(u'0'))),
                 Tab(27, QStringLiteral("03 - R$ 12,50")), Tab(45, QStringLiteral("R$ 1.234,50")),
                 Tab(59, QStringLiteral("31/12/2026 - 19:02")),
                 Tab(86, QStringLiteral("31/12/2026 - 20:15"))});
        p.setCurrentY(p.currentY() + 100);
    }
    p.box({10, p.currentY()}, {w - 20, p.currentY() + 20}, BoxStyle::Filled);
    p.setCurrentY(p.currentY() + 300);
    p.setFontSize(10);
    p.setCurrentX((w - p.textWidth(QStringLiteral("SALDO DO MOVIMENTO : R$ 9.999,99"))) / 2);
    p.print({QStringLiteral("SALDO DO MOVIMENTO : R$ 1.234,50")});
}

std::unique_ptr<PdfPrinter> openPdf(const QString& folder, const QString& kind, const QPageLayout& layout)
{
    QString error;
    auto printer = PdfPrinter::open(folder, kind, layout, error);
    if (!printer)
        qWarning("%s", qPrintable(error));
    return printer;
}

} // namespace

class TstPrinter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pdfMakesOneFile();
    void unfinishedPdfLeavesNoFile_data();
    void unfinishedPdfLeavesNoFile();
    void pdfNamesDoNotClash_data();
    void pdfNamesDoNotClash();
    void unwritablePdfFolderIsReported();
    void countsPdfFolderAsPrinter_data();
    void countsPdfFolderAsPrinter();

    void fontFamilies_data();
    void fontFamilies();
    void columnStops_data();
    void columnStops();
    void courierColumnsMatchText_data();
    void courierColumnsMatchText();
    void receiptFitsRoll_data();
    void receiptFitsRoll();
    void frame_data();
    void frame();

    void printMovesToNextLine();
    void longDocumentBreaksPages();
    void finishedDocumentIgnoresDrawing_data();
    void finishedDocumentIgnoresDrawing();
    void failedEndAbandonsDocument();
    void recordedText_data();
    void recordedText();
    void recorderKeepsEveryDocument();
    void recorderWithoutPrinter();

    void sampleDocuments_data();
    void sampleDocuments();

private:
    QTemporaryDir m_dir;
};

void TstPrinter::init()
{
    QVERIFY(m_dir.isValid());
    installFixedClock();
}

void TstPrinter::cleanup()
{
    Printers::setFactory({});
    Printers::setPdfFolder({});
    Printers::setPdfPageLayout(a4Layout());
    for (const QString& name : entries(m_dir.path()))
        QVERIFY(QFile::remove(m_dir.filePath(name)) || QDir(m_dir.filePath(name)).removeRecursively());
}

void TstPrinter::pdfMakesOneFile()
{
    Printers::setPdfFolder(m_dir.path());
    Printers::setPdfPageLayout(receiptLayout());
    QString error;
    auto printer = Printers::open(QStringLiteral("Nota"), &error);
    QVERIFY2(printer, qPrintable(error));
    printSampleBill(*printer);
    QVERIFY2(printer->endDocument(), qPrintable(printer->errorString()));

    QCOMPARE(entries(m_dir.path()), QStringList{QStringLiteral("2026-12-31_20-15-00_Nota.pdf")});
    QFile file(m_dir.filePath(QStringLiteral("2026-12-31_20-15-00_Nota.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 1000);
    QVERIFY(file.permissions() & QFile::ReadOther);
}

void TstPrinter::unfinishedPdfLeavesNoFile_data()
{
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("endAfter");
    QTest::newRow("killed") << true << false;
    QTest::newRow("killed, then ended") << true << true;
    QTest::newRow("destroyed unfinished") << false << false;
}

void TstPrinter::unfinishedPdfLeavesNoFile()
{
    QFETCH(bool, kill);
    QFETCH(bool, endAfter);
    {
        auto printer = openPdf(m_dir.path(), QStringLiteral("Nota"), a4Layout());
        QVERIFY(printer);
        printSampleBill(*printer);
        if (kill) {
            printer->killDocument();
            QCOMPARE(printer->state(), DocumentPrinter::State::Killed);
            QVERIFY(entries(m_dir.path()).isEmpty());
        }
        if (endAfter) {
            QVERIFY(!printer->endDocument());
            QVERIFY(!printer->errorString().isEmpty());
        }
    }
    QCOMPARE(entries(m_dir.path()), QStringList{});
}

void TstPrinter::pdfNamesDoNotClash_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("files");
    const QString stamp = QStringLiteral("2026-12-31_20-15-00_");
    QTest::newRow("same kind, same second")
        << QStringList{"Nota", "Nota", "Nota"}
        << QStringList{stamp + "Nota.pdf", stamp + "Nota_2.pdf", stamp + "Nota_3.pdf"};
    QTest::newRow("other kinds") << QStringList{"Nota", "Caixa"}
                                 << QStringList{stamp + "Caixa.pdf", stamp + "Nota.pdf"};
    QTest::newRow("kind unfit for a file name")
        << QStringList{"Caixa/Vendas: dia"} << QStringList{stamp + "Caixa-Vendas--dia.pdf"};
    QTest::newRow("no kind") << QStringList{""} << QStringList{stamp + "Documento.pdf"};
}

void TstPrinter::pdfNamesDoNotClash()
{
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, files);
    Printers::setPdfFolder(m_dir.path());
    QStringList written;
    for (const QString& kind : kinds) {
        auto printer = openPdf(m_dir.path(), kind, a4Layout());
        QVERIFY(printer);
        printer->print({kind});
        QVERIFY2(printer->endDocument(), qPrintable(printer->errorString()));
        written << QFileInfo(printer->filePath()).fileName();
    }
    written.sort();
    QCOMPARE(written, files);
    QCOMPARE(entries(m_dir.path()), files);
}

void TstPrinter::unwritablePdfFolderIsReported()
{
    QFile blocker(m_dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Printers::setPdfFolder(blocker.fileName() + QStringLiteral("/pdf"));
    QString error;
    QVERIFY(!Printers::open(QStringLiteral("Nota"), &error));
    QVERIFY(error.contains(QStringLiteral("arquivo")));
}

void TstPrinter::countsPdfFolderAsPrinter_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("extra");
    QTest::newRow("system printers only") << false << 0;
    QTest::newRow("with a PDF folder") << true << 1;
}

void TstPrinter::countsPdfFolderAsPrinter()
{
    QFETCH(bool, pdf);
    QFETCH(int, extra);
    const int system = int(QPrinterInfo::availablePrinterNames().size());
    Printers::setPdfFolder(pdf ? m_dir.path() : QString());
    QCOMPARE(Printers::count(), system + extra);
    QCOMPARE(Printers::count() >= 1, pdf || system > 0);
}

void TstPrinter::fontFamilies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Courier new") << "Courier new"
                                 << "Liberation Mono";
    QTest::newRow("Courier New, spaced") << " COURIER NEW "
                                         << "Liberation Mono";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("installed face") << "Liberation Serif"
                                    << "Liberation Serif";
}

void TstPrinter::fontFamilies()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(printFamily(name), family);
    const QFont font = printQFont({name, 8.5, true});
    QCOMPARE(QFontInfo(font).family(), family);
    QCOMPARE(font.pixelSize(), 170);
    QVERIFY(font.bold());
}

void TstPrinter::columnStops_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("currentX");
    QTest::addColumn<QList<PrintItem>>("items");
    QTest::addColumn<QList<double>>("xs");
    // Recording widths: 96 twips a character at 8 points, 108 at 9, 120 at 10.
    QTest::newRow("column 1 is the left edge, whatever X")
        << 10.0 << 500 << QList<PrintItem>{Tab(1, "A")} << QList<double>{0};
    QTest::newRow("headings of the cash report")
        << 10.0 << 0 << QList<PrintItem>{Tab(2, "PEDIDO"), Tab(15, "MESA"), Tab(80, "ENCERRAMENTO")}
        << QList<double>{120, 14 * 120, 79 * 120};
    QTest::newRow("first text without a stop starts at X")
        << 8.0 << 300 << QList<PrintItem>{"ab", "cd", Tab(10, "e"), "fg"}
        << QList<double>{300, 300 + 2 * 96, 9 * 96, 10 * 96};
    QTest::newRow("half points") << 8.5 << 0 << QList<PrintItem>{Tab(48, "-")} << QList<double>{47 * 102};
    QTest::newRow("stop 0 or below is column 1")
        << 9.0 << 200 << QList<PrintItem>{Tab(0, "x"), Tab(-3, "y")} << QList<double>{0, 0};
}

void TstPrinter::columnStops()
{
    QFETCH(double, size);
    QFETCH(int, currentX);
    QFETCH(QList<PrintItem>, items);
    QFETCH(QList<double>, xs);
    RecordingPrinter printer;
    printer.setFontSize(size);
    printer.setCurrentX(currentX);
    printer.print(items);
    const PrintedLine& line = printer.document().lines.constLast();
    QList<double> placed;
    for (const auto& text : line.texts)
        placed << text.x;
    QCOMPARE(placed, xs);
    QCOMPARE(line.texts.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(line.texts[i].tab, items[i].tab);
        QCOMPARE(line.texts[i].text, items[i].text);
    }
}

void TstPrinter::courierColumnsMatchText_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("column");
    QTest::newRow("bill, 8 points, last column") << 8.0 << 48;
    QTest::newRow("bill, 8.5 points") << 8.5 << 48;
    QTest::newRow("bill, 9 points") << 9.0 << 49;
    QTest::newRow("report headings, 10 points") << 10.0 << 80;
    QTest::newRow("report rows, 9 points") << 9.0 << 86;
    QTest::newRow("bold title, 14 points") << 14.0 << 30;
}

// In the real face a stop at column n falls where n - 1 characters before it end.
void TstPrinter::courierColumnsMatchText()
{
    QFETCH(double, size);
    QFETCH(int, column);
    auto printer = openPdf(m_dir.path(), QStringLiteral("Colunas"), a4Layout());
    QVERIFY(printer);
    printer->setFontSize(size);
    printer->setBold(size > 9);
    const QString before(column - 1, u'x');
    printer->print({before, "y"});
    printer->print({Tab(column, "y")});
    const auto& lines = printer->document().lines;
    const double followed = lines[0].texts[1].x;
    const double stopped = lines[1].texts[0].x;
    // Within a twip: the face's advance and its average width are rounded apart.
    QVERIFY2(qAbs(followed - stopped) < 1,
             qPrintable(QStringLiteral("%1 against %2").arg(followed).arg(stopped)));
    QVERIFY(qAbs(printer->textWidth(before) - stopped) < 1);
    // Courier proportions: 0.6 of the size a character.
    QVERIFY(qAbs(stopped / (column - 1) - size * 12) < 0.05 * size);
}

void TstPrinter::receiptFitsRoll_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("8 points") << 8.0;
    QTest::newRow("8.5 points") << 8.5;
    QTest::newRow("9 points") << 9.0;
}

// 48 full blocks, painted as the PDF paints them, stay inside the 72 mm a roll prints.
void TstPrinter::receiptFitsRoll()
{
    QFETCH(double, size);
    auto printer = openPdf(m_dir.path(), QStringLiteral("Nota"), receiptLayout());
    QVERIFY(printer);
    printer->setFontSize(size);
    printer->print({QString(48, QChar(0x2588))});
    const PrintedDocument& document = printer->document();
    QVERIFY(document.scale < 1);

    // Where the PDF puts the printable area: whole points.
    const QRect paper = receiptLayout().fullRectPoints();
    const QRect printable = receiptLayout().paintRectPoints();
    constexpr double dpi = 300;
    constexpr double pxPerPoint = dpi / 72;
    QImage image(qRound(paper.width() * pxPerPoint), qRound(20 * pxPerPoint), QImage::Format_Grayscale8);
    image.setDotsPerMeterX(qRound(dpi / MmPerInch * 1000));
    image.setDotsPerMeterY(qRound(dpi / MmPerInch * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(printable.left() * pxPerPoint, 0);
    paintPage(painter, document, 0);
    painter.end();

    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    }
    const double start = printable.left() * pxPerPoint;
    const double end = (printable.left() + printable.width()) * pxPerPoint;
    const double expected = start + printer->textWidth(QString(48, u'x')) * document.scale / 20 * pxPerPoint;
    QVERIFY2(left >= qFloor(start), qPrintable(QString::number(left - start)));
    QVERIFY2(right <= qCeil(end),
             qPrintable(QStringLiteral("ink ends %1 px past the printable area").arg(right - end)));
    QVERIFY2(qAbs(right - expected) < 2, // 1/6 mm
             qPrintable(QStringLiteral("ink ends at %1 px, not %2 px").arg(right).arg(expected)));
}

void TstPrinter::frame_data()
{
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("A4: the paper itself") << RecordingPrinter::A4Paper << 11339 << 16271;
    // 48 columns of 108 twips; the page grows with the same scale.
    QTest::newRow("80 mm roll: 48 columns at 9 points") << RecordingPrinter::ReceiptPaper << 5184 << 14400;
    QTest::newRow("paper just wide enough") << QSize(5184, 7200) << 5184 << 7200;
}

void TstPrinter::frame()
{
    QFETCH(QSize, paper);
    QFETCH(int, width);
    QFETCH(int, height);
    RecordingPrinter printer(QStringLiteral("Nota"), paper);
    QCOMPARE(printer.scaleWidth(), width);
    QCOMPARE(printer.pageHeight(), height);
    QCOMPARE(printer.document().scale * width, double(paper.width()));
    printer.setFontSize(9);
    QVERIFY(printer.textWidth(QString(DocumentPrinter::ReceiptColumns, u'-')) <= printer.scaleWidth());
}

void TstPrinter::printMovesToNextLine()
{
    RecordingPrinter printer;
    QCOMPARE(printer.fontName(), QStringLiteral("Courier new"));
    QCOMPARE(printer.fontSize(), 10.0);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(8.5);
    printer.setBold(true);
    printer.setCurrentX(700);
    printer.setCurrentY(1450);
    printer.print({"a"});
    QCOMPARE(printer.currentX(), 0);
    QCOMPARE(printer.currentY(), 1450 + RecordingPrinter::lineHeightOf(8.5));
    printer.setBold(false);
    printer.print({});
    QCOMPARE(printer.currentY(), 1450 + 2 * RecordingPrinter::lineHeightOf(8.5));

    const auto& lines = printer.document().lines;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].font, (PrintFont{QStringLiteral("Arial"), 8.5, true}));
    QCOMPARE(lines[0].x, 700);
    QCOMPARE(lines[0].y, 1450);
    QCOMPARE(lines[1].font.bold, false);
    QCOMPARE(lines[1].x, 0);
    QVERIFY(lines[1].texts.isEmpty());
    printer.box({10, 500}, {200, 20}, BoxStyle::Filled);
    QCOMPARE(printer.document().boxes.size(), 1);
    QCOMPARE(printer.document().boxes[0].to, QPoint(200, 20));
}

void TstPrinter::longDocumentBreaksPages()
{
    RecordingPrinter printer(QStringLiteral("Caixa"), QSize(6000, 2300)); // ten lines of 10 points
    for (int i = 0; i < 25; ++i)
        printer.print({QString::number(i)});
    const auto& lines = printer.document().lines;
    QCOMPARE(lines[9].page, 0);
    QCOMPARE(lines[9].y, 9 * 230);
    QCOMPARE(lines[10].page, 1);
    QCOMPARE(lines[10].y, 0);
    QCOMPARE(lines[24].page, 2);
    printer.newPage();
    QCOMPARE(printer.currentY(), 0);
    QCOMPARE(printer.document().pageCount(), 3); // the new page has nothing on it yet
    printer.box({0, 0}, {10, 10}, BoxStyle::Outlined);
    QCOMPARE(printer.document().pageCount(), 4);

    // Past the bottom on purpose, as a report that counts its own rows.
    RecordingPrinter report(QStringLiteral("Caixa"), QSize(6000, 2300));
    report.setCurrentY(2200);
    report.print({"x"});
    QCOMPARE(report.document().lines[0].page, 1);
    QCOMPARE(report.currentY(), 230);
}

void TstPrinter::finishedDocumentIgnoresDrawing_data()
{
    QTest::addColumn<bool>("end");
    QTest::newRow("ended") << true;
    QTest::newRow("killed") << false;
}

void TstPrinter::finishedDocumentIgnoresDrawing()
{
    QFETCH(bool, end);
    RecordingPrinter printer;
    printer.print({"a"});
    if (end)
        QVERIFY(printer.endDocument());
    else
        printer.killDocument();
    printer.print({"b"});
    printer.box({0, 0}, {10, 10}, BoxStyle::Filled);
    printer.newPage();
    printer.killDocument();
    QCOMPARE(printer.ended(), end);
    QCOMPARE(printer.killed(), !end);
    QCOMPARE(printer.text(), QStringLiteral("a\n"));
    QVERIFY(printer.document().boxes.isEmpty());
    QVERIFY(!printer.endDocument());
}

void TstPrinter::failedEndAbandonsDocument()
{
    RecordingPrinter printer;
    printer.failEnd(QStringLiteral("Impressora desligada."));
    printer.print({"a"});
    QVERIFY(!printer.endDocument());
    QCOMPARE(printer.errorString(), QStringLiteral("Impressora desligada."));
    QVERIFY(printer.killed());
}

void TstPrinter::recordedText_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines and an empty one") << Script([](Printer& p) {
        p.print({"abc"});
        p.print({});
        p.print({"d"});
    }) << QStringLiteral("abc\n\nd\n");
    QTest::newRow("stock list heading") << Script([](Printer& p) {
        p.setFontSize(8);
        p.print({Tab(1, "Cod."), Tab(6, "Descricao"), Tab(32, "Est."), Tab(42, "Vendas")});
    }) << QStringLiteral("Cod. Descricao                 Est.      Vendas\n");
    QTest::newRow("text without a stop follows") << Script([](Printer& p) {
        p.print({Tab(3, "ab"), "cd", Tab(8, "e")});
    }) << QStringLiteral("  abcd e\n");
    QTest::newRow("title centred by X, 14 points bold")
        << Script([](Printer& p) {
               p.setFontSize(14);
               p.setBold(true);
               printCentred(p, QStringLiteral("TITULO"));
           })
        // (11339 - 6 * 168) / 2 = 5165 twips, 30.7 characters of 168.
        << QString(31, u' ') + QStringLiteral("TITULO\n");
    QTest::newRow("a stop behind overwrites") << Script([](Printer& p) {
        p.print({"abcdef", Tab(3, "XY")});
    }) << QStringLiteral("abXYef\n");
    QTest::newRow("columns of each line's own font") << Script([](Printer& p) {
        p.print({Tab(3, "a")});
        p.setFontSize(8);
        p.print({Tab(3, "b")});
    }) << QStringLiteral("  a\n  b\n");
    QTest::newRow("pages") << Script([](Printer& p) {
        p.print({"a"});
        p.newPage();
        p.print({"b"});
    }) << QStringLiteral("a\n\fb\n");
    QTest::newRow("accents kept") << Script([](Printer& p) {
        p.print({"SERVIÇOS", Tab(10, "R$")});
    }) << QStringLiteral("SERVIÇOS R$\n");
}

void TstPrinter::recordedText()
{
    QFETCH(Script, script);
    QFETCH(QString, text);
    RecordingPrinter printer;
    script(printer);
    QCOMPARE(printer.text(), text);
}

void TstPrinter::recorderKeepsEveryDocument()
{
    {
        PrinterRecorder recorder(RecordingPrinter::ReceiptPaper);
        QCOMPARE(Printers::count(), 1);
        for (const char* kind : {"Nota", "Caixa", "Estoque"}) {
            auto printer = Printers::open(QString::fromUtf8(kind));
            QVERIFY(printer);
            QCOMPARE(printer->scaleWidth(), 5184);
            printer->print({QString::fromUtf8(kind)});
            if (qstrcmp(kind, "Nota") == 0)
                QVERIFY(printer->endDocument());
            else if (qstrcmp(kind, "Caixa") == 0)
                printer->killDocument();
        }
        QCOMPARE(recorder.size(), 3);
        QVERIFY(recorder.at(0).ended());
        QCOMPARE(recorder.at(0).kind, QStringLiteral("Nota"));
        QCOMPARE(recorder.at(0).text(), QStringLiteral("Nota\n"));
        QVERIFY(recorder.at(1).killed());
        QVERIFY(recorder.last().killed()); // destroyed unfinished
        QCOMPARE(recorder.last().text(), QStringLiteral("Estoque\n"));

        recorder.failEnd(QStringLiteral("Sem papel."));
        auto printer = Printers::open(QStringLiteral("Nota"));
        printer->print({"x"});
        QVERIFY(!printer->endDocument());
        QCOMPARE(printer->errorString(), QStringLiteral("Sem papel."));
        QVERIFY(recorder.last().killed());
    }
    Printers::setPdfFolder(m_dir.path());
    QCOMPARE(Printers::count(), int(QPrinterInfo::availablePrinterNames().size()) + 1);
}

void TstPrinter::recorderWithoutPrinter()
{
    PrinterRecorder recorder;
    recorder.setCount(0);
    QCOMPARE(Printers::count(), 0);
    QString error;
    QVERIFY(!Printers::open(QStringLiteral("Nota"), &error));
    QVERIFY(!error.isEmpty());
    recorder.setCount(1);
    recorder.failOpen(QStringLiteral("Impressora ocupada."));
    QVERIFY(!Printers::open(QStringLiteral("Nota"), &error));
    QCOMPARE(error, QStringLiteral("Impressora ocupada."));
    QCOMPARE(recorder.size(), 0);
}

void TstPrinter::sampleDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("bill on an 80 mm roll") << "Nota" << receiptLayout() << 0 << 1;
    QTest::newRow("bill on A4") << "Nota-A4" << a4Layout() << 0 << 1;
    QTest::newRow("long till report on A4") << "Caixa" << a4Layout() << 120 << 3;
}

// Set TAVOLARIA_PRINT_SAMPLES to a folder to keep the PDF files and look at them.
void TstPrinter::sampleDocuments()
{
    QFETCH(QString, kind);
    QFETCH(QPageLayout, layout);
    QFETCH(int, rows);
    QFETCH(int, pages);
    const QString keep = qEnvironmentVariable("TAVOLARIA_PRINT_SAMPLES");
    const QString folder = keep.isEmpty() ? m_dir.path() : keep;
    const int before = int(entries(folder).size());
    auto printer = openPdf(folder, kind, layout);
    QVERIFY(printer);
    if (rows > 0)
        printSampleReport(*printer, rows);
    else
        printSampleBill(*printer);
    QCOMPARE(printer->document().pageCount(), pages);
    QVERIFY2(printer->endDocument(), qPrintable(printer->errorString()));
    QVERIFY(QFileInfo(printer->filePath()).size() > 1000);
    QCOMPARE(int(entries(folder).size()), before + 1);
}

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
