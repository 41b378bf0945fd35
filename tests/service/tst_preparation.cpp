// Tickets for the kitchen and the bar, typed on the table screen and
// printed by the background sender on receipt printers standing in on
// 127.0.0.1; and the bill and the cash drawer on such a printer.
#include "Audit.h"
#include "BillLayout.h"
#include "Database.h"
#include "MesaFixture.h"
#include "Preparation.h"
#include "PreparationStore.h"
#include "PreparationWarning.h"
#include "PrintServer.h"
#include "Query.h"
#include "ReceiptListener.h"
#include "TablesStore.h"
#include "TransferModel.h"
#include "printer/EscPos.h"
#include "printer/PreparationSender.h"
#include "printer/Printers.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

Q_DECLARE_METATYPE(ReceiptListener::Mode)

namespace {

const RawTimeouts Quick{1000, 1000, 1000};

} // namespace

class TestPreparation : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;
    std::unique_ptr<ReceiptListener> kitchen;
    std::unique_ptr<ReceiptListener> bar;
    std::unique_ptr<PreparationSender> sender;
    std::unique_ptr<PrintServer> printServer;

    int queued() { return PreparationStore(app().Database).queued(); }

    void startSender()
    {
        PreparationSender::Options options;
        options.timeouts = Quick;
        // Retries come when a test wakes the sender, never on their own in between.
        options.retryMs = 3600 * 1000;
        sender =
            std::make_unique<PreparationSender>([this](Database& db) { f->env->openOther(db); }, options);
        sender->start();
        QTRY_VERIFY_WITH_TIMEOUT(sender->sweeps() >= 1, 20000);
    }

    // One more sweep of the queue, to its end.
    void deliver()
    {
        // A sender of its own, gone after it: one left running would print
        // what the test is about to count in the queue.
        if (!sender) {
            startSender();
            sender.reset();
            return;
        }
        // Twice: a sweep asked for earlier may still be under way, and the
        // one that ends second began after this call.
        for (int i = 0; i < 2; ++i) {
            const int before = sender->sweeps();
            sender->wake();
            QTRY_VERIFY_WITH_TIMEOUT(sender->sweeps() > before, 20000);
        }
    }

    static QList<DecodedReceipt> tickets(const ReceiptListener& printer)
    {
        return decodeEscPos(printer.bytes());
    }

    QStringList header(const QString& station, const QString& table, const QString& order,
                       int sending = 1) const
    {
        return {station,
                QStringLiteral("MESA ") + table,
                QStringLiteral("GARÇOM 05 - JOÃO"),
                QStringLiteral("PEDIDO %1 - ENVIO %2").arg(order).arg(sending),
                Format::date(f->env->clock.date) + QStringLiteral(" 20:15"),
                QString(48, QLatin1Char('-'))};
    }

    void leave()
    {
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
    }

