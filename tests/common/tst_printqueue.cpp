/*
 * Sends documents to a print server run for the test and compares what the queue took with what
 * the row expects. Each row adds its queues, may reject or pause the target, and then goes through
 * Printers::ready, Printers::open, print and endDocument. A refusal may come from open or from
 * endDocument; in both cases its text must match and the target must show no job. Printed rows go
 * on to check the job's media and the PDF that arrived. A second test needs no server and maps job
 * state numbers to an outcome.
 */
#include "PrintServer.h"
#include "printer/PrintQueue.h"
#include "printer/Printers.h"

#include <QtTest>

#include <memory>

namespace {

using Paper = PrintServer::Paper;

// The queues of a case: name, paper, whether it is the default.
struct QueueSetUp
{
    QString name;
    Paper paper = Paper::A4;
    bool isDefault = false;
};
using QueueList = QList<QueueSetUp>;

// What is done to the print server, and when.
enum class Step
{
    Nothing,
    RejectFirst,  // cupsreject before the document is opened
    PauseFirst,   // cupsdisable before
    RejectMidway, // cupsreject once the document is drawn, before it is sent
};

// Has no spaces, because the line is looked up in the PDF as one word equal to this text. A ruler
// that was cut off or wrapped would not be found.
const QString Ruler = QStringLiteral("123456789012345678901234567890123456789012345678");

} // namespace

// QTest columns look their types up in Qt's meta-type system. The macro specialises a Qt template,
// so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QueueList)
Q_DECLARE_METATYPE(Step)

