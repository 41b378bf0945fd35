// Impress, the receipt print program: file.tmp of its working folder on
// paper through the printer layer, a page per copy in Courier with "#" and
// "@" left blank; a missing or damaged file, or a printer that fails, is an
// exit code and a line on stderr. The PDF folder of tavolaria.conf works.
#include "CommissionReceipt.h"
#include "Config.h"
#include "PrintServer.h"
#include "ReceiptPrint.h"
#include "RecordingPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Everything but the margin and the blank lines is fixed, so the page expected further down can be
// spelled out. The date 2026-12-01, for example, is printed as 01/12/26.
ReceiptFacts facts(int margin, int blankLines)
{
    ReceiptFacts f;
    f.waiterName = QStringLiteral("MARIA SOUZA");
    f.businessName = QStringLiteral("TAVOLARIA");
    f.amount = QStringLiteral("1.234,50");
    f.from = QDate(2026, 12, 1);
    f.to = QDate(2026, 12, 20);
    f.today = QDate(2026, 12, 31);
    f.leftMargin = margin;
    f.blankLines = blankLines;
    return f;
}

// WriteOnly truncates an existing file, and the file is closed on return, so a reader sees the
// complete bytes. A failed QVERIFY leaves only this helper: the case is marked as failed but its
// caller carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A code of -1 stands for a program that did not end by itself, so it cannot be taken for one of
// the exit codes the cases expect.
struct Run
{
    int code = -1;
    QString err;
};

// Runs the program in the given folder and waits for it. The environment is rebuilt so that the
// outcome depends on that folder, and on configNamed when it is given, not on the settings of
// whoever runs the tests.
Run impress(const QString& folder, const QString& configNamed = {})
{
    QProcess p;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    // An inherited value would point the program at a foreign configuration, so it is removed
    // first and set again only when the case names a file.
    vars.remove(QString::fromLatin1(Config::FileEnvironment));
    if (!configNamed.isEmpty())
        vars.insert(QString::fromLatin1(Config::FileEnvironment), configNamed);
    // Both variables point into the test folder, which keeps a configuration in the real home
    // directory from being picked up.
    vars.insert(QStringLiteral("HOME"), folder);
    vars.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/.config"));
    p.setProcessEnvironment(vars);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(IMPRESS_PROGRAM), {});
    // After a minute the program is killed, and the second wait lets it end before the QProcess is
    // destroyed. The empty Run returned then carries the code -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The exit code means nothing after a crash, so a crash is reported as -1 too.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// The cases that call ReceiptPrint directly share dir and its file.tmp, so one case finds what an
// earlier one left there. The cases that run the program on a receipt use a fresh folder each.
class TestImpress : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<PrintServer> printServer; // started by the first case that needs it

    QString receipt() const { return dir.filePath(QStringLiteral("file.tmp")); }

