// Recording one item and opening a table, on orders of several sizes, each
// beside a baseline timed in the same run on the same file.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_order
#include "AppState.h"
#include "BenchSupport.h"
#include "Code.h"
#include "Database.h"
#include "Navigator.h"
#include "OrderSession.h"
#include "Platform.h"
#include "Screens.h"
#include "ServerConnection.h"
#include "TestEnvironment.h"
#include "frmMesa.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Bench::quietRaise();
    QApplication application(argc, argv);
    TestEnvironment env;
    env.start();
    registerServiceScreens();
    Database& db = app().Database;
    // 600 named products in six groups.
    for (int n = 0; n < 600; ++n)
        db.execute(
            Sql(QStringLiteral(
                    "UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 100000 WHERE IdProduto = ?;"),
                {QStringLiteral("PRODUTO %1").arg(599 - n), Money::fromCents(100 + n), zeroPadded(n, 3)}));
    const Bench::Figure commit = Bench::durableCommit(db);
    Bench::Table out;
    out.row(QStringLiteral("one durable single-row commit"), commit, 0, {}, true);

    int table = 0;
    for (int lines : {10, 30, 100, 500}) {
        ++table;
        OrderSession session(db, env.clock, table, app(), app());
        session.load();
        session.openWithWaiter(QStringLiteral("0"));
        for (int n = 0; n < lines; ++n) {
            session.chooseProduct(zeroPadded(n, 3), n / 100);
            session.recordQuantity(QStringLiteral("1"));
        }
        if (lines != 30) {
            // The same product up and down, so the order keeps its size.
            int i = 0;
            // Each recording beside a commit timed right after it, so that
            // both meet the same load on the machine.
            const Bench::Beside record = Bench::besideCommit(db, [&]() {
                session.chooseProduct(zeroPadded(lines / 2, 3), (lines / 2) / 100);
                session.recordQuantity(++i % 2 ? QStringLiteral("1") : QStringLiteral("-1"));
            });
            out.row(QStringLiteral("record one item, %1 lines").arg(lines), record.figure,
                    record.baseline.median, QStringLiteral("<= 3x commit"),
                    record.figure.median <= 3 * record.baseline.median);
            if (ServerConnection* server = TestServer::connectionOf(db)) {
                // Where the time goes on a server: the trips to it.
                const qint64 before = server->roundTrips();
                session.chooseProduct(zeroPadded(lines / 2, 3), (lines / 2) / 100);
                session.recordQuantity(++i % 2 ? QStringLiteral("1") : QStringLiteral("-1"));
                out.value(QStringLiteral("round trips of one recording, %1 lines").arg(lines),
                          double(server->roundTrips() - before), {}, true);
            }
        }
        if (lines == 30 || lines == 500) {
            const Bench::Figure open = Bench::timed([&]() {
                OrderSession reading(db, env.clock, table, app(), app());
                reading.load();
            });
            out.row(QStringLiteral("open table data, %1 lines").arg(lines), open, commit.median,
                    lines == 500 ? QStringLiteral("worst <= 10 ms") : QString(),
                    lines != 500 || open.worst <= 10);
        }
        if (lines == 500) {
            QWidget opener;
            opener.show();
            app().CurrentTable = table;
            auto openAndClose = [&]() {
                QWidget* screen = Navigator::open(Screen::Mesa, &opener);
                QCoreApplication::processEvents();
                Bench::closeScreen(screen);
            };
            // The first window of the process also loads fonts and styles once.
            const Bench::Figure first = Bench::timed(openAndClose, 1);
            out.row(QStringLiteral("first table screen of the process"), first, 0, {}, true);
            const Bench::Figure shown = Bench::timed(openAndClose);
            out.row(QStringLiteral("open table screen shown, 500 lines"), shown, 0,
                    QStringLiteral("worst <= 30 ms"), shown.worst <= 30);
        }
    }
    return out.misses() == 0 ? 0 : 1;
}
