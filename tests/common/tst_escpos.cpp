// The receipt printers' own language: the bytes built, the text in code
// page 860, the targets a printer is named by, and sending to a printer
// that takes the bytes, refuses them, stops reading or hangs up.
#include "ReceiptListener.h"
#include "printer/EscPos.h"
#include "printer/PreparationTicket.h"
#include "printer/ReceiptTarget.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Build = std::function<void(EscPos&)>;
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(ReceiptListener::Mode)

namespace {

// Short enough for a test, long enough for a loaded machine to answer.
const RawTimeouts Quick{1000, 1000, 1000};

} // namespace

class TestEscPos : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void codePage_data();
    void codePage();
    void ticketDecodes();
    void targets_data();
    void targets();
    void sendsToNetwork_data();
    void sendsToNetwork();
    void sendsToFile();
    void sendsToDevice();
};

void TestEscPos::commands_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("initialise and code page 860")
        << Build([](EscPos& e) { e.initialise(); }) << QByteArray("\x1b@\x1bt\x03", 5);
    QTest::newRow("bold on, off") << Build([](EscPos& e) { e.bold(true).bold(false); })
                                  << QByteArray("\x1b"
                                                "E\x01\x1b"
                                                "E\x00",
                                                6);
    QTest::newRow("double size on, off") << Build([](EscPos& e) { e.doubleSize(true).doubleSize(false); })
                                         << QByteArray("\x1d!\x11\x1d!\x00", 6);
    QTest::newRow("line") << Build([](EscPos& e) { e.line(QStringLiteral("2 PICANHA")); })
                          << QByteArray("2 PICANHA\n");
    QTest::newRow("feed and full cut") << Build([](EscPos& e) { e.feed(4).cut(); })
                                       << QByteArray("\x1b"
                                                     "d\x04\x1dV\x00",
                                                     6);
    QTest::newRow("drawer pulse") << Build([](EscPos& e) { e.drawer(); })
                                  << QByteArray("\x1bp\x00\x19\xfa", 5);
}

void TestEscPos::commands()
{
    QFETCH(Build, build);
    QFETCH(QByteArray, bytes);
    EscPos e;
    build(e);
    QCOMPARE(e.bytes().toHex(' '), bytes.toHex(' '));
}

void TestEscPos::codePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain") << QStringLiteral("MESA 012") << QByteArray("MESA 012")
                           << QStringLiteral("MESA 012");
    QTest::newRow("cedilla and tilde")
        << QStringLiteral("Ç ã õ") << QByteArray("\x80 \x84 \x94") << QStringLiteral("Ç ã õ");
    QTest::newRow("acute and circumflex")
        << QStringLiteral("éÁôÊ") << QByteArray("\x82\x86\x93\x89") << QStringLiteral("éÁôÊ");
    QTest::newRow("ordinal") << QStringLiteral("n.º") << QByteArray("n.\xa7") << QStringLiteral("n.º");
    QTest::newRow("a letter the page lacks keeps its base")
        << QStringLiteral("Å") << QByteArray("A") << QStringLiteral("A");
    QTest::newRow("no letter at all") << QStringLiteral("€") << QByteArray("?") << QStringLiteral("?");
    QTest::newRow("control codes never pass")
        << QStringLiteral("A\x1b") << QByteArray("A?") << QStringLiteral("A?");
}

void TestEscPos::codePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QCOMPARE(EscPos::cp860(text).toHex(' '), bytes.toHex(' '));
    QCOMPARE(EscPos::fromCp860(EscPos::cp860(text)), readBack);
}

void TestEscPos::ticketDecodes()
{
    using S = TicketLine::Style;
    const QString content = PreparationTicket::encode({{S::Large, QStringLiteral("COZINHA")},
                                                       {S::Plain, QStringLiteral("GARÇOM 05 - JOÃO")},
                                                       {S::Large, QStringLiteral("2 PICANHA")}});
    QCOMPARE(PreparationTicket::decode(content).size(), 3);
    const QList<DecodedReceipt> r = decodeEscPos(PreparationTicket::escPos(content));
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0].initialised);
    QCOMPARE(r[0].codePage, EscPos::CodePage860);
    QVERIFY(r[0].cut);
    QCOMPARE(r[0].unknown, QString());
    const QList<DecodedLine> expected = {{QStringLiteral("COZINHA"), true, true},
                                         {QStringLiteral("GARÇOM 05 - JOÃO"), false, false},
                                         {QStringLiteral("2 PICANHA"), true, true}};
    QCOMPARE(r[0].lines, expected);
}