private slots:
    void init()
    {
        f = std::make_unique<MesaFixture>();
        kitchen = std::make_unique<ReceiptListener>();
        bar = std::make_unique<ReceiptListener>();
        PreparationStore(app().Database)
            .writeStations({{1, QStringLiteral("COZINHA"), kitchen->target()},
                            {2, QStringLiteral("BAR"), bar->target()},
                            {3, QString(), QString()},
                            {4, QString(), QString()}},
                           {0, 2, 1, 1, 0, 0, 0, 0, 0, 0});
    }

    void cleanup()
    {
        sender.reset();
        f.reset();
        kitchen.reset();
        bar.reset();
    }

    void eachStationGetsItsLines()
    {
        f->openAndRecord({{"101", "2"}, {"201", "1"}, {"301", "3"}});
        const QString order = f->text("lblIdPedido");
        leave();
        QCOMPARE(queued(), 2);
        deliver();
        QCOMPARE(queued(), 0);

        const QList<DecodedReceipt> k = tickets(*kitchen);
        QCOMPARE(k.size(), 1);
        QVERIFY(k[0].initialised);
        QCOMPARE(k[0].codePage, EscPos::CodePage860);
        QVERIFY(k[0].cut);
        const QStringList kitchenLines{"1 PRATO 01", QStringLiteral("3 PORÇÃO 30")};
        QCOMPARE(k[0].texts(), header("COZINHA", "012", order) + kitchenLines);
        // The station and the table, and every quantity, read at arm's length.
        for (int i : {0, 1, 6, 7})
            QVERIFY2(k[0].lines[i].large && k[0].lines[i].bold, qPrintable(k[0].lines[i].text));
        QVERIFY(!k[0].lines[2].large);
        // The accents travel in code page 860.
        QVERIFY(kitchen->bytes().contains(QByteArray("3 POR\x80\x8eO 30\n")));

        const QList<DecodedReceipt> b = tickets(*bar);
        QCOMPARE(b.size(), 1);
        QCOMPARE(b[0].texts(), header("BAR", "012", order) + QStringList{"2 CERVEJA"});
    }

    void onlyWhatIsNewGoes()
    {
        f->openAndRecord({{"101", "2"}, {"201", "1"}});
        const QString order = f->text("lblIdPedido");
        leave();
        deliver();
        kitchen->clear();
        bar->clear();

        // Nothing new: no ticket, on leaving or on F5.
        QVERIFY(f->open(12));
        f->press(Qt::Key_F5);
        leave();
        QCOMPARE(queued(), 0);

        QVERIFY(f->open(12));
        f->record(QStringLiteral("201"), QStringLiteral("2"));
        f->record(QStringLiteral("101"), QStringLiteral("-1"));
        f->record(QStringLiteral("103"), QStringLiteral("1"));
        f->press(Qt::Key_F5);
        QCOMPARE(queued(), 2);
        // Sent already: leaving sends nothing more.
        leave();
        QCOMPARE(queued(), 2);
        deliver();
        QCOMPARE(tickets(*kitchen).value(0).texts(),
                 header("COZINHA", "012", order, 2) + QStringList{"2 PRATO 01"});
        const QStringList barLines{"CANCELAR 1 CERVEJA", QStringLiteral("1 ÁGUA")};
        QCOMPARE(tickets(*bar).value(0).texts(), header("BAR", "012", order, 2) + barLines);
        QCOMPARE(tickets(*kitchen).size() + tickets(*bar).size(), 2);
    }

    void aLineTakenAwayIsCancelled()
    {
        f->openAndRecord({{"201", "2"}});
        leave();
        deliver();
        kitchen->clear();
        QVERIFY(f->open(12));
        f->env->dialogs.answers << true;
        QTest::mouseDClick(f->label("lblLinha1(0)"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), 0);
        leave();
        deliver();
        QCOMPARE(tickets(*kitchen).value(0).texts().mid(6), QStringList{"CANCELAR 2 PRATO 01"});
    }

    void closingSendsTheLastChanges()
    {
        f->openAndRecord({{"201", "1"}});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        f->press(Qt::Key_Return); // paid in cash
        QVERIFY(f->closed());
        deliver();
        QCOMPARE(tickets(*kitchen).value(0).texts().mid(6), QStringList{"1 PRATO 01"});
    }

    void aTransferredOrderNamesItsNewTable()
    {
        f->openAndRecord({{"201", "1"}});
        const QString order = f->text("lblIdPedido");
        leave();
        TablesStore(app().Database).transfer(QStringLiteral("012"), QStringLiteral("020"), 5);
        QVERIFY(f->open(20));
        f->record(QStringLiteral("202"), QStringLiteral("1"));
        leave();
        deliver();
        const QList<DecodedReceipt> k = tickets(*kitchen);
        QCOMPARE(k.size(), 2);
        QCOMPARE(k[1].texts(), header("COZINHA", "020", order, 2) + QStringList{"1 PRATO 02"});
    }

    void aMergedOrderSendsNothingAgain()
    {
        f->openAndRecord({{"201", "1"}});
        const TransferRequest request = f->mesa->session().transferRequest();
        leave();
        QVERIFY(f->open(13));
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        f->record(QStringLiteral("202"), QStringLiteral("1"));
        leave();
        TransferModel transfer(app().Database, request, app().ServicePercent, app().Requests,
                               Audit(app().Database, f->env->clock, app()));
        QVERIFY(transfer.checkConfirm(QStringLiteral("013")).done());
        QVERIFY(transfer.transfer().done());
        QVERIFY(f->open(13));
        f->record(QStringLiteral("201"), QStringLiteral("1"));
        leave();
        deliver();
        const QList<DecodedReceipt> k = tickets(*kitchen);
        QCOMPARE(k.size(), 3);
        QCOMPARE(k[2].texts().mid(6), QStringList{"1 PRATO 01"});
    }

    void aStationOnTheDocumentPrinterGetsAPage()
    {
        QTemporaryDir pdf;
        Printers::setPdfFolder(pdf.path());
        PreparationStore(app().Database)
            .writeStations({{1, QStringLiteral("COZINHA"), {}}, {2, {}, {}}, {3, {}, {}}, {4, {}, {}}},
                           {0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
        f->openAndRecord({{"201", "2"}});
        leave();
        deliver();
        Printers::setPdfFolder({});
        QCOMPARE(queued(), 0);
        const QStringList files = QDir(pdf.path()).entryList({QStringLiteral("*_Preparo.pdf")});
        QCOMPARE(files.size(), 1);
        QFile file(pdf.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList words;
        for (const PdfPage& page : pdfPages(file.readAll(), pdf.path()))
            for (const PdfWord& w : page.words)
                words << w.text;
        QVERIFY2(words.join(' ').contains(QStringLiteral("COZINHA MESA 012")), qPrintable(words.join(' ')));
        QVERIFY2(words.join(' ').contains(QStringLiteral("2 PRATO 01")), qPrintable(words.join(' ')));
    }

    void aStationOnAQueueGetsAJob()
    {
        USE_PRINT_SERVER(printServer);
        QString error;
        QVERIFY2(printServer->addQueue(QStringLiteral("COZINHA"), PrintServer::Paper::Roll80, false, &error),
                 qPrintable(error));
        const int before = int(printServer->received(0).size());
        PreparationStore(app().Database)
            .writeStations({{1, QStringLiteral("COZINHA"), QStringLiteral("COZINHA")},
                            {2, {}, {}},
                            {3, {}, {}},
                            {4, {}, {}}},
                           {0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
        f->openAndRecord({{"201", "2"}});
        leave();
        deliver();
        QCOMPARE(queued(), 0);
        const QList<QByteArray> arrived = printServer->received(before + 1);
        QCOMPARE(int(arrived.size()), before + 1);
        QTemporaryDir scratch;
        QStringList words;
        for (const PdfPage& page : pdfPages(arrived.last(), scratch.path()))
            for (const PdfWord& w : page.words)
                words << w.text;
        QVERIFY2(words.join(' ').contains(QStringLiteral("COZINHA MESA 012")), qPrintable(words.join(' ')));
        QVERIFY2(words.join(' ').contains(QStringLiteral("2 PRATO 01")), qPrintable(words.join(' ')));
    }

    void reprintRepeatsEachStationsLastTicket()
    {
        f->openAndRecord({{"101", "1"}});
        f->press(Qt::Key_F5);
        f->record(QStringLiteral("101"), QStringLiteral("1"));
        f->press(Qt::Key_F5);
        f->press(Qt::Key_F6);
        leave();
        deliver();
        const QList<DecodedReceipt> b = tickets(*bar);
        QCOMPARE(b.size(), 3);
        QStringList again = b[1].texts();
        again.insert(1, QStringLiteral("*** REIMPRESSÃO ***"));
        QCOMPARE(b[2].texts(), again);
    }

    void reprintWithNothingSentSaysSo()
    {
        f->openAndRecord({});
        f->press(Qt::Key_F6);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages().first().text,
                 QStringLiteral("Nenhum pedido desta mesa foi enviado ao preparo."));
        QCOMPARE(queued(), 0);
    }

    void aGroupWithoutStationSendsNothing()
    {
        PreparationStore(app().Database)
            .writeStations(
                {{1, QStringLiteral("COZINHA"), kitchen->target()}, {2, {}, {}}, {3, {}, {}}, {4, {}, {}}},
                {0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
        f->openAndRecord({{"101", "1"}, {"301", "1"}});
        leave();
        QCOMPARE(queued(), 0);
    }

    void aFailingPrinterKeepsTheTicket_data()
    {
        QTest::addColumn<ReceiptListener::Mode>("mode");
        QTest::newRow("refused") << ReceiptListener::Mode::Refuse;
        QTest::newRow("accepts, never reads") << ReceiptListener::Mode::NeverRead;
        QTest::newRow("hangs up mid-ticket") << ReceiptListener::Mode::CloseMidway;
    }

    void aFailingPrinterKeepsTheTicket()
    {
        QFETCH(ReceiptListener::Mode, mode);
        kitchen->setMode(mode);
        startSender();
        PreparationWarning warning(&f->map);
        QVERIFY(warning.isHidden());
        f->openAndRecord({{"101", "1"}, {"201", "1"}});
        leave();
        deliver();
        // The bar's went; the kitchen's waits, and the map says so.
        QCOMPARE(queued(), 1);
        QCOMPARE(tickets(*bar).size(), 1);
        QCOMPARE(sender->failing().size(), 1);
        QVERIFY(sender->failing().first().startsWith(QStringLiteral("COZINHA: ")));
        QTRY_VERIFY(!warning.isHidden());

        kitchen->setMode(ReceiptListener::Mode::Print);
        deliver();
        QCOMPARE(queued(), 0);
        QVERIFY(sender->failing().isEmpty());
        QTRY_VERIFY(warning.isHidden());
        int whole = 0;
        for (const DecodedReceipt& r : tickets(*kitchen))
            if (r.cut && r.texts().contains(QStringLiteral("1 PRATO 01")))
                ++whole;
        QCOMPARE(whole, 1);
        // Once printed it is not printed again.
        deliver();
        QCOMPARE(tickets(*bar).size(), 1);
    }

    void aTicketAndWhatItSentLandTogether()
    {
        if (!app().Database.url().isEmpty())
            QSKIP("The failing write is made with the file's own trigger.");
        f->openAndRecord({{"201", "1"}});
        app().Database.execute(
            Sql("CREATE TRIGGER refuse BEFORE INSERT ON T_Preparo BEGIN SELECT RAISE(ABORT, 'cheio'); END;"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 Preparation(app().Database, f->env->clock).send(QStringLiteral("012")));
        QCOMPARE(queued(), 0);
        app().Database.execute(Sql("DROP TRIGGER refuse;"));
        QCOMPARE(Preparation(app().Database, f->env->clock).send(QStringLiteral("012")), 1);
        QCOMPARE(Preparation(app().Database, f->env->clock).send(QStringLiteral("012")), 0);
        QCOMPARE(queued(), 1);
    }

    void twoTerminalsSendingAtOnceMakeOneTicket()
    {
        f->openAndRecord({{"201", "3"}});
        f->kill();
        std::atomic<int> queuedByThem{0};
        std::atomic<int> failed{0};
        auto terminal = [&]() {
            try {
                Database db;
                f->env->openOther(db);
                queuedByThem += Preparation(db, f->env->clock).send(QStringLiteral("012"));
            } catch (const DbError&) {
                ++failed;
            }
        };
        std::thread first(terminal);
        std::thread second(terminal);
        first.join();
        second.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(queuedByThem.load(), 1);
        QCOMPARE(queued(), 1);
    }

    void aTicketCutOffAfterLeavingSaysItMayBeARepeat()
    {
        f->openAndRecord({{"201", "1"}});
        leave();
        // As a sender killed while waiting for the printer's answer leaves it.
        app().Database.execute(Sql("UPDATE T_FilaPreparo SET Enviando = 1;"));
        deliver();
        const QStringList texts = tickets(*kitchen).value(0).texts();
        QCOMPARE(texts.value(1), QStringLiteral("*** CONFIRA: PODE SER REPETIÇÃO ***"));
        QCOMPARE(texts.mid(7), QStringList{"1 PRATO 01"});
    }

    void twoTerminalsPrintEachTicketOnce()
    {
        if (app().Database.url().isEmpty())
            QSKIP("The file has one program at a time, and it one sender: only a server has two.");
        for (int table = 1; table <= 6; ++table) {
            QVERIFY(f->open(table));
            f->type(QStringLiteral("5"));
            f->press(Qt::Key_Return);
            f->record(QStringLiteral("201"), QString::number(table));
            leave();
        }
        QCOMPARE(queued(), 6);
        PreparationSender::Options options;
        options.timeouts = Quick;
        options.retryMs = 3600 * 1000;
        PreparationSender first([this](Database& db) { f->env->openOther(db); }, options);
        PreparationSender second([this](Database& db) { f->env->openOther(db); }, options);
        first.start();
        second.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.sweeps() >= 1 && second.sweeps() >= 1, 20000);
        QCOMPARE(queued(), 0);
        QStringList printed;
        for (const DecodedReceipt& r : tickets(*kitchen))
            printed << r.texts().value(1) + QLatin1Char(' ') + r.texts().value(6);
        printed.sort();
        QCOMPARE(printed, (QStringList{"MESA 001 1 PRATO 01", "MESA 002 2 PRATO 01", "MESA 003 3 PRATO 01",
                                       "MESA 004 4 PRATO 01", "MESA 005 5 PRATO 01", "MESA 006 6 PRATO 01"}));
    }

    void theBillGoesInTheReceiptLanguage()
    {
        app().config.billPrinter = bar->target();
        f->openAndRecord({{"101", "2"}, {"201", "1"}});
        const QList<BillLine> expected = BillLayout::lines(f->mesa->session().billFacts());
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        QVERIFY(f->mesa->session().printed());
        const QList<DecodedReceipt> r = tickets(*bar);
        QCOMPARE(r.size(), 1);
        QVERIFY(r[0].initialised);
        QVERIFY(r[0].cut);
        QStringList texts;
        // Byte for byte, but the blanks at a line's end, which would wrap it on 48 columns.
        for (const BillLine& l : expected) {
            QString t = l.text;
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            texts << t;
        }
        QCOMPARE(r[0].texts(), texts);
        for (const QString& line : r[0].texts())
            QVERIFY2(line.size() <= 48, qPrintable(line));
    }

    void theBillPrinterOffRefusesThePrint_data()
    {
        QTest::addColumn<ReceiptListener::Mode>("mode");
        QTest::newRow("refused") << ReceiptListener::Mode::Refuse;
        QTest::newRow("accepts, never reads") << ReceiptListener::Mode::NeverRead;
    }

    void theBillPrinterOffRefusesThePrint()
    {
        QFETCH(ReceiptListener::Mode, mode);
        bar->setMode(mode);
        app().config.billPrinter = bar->target();
        f->openAndRecord({{"101", "1"}});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        QVERIFY(!f->mesa->session().printed());
        QVERIFY(f->env->dialogs.messages().last().text.startsWith(
            QStringLiteral("Ocorreram erros durante a impressão")));
    }

    void aCashCloseOpensTheDrawer_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("cash");
        QTest::newRow("enabled") << true << true;
        QTest::newRow("not enabled") << false << true;
        QTest::newRow("paid by card") << true << false;
    }

    void aCashCloseOpensTheDrawer()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, cash);
        app().config.billPrinter = bar->target();
        app().config.cashDrawer = enabled;
        PreparationStore(app().Database)
            .writeStations({{1, {}, {}}, {2, {}, {}}, {3, {}, {}}, {4, {}, {}}}, {});
        f->openAndRecord({{"101", "1"}});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        if (!cash)
            f->press(Qt::Key_F2); // the debit card takes the whole total
        f->press(Qt::Key_Return);
        QVERIFY(f->closed());
        const QList<DecodedReceipt> r = tickets(*bar);
        QCOMPARE(r.size(), enabled && cash ? 1 : 0);
        if (enabled && cash)
            QCOMPARE(r[0].drawerPulses, 1);
    }
};

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
