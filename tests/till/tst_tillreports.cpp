#include "CaixaFixture.h"
#include "PrintServer.h"
#include "RecordingPrinter.h"
#include "TillReports.h"

#include <QTest>

namespace {

constexpr int PaperWidth = RecordingPrinter::A4Paper.width();

// A line placed in the middle of the page by the width of sample, in the
// recording printer's Courier of that size.
QString centredBy(const QString& sample, const QString& text, double points)
{
    const int width = RecordingPrinter::charWidth(points);
    const int x = (PaperWidth - int(sample.size()) * width) / 2;
    return QString(qRound(double(x) / width), QLatin1Char(' ')) + text;
}
QString centred(const QString& text, double points)
{
    return centredBy(text, text, points);
}

const QString CashHeadings = printedAt(
    {{2, "PEDIDO"}, {15, "MESA"}, {25, "GARÇOM"}, {42, "CONSUMO"}, {55, "ABERTURA"}, {80, "ENCERRAMENTO"}});
const QString ProductHeadings = printedAt({{2, "CÓD"}, {15, "DESCRIÇÃO DO PRODUTO"}, {75, "QTD"}});

// By type: cash, debit, credit, Pix, other, then the change and the drawer.
using Paid = std::array<const char*, 7>;
constexpr Paid NothingPaid = {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"};

QStringList cashFoot(const QString& total, const QString& commission, const QString& period,
                     const Paid& paid = NothingPaid)
{
    QStringList foot = {
        centredBy("SALDO DO MOVIMENTO : R$ 9.999,99", "SALDO DO MOVIMENTO : " + total, 10),
        centredBy("TOTAL DE COMISSÃO GARCOM: R$ 9.999,99", "TOTAL DE COMISSÃO GARCOM: " + commission, 10)};
    const char* captions[7] = {"DINHEIRO", "CARTÃO DE DÉBITO",          "CARTÃO DE CRÉDITO", "PIX", "OUTROS",
                               "TROCO",    "DINHEIRO ESPERADO NO CAIXA"};
    for (int i = 0; i < 7; ++i)
        foot << centredBy("DINHEIRO ESPERADO NO CAIXA: R$ 9.999,99",
                          QString::fromUtf8(captions[i]) + ": " + QString::fromUtf8(paid[size_t(i)]), 10);
    foot << centredBy("PERÍODO DA MOVIMENTAÇÃO: 99/99/9999 - 11:11  a   99/99/9999 - 11:11",
                      "PERÍODO DA MOVIMENTAÇÃO: " + period, 10);
    return foot;
}

QStringList head(const QString& title, const QString& headings)
{
    return {centred("BAR DO ZÉ", 14), "", centred(title, 12), headings};
}

} // namespace

// Both printed reports of the till, line by line, through a recording printer.
class TestTillReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;
    std::unique_ptr<PrinterRecorder> printer;
    std::unique_ptr<TillModel> m;
    std::unique_ptr<PrintServer> printServer; // started by the first case that needs it

    QStringList pages() const { return printer->last().text().split(QLatin1Char('\f')); }
    QStringList lines(const QString& page) const
    {
        QStringList l = page.split(QLatin1Char('\n'));
        l.removeLast();
        return l;
    }
    QStringList printedLines() const { return lines(printer->last().text()); }
    void succeeded(const TillModel::Notices& notices)
    {
        QCOMPARE(notices.size(), size_t(1));
        QCOMPARE(notices[0], (Notice{Notice::Kind::Information,
                                     QStringLiteral("Impressão realizada com sucesso"), QString()}));
        QVERIFY(printer->last().ended());
    }

private slots:
    void init()
    {
        f = std::make_unique<CaixaFixture>();
        printer = std::make_unique<PrinterRecorder>();
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        m = std::make_unique<TillModel>(f->db(), f->env->clock, app());
        m->open();
    }
    void cleanup()
    {
        m.reset();
        printer.reset();
        f.reset();
    }