void TestEscPos::targets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    using K = ReceiptTarget::Kind;
    QTest::newRow("network, raw port")
        << "tcp://192.168.0.50" << int(K::Network) << "192.168.0.50" << 9100 << "";
    QTest::newRow("network, port") << "tcp://cozinha:9101/" << int(K::Network) << "cozinha" << 9101 << "";
    QTest::newRow("network, bad port") << "tcp://cozinha:x" << int(K::Network) << "cozinha:x" << 9100 << "";
    QTest::newRow("device") << "file:/dev/usb/lp0" << int(K::File) << "" << 9100 << "/dev/usb/lp0";
    QTest::newRow("queue") << " BAR " << int(K::Queue) << "" << 9100 << "BAR";
    QTest::newRow("empty: the default queue") << "" << int(K::Queue) << "" << 9100 << "";
}

void TestEscPos::targets()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    const ReceiptTarget t = ReceiptTarget::parse(text);
    QCOMPARE(int(t.kind), kind);
    QCOMPARE(t.host, host);
    QCOMPARE(t.port, port);
    QCOMPARE(t.path, path);
    QCOMPARE(t.raw(), kind != int(ReceiptTarget::Kind::Queue));
}

void TestEscPos::sendsToNetwork_data()
{
    QTest::addColumn<ReceiptListener::Mode>("mode");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a printer") << ReceiptListener::Mode::Print << true;
    QTest::newRow("refused") << ReceiptListener::Mode::Refuse << false;
    QTest::newRow("accepts, never reads") << ReceiptListener::Mode::NeverRead << false;
    QTest::newRow("hangs up mid-ticket") << ReceiptListener::Mode::CloseMidway << false;
}

void TestEscPos::sendsToNetwork()
{
    QFETCH(ReceiptListener::Mode, mode);
    QFETCH(bool, taken);
    ReceiptListener printer;
    printer.setMode(mode);
    EscPos ticket;
    ticket.initialise().line(QStringLiteral("1 CAIPIRINHA DE LIMÃO COM AÇÚCAR")).feed(4).cut();
    QString why;
    QCOMPARE(sendRaw(ReceiptTarget::parse(printer.target()), ticket.bytes(), why, Quick), taken);
    QCOMPARE(why.isEmpty(), taken);
    if (taken)
        QCOMPARE(printer.bytes(),
                 ticket.bytes() + QByteArray(EscPos::StatusQuery, sizeof EscPos::StatusQuery));
    else
        QVERIFY2(why.contains(printer.target().mid(6)), qPrintable(why));
}

void TestEscPos::sendsToFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    QString why;
    QVERIFY(sendRaw(ReceiptTarget::parse(QStringLiteral("file:") + path), "one\n", why));
    QVERIFY(sendRaw(ReceiptTarget::parse(QStringLiteral("file:") + path), "two\n", why));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\ntwo\n"));
    QVERIFY(!sendRaw(ReceiptTarget::parse(QStringLiteral("file:") + dir.filePath(QStringLiteral("no/such"))),
                     "x", why));
    QVERIFY(why.contains(QStringLiteral("não pôde ser aberta")));
}

void TestEscPos::sendsToDevice()
{
    // A named pipe stands in for the printer's device.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const ReceiptTarget target = ReceiptTarget::parse(QStringLiteral("file:") + path);
    const RawTimeouts shortWrite{1000, 300, 1000};
    QString why;

    // Nobody at the other end: refused at once, never waited on.
    QVERIFY(!sendRaw(target, "x", why, shortWrite));
    QVERIFY2(why.contains(QStringLiteral("não atende")), qPrintable(why));

    // A printer taking everything.
    QByteArray got;
    {
        std::thread printer([&]() {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                got = f.readAll();
        });
        const QByteArray ticket = EscPos().initialise().line(QStringLiteral("1 PÃO")).cut().bytes();
        // The reader opens the pipe in its own time.
        bool sent = false;
        for (int i = 0; i < 200 && !sent; ++i) {
            sent = sendRaw(target, ticket, why, shortWrite);
            if (!sent)
                QThread::msleep(10);
        }
        printer.join();
        QVERIFY(sent);
        QCOMPARE(got, ticket);
    }

    // A printer that stopped taking anything: the ticket is not sent, and the wait ends.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QVERIFY(!sendRaw(target, QByteArray(1 << 20, 'x'), why, shortWrite));
    QVERIFY2(why.contains(QStringLiteral("parou de receber")), qPrintable(why));
    ::close(reader);
}

QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"
