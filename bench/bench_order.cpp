// Recording one item and opening a table, on orders of several sizes, each
// beside a baseline timed in the same run on the same file.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_order
#include "AppState.h"
#include "Database.h"
#include "Navigator.h"
#include "OrderSession.h"
#include "Platform.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "frmMesa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 40;

struct Figure
{
    double median = 0;
    double worst = 0;
};

Figure timed(const std::function<void()>& work, int runs = Runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

QString code(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

int misses = 0;

void row(const char* operation, Figure f, double baseline, const char* target, bool ok)
{
    if (baseline > 0)
        std::printf("%-38s %9.3f %9.3f %9.3f %7.2f  %-16s %s\n", operation, f.median, f.worst, baseline,
                    f.median / baseline, target, ok ? "ok" : "MISSED");
    else
        std::printf("%-38s %9.3f %9.3f %9s %7s  %-16s %s\n", operation, f.median, f.worst, "-", "-", target,
                    ok ? "ok" : "MISSED");
    misses += ok ? 0 : 1;
}

// The offscreen platform warns at every window raised; the table stays readable without it.
void quietRaise(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (!message.contains(QLatin1String("does not support raise")))
        std::fprintf(stderr, "%d %s\n", int(type), qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietRaise);
    QApplication application(argc, argv);
    TestEnvironment env;
    env.start();
    registerServiceScreens();
    Database& db = app().Database;
    // 600 named products in six groups.
    for (int n = 0; n < 600; ++n)
        db.execute(Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 100000 WHERE IdProduto = ?;"),
                       {QStringLiteral("PRODUTO %1").arg(599 - n), Money::fromCents(100 + n), code(n)}));
    // A durable commit of one row on the same file.
    qint64 counter = 0;
    const Figure commit = timed([&]() {
        db.execute(Sql(QStringLiteral("UPDATE T_Parametros SET MargemEsquerda = ?;"), {double(++counter % 5)}));
    });

    std::printf("%-38s %9s %9s %9s %7s  %-16s\n", "operation (ms)", "median", "worst", "baseline", "ratio", "target");
    std::printf("%-38s %9.3f %9.3f\n", "one durable single-row commit", commit.median, commit.worst);

    int table = 0;
    for (int lines : {10, 30, 100, 500}) {
        ++table;
        OrderSession session(db, env.clock, table);
        session.load();
        session.openWithWaiter(QStringLiteral("0"));
        for (int n = 0; n < lines; ++n) {
            session.chooseProduct(code(n), n / 100);
            session.recordQuantity(QStringLiteral("1"));
        }
        if (lines != 30) {
            // The same product up and down, so the order keeps its size.
            int i = 0;
            const Figure record = timed([&]() {
                session.chooseProduct(code(lines / 2), (lines / 2) / 100);
                session.recordQuantity(++i % 2 ? QStringLiteral("1") : QStringLiteral("-1"));
            });
            const QByteArray name = QStringLiteral("record one item, %1 lines").arg(lines).toUtf8();
            row(name.constData(), record, commit.median, "<= 3x commit", record.median <= 3 * commit.median);
        }
        if (lines == 30 || lines == 500) {
            const Figure open = timed([&]() {
                OrderSession reading(db, env.clock, table);
                reading.load();
            });
            const QByteArray name = QStringLiteral("open table data, %1 lines").arg(lines).toUtf8();
            row(name.constData(), open, 0, lines == 500 ? "worst <= 10 ms" : "", lines != 500 || open.worst <= 10);
        }
        if (lines == 500) {
            QWidget opener;
            opener.show();
            app().CurrentTable = table;
            auto openAndClose = [&]() {
                QWidget* screen = Navigator::open(Screen::Mesa, &opener);
                QCoreApplication::processEvents();
                screen->setAttribute(Qt::WA_DeleteOnClose, false);
                screen->close();
                delete screen;
            };
            // The first window of the process also loads fonts and styles once.
            const Figure first = timed(openAndClose, 1);
            row("first table screen of the process", first, 0, "", true);
            const Figure shown = timed(openAndClose);
            row("open table screen shown, 500 lines", shown, 0, "worst <= 30 ms", shown.worst <= 30);
        }
    }
    return misses == 0 ? 0 : 1;
}