    // The head, the headings, the bar right under them and the summary.
    void anEmptyCashList()
    {
        succeeded(PrintCashMovementReport(*m, app()));
        QCOMPARE(printedLines(),
                 head("MOVIMENTAÇÃO DO CAIXA", CashHeadings) +
                     cashFoot("R$ 0,00", "R$ 0,00", "05/03/2024 - 20:15   Á   05/03/2024 - 20:15"));
        const PrintedDocument& doc = printer->last().document;
        QCOMPARE(doc.kind, QStringLiteral("Caixa"));
        QCOMPARE(doc.boxes.size(), 4);
        QCOMPARE(doc.boxes[0].from, QPoint(10, 500));
        QCOMPARE(doc.boxes[0].to, QPoint(PaperWidth - 20, 1500));
        QCOMPARE(doc.boxes[1].from, QPoint(20, 510));
        QCOMPARE(doc.boxes[2].from, QPoint(10, 1600));
        QCOMPARE(doc.boxes[2].to, QPoint(PaperWidth - 20, 1900));
        QCOMPARE(doc.boxes[3].style, BoxStyle::Filled);
        QCOMPARE(doc.boxes[3].from, QPoint(10, 1950));
        QCOMPARE(doc.boxes[3].to, QPoint(PaperWidth - 20, 1970));
        // Bold 14 and 12 for the titles, bold 10 for the headings, 10 for the summary.
        QCOMPARE(doc.lines[0].font, (PrintFont{"Courier new", 14, true}));
        QCOMPARE(doc.lines[2].font, (PrintFont{"Courier new", 12, true}));
        QCOMPARE(doc.lines[3].font, (PrintFont{"Courier new", 10, true}));
        QCOMPARE(doc.lines[4].font, (PrintFont{"Courier new", 10, false}));
        QCOMPARE(doc.lines[4].y, 1950 + 300);
    }