private slots:
    void answersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("starts");
        QTest::newRow("--help") << QStringLiteral("--help") << 0 << QStringLiteral("Uso: tavolaria-recibo");
        QTest::newRow("-h") << QStringLiteral("-h") << 0 << QStringLiteral("Uso: tavolaria-recibo");
        // Only the start of the version number is compared, so the row holds for any version
        // beginning with "20.".
        QTest::newRow("--version") << QStringLiteral("--version") << 0
                                   << QStringLiteral("tavolaria-recibo 20.");
        // No opening text is expected for an unknown option, so this row rests on the exit code 2.
        QTest::newRow("unknown") << QStringLiteral("--cor") << 2 << QString();
    }
    void answersHelpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(int, code);
        QFETCH(QString, starts);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // In declared order this runs before any case has written file.tmp, so the options have to
        // be answered without a receipt to print.
        p.start(QStringLiteral(IMPRESS_PROGRAM), {option});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), code);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(out.startsWith(starts));
        if (option == QLatin1String("--version"))
            QVERIFY(out.contains(QStringLiteral("\nLicença: GPL-3.0-or-later")));
    }

    void printsACopyOnEachPage()
    {
        PrinterRecorder printers;
        write(receipt(), Receipt::file(facts(2, 2)));
        QString why;
        QVERIFY2(ReceiptPrint::printFile(receipt(), &why), qPrintable(why));
        // Two copies make one print of two pages, not two prints.
        QCOMPARE(printers.size(), 1);
        const RecordedPrint& print = printers.last();
        QVERIFY(print.ended());
        QCOMPARE(print.kind, QStringLiteral("Recibo"));
        QCOMPARE(print.document.pageCount(), 2);
        for (const PrintedLine& line : print.document.lines)
            QCOMPARE(line.font, (PrintFont{QStringLiteral("Courier new"), ReceiptPrint::FontSize, false}));
        // The margin of 2 is the two spaces before "Eu". The empty lines are part of the expected
        // page, as they set the distance to the signature and below it.
        const QString page = QStringLiteral("                  R E C I B O\n"
                                            "\n"
                                            "  Eu  MARIA SOUZA\n"
                                            "  recebi de TAVOLARIA\n"
                                            "  a quantia de R$ 1.234,50         referente\n"
                                            "  ao pagamento de comissao(oes) por servicos\n"
                                            "  prestados entre 01/12/26 e 20/12/26  pagas\n"
                                            "  em 31/12/26.\n"
                                            "\n"
                                            "\n"
                                            "     ____________________________________\n"
                                            "                 MARIA SOUZA\n"
                                            "\n"
                                            "\n");
        // A form feed separates the pages in the recorded text. Comparing lists of lines makes a
        // failure point to the first line that differs instead of showing two whole pages.
        const QString both = page + QStringLiteral("\f") + page;
        QCOMPARE(print.text().split(QLatin1Char('\n')), both.split(QLatin1Char('\n')));
    }

    void refusesWhatItCannotPrint_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "-": no file at all
        QTest::addColumn<QString>("why");
        // A missing file has its own message, while the four damaged ones share the message about
        // the number of copies, even the last, which has a valid count but ends before the margin
        // line.
        QTest::newRow("no file") << QByteArray("-") << "não foi encontrado";
        QTest::newRow("no copies line") << QByteArray("") << "número de cópias";
        QTest::newRow("copies not a number") << QByteArray("dois\r\n 0 \r\n#\r\n") << "número de cópias";
        QTest::newRow("no copies") << QByteArray(" 0 \r\n 0 \r\n#\r\n") << "número de cópias";
        QTest::newRow("no margin line") << QByteArray(" 2 \r\n") << "número de cópias";
    }
    void refusesWhatItCannotPrint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        PrinterRecorder printers;
        // A receipt left by an earlier case or row would otherwise be printed by the row that
        // wants no file.
        QFile::remove(receipt());
        if (bytes != "-")
            write(receipt(), bytes);
        QString error;
        QVERIFY(!ReceiptPrint::printFile(receipt(), &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        // The refusal has to come before anything is sent: not even an empty print may have been
        // started.
        QCOMPARE(printers.size(), 0);
    }

    void aPrinterThatFailsIsSaid()
    {
        PrinterRecorder printers;
        write(receipt(), Receipt::file(facts(0, 0)));
        QString why;
        // The printer's own reason must reach the caller's text, both when the print cannot be
        // opened and when it fails at its end.
        printers.failOpen(QStringLiteral("sem papel"));
        QVERIFY(!ReceiptPrint::printFile(receipt(), &why));
        QVERIFY2(why.contains(QLatin1String("sem papel")), qPrintable(why));
        // The first failure is taken back, otherwise the second print would stop at opening and
        // never reach the failing end.
        printers.failOpen({});
        printers.failEnd(QStringLiteral("fora de linha"));
        QVERIFY(!ReceiptPrint::printFile(receipt(), &why));
        QVERIFY2(why.contains(QLatin1String("fora de linha")), qPrintable(why));
        // A print that was opened but could not be ended has to be cancelled, not left pending.
        QVERIFY(printers.last().killed());
    }

    void programPrintsToThePdfFolder()
    {
        QTemporaryDir data;
        // The folder "recibos" is not created here, so the program has to make it, below the
        // folder it runs in.
        write(data.filePath(QStringLiteral("tavolaria.conf")),
              "DatabasePassword=segredo\nPdfFolder=recibos\n");
        write(data.filePath(QStringLiteral("file.tmp")), Receipt::file(facts(2, 3)));
        const Run run = impress(data.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QFileInfoList pdfs = QDir(data.filePath(QStringLiteral("recibos")))
                                       .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        QVERIFY(pdfs[0].fileName().endsWith(QLatin1String("_Recibo.pdf")));
        QFile pdf(pdfs[0].filePath());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // One page object per copy.
        int pages = 0;
        // The "[^s]" keeps the page tree's "/Type /Pages" from being counted as a page. Reading
        // the bytes as Latin-1 gives one character per byte, so the binary parts of the PDF cannot
        // upset the search.
        for (auto m = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))
                          .globalMatch(QString::fromLatin1(bytes));
             m.hasNext(); m.next())
            ++pages;
        QCOMPARE(pages, 2);
    }

    // The main program started with --config names its file to the programs it starts.
    void programFindsTheConfigurationOfTheMainProgram()
    {
        // The receipt lies in one folder and the configuration in the other. A PDF can only arrive
        // in elsewhere if the program follows the file named in its environment.
        QTemporaryDir data;
        QTemporaryDir elsewhere;
        const QString conf = elsewhere.filePath(QStringLiteral("loja.conf"));
        write(conf, "DatabasePassword=segredo\nPdfFolder=" +
                        elsewhere.filePath(QStringLiteral("pdf")).toUtf8() + "\n");
        write(data.filePath(QStringLiteral("file.tmp")), Receipt::file(facts(0, 0)));
        const Run run = impress(data.path(), conf);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(QDir(elsewhere.filePath(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}).size(),
                 1);
    }

    // The helper on a real print server, on the queue named by ReceiptPrinter.
    void programOnAPrintServer_data()
    {
        QTest::addColumn<QString>("command"); // run on the queue first
        QTest::addColumn<QString>("why");     // on standard error; empty: printed
        QTest::newRow("accepting") << QString() << QString();
        QTest::newRow("rejecting") << "cupsreject"
                                   << "a impressora BALCAO não aceita trabalhos";
        QTest::newRow("paused") << "cupsdisable"
                                << "a impressora BALCAO está pausada";
    }
    void programOnAPrintServer()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        USE_PRINT_SERVER(printServer);
        QString error;
        // The default is a sheet printer: the receipt must find its own queue.
        QVERIFY2(printServer->addQueue(QStringLiteral("CAIXA"), PrintServer::Paper::A4, true, &error),
                 qPrintable(error));
        // The queue is an 80 mm roll and not the default, so the paper of the job shows which
        // queue the program chose. The row's command is applied here, before the program runs.
        QVERIFY2(printServer->addQueue(QStringLiteral("BALCAO"), PrintServer::Paper::Roll80, false, &error,
                                       command),
                 qPrintable(error));
        QTemporaryDir data;
        write(data.filePath(QStringLiteral("tavolaria.conf")),
              "DatabasePassword=segredo\nReceiptPrinter=BALCAO\n");
        write(data.filePath(QStringLiteral("file.tmp")), Receipt::file(facts(1, 2)));
        // The server is shared by the rows, so the documents already received are counted first
        // and the new one is recognised as one more.
        const int before = printServer->received(0).size();
        const Run run = impress(data.path());
        // A queue that takes no jobs must end in exit code 1 with the reason on standard error,
        // and no job may be left waiting in it.
        if (!why.isEmpty()) {
            QCOMPARE(run.code, 1);
            QVERIFY2(run.err.startsWith(QLatin1String("tavolaria-recibo: ")) && run.err.contains(why),
                     qPrintable(run.err));
            QVERIFY(printServer->lastJob(QStringLiteral("BALCAO"), "job-id").isEmpty());
            return;
        }
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(printServer->lastJob(QStringLiteral("BALCAO"), "media"),
                 QStringLiteral("custom_80x200mm_80x200mm"));
        // Nothing may have gone to the default queue.
        QVERIFY(printServer->lastJob(QStringLiteral("CAIXA"), "job-id").isEmpty());
        const QList<QByteArray> arrived = printServer->received(before + 1);
        QCOMPARE(arrived.size(), before + 1);
        QTemporaryDir scratch;
        const QList<PdfPage> pages = pdfPages(arrived.last(), scratch.path());
        QVERIFY(!pages.isEmpty());
        // PDF widths are in points of 1/72 inch: 80 / 25.4 * 72 = 226.8, rounded to 227.
        QCOMPARE(qRound(pages[0].width), 227); // the roll's 80 mm
    }

    void programWithoutAFileFails()
    {
        QTemporaryDir data;
        write(data.filePath(QStringLiteral("tavolaria.conf")),
              "DatabasePassword=segredo\nPdfFolder=recibos\n");
        // The configuration is complete and only file.tmp is absent, so the exit code 1 and the
        // file name in the message come from the missing receipt.
        const Run run = impress(data.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith(QLatin1String("tavolaria-recibo: ")) &&
                     run.err.contains(QLatin1String("file.tmp")),
                 qPrintable(run.err));
        // The list is empty both when the folder was never made and when it holds no PDF, so
        // either outcome passes.
        QVERIFY(
            QDir(data.filePath(QStringLiteral("recibos"))).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }
};

QTEST_MAIN(TestImpress)
#include "tst_impress.moc"
