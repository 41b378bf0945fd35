// Kills a program that is recording, printing, closing orders and writing
// off commissions at random moments and checks that the encrypted file it leaves always holds a whole,
// consistent state. The test binary runs itself again with
// "--child FOLDER SEED" as that program.
#include "AppState.h"
#include "AuditStore.h"
#include "CashStore.h"
#include "Code.h"
#include "Config.h"
#include "DarBaixaModel.h"
#include "Database.h"
#include "DbError.h"
#include "OrderSession.h"
#include "Platform.h"
#include "Query.h"
#include "RecordingPrinter.h"
#include "Schema.h"
#include "TablesStore.h"
#include "TestEnvironment.h"
#include "TillStore.h"
#include "TransferModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Tables = 12;
constexpr double StartingStock = 5000;
const QStringList Products = {"101", "102", "103", "104", "105", "106", "107", "108"};

Money priceOf(const QString& code)
{
    return Money::fromCents(250 + 125 * Products.indexOf(code));
}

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
    if (app().config.usesServer())
        app().Database.connect(app().config.databaseUrl);
    else
        app().Database.open(app().config.databasePath(), app().config.databasePassword);
    QRandomGenerator random(seed);
    PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
    for (;;) {
        const int table = 1 + int(random.bounded(Tables));
        OrderSession session(app().Database, Platform::clock(), table, app(), app());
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
                say(QStringLiteral("back"));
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
            if (quantity < 0)
                say(QStringLiteral("back"));
            say(QStringLiteral("try %1 %2 %3 %4")
                    .arg(session.orderNumber(), code)
                    .arg(before + quantity)
                    .arg(before));
            if (!session.recordQuantity(QString::number(quantity)).done())
                return 4;
            say(QStringLiteral("ok"));
        }
        const QString order = session.orderNumber();
        if (!session.lines().isEmpty() && random.bounded(3) == 0) {
            say(QStringLiteral("try print ") + order);
            if (!session.printBill().done())
                return 5;
            printers.clear();
            say(QStringLiteral("ok print ") + order);
        }
        if (random.bounded(3) == 0) {
            say(QStringLiteral("try close ") + order);
            // Half by card, the rest in cash handed over with change.
            std::vector<Payment> paid;
            if (const Money due = session.amountDue(); !due.isZero()) {
                const Money half = Money::fromCents(due.raw() / 100 / 2);
                paid = {{PaymentType::Debit, half, Money()},
                        {PaymentType::Cash, due - half + Money::fromUnits(5), Money::fromUnits(5)}};
            }
            if (!session.close(paid).done())
                return 6;
            say(QStringLiteral("ok close ") + order);
        }
        // Now and then the order moves to another table, or merges into its order.
        if (session.isOpen() && random.bounded(3) == 0) {
            int target = 1 + int(random.bounded(Tables - 1));
            if (target >= table)
                ++target;
            const std::optional<TableRow> to = TablesStore(app().Database).table(zeroPadded(target, 3));
            const QString into = to && to->open ? to->orderNumber : QStringLiteral("-");
            // As the transfer screen does it.
            TransferModel transfer(app().Database, session.transferRequest(), app().ServicePercent,
                                   app().Requests, Audit(app().Database, Platform::clock(), app()));
            if (!transfer.checkConfirm(zeroPadded(target, 3)).done())
                return 7;
            say(QStringLiteral("try transfer %1 %2").arg(order, into));
            if (!transfer.transfer().done())
                return 8;
            say(QStringLiteral("ok transfer %1 %2").arg(order, into));
        }
        // Now and then the commissions of a run of cash records are written off.
        if (random.bounded(3) == 0) {
            const Query cash = app().Database.query(Sql("SELECT IdPedido FROM T_Caixa ORDER BY IdPedido;"));
            if (!cash.isEmpty()) {
                int first = int(random.bounded(cash.size()));
                int last = int(random.bounded(cash.size()));
                if (first > last)
                    std::swap(first, last);
                const int commission = int(random.bounded(2));
                const int type = int(random.bounded(3));
                const QString run = QStringLiteral("%1 %2 %3 %4")
                                        .arg(commission)
                                        .arg(type)
                                        .arg(cash[first].text(QStringLiteral("IdPedido")),
                                             cash[last].text(QStringLiteral("IdPedido")));
                // As the till lists the run and its write-off screen turns it.
                const Sql where(QStringLiteral("WHERE IdPedido BETWEEN ? AND ?"),
                                {cash[first].text(QStringLiteral("IdPedido")),
                                 cash[last].text(QStringLiteral("IdPedido"))});
                const CashTotals listed = TillStore(app().Database).cashTotals(where);
                DarBaixaModel writeOff(
                    app().Database, TillSelection{{}, {}, {}, listed.commission, listed.cover, listed.count},
                    where, app(), app());
                writeOff.setCommission(Commission(commission));
                writeOff.setType(WriteOffType(type));
                say(QStringLiteral("try writeoff ") + run);
                if (writeOff.WriteOffCommissions())
                    return 9;
                say(QStringLiteral("ok writeoff ") + run);
            }
        }
    }
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

    // What the child confirmed: units of each product on each order.
    QHash<QString, int> expected;
    // Orders closed: the consumption each had (zero: its number was freed).
    QHash<QString, Money> closedOrders;
    // Units of each product that left with closed orders.
    QHash<QString, int> closedUnits;
    // Open orders whose printed bill is still up to date.
    QSet<QString> printed;
    // Kills that came while a close or a print was under way.
    int closesCut = 0;
    int printsCut = 0;
    int transfersCut = 0;
    int merges = 0;
    // The two commission statuses ("-X": waiter unpaid, cover paid) of each
    // cash record, by order number.
    QHash<QString, QString> statuses;
    int writeOffs = 0;
    int writeOffsCut = 0;
    // Units taken back (recorded below what a line held, or the line
    // removed) by order and product: each leaves one audit row.
    QHash<QString, int> takenBack;
    int takeBacksCut = 0;

    // A write-off "commission type from to" as the child confirmed it.
    static void writeOff(const QStringList& run, QHash<QString, QString>& into)
    {
        const int commission = run[0].toInt();
        const int type = run[1].toInt();
        for (auto it = into.begin(); it != into.end(); ++it) {
            if (it.key() < run[2] || it.key() > run[3])
                continue;
            QChar& status = it.value()[commission];
            if (status == QLatin1Char('-') && type != 1)
                status = QLatin1Char('X');
            else if (status == QLatin1Char('X') && type != 0)
                status = QLatin1Char('-');
        }
    }

    static QHash<QString, QString> storedStatuses(Database& db)
    {
        QHash<QString, QString> stored;
        for (const QueryRow& c : db.query(Sql("SELECT IdPedido, StatusGarcom, StatusCover FROM T_Caixa;")))
            stored.insert(c.text(QStringLiteral("IdPedido")),
                          c.text(QStringLiteral("StatusGarcom")) + c.text(QStringLiteral("StatusCover")));
        return stored;
    }

    // A merge: the lines of order from now belong to order into, the units
    // of a product both held added once; a move ("-") changes no order.
    void transferOrder(const QString& from, const QString& into)
    {
        if (into == QLatin1String("-"))
            return;
        ++merges;
        QHash<QString, int> moved;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!it.key().startsWith(from + QLatin1Char('/')))
                continue;
            moved[into + QLatin1Char('/') + it.key().section(QLatin1Char('/'), 1)] += it.value();
            it.value() = 0;
        }
        for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
            expected[it.key()] += it.value();
        // The merged bill is not the one printed.
        printed.remove(from);
        printed.remove(into);
    }

    // The order is closed: its lines go into the cash record.
    void closeOrder(const QString& order)
    {
        Money sum;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!it.key().startsWith(order + QLatin1Char('/')))
                continue;
            const QString code = it.key().section(QLatin1Char('/'), 1);
            sum += priceOf(code) * it.value();
            closedUnits[code] += it.value();
            it.value() = 0; // the lines are gone
        }
        closedOrders[order] = sum;
        if (!sum.isZero())
            statuses[order] = QStringLiteral("--");
        printed.remove(order);
    }

    static bool isOpen(Database& db, const QString& order)
    {
        return !db.query(Sql(QStringLiteral(
                                 "SELECT IdMesa FROM T_Abertas WHERE IdPedido = ? AND IdGarcom <> '';"),
                             {order}))
                    .isEmpty();
    }

    void readReport(const QByteArray& output, Database& db)
    {
        QString pendingKey;
        int pendingNew = 0;
        int pendingOld = 0;
        bool pending = false;
        bool wasPrinted = false;
        QString pendingClose;
        QString pendingPrint;
        QStringList pendingTransfer;
        QStringList pendingWriteOff;
        for (const QByteArray& raw : output.split('\n')) {
            const QStringList w = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            if (w[0] == QLatin1String("try") && w.size() == 5) {
                pendingKey = w[1] + QLatin1Char('/') + w[2];
                pendingNew = w[3].toInt();
                pendingOld = w[4].toInt();
                pending = true;
                // Once recorded, the printed bill is out of date.
                wasPrinted = printed.remove(w[1]);
            } else if (w[0] == QLatin1String("ok") && pending && w.size() == 1) {
                expected[pendingKey] = pendingNew;
                if (pendingNew < pendingOld)
                    ++takenBack[pendingKey];
                pending = false;
            } else if (w.size() == 4 && w[0] == QLatin1String("ok") && w[1] == QLatin1String("open")) {
                // A freed number taken again starts a new order.
                closedOrders.remove(w[3]);
            } else if (w.size() == 3 && w[1] == QLatin1String("close")) {
                if (w[0] == QLatin1String("try")) {
                    pendingClose = w[2];
                } else {
                    closeOrder(w[2]);
                    pendingClose.clear();
                }
            } else if (w.size() == 4 && w[1] == QLatin1String("transfer")) {
                if (w[0] == QLatin1String("try")) {
                    pendingTransfer = {w[2], w[3]};
                } else {
                    transferOrder(w[2], w[3]);
                    pendingTransfer.clear();
                }
            } else if (w.size() == 6 && w[1] == QLatin1String("writeoff")) {
                if (w[0] == QLatin1String("try")) {
                    pendingWriteOff = w.mid(2);
                } else {
                    writeOff(w.mid(2), statuses);
                    ++writeOffs;
                    pendingWriteOff.clear();
                }
            } else if (w.size() == 3 && w[1] == QLatin1String("print")) {
                if (w[0] == QLatin1String("try")) {
                    pendingPrint = w[2];
                } else {
                    printed.insert(w[2]);
                    pendingPrint.clear();
                }
            }
        }
        // A close cut short happened whole or not at all.
        if (!pendingClose.isEmpty()) {
            ++closesCut;
            if (!isOpen(db, pendingClose))
                closeOrder(pendingClose);
        }
        // A merge cut short: all the lines at the source, or all at the target.
        if (!pendingTransfer.isEmpty()) {
            ++transfersCut;
            if (!isOpen(db, pendingTransfer[0]))
                transferOrder(pendingTransfer[0], pendingTransfer[1]);
        }
        // A write-off cut short changed every record of its run, or none.
        if (!pendingWriteOff.isEmpty()) {
            ++writeOffsCut;
            QHash<QString, QString> after = statuses;
            writeOff(pendingWriteOff, after);
            const QHash<QString, QString> stored = storedStatuses(db);
            bool whole = true;
            bool absent = true;
            for (auto it = statuses.constBegin(); it != statuses.constEnd(); ++it) {
                whole = whole && stored.value(it.key()) == after.value(it.key());
                absent = absent && stored.value(it.key()) == it.value();
            }
            QVERIFY2(whole || absent,
                     qPrintable(QStringLiteral("write-off in part: ") + pendingWriteOff.join(' ')));
            if (whole)
                statuses = after;
        }
        if (!pendingPrint.isEmpty()) {
            ++printsCut;
            const Query t = db.query(
                Sql(QStringLiteral("SELECT Impressao FROM T_Abertas WHERE IdPedido = ?;"), {pendingPrint}));
            if (!t.isEmpty() && t[0].yesNo(QStringLiteral("Impressao")))
                printed.insert(pendingPrint);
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
            if (pendingNew < pendingOld) {
                ++takeBacksCut;
                if (stored == pendingNew)
                    ++takenBack[pendingKey];
            }
            if (stored == pendingOld && wasPrinted)
                printed.insert(pendingKey.section(QLatin1Char('/'), 0, 0));
        }
        checkAudit(db);
    }

    // After the report: the closed orders and the printed marks as the child left them.
    void checkClosing(Database& db)
    {
        // Every unit sold is on an open order or left with a closed one.
        const Query products = db.query(Sql(
            "SELECT p.IdProduto AS IdProduto, p.Vendas AS Vendas, "
            "(SELECT COALESCE(SUM(l.Qtde), 0) FROM T_Pedidos l WHERE l.IdProduto = p.IdProduto) AS Pedidos "
            "FROM T_Produtos p WHERE p.Descricao <> 'z';"));
        for (const QueryRow& p : products) {
            const QString code = p.text(QStringLiteral("IdProduto"));
            QVERIFY2(p.number(QStringLiteral("Pedidos")) + closedUnits.value(code) ==
                         p.number(QStringLiteral("Vendas")),
                     qPrintable(code));
        }
        QSet<QString> inUse;
        for (const QueryRow& t : db.query(Sql("SELECT IdPedido, IdGarcom, Impressao FROM T_Abertas;"))) {
            if (t.text(QStringLiteral("IdGarcom")).isEmpty())
                continue;
            const QString order = t.text(QStringLiteral("IdPedido"));
            inUse.insert(order);
            QVERIFY2(t.yesNo(QStringLiteral("Impressao")) == printed.contains(order),
                     qPrintable(order + (printed.contains(order) ? QStringLiteral(" not marked")
                                                                 : QStringLiteral(" marked"))));
        }
        QSet<QString> freed;
        for (const QueryRow& n : db.query(Sql("SELECT IdPedidoExcluido FROM T_IdPedidosExcluidos;"))) {
            const QString order = zeroPadded(n.integer(QStringLiteral("IdPedidoExcluido")), 6);
            QVERIFY2(!freed.contains(order), qPrintable(QStringLiteral("freed twice: ") + order));
            QVERIFY2(!inUse.contains(order), qPrintable(QStringLiteral("freed and in use: ") + order));
            freed.insert(order);
        }
        // One cash record for each closed order that consumed, with what its lines came to.
        QHash<QString, Money> cash;
        // The payments of each order, which must settle its record whole.
        Schema::addMissing(db);
        QHash<QString, Money> settled;
        for (const QueryRow& p : db.query(Sql("SELECT IdPedido, Valor, Troco FROM T_Pagamentos;")))
            settled[p.text(QStringLiteral("IdPedido"))] +=
                p.money(QStringLiteral("Valor")) - p.money(QStringLiteral("Troco"));
        for (const QueryRow& c :
             db.query(Sql("SELECT IdPedido, Consumo, ValorGarcom, ValorCover FROM T_Caixa;"))) {
            const QString order = c.text(QStringLiteral("IdPedido"));
            QVERIFY2(!cash.contains(order), qPrintable(QStringLiteral("two cash records: ") + order));
            QVERIFY2(!inUse.contains(order), qPrintable(QStringLiteral("closed and still open: ") + order));
            cash.insert(order, c.money(QStringLiteral("Consumo")));
            const Money billed = c.money(QStringLiteral("Consumo")) + c.money(QStringLiteral("ValorGarcom")) +
                                 c.money(QStringLiteral("ValorCover"));
            QVERIFY2(settled.value(order) == billed,
                     qPrintable(QStringLiteral("payments apart from their cash record: ") + order));
        }
        QCOMPARE(settled.size(), cash.size());
        for (auto it = closedOrders.constBegin(); it != closedOrders.constEnd(); ++it) {
            if (it.value().isZero()) {
                QVERIFY2(!cash.contains(it.key()), qPrintable(it.key()));
                // Back for reuse, or already taken by a new order.
                QVERIFY2(freed.contains(it.key()) || inUse.contains(it.key()),
                         qPrintable(QStringLiteral("number lost: ") + it.key()));
            } else {
                QVERIFY2(cash.contains(it.key()), qPrintable(QStringLiteral("no cash record: ") + it.key()));
                QCOMPARE(cash.value(it.key()), it.value());
            }
        }
        int consumed = 0;
        for (const Money& m : std::as_const(closedOrders))
            consumed += m.isZero() ? 0 : 1;
        QCOMPARE(int(cash.size()), consumed);
        // Each record's commissions as the write-offs confirmed left them.
        const QHash<QString, QString> stored = storedStatuses(db);
        for (auto it = statuses.constBegin(); it != statuses.constEnd(); ++it)
            QVERIFY2(stored.value(it.key()) == it.value(),
                     qPrintable(it.key() + QLatin1Char(' ') + stored.value(it.key()) +
                                QStringLiteral(" not ") + it.value()));
    }

    // The trail is whole, and every take-back that landed has its row, no other one.
    void checkAudit(Database& db)
    {
        const AuditCheck check = AuditStore(db).verify();
        QVERIFY2(check.intact, qPrintable(QString::number(check.failedAt) + QLatin1Char(' ') + check.why));
        QHash<QString, int> rows;
        for (const QueryRow& a : db.query(Sql("SELECT IdPedido, IdProduto FROM T_Auditoria WHERE Acao IN "
                                              "('Estorno', 'Item excluído');")))
            ++rows[a.text(QStringLiteral("IdPedido")) + QLatin1Char('/') +
                   a.text(QStringLiteral("IdProduto"))];
        for (auto it = takenBack.constBegin(); it != takenBack.constEnd(); ++it)
            QVERIFY2(rows.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 rows for %3 take-backs")
                                    .arg(it.key())
                                    .arg(rows.value(it.key()))
                                    .arg(it.value())));
        for (auto it = rows.constBegin(); it != rows.constEnd(); ++it)
            QVERIFY2(takenBack.contains(it.key()),
                     qPrintable(it.key() + QStringLiteral(": a row without a take-back")));
        int all = 0;
        for (int n : std::as_const(takenBack))
            all += n;
        int stored = 0;
        for (int n : std::as_const(rows))
            stored += n;
        QCOMPARE(stored, all);
    }

    static int storedUnits(Database& db, const QString& key)
    {
        const QStringList parts = key.split(QLatin1Char('/'));
        const Query q =
            db.query(Sql(QStringLiteral("SELECT Qtde FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ?;"),
                         {parts[0], parts[1]}));
        return q.isEmpty() ? 0 : int(q[0].number(QStringLiteral("Qtde")));
    }

    static void checkConsistent(Database& db)
    {
        // The server keeps its own files whole; the file is checked here.
        if (db.capabilities().fileBackup) {
            const Query integrity = db.query(Sql("PRAGMA integrity_check;"));
            QCOMPARE(integrity[0].text(QStringLiteral("integrity_check")), QStringLiteral("ok"));
        }
        // Stock and sales move together, and the day's sales add up to the counter.
        const Query products = db.query(Sql(
            "SELECT p.IdProduto AS IdProduto, p.Estoque AS Estoque, p.Vendas AS Vendas, "
            "(SELECT COALESCE(SUM(v.Qtde), 0) FROM T_Vendas1 v WHERE v.IdProduto = p.IdProduto) AS Dia, "
            "(SELECT COALESCE(SUM(l.Qtde), 0) FROM T_Pedidos l WHERE l.IdProduto = p.IdProduto) AS Pedidos "
            "FROM T_Produtos p WHERE p.Descricao <> 'z';"));
        QCOMPARE(products.size(), int(Products.size()));
        for (const QueryRow& p : products) {
            const QString code = p.text(QStringLiteral("IdProduto"));
            QVERIFY2(p.number(QStringLiteral("Estoque")) + p.number(QStringLiteral("Vendas")) ==
                         StartingStock,
                     qPrintable(code));
            QVERIFY2(p.number(QStringLiteral("Dia")) == p.number(QStringLiteral("Vendas")), qPrintable(code));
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
            QVERIFY2(orders.contains(l.text(QStringLiteral("IdPedido"))),
                     qPrintable(l.text(QStringLiteral("IdPedido"))));
    }

private slots:
    void killedAtRandomTheFileStaysWhole()
    {
        TestEnvironment env;
        env.start();
        {
            Database& db = app().Database;
            for (int i = 0; i < int(Products.size()); ++i)
                db.execute(Sql(
                    QStringLiteral(
                        "UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = ? WHERE IdProduto = ?;"),
                    {QStringLiteral("PRODUTO %1").arg(i), Money::fromCents(250 + 125 * i), StartingStock,
                     Products[i]}));
        }
        const QString folder = env.folder();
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
            while (!output.contains("ok") && started.elapsed() < 20000 &&
                   child.state() == QProcess::Running) {
                child.waitForReadyRead(50);
                output += child.readAllStandardOutput();
            }
            // Every other round the kill aims at a close or a print under way.
            const char* aim = round % 4 == 1 ? "try close" : round % 4 == 3 ? "try print" : nullptr;
            if (round % 8 == 2)
                aim = "try transfer";
            if (round % 8 == 6)
                aim = "try writeoff";
            if (round % 8 == 4 || (round > 0 && round % 8 == 0))
                aim = "back";
            if (aim) {
                const qsizetype from = output.size();
                while (output.indexOf(aim, from) < 0 && started.elapsed() < 20000 &&
                       child.state() == QProcess::Running) {
                    child.waitForReadyRead(1);
                    output += child.readAllStandardOutput();
                }
                // Each of them is a short transaction or two: a kill within
                // a millisecond of its start lands in it or just before it
                // (three milliseconds missed too often on a busy machine).
                ::usleep(useconds_t(random.bounded(1000)));
            } else {
                QTest::qSleep(int(random.bounded(5, 120)));
            }
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            ++kills;
            output += child.readAllStandardOutput();
            confirmed += int(output.count("ok\n"));

            Database db;
            env.openOther(db); // the key still opens the file
            checkConsistent(db);
            readReport(output, db);
            if (QTest::currentTestFailed())
                return;
            checkClosing(db);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d kills, %d steps confirmed before them, %d orders closed; %d kills during a close, %d "
              "during a print",
              kills, confirmed, int(closedOrders.size()), closesCut, printsCut);
        QCOMPARE(kills, 40);
        QVERIFY2(confirmed > 80, qPrintable(QString::number(confirmed)));
        QVERIFY2(closedOrders.size() > 10, qPrintable(QString::number(closedOrders.size())));
        QVERIFY2(closesCut >= 2 && printsCut >= 1, "the kills missed the closes and prints they aimed at");
        qInfo("%d merges, %d kills during a transfer", merges, transfersCut);
        QVERIFY2(merges >= 3, qPrintable(QString::number(merges)));
        QVERIFY2(transfersCut >= 1, "the kills missed the transfers they aimed at");
        qInfo("%d write-offs, %d kills during a write-off", writeOffs, writeOffsCut);
        QVERIFY2(writeOffs >= 10, qPrintable(QString::number(writeOffs)));
        QVERIFY2(writeOffsCut >= 1, "the kills missed the write-offs they aimed at");
        qInfo("take-backs on %d lines, %d kills during one", int(takenBack.size()), takeBacksCut);
        QVERIFY2(takeBacksCut >= 1, "the kills missed the take-backs they aimed at");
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
