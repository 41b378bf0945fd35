// Kills a program that records orders, sends them to the kitchen and has
// the tickets printed in the background, at random moments and while a
// ticket is on its way to the printer, and checks after each kill that
// every ticket decided is printed or still queued, none printed twice
// without the mark that it may be a repeat, and that what the station was
// sent is what its tickets say. The test binary runs itself again with
// "--child FOLDER SEED" as that program; a listener of the test stands in
// for the kitchen printer throughout.
#include "AppState.h"
#include "Config.h"
#include "Database.h"
#include "OrderSession.h"
#include "Platform.h"
#include "Preparation.h"
#include "PreparationStore.h"
#include "Query.h"
#include "ReceiptListener.h"
#include "TestEnvironment.h"
#include "printer/PreparationSender.h"
#include "printer/PreparationTicket.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int Tables = 4;
const QStringList Products = {"101", "102", "103", "104"};

void openDatabase(Database& db)
{
    if (app().config.usesServer())
        db.connect(app().config.databaseUrl);
    else
        db.open(app().config.databasePath(), app().config.databasePassword);
}

int runChild(const QString& folder, quint32 seed)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    app().config = Config::load(folder);
    openDatabase(app().Database);
    PreparationSender::Options options;
    options.timeouts = {1000, 1000, 1000};
    options.retryMs = 100;
    PreparationSender sender(openDatabase, options);
    sender.start();
    QRandomGenerator random(seed);
    for (;;) {
        const int table = 1 + int(random.bounded(Tables));
        OrderSession session(app().Database, Platform::clock(), table, app(), app());
        session.load();
        if (!session.isOpen())
            session.openWithWaiter(QStringLiteral("0"));
        for (int step = 0; step < 2; ++step) {
            if (!session.chooseProduct(Products[int(random.bounded(int(Products.size())))], 1).done())
                return 3;
            int quantity = int(random.bounded(5)) - 1;
            if (quantity == 0 || session.currentQuantity() + quantity < 0)
                quantity = 1;
            if (!session.recordQuantity(QString::number(quantity)).done())
                return 4;
        }
        Preparation(app().Database, Platform::clock()).send(session.tableCode());
        sender.wake();
        QCoreApplication::processEvents();
        QThread::msleep(random.bounded(20, 60));
    }
}

// A ticket as printed or queued: its order, number, mark and lines.
struct Ticket
{
    QString order;
    int sending = 0;
    bool repeatMark = false;
    QHash<QString, int> units; // by description, taken back below 0
};

Ticket readTicket(const QStringList& texts)
{
    Ticket t;
    bool items = false;
    for (const QString& line : texts) {
        if (line.startsWith(QLatin1String("PEDIDO "))) {
            t.order = line.mid(7, 6);
            t.sending = line.section(QLatin1Char(' '), -1).toInt();
        } else if (line == PreparationTicket::RepeatMark) {
            t.repeatMark = true;
        } else if (line.startsWith(QLatin1String("----"))) {
            items = true;
        } else if (items) {
            const bool back = line.startsWith(QLatin1String("CANCELAR "));
            const QString rest = back ? line.mid(9) : line;
            const int n = rest.section(QLatin1Char(' '), 0, 0).toInt();
            t.units[rest.section(QLatin1Char(' '), 1)] += back ? -n : n;
        }
    }
    return t;
}

} // namespace

class TestCrashPreparation : public QObject
{
    Q_OBJECT

    static QString key(const QString& order, int sending)
    {
        return order + QLatin1Char('#') + QString::number(sending);
    }