// Documents through a real scheduler: the queue is asked before a document
// is drawn and the job after it is sent, and the paper is the queue's.
class TstPrintQueue : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row, also when the row failed or returned early, so a
    // chosen queue does not carry over into the next one.
    void cleanup() { Printers::setQueues({}, {}); }

    void aDocumentGoesOutOnlyWhenItsQueueTakesIt_data()
    {
        QTest::addColumn<QueueList>("queues");
        QTest::addColumn<QString>("chosen"); // the receipt queue set, else the default
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("refusal"); // empty: printed
        QTest::addColumn<QString>("media");
        QTest::addColumn<QSizeF>("page"); // points

        const QSizeF a4(595, 842);
        // The roll's 80 x 200 mm in points: 80 / 25.4 * 72 = 226.77 and 200 / 25.4 * 72 = 566.93.
        const QSizeF roll(226.77, 566.93);
        QTest::newRow("an accepting A4 queue") << QueueList{{"CAIXA", Paper::A4, true}} << QString()
                                               << Step::Nothing << QString() << "iso_a4_210x297mm" << a4;
        QTest::newRow("a Letter queue")
            << QueueList{{"ESCRITORIO", Paper::Letter, true}} << QString() << Step::Nothing << QString()
            << "na_letter_8.5x11in" << QSizeF(612, 792);
        QTest::newRow("an 80 mm roll") << QueueList{{"CAIXA", Paper::Roll80, true}} << QString()
                                       << Step::Nothing << QString() << "custom_80x200mm_80x200mm" << roll;
        // Both queues exist here, so if the choice were ignored the job would still print, but
        // with A4 media and an A4 page.
        QTest::newRow("the roll chosen over an A4 default")
            << QueueList{{"A4", Paper::A4, true}, {"BALCAO", Paper::Roll80, false}} << "BALCAO"
            << Step::Nothing << QString() << "custom_80x200mm_80x200mm" << roll;
        QTest::newRow("rejecting") << QueueList{{"CAIXA", Paper::A4, true}} << QString() << Step::RejectFirst
                                   << "a impressora CAIXA não aceita trabalhos" << QString() << QSizeF();
        // The queue still accepts when ready and open ask, so this refusal has to come from
        // endDocument.
        QTest::newRow("rejecting once the document is drawn")
            << QueueList{{"CAIXA", Paper::A4, true}} << QString() << Step::RejectMidway
            << "a impressora CAIXA não aceita trabalhos" << QString() << QSizeF();
        QTest::newRow("paused") << QueueList{{"CAIXA", Paper::A4, true}} << QString() << Step::PauseFirst
                                << "a impressora CAIXA está pausada" << QString() << QSizeF();
        QTest::newRow("no default, another queue")
            << QueueList{{"CAIXA", Paper::A4, false}} << QString() << Step::Nothing
            << "não há impressora padrão — escolha uma em Configurações > Impressoras ou com lpadmin -d NOME"
            << QString() << QSizeF();
        QTest::newRow("no queue at all") << QueueList{} << QString() << Step::Nothing
                                         << "não há impressora instalada" << QString() << QSizeF();
        // A working default is there and must not step in for the missing choice: the refusal
        // names BALCAO.
        QTest::newRow("the chosen queue is gone")
            << QueueList{{"CAIXA", Paper::A4, true}} << "BALCAO" << Step::Nothing
            << "a impressora BALCAO não existe" << QString() << QSizeF();
    }
    void aDocumentGoesOutOnlyWhenItsQueueTakesIt()
    {
        QFETCH(QueueList, queues);
        QFETCH(QString, chosen);
        QFETCH(Step, step);
        QFETCH(QString, refusal);
        QFETCH(QString, media);
        QFETCH(QSizeF, page);
        USE_PRINT_SERVER(server);
        QString error;
        for (const QueueSetUp& q : std::as_const(queues))
            QVERIFY2(server->addQueue(q.name, q.paper, q.isDefault, &error), qPrintable(error));
        // The queue that is rejected or paused and whose jobs are checked: the chosen one, else
        // the default, else CAIXA. In the row without a default CAIXA exists; in the row without
        // queues it does not.
        QString target = chosen.isEmpty() ? QStringLiteral("CAIXA") : chosen;
        for (const QueueSetUp& q : std::as_const(queues))
            if (chosen.isEmpty() && q.isDefault)
                target = q.name;
        if (step == Step::RejectFirst)
            QVERIFY2(server->command(QStringLiteral("cupsreject"), {target}, &error), qPrintable(error));
        // Unlike cupsreject, cupsdisable leaves a CUPS queue accepting jobs and holding them. The
        // paused row therefore depends on the queue's state being looked at, as the scheduler
        // itself would take the job.
        if (step == Step::PauseFirst)
            QVERIFY2(server->command(QStringLiteral("cupsdisable"), {target}, &error), qPrintable(error));
        Printers::setQueues(chosen, {});
        // Documents already received are counted first, so the new one can be told apart: with 2
        // there before, the test asks for 3 and reads the last.
        const int before = server->received(0).size();

        QString why;
        // The midway rejection has not happened yet, so that row expects a yes here in spite of
        // its refusal text.
        QCOMPARE(Printers::ready(QStringLiteral("Nota"), &why),
                 step == Step::RejectMidway || refusal.isEmpty());
        std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Nota"), &why);
        if (!printer) {
            QCOMPARE(why, refusal);
            QVERIFY(server->lastJob(target, "job-id").isEmpty());
            return;
        }
        printer->setFontName(QStringLiteral("Courier new"));
        // If the size is taken as points, 48 columns of Courier New need about 48 * 0.6 * 9 = 259
        // points. That fits A4 but not the 226.77 of the roll, so the roll rows also test that the
        // line is made to fit.
        printer->setFontSize(9);
        printer->print({Ruler});
        printer->print({QStringLiteral("101  CERVEJA")});
        if (step == Step::RejectMidway)
            QVERIFY2(server->command(QStringLiteral("cupsreject"), {target}, &error), qPrintable(error));
        const bool sent = printer->endDocument();
        // Success counts as an empty text, which is what printed rows hold as refusal. When such a
        // row fails to send, its error text shows up in the test output.
        QCOMPARE(sent ? QString() : printer->errorString(), refusal);
        if (!sent) {
            QVERIFY(server->lastJob(target, "job-id").isEmpty());
            return;
        }

        QCOMPARE(server->lastJob(target, "media"), media);
        const QList<QByteArray> arrived = server->received(before + 1);
        QCOMPARE(arrived.size(), before + 1);
        QVERIFY(arrived.last().startsWith("%PDF-"));
        QTemporaryDir scratch;
        const QList<PdfPage> pages = pdfPages(arrived.last(), scratch.path());
        QCOMPARE(pages.size(), 1);
        // The file gives its page in whole points.
        QVERIFY2(qAbs(pages[0].width - page.width()) < 0.5 && qAbs(pages[0].height - page.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 pt").arg(pages[0].width).arg(pages[0].height)));
        // The receipt's 48 columns, whole and inside the paper.
        const auto ruler = std::find_if(pages[0].words.cbegin(), pages[0].words.cend(),
                                        [](const PdfWord& w) { return w.text == Ruler; });
        QVERIFY(ruler != pages[0].words.cend());
        QVERIFY2(
            ruler->left >= 0 && ruler->right <= pages[0].width,
            qPrintable(
                QStringLiteral("%1 to %2 of %3").arg(ruler->left).arg(ruler->right).arg(pages[0].width)));
    }

    void aJobIsSettledOnlyWhenTheServerIsDoneWithIt_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("outcome"); // -1 still open, 0 failed, 1 printed
        QTest::newRow("pending") << 3 << -1;
        QTest::newRow("held") << 4 << -1;
        QTest::newRow("processing") << 5 << -1;
        // A stopped job can go on later, so it is still open like 3 to 5. States 7, 8 and 9 are
        // final.
        QTest::newRow("stopped") << 6 << -1;
        QTest::newRow("cancelled") << 7 << 0;
        QTest::newRow("aborted") << 8 << 0;
        QTest::newRow("completed") << 9 << 1;
    }
    void aJobIsSettledOnlyWhenTheServerIsDoneWithIt()
    {
        QFETCH(int, state);
        QFETCH(int, outcome);
        const std::optional<bool> settled = PrintQueue::settled(state);
        // Folds the optional into the table's int: no value gives -1, false gives 0 and true gives
        // 1. State 8, for example, must give false and so 0.
        QCOMPARE(settled ? int(*settled) : -1, outcome);
    }

private:
    std::unique_ptr<PrintServer> server;
};

QTEST_MAIN(TstPrintQueue)
#include "tst_printqueue.moc"