    // The waiter column joins code and commission; the rows as listed;
    // the running total is the screen's consumption total.
    void cashRowsAndTotals()
    {
        f->cash({"000002", QDate(2024, 3, 4), QTime(21, 5), "03", "-", "-", 123450, 1250, 0, "007"});
        f->cash({"000001", QDate(2024, 3, 5), QTime(1, 30), "00", "X", "-", 1000, 0, 0, "080"});
        f->cash({"000003", QDate(2024, 3, 4), QTime(22, 0), "11", "-", "-", 99, 10, 0, "012"});
        f->paid("000002", {{PaymentType::Cash, Money::fromCents(50000), Money::fromCents(1000)},
                           {PaymentType::Credit, Money::fromCents(75700), Money()}});
        f->paid("000001", {{PaymentType::Pix, Money::fromCents(1000), Money()}});
        f->paid("000003", {{PaymentType::Cash, Money::fromCents(200), Money::fromCents(91)}});
        m->setCashDate(0, QDate(2024, 3, 1));
        m->typeHour(TillModel::Hour::CashEnd, QStringLiteral("20:16"));
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("00:00"));
        m->typeHour(TillModel::Hour::CashEnd, QStringLiteral("23:00"));
        succeeded(PrintCashMovementReport(*m, app()));
        QCOMPARE(m->totalText(0), QStringLiteral("1.245,49"));
        const QStringList expected =
            head("MOVIMENTAÇÃO DO CAIXA", CashHeadings) +
            QStringList{printedAt({{2, "000002"},
                                   {16, "007"},
                                   {27, "03 - R$ 12,50"},
                                   {45, "R$ 1.234,50"},
                                   {59, "04/03/2024 - 20:05"},
                                   {86, "04/03/2024 - 21:05"}}),
                        printedAt({{2, "000003"},
                                   {16, "012"},
                                   {27, "11 - R$ 0,10"},
                                   {45, "R$ 0,99"},
                                   {59, "04/03/2024 - 21:00"},
                                   {86, "04/03/2024 - 22:00"}}),
                        printedAt({{2, "000001"},
                                   {16, "080"},
                                   {27, "00 - R$ 0,00"},
                                   {45, "R$ 10,00"},
                                   {59, "05/03/2024 - 00:30"},
                                   {86, "05/03/2024 - 01:30"}})} +
            cashFoot("R$ 1.245,49", "R$ 12,60", "01/03/2024 - 00:00   Á   05/03/2024 - 23:00",
                     {"R$ 502,00", "R$ 0,00", "R$ 757,00", "R$ 10,00", "R$ 0,00", "R$ 10,91", "R$ 491,09"});
        QCOMPARE(printedLines(), expected);
        // Rows every 100 twips below a 9-point line.
        const PrintedDocument& doc = printer->last().document;
        QCOMPARE(doc.lines[4].y, 1950);
        QCOMPARE(doc.lines[5].y, 1950 + RecordingPrinter::lineHeightOf(9) + 100);
        QCOMPARE(doc.lines[5].font, (PrintFont{"Courier new", 9, false}));
    }

    // A list longer than a page goes on under the same headings, in order.
    void rowsGoOnOnTheNextPage()
    {
        constexpr int Rows = 100;
        for (int i = 1; i <= Rows; ++i)
            f->cash({Format::code(i, 6), CaixaFixture::Today, QTime(19, 0)});
        m->refreshCashMovement();
        succeeded(PrintCashMovementReport(*m, app()));
        const QStringList all = pages();
        QCOMPARE(all.size(), 3);
        QStringList orders;
        for (int p = 0; p < all.size(); ++p) {
            const QStringList l = lines(all[p]);
            int first = 0;
            if (p == 0) {
                QCOMPARE(l.mid(0, 4), head("MOVIMENTAÇÃO DO CAIXA", CashHeadings));
                first = 4;
            } else {
                QCOMPARE(l[0], CashHeadings);
                first = 1;
            }
            for (int i = first; i < l.size(); ++i)
                if (l[i].startsWith(QLatin1Char(' ')) && l[i].mid(1, 6).toInt() > 0 &&
                    !l[i].contains(QStringLiteral("SALDO")))
                    orders << l[i].mid(1, 6);
        }
        QStringList expected;
        for (int i = 1; i <= Rows; ++i)
            expected << Format::code(i, 6);
        QCOMPARE(orders, expected);
        // Every line within its page.
        for (const PrintedLine& line : printer->last().document.lines)
            QVERIFY(line.y + RecordingPrinter::lineHeightOf(line.font.size) <=
                    RecordingPrinter::A4Paper.height());
        QVERIFY(lines(all.last()).last().contains(QStringLiteral("PERÍODO DA MOVIMENTAÇÃO")));
    }

    void productSales()
    {
        f->product(QStringLiteral("010"), QStringLiteral("CERVEJA"), 2);
        f->product(QStringLiteral("020"), QStringLiteral("PORÇÃO DE FRITAS"), 1);
        f->sale(QStringLiteral("010"), CaixaFixture::Today, QTime(19, 0), 12, 2);
        f->sale(QStringLiteral("020"), CaixaFixture::Today, QTime(19, 0), 3, 1);
        m->showProducts();
        succeeded(PrintProductSalesReport(*m, app()));
        QCOMPARE(printer->last().document.kind, QStringLiteral("Vendas"));
        const QStringList expected =
            head("VENDAS DE PRODUTOS", ProductHeadings) +
            QStringList{printedAt({{2, "020"}, {16, "PORÇÃO DE FRITAS"}, {80, "3"}}),
                        printedAt({{2, "010"}, {16, "CERVEJA"}, {80, "12"}}),
                        centredBy("PERÍODO DA VENDA: 99/99/9999 - 11:11  a   99/99/9999 - 11:11",
                                  "PERÍODO DA VENDA: 05/03/2024 - 20:15   Á   05/03/2024 - 20:15", 10)};
        QCOMPARE(printedLines(), expected);
    }

    void failures_data()
    {
        QTest::addColumn<int>("printers");
        QTest::addColumn<QString>("endError");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("documents");
        QTest::newRow("no printer")
            << 0 << ""
            << "Ocorreram erros, confira os dados solicitados\r\n\r\n1101 - Não há impressora instalada" << 0;
        QTest::newRow("the printer refuses the job")
            << 1 << "impressora desligada"
            << "Ocorreram erros, confira os dados solicitados\r\n\r\n1102 - Impressora desligada" << 1;
    }
    void failures()
    {
        QFETCH(int, printers);
        QFETCH(QString, endError);
        QFETCH(QString, text);
        QFETCH(int, documents);
        printer->setCount(printers);
        printer->failEnd(endError);
        for (auto print : {PrintCashMovementReport, PrintProductSalesReport}) {
            printer->clear();
            const TillModel::Notices notices = print(*m, app());
            QCOMPARE(notices.size(), size_t(1));
            QCOMPARE(notices[0], (Notice{Notice::Kind::Information, text, QString()}));
            QCOMPARE(printer->size(), documents);
            if (documents > 0)
                QVERIFY(printer->last().killed());
        }
    }

    // F6 on a real print server: what the till says, and whether the report went out.
    void onAPrintServer_data()
    {
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("command"); // run on the queue first
        QTest::addColumn<QString>("text");
        const QString failed = QStringLiteral("Ocorreram erros, confira os dados solicitados\r\n\r\n1101 - ");
        QTest::newRow("accepting") << true << QString() << "Impressão realizada com sucesso";
        QTest::newRow("rejecting") << true << "cupsreject"
                                   << failed + "A impressora CAIXA não aceita trabalhos";
        QTest::newRow("paused") << true << "cupsdisable" << failed + "A impressora CAIXA está pausada";
        QTest::newRow("no default, another queue")
            << false << QString()
            << failed + "Não há impressora padrão — escolha uma em Configurações > Impressoras ou com "
                        "lpadmin -d NOME";
    }
    void onAPrintServer()
    {
        QFETCH(bool, isDefault);
        QFETCH(QString, command);
        QFETCH(QString, text);
        USE_PRINT_SERVER(printServer);
        printer.reset(); // the system's printers again
        QString error;
        QVERIFY2(printServer->addQueue(QStringLiteral("CAIXA"), PrintServer::Paper::A4, isDefault, &error,
                                       command),
                 qPrintable(error));
        const int before = printServer->received(0).size();
        for (auto print : {PrintCashMovementReport, PrintProductSalesReport}) {
            const TillModel::Notices notices = print(*m, app());
            QCOMPARE(notices.size(), size_t(1));
            QCOMPARE(notices[0].text, text);
        }
        const bool printed = text.startsWith(QStringLiteral("Impressão"));
        // Both reports went out, on the queue's A4, or none did.
        const int jobs = printed ? 2 : 0;
        const QList<QByteArray> arrived = printServer->received(before + jobs);
        QCOMPARE(arrived.size(), before + jobs);
        QCOMPARE(printServer->lastJob(QStringLiteral("CAIXA"), "media"),
                 printed ? QStringLiteral("iso_a4_210x297mm") : QString());
    }

    // The refresh's own failure is told, and the report still prints.
    void aFailedRefreshStillPrints()
    {
        m->typeHour(TillModel::Hour::CashStart, QStringLiteral("25:99"));
        const TillModel::Notices notices = PrintCashMovementReport(*m, app());
        QCOMPARE(notices.size(), size_t(2));
        QCOMPARE(notices[0].title, QStringLiteral("Aviso"));
        QCOMPARE(notices[1].text, QStringLiteral("Impressão realizada com sucesso"));
        // The hours print as typed.
        QVERIFY(
            printedLines().last().endsWith(QStringLiteral("05/03/2024 - 25:99   Á   05/03/2024 - 20:15")));
    }
};

QTEST_MAIN(TestTillReports)
#include "tst_tillreports.moc"