    // After a kill: every ticket the file says was decided is printed once
    // (as the printer answered), or queued, or both only when the queue
    // knows it may be out already; and the units sent add up.
    static void check(Database& db, const ReceiptListener& kitchen, int& printed, int& queuedSeen)
    {
        QHash<QString, Ticket> tickets;
        QHash<QString, int> unmarkedPrints;
        for (const QByteArray& session : kitchen.answered())
            for (const DecodedReceipt& r : decodeEscPos(session)) {
                if (!r.cut)
                    continue;
                const Ticket t = readTicket(r.texts());
                tickets.insert(key(t.order, t.sending), t);
                if (!t.repeatMark)
                    ++unmarkedPrints[key(t.order, t.sending)];
            }
        printed = int(unmarkedPrints.size());
        QHash<QString, bool> queued; // and whether it may be out already
        for (const QueryRow& q : db.query(Sql("SELECT Conteudo, Enviando FROM T_FilaPreparo;"))) {
            const Ticket t = readTicket([&] {
                QStringList texts;
                for (const TicketLine& l : PreparationTicket::decode(q.text(QStringLiteral("Conteudo"))))
                    texts << l.text;
                return texts;
            }());
            QVERIFY2(!queued.contains(key(t.order, t.sending)),
                     qPrintable(QStringLiteral("queued twice ") + key(t.order, t.sending)));
            queued.insert(key(t.order, t.sending), q.yesNo(QStringLiteral("Enviando")));
            tickets.insert(key(t.order, t.sending), t);
        }
        queuedSeen += int(queued.size());
        for (auto it = unmarkedPrints.constBegin(); it != unmarkedPrints.constEnd(); ++it) {
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("printed twice ") + it.key()));
            QVERIFY2(!queued.contains(it.key()) || queued.value(it.key()),
                     qPrintable(QStringLiteral("printed and queued to print again unmarked ") + it.key()));
        }
        QHash<QString, QString> description;
        for (const QueryRow& p : db.query(Sql("SELECT IdProduto, Descricao FROM T_Produtos;")))
            description.insert(p.text(QStringLiteral("IdProduto")), p.text(QStringLiteral("Descricao")));
        for (const QueryRow& last : db.query(Sql("SELECT IdPedido, Envios FROM T_UltimoPreparo;"))) {
            const QString order = last.text(QStringLiteral("IdPedido"));
            QHash<QString, int> units;
            for (int n = 1; n <= int(last.integer(QStringLiteral("Envios"))); ++n) {
                QVERIFY2(tickets.contains(key(order, n)),
                         qPrintable(QStringLiteral("lost ") + key(order, n)));
                for (auto u = tickets[key(order, n)].units.constBegin();
                     u != tickets[key(order, n)].units.constEnd(); ++u)
                    units[u.key()] += u.value();
            }
            QHash<QString, int> sent;
            for (const QueryRow& s : db.query(Sql(
                     QStringLiteral("SELECT IdProduto, Qtde FROM T_Preparo WHERE IdPedido = ?;"), {order})))
                sent[description.value(s.text(QStringLiteral("IdProduto")))] +=
                    int(s.number(QStringLiteral("Qtde")));
            units.removeIf([](const auto& u) { return u.value() == 0; });
            sent.removeIf([](const auto& u) { return u.value() == 0; });
            QVERIFY2(units == sent, qPrintable(QStringLiteral("the tickets of %1 do not add up").arg(order)));
        }
    }

private slots:
    void killedWhileSendingNoTicketIsLostOrDoubled()
    {
        TestEnvironment env;
        env.start();
        ReceiptListener kitchen;
        // The answer comes as a printer's does, once the paper is out: a kill
        // aimed at a ticket on its way lands while it is printed.
        kitchen.setAnswerDelay(30);
        {
            Database& db = app().Database;
            for (int i = 0; i < int(Products.size()); ++i)
                db.execute(
                    Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 1000 "
                                       "WHERE IdProduto = ?;"),
                        {QStringLiteral("PRODUTO %1").arg(i), Money::fromCents(500), Products[i]}));
            PreparationStore(db).writeStations(
                {{1, QStringLiteral("COZINHA"), kitchen.target()}, {2, {}, {}}, {3, {}, {}}, {4, {}, {}}},
                {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        }
        const QString folder = env.folder();
        app().Database.close();

        QRandomGenerator random(20261231);
        int kills = 0;
        int inFlight = 0;
        int printed = 0;
        int queued = 0;
        for (int round = 0; round < 30; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), folder, QString::number(random.generate())});
            QVERIFY(child.waitForStarted());
            QTest::qSleep(int(random.bounded(50, 300)));
            // Every other kill comes just as a ticket reaches the printer.
            if (round % 2 == 1) {
                const int before = kitchen.connections();
                QElapsedTimer waited;
                waited.start();
                while (kitchen.connections() == before && waited.elapsed() < 10000 &&
                       child.state() == QProcess::Running)
                    QThread::usleep(100);
                ::usleep(useconds_t(random.bounded(40000)));
                ++inFlight;
            }
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            ++kills;

            Database db;
            env.openOther(db);
            check(db, kitchen, printed, queued);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d kills, %d aimed at a ticket on its way; %d tickets printed, %d seen queued after a kill",
              kills, inFlight, printed, queued);
        QVERIFY2(printed >= 10, qPrintable(QString::number(printed)));
        QVERIFY2(queued >= 1, "no kill left a ticket in the queue");
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), quint32(QByteArray(argv[3]).toULong()));
    QApplication application(argc, argv);
    TestCrashPreparation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_preparation.moc"
