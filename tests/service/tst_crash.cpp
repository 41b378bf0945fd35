// Kills a program that is recording orders at random moments and checks
// that the encrypted file it leaves always holds a whole, consistent state.
// The test binary runs itself again with "--child FOLDER SEED" as that program.
#include "AppState.h"
#include "Config.h"
#include "Database.h"
#include "DbError.h"
#include "OrderSession.h"
#include "Platform.h"
#include "Query.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

constexpr int Tables = 12;
constexpr double StartingStock = 5000;
const QStringList Products = {"101", "102", "103", "104", "105", "106", "107", "108"};

// Each step is announced before it runs and confirmed once it committed, so
// the parent knows which writes the file must hold.
void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int runChild(const QString& folder, quint32 seed)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    app().config = Config::load(folder);
    app().Database.open(app().config.databasePath(), app().config.databasePassword);
    QRandomGenerator random(seed);
    for (;;) {
        const int table = 1 + int(random.bounded(Tables));
        OrderSession session(app().Database, Platform::clock(), table);
        session.load();
        if (!session.isOpen()) {
            say(QStringLiteral("try open %1").arg(table));
            session.openWithWaiter(QStringLiteral("0"));
            say(QStringLiteral("ok open %1 %2").arg(table).arg(session.orderNumber()));
        }
        for (int step = 0; step < 4; ++step) {
            const QString code = Products[int(random.bounded(int(Products.size())))];
            if (!session.chooseProduct(code, 1).done())
                return 3;
            const int before = session.currentQuantity();
            if (before > 0 && random.bounded(6) == 0) {
                session.storeBeforeRemoval();
                say(QStringLiteral("try %1 %2 0 %3").arg(session.orderNumber(), code).arg(before));
                session.removeStoredLine(code);
                say(QStringLiteral("ok"));
                continue;
            }
            int quantity = int(random.bounded(9)) - 3;
            if (quantity == 0)
                quantity = 1;
            if (before + quantity < 0)
                quantity = -before;
            if (quantity == 0)
                quantity = 2;
            say(QStringLiteral("try %1 %2 %3 %4").arg(session.orderNumber(), code).arg(before + quantity).arg(before));
            if (!session.recordQuantity(QString::number(quantity)).done())
                return 4;
            say(QStringLiteral("ok"));
        }
    }
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

    // What the child confirmed: units of each product on each order.
    QHash<QString, int> expected;

    void readReport(const QByteArray& output, Database& db)
    {
        QString pendingKey;
        int pendingNew = 0;
        int pendingOld = 0;
        bool pending = false;
        for (const QByteArray& raw : output.split('\n')) {
            const QStringList w = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            if (w[0] == QLatin1String("try") && w.size() == 5) {
                pendingKey = w[1] + QLatin1Char('/') + w[2];
                pendingNew = w[3].toInt();
                pendingOld = w[4].toInt();
                pending = true;
            } else if (w[0] == QLatin1String("ok") && pending && w.size() == 1) {
                expected[pendingKey] = pendingNew;
                pending = false;
            }
        }
        // Every confirmed write is there.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            if (pending && it.key() == pendingKey)
                continue;
            QCOMPARE(storedUnits(db, it.key()), it.value());
        }
        // The one cut short is there whole or not at all.
        if (pending) {
            const int stored = storedUnits(db, pendingKey);
            QVERIFY2(stored == pendingNew || stored == pendingOld, qPrintable(pendingKey));
            expected[pendingKey] = stored;
        }
    }

    static int storedUnits(Database& db, const QString& key)
    {
        const QStringList parts = key.split(QLatin1Char('/'));
        const Query q = db.query(Sql(QStringLiteral("SELECT Qtde FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ?;"),
                                     {parts[0], parts[1]}));
        return q.isEmpty() ? 0 : int(q[0].number(QStringLiteral("Qtde")));
    }

    static void checkConsistent(Database& db)
    {
        const Query integrity = db.query(Sql("PRAGMA integrity_check;"));
        QCOMPARE(integrity[0].text(QStringLiteral("integrity_check")), QStringLiteral("ok"));
        // Stock and sales move together, and the day's sales add up to the counter.
        const Query products = db.query(Sql(
            "SELECT p.IdProduto AS IdProduto, p.Estoque AS Estoque, p.Vendas AS Vendas, "
            "(SELECT COALESCE(SUM(v.Qtde), 0) FROM T_Vendas1 v WHERE v.IdProduto = p.IdProduto) AS Dia, "
            "(SELECT COALESCE(SUM(l.Qtde), 0) FROM T_Pedidos l WHERE l.IdProduto = p.IdProduto) AS Pedidos "
            "FROM T_Produtos p WHERE p.Descricao <> 'z';"));
        QCOMPARE(products.size(), int(Products.size()));
        for (const QueryRow& p : products) {
            const QString code = p.text(QStringLiteral("IdProduto"));
            QVERIFY2(p.number(QStringLiteral("Estoque")) + p.number(QStringLiteral("Vendas")) == StartingStock, qPrintable(code));
            QVERIFY2(p.number(QStringLiteral("Dia")) == p.number(QStringLiteral("Vendas")), qPrintable(code));
            // Nothing is closed here, so every unit sold is on an open order.
            QVERIFY2(p.number(QStringLiteral("Pedidos")) == p.number(QStringLiteral("Vendas")), qPrintable(code));
        }
        // Every open table's total is the sum of its stored lines.
        const Query tables = db.query(Sql("SELECT IdMesa, IdPedido, IdGarcom, Total FROM T_Abertas;"));
        QSet<QString> orders;
        for (const QueryRow& t : tables) {
            if (t.text(QStringLiteral("IdGarcom")).isEmpty())
                continue;
            const QString order = t.text(QStringLiteral("IdPedido"));
            QVERIFY2(!orders.contains(order), qPrintable(QStringLiteral("order shared: ") + order));
            orders.insert(order);
            const Query lines = db.query(
                Sql(QStringLiteral("SELECT Qtde, VlUnitario FROM T_Pedidos WHERE IdPedido = ?;"), {order}));
            Money sum;
            for (const QueryRow& l : lines)
                sum += l.money(QStringLiteral("VlUnitario")) * qint64(l.number(QStringLiteral("Qtde")));
            QCOMPARE(t.money(QStringLiteral("Total")), sum);
        }
        // Every line belongs to an open order.
        const Query lineOrders = db.query(Sql("SELECT DISTINCT IdPedido FROM T_Pedidos;"));
        for (const QueryRow& l : lineOrders)
            QVERIFY2(orders.contains(l.text(QStringLiteral("IdPedido"))), qPrintable(l.text(QStringLiteral("IdPedido"))));
    }

private slots:
    void killedAtRandomTheFileStaysWhole()
    {
        TestEnvironment env;
        env.start();
        {
            Database& db = app().Database;
            for (int i = 0; i < int(Products.size()); ++i)
                db.execute(Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = ? WHERE IdProduto = ?;"),
                               {QStringLiteral("PRODUTO %1").arg(i), Money::fromCents(250 + 125 * i), StartingStock,
                                Products[i]}));
        }
        const QString folder = env.folder();
        const QString password = app().config.databasePassword;
        const QString path = env.databasePath();
        app().Database.close();

        QRandomGenerator random(20261231);
        int kills = 0;
        int confirmed = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), folder, QString::number(random.generate())});
            QVERIFY(child.waitForStarted());
            // Wait for its first committed step, then a random while more.
            QByteArray output;
            QElapsedTimer started;
            started.start();
            while (!output.contains("ok") && started.elapsed() < 20000 && child.state() == QProcess::Running) {
                child.waitForReadyRead(50);
                output += child.readAllStandardOutput();
            }
            QTest::qSleep(int(random.bounded(5, 120)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            ++kills;
            output += child.readAllStandardOutput();
            confirmed += int(output.count("ok\n"));

            Database db;
            db.open(path, password); // the key still opens it
            checkConsistent(db);
            readReport(output, db);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d kills, %d steps confirmed before them", kills, confirmed);
        QCOMPARE(kills, 40);
        QVERIFY2(confirmed > 80, qPrintable(QString::number(confirmed)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), quint32(QByteArray(argv[3]).toULong()));
    QApplication application(argc, argv);
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
