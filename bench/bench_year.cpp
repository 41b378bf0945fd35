// A year of business (bench/YearOfBusiness) and what the screens do on it:
// start-up, the map, the table screen on large orders, recording, closing,
// a transfer, the statistics, the stock list, the memory of the process;
// each figure beside its baseline timed in the same run on the same file.
// Run: build/bench/bench_year [--years N] [--start-up]
// (N years of business, default 1; --start-up: only the start-up figures)
// On the X server of DISPLAY when set, offscreen otherwise; on the test
// server when TAVOLARIA_TEST_SERVER is set (scripts/pg-test-server.sh).
// Exits 1 when a target is missed.
// The years are written once per generator version and kept under the
// benchmark's folder (year-cache/), so later runs start at once.
#include "AppState.h"
#include "BenchSupport.h"
#include "Code.h"
#include "Config.h"
#include "Database.h"
#include "FakePlatform.h"
#include "Navigator.h"
#include "OrderSession.h"
#include "Platform.h"
#include "RecordingPrinter.h"
#include "Screens.h"
#include "Startup.h"
#include "StockList.h"
#include "TablesStore.h"
#include "TestEnvironment.h"
#include "TillModel.h"
#include "TillReports.h"
#include "TillStore.h"
#include "TransferModel.h"
#include "YearOfBusiness.h"
#include "frmMesa.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

using Bench::Figure;

constexpr const char* FirstWindowMode = "--first-window";
constexpr const char* TillMemoryMode = "--till-memory";
constexpr const char* TrivialWindowMode = "--trivial-window";
// Only the start-up figures, for a quick look at them.
constexpr const char* StartUpOnlyOption = "--start-up";
// New processes started to time start-up; each is a whole program start.
constexpr int Starts = 15;
// In-process runs of the heavier year-long work.
constexpr int YearRuns = 10;
// Builds of the product sales in one session, on each period: a plan the
// server keeps after the fifth must not slow the rest.
constexpr int SalesBuilds = 12;

int yearsAsked(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QLatin1String(argv[i]) == QLatin1String("--years"))
            return std::max(1, QByteArray(argv[i + 1]).toInt());
    return 1;
}

// The program's state on the folder's database, as start-up leaves it for the till.
void openFolder(const QString& configFile)
{
    app().config = Config::load(QFileInfo(configFile).absolutePath());
    if (!app().config.databaseUrl.isEmpty())
        app().Database.connect(app().config.databaseUrl);
    else
        app().Database.open(app().config.databasePath(), app().config.databasePassword);
}

// The till listing the whole history and building its product sales, in a
// process of its own; prints "peak <MB before> <MB after>".
int tillMemoryChild(int argc, char** argv, const QString& configFile, int years)
{
    QApplication application(argc, argv);
    FixedClock& clock = installFixedClock();
    openFolder(configFile);
    const double before = Bench::peakMemoryMb();
    TillModel till(app().Database, clock, app());
    till.open();
    till.setCashDate(0, YearOfBusiness::firstDay(clock.date, years));
    till.setCashDate(1, clock.date);
    till.setProductDate(0, YearOfBusiness::firstDay(clock.date, years));
    till.setProductDate(1, clock.date);
    std::printf("peak %.1f %.1f %d\n", before, Bench::peakMemoryMb(), till.cashRowCount());
    till.close();
    app().Database.close();
    return 0;
}

struct TillMemory
{
    double before = 0;
    double listed = 0;
    int rows = 0;
    bool failed = true;
};

TillMemory tillMemory(const QString& folder, int years)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(TillMemoryMode), QDir(folder).filePath(QStringLiteral("tavolaria.conf")),
                 QString::number(years)});
    TillMemory m;
    if (!child.waitForFinished(600000))
        return m;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() == 4 && words[0] == "peak") {
        m = {words[1].toDouble(), words[2].toDouble(), words[3].toInt(), false};
    }
    return m;
}

// What app/main.cpp does up to the first window, then the splash's end and
// the map. Prints "window" once the splash has painted, then "map <ms>".
int firstWindowChild(int argc, char** argv, const QString& configFile)
{
    Startup::startAhead(configFile);
    QApplication application(argc, argv);
    Startup::prepareApplication();
    registerAllScreens();
    if (Startup::Begin(configFile) != Startup::Result::Running)
        return 1;
    QWidget* splash = Bench::topLevel(QStringLiteral("frmSplash"));
    if (!splash)
        return 1;
    Bench::shown(splash);
    std::printf("window\n");
    std::fflush(stdout);
    QElapsedTimer end;
    end.start();
    // The splash's timer, a key and a click all end it by closing it.
    splash->close();
    QWidget* map = Bench::topLevel(QStringLiteral("frmPrincipal"));
    if (!map)
        return 1;
    Bench::shown(map);
    std::printf("map %.3f\n", double(end.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    app().Database.close();
    Startup::UnlockDataFolder();
    return 0;
}

// The baseline of start-up: a Qt Widgets window of the same build and
// platform, shown and painted, nothing else.
int trivialWindowChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    Bench::shown(&window);
    std::printf("window\nmap 0\n");
    std::fflush(stdout);
    return 0;
}

struct ProcessStarts
{
    Figure firstWindow;
    Figure splashToMap;
    bool failed = false;
};

struct StartRuns
{
    std::vector<double> window, map;
    bool failed = false;

    ProcessStarts figures() const { return {Bench::of(window), Bench::of(map), failed}; }
};

// One start of this program in a child mode, timed to its first window.
void startOnce(const QStringList& arguments, StartRuns& runs)
{
    QProcess child;
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray line;
    auto next = [&]() {
        while (!child.canReadLine())
            if (!child.waitForReadyRead(10000))
                return false;
        line = child.readLine().trimmed();
        return true;
    };
    if (!next() || line != "window") {
        runs.failed = true;
        return;
    }
    runs.window.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!next() || !line.startsWith("map ")) {
        runs.failed = true;
        return;
    }
    runs.map.push_back(line.mid(4).toDouble());
    child.waitForFinished(10000);
}

// The program started anew in a copy of the year's folder, Starts times,
// each start followed by one of the bare window: both meet the same load
// of a shared machine.
std::pair<ProcessStarts, ProcessStarts> startProcesses(const QString& folder)
{
    StartRuns program, trivial;
    const QStringList programArguments = {QLatin1String(FirstWindowMode),
                                          QDir(folder).filePath(QStringLiteral("tavolaria.conf"))};
    for (int i = 0; i < Starts && !program.failed && !trivial.failed; ++i) {
        startOnce(programArguments, program);
        startOnce({QLatin1String(TrivialWindowMode)}, trivial);
    }
    if (program.failed || trivial.failed)
        std::fprintf(stderr, "the program started for timing did not show its windows\n");
    return {program.figures(), trivial.figures()};
}

std::vector<int> tablesOpen(Database& db, bool open)
{
    std::vector<int> tables;
    for (const TableRow& r : TablesStore(db).all())
        if (r.open == open)
            tables.push_back(r.table.toInt());
    return tables;
}

// A table opened by waiter 1 with six lines, as a closed order of the year has.
void serveSixLines(OrderSession& session)
{
    session.load();
    session.openWithWaiter(QStringLiteral("01"));
    for (int n = 0; n < 6; ++n) {
        const int product = 100 * n + 11 * n;
        session.chooseProduct(zeroPadded(product, 3), product / 100);
        session.recordQuantity(QStringLiteral("2"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The children measure where their parent does (the platform is inherited).
    const bool onDisplay =
        !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen";
    if (!onDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String(FirstWindowMode))
        return firstWindowChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QLatin1String(argv[1]) == QLatin1String(TrivialWindowMode))
        return trivialWindowChild(argc, argv);
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String(TillMemoryMode))
        return tillMemoryChild(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    const int years = yearsAsked(argc, argv);
    const bool startUpOnly = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return QLatin1String(a) == QLatin1String(StartUpOnlyOption);
    });

    Bench::quietRaise();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString cacheRoot =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("year-cache"));
    const double written = YearOfBusiness::prepare(cacheRoot, years);
    TestEnvironment env;
    YearOfBusiness::install(env, cacheRoot, years);
    // A copy for the programs started anew, before this process writes to its own.
    QTemporaryDir startFolder;
    YearOfBusiness::copyProgramFolder(env.folder(), startFolder.path());
    registerAllScreens();
    Database& db = app().Database;

    if (written > 0)
        std::printf("%d year(s) of business written in %.1f s (kept for later runs)\n", years, written);
    std::printf("%d year(s) of business, on the %s, %s\n", years, env.onServer() ? "server" : "file",
                onDisplay ? qPrintable(QStringLiteral("on the X server ") + qEnvironmentVariable("DISPLAY"))
                          : "offscreen (no DISPLAY)");
    Bench::Table table;

    // ---- Start-up --------------------------------------------------------------
    const auto [starts, trivial] = startProcesses(startFolder.path());
    table.row(QStringLiteral("start-up to the first window (new process)"), starts.firstWindow,
              trivial.firstWindow.median, QStringLiteral("<= 1.5x Qt window"),
              !starts.failed && !trivial.failed &&
                  starts.firstWindow.median <= 1.5 * trivial.firstWindow.median);
    table.row(QStringLiteral("splash's end to the map (new process)"), starts.splashToMap, 0,
              QStringLiteral("<= 50 ms"), !starts.failed && starts.splashToMap.median <= 50);
    if (startUpOnly)
        return table.misses() == 0 ? 0 : 1;

    QWidget* map = nullptr;
    std::vector<double> toSplash, toMap;
    for (int i = 0; i < Bench::Runs; ++i) {
        delete map;
        map = nullptr;
        app().Database.close();
        QElapsedTimer t;
        t.start();
        Startup::StartDatabase();
        QWidget* splash = Bench::topLevel(QStringLiteral("frmSplash"));
        Bench::shown(splash);
        toSplash.push_back(double(t.nsecsElapsed()) / 1e6);
        if (splash)
            splash->close();
        map = Bench::topLevel(QStringLiteral("frmPrincipal"));
        Bench::shown(map);
        toMap.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (!map) {
        std::fprintf(stderr, "start-up did not reach the map\n");
        return 2;
    }
    table.row(QStringLiteral("StartDatabase to the splash shown"), Bench::of(toSplash), 0, {}, true);
    table.row(QStringLiteral("StartDatabase to the loaded map"), Bench::of(toMap), 0, {}, true);

    table.row(QStringLiteral("one durable single-row commit"), Bench::durableCommit(db), 0, {}, true);

    // ---- The map -----------------------------------------------------------------
    auto activate = [&](bool refresh) {
        return Bench::timed([&]() {
            map->setEnabled(false);
            app().Requests.refresh = refresh;
            // Enabled again is how the map learns a screen over it has closed.
            map->setEnabled(true);
            QCoreApplication::processEvents();
        });
    };
    table.row(QStringLiteral("map activation"), activate(false), 0, {}, true);
    table.row(QStringLiteral("map activation, pictures re-read"), activate(true), 0, {}, true);

    // ---- The table screen -------------------------------------------------------
    auto openTableScreen = [&]() {
        QElapsedTimer t;
        t.start();
        QWidget* screen = Navigator::open(Screen::Mesa, map);
        Bench::shown(screen);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        Bench::closeScreen(screen);
        return ms;
    };
    // The first of the process also lays out its fonts and styles once.
    app().CurrentTable = YearOfBusiness::FiftyLineTable;
    const Figure firstScreen = Bench::of({openTableScreen()});
    table.row(QStringLiteral("first table screen of the process"), firstScreen, 0, QStringLiteral("<= 25 ms"),
              firstScreen.median <= 25);
    for (int tableNumber : {YearOfBusiness::FiftyLineTable, YearOfBusiness::FiveHundredLineTable}) {
        app().CurrentTable = tableNumber;
        const int lines =
            int(TablesStore(db).lines(TablesStore(db).table(zeroPadded(tableNumber, 3))->orderNumber).size());
        std::vector<double> ms;
        for (int i = 0; i < Bench::Runs; ++i)
            ms.push_back(openTableScreen());
        const Figure open = Bench::of(ms);
        // The target of 30 lines is held by the 50-line order.
        const double limit = lines >= 500 ? 15 : 12;
        table.row(QStringLiteral("open table screen, %1 lines, p95 %2").arg(lines).arg(open.p95, 0, 'f', 1),
                  open, 0, QStringLiteral("p95 <= %1 ms").arg(limit), open.p95 <= limit);
    }

    // ---- Recording, closing, transferring ---------------------------------------
    for (int tableNumber : {YearOfBusiness::FiftyLineTable, YearOfBusiness::FiveHundredLineTable}) {
        OrderSession session(db, env.clock, tableNumber, app(), app());
        session.load();
        const QString product = session.lines().line(1).code;
        const int group = product.left(1).toInt();
        int i = 0;
        // The same product up and down, so the order keeps its size.
        const Bench::Beside record = Bench::besideCommit(db, [&]() {
            session.chooseProduct(product, group);
            session.recordQuantity(++i % 2 ? QStringLiteral("1") : QStringLiteral("-1"));
        });
        // Beside this machine's durable commit, which costs only 0.1-0.2 ms;
        // bench_order holds the recording to its budget.
        table.row(QStringLiteral("record one item, %1 lines").arg(session.lines().count()), record.figure,
                  record.baseline.median, QString(), true);
        if (tableNumber != YearOfBusiness::FiveHundredLineTable)
            continue;
        // The same recording typed on the table screen: code, quantity, Enter,
        // each key drawn before the next.
        app().CurrentTable = tableNumber;
        QWidget* screen = Navigator::open(Screen::Mesa, map);
        Bench::shown(screen);
        // Each key's time to its frame, the pause before it untimed.
        auto key = [](int code, char text) {
            Bench::pause();
            QElapsedTimer t;
            t.start();
            if (QWidget* w = QApplication::focusWidget())
                text ? QTest::keyClick(w, text) : QTest::keyClick(w, Qt::Key(code));
            // What the key set going, handlers and frame, reaches its end.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
            return double(t.nsecsElapsed()) / 1e6;
        };
        // A run records one unit and takes it back (a take-back writes its
        // audit row too), so that every run does the same work.
        const QStringList quantities{QStringLiteral("1"), QStringLiteral("-1")};
        std::vector<double> keyByKey;
        for (int run = 0; run < Bench::Runs; ++run) {
            double ms = 0;
            for (const QString& quantity : quantities) {
                for (QChar c : product + quantity)
                    ms += key(0, c.toLatin1());
                ms += key(Qt::Key_Return, 0);
            }
            keyByKey.push_back(ms);
        }
        const Figure keys = Bench::of(keyByKey);
        // Typed as a burst: the keys queued at the window as the X server hands
        // over a waiter's keys typed without a pause, each screen drawn once.
        // Its baseline is the same data work made on the screen's own order
        // by its model alone, run by run in turn with it, each after the same
        // pause a waiter's keys have between them: both meet the same caches
        // and the same load.
        auto* mesa = qobject_cast<frmMesa*>(screen);
        bool burstFailed = !mesa;
        auto burstOnce = [&](const QString& quantity) {
            const Money before = mesa->bill().subTotal;
            const QString keys = product + quantity;
            auto post = [&](int key, const QString& text) {
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(screen->windowHandle(),
                                                new QKeyEvent(type, key, Qt::NoModifier, text));
            };
            for (QChar c : keys)
                post(c == u'-' ? int(Qt::Key_Minus) : int(Qt::Key_0) + c.digitValue(), QString(c));
            post(Qt::Key_Return, QStringLiteral("\r"));
            QDeadlineTimer deadline(5000);
            while (mesa->bill().subTotal == before && !deadline.hasExpired())
                QCoreApplication::processEvents();
            burstFailed = mesa->bill().subTotal == before;
            // The frame of the recording.
            QCoreApplication::processEvents();
        };
        auto dataOnce = [&](const QString& quantity) {
            OrderSession& own = mesa->session();
            own.chooseProduct(product, group);
            own.recordQuantity(quantity);
        };
        auto after = [](const std::function<void()>& work) {
            Bench::pause();
            return Bench::timed(work, 1).median;
        };
        std::vector<double> burstMs, dataMs;
        for (int run = 0; run < 2 * Bench::Runs && !burstFailed; ++run) {
            double burstRun = 0, dataRun = 0;
            for (const QString& quantity : quantities) {
                burstRun += after([&]() { burstOnce(quantity); });
                dataRun += after([&]() { dataOnce(quantity); });
            }
            burstMs.push_back(burstRun);
            dataMs.push_back(dataRun);
        }
        if (burstMs.empty())
            burstMs.push_back(0);
        if (dataMs.empty())
            dataMs.push_back(0);
        const Figure burst = Bench::of(burstMs);
        const Figure dataWork = Bench::of(dataMs);
        if (burstFailed)
            std::fprintf(stderr, "the keys typed as a burst recorded nothing\n");
        Bench::closeScreen(screen);
        table.row(QStringLiteral("record and take back by keys, each one burst, %1 lines")
                      .arg(session.lines().count()),
                  burst, dataWork.median, QStringLiteral("<= 2x data work"),
                  !burstFailed && burst.median <= 2 * dataWork.median);
        // Typed key by key, each key is a frame: the group's digit draws its
        // page of products and Enter blanks it again, drawing the data work
        // has no share in. Shown beside it, with no target of its own.
        table.row(
            QStringLiteral("the same key by key, each key drawn, %1 lines").arg(session.lines().count()),
            keys, dataWork.median, QString(), true);
    }

    {
        // Each run serves a free table (not timed) and closes it (timed).
        const std::vector<int> free = tablesOpen(db, false);
        std::vector<double> ms, commits;
        for (int i = 0; i < Bench::Runs && i < int(free.size()); ++i) {
            OrderSession session(db, env.clock, free[size_t(i)], app(), app());
            serveSixLines(session);
            commits.push_back(Bench::durableCommit(db, 1).median);
            QElapsedTimer t;
            t.start();
            session.close();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const Figure close = Bench::of(ms);
        const Figure baseline = Bench::of(commits);
        table.row(QStringLiteral("close a table, 6 lines"), close, baseline.median, QString(), true);
    }

    {
        std::vector<int> free = tablesOpen(db, false);
        std::vector<int> open = tablesOpen(db, true);
        std::erase_if(open, [](int t) {
            return t == YearOfBusiness::FiftyLineTable || t == YearOfBusiness::FiveHundredLineTable;
        });
        std::vector<double> ms;
        for (int i = 0; i < Bench::Runs; ++i) {
            const int source = free[size_t(i) % free.size()];
            OrderSession session(db, env.clock, source, app(), app());
            serveSixLines(session);
            TransferModel transfer(db, session.transferRequest(), app().ServicePercent, app().Requests,
                                   Audit(db, env.clock, app()));
            const QString target = zeroPadded(open[size_t(i) % open.size()], 3);
            transfer.showTarget(target);
            if (!transfer.checkConfirm(target).done() || !transfer.targetOpen()) {
                std::fprintf(stderr, "the transfer to %s was refused\n", qPrintable(target));
                return 2;
            }
            QElapsedTimer t;
            t.start();
            transfer.transfer();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        table.row(QStringLiteral("transfer with merge, 6 lines"), Bench::of(ms), 0, {}, true);
    }

    // ---- The till over the whole history ------------------------------------------
    const QDate first = YearOfBusiness::firstDay(env.clock.date, years);
    const QDate last = env.clock.date;
    {
        const TillMemory memory = tillMemory(startFolder.path(), years);
        table.value(QStringLiteral("till process, peak memory opened (MB)"), memory.before, {},
                    !memory.failed);
        table.value(QStringLiteral("till process listing %1 records (MB)").arg(memory.rows), memory.listed,
                    QStringLiteral("<= 100 MB"), !memory.failed && memory.listed <= 100);
    }
    {
        TillModel till(db, env.clock, app());
        till.open();
        till.setCashDate(0, first);
        till.setCashDate(1, last);
        const QString columns = TillStore::cashColumns().join(QStringLiteral(", "));
        const Bench::Beside refresh = Bench::timedBeside(
            [&]() { till.refreshCashMovement(); },
            [&]() {
                Bench::plainQuery(
                    db, Sql(QStringLiteral("SELECT %1 FROM T_Caixa WHERE DataEncerramento BETWEEN ? AND ? "
                                           "ORDER BY DataEncerramento, IdPedido;")
                                .arg(columns),
                            {first, last}));
                Bench::plainQuery(
                    db, Sql(QStringLiteral("SELECT SUM(Consumo), SUM(ValorGarcom), SUM(ValorCover), "
                                           "COUNT(*) FROM T_Caixa WHERE DataEncerramento BETWEEN ? AND ?;"),
                            {first, last}));
                Bench::plainQuery(
                    db, Sql(QStringLiteral("SELECT p.Tipo, SUM(p.Valor), SUM(p.Troco) FROM T_Caixa c "
                                           "JOIN T_Pagamentos p ON p.IdPedido = c.IdPedido "
                                           "WHERE c.DataEncerramento BETWEEN ? AND ? GROUP BY p.Tipo;"),
                            {first, last}));
            },
            YearRuns);
        table.row(QStringLiteral("till refresh, %1 cash records").arg(till.cashRowCount()), refresh.figure,
                  refresh.baseline.median, QStringLiteral("<= 1.3x plain"),
                  refresh.figure.median <= 1.3 * refresh.baseline.median);

        // Each period built again and again in the same session, beside a
        // plain GROUP BY over the same period.
        struct Period
        {
            QString name;
            QDate from;
        };
        std::vector<Period> periods = {{QStringLiteral("1 month"), last.addDays(-29)},
                                       {QStringLiteral("1 year"), YearOfBusiness::firstDay(last, 1)}};
        if (years > 1) {
            periods.back().name = QStringLiteral("the last year of %1").arg(years);
            periods.push_back({QStringLiteral("%1 years").arg(years), first});
        }
        for (const Period& period : periods) {
            till.setProductDate(0, period.from);
            till.setProductDate(1, last);
            const Bench::Beside sales = Bench::timedBeside(
                [&]() { till.buildProductSales(); },
                [&]() {
                    Bench::plainQuery(
                        db,
                        Sql(QStringLiteral("SELECT v.IdProduto, MIN(v.Digito), p.Descricao, SUM(v.Qtde) "
                                           "FROM T_Vendas1 v JOIN T_Produtos p ON p.IdProduto = v.IdProduto "
                                           "WHERE v.DataVenda BETWEEN ? AND ? AND p.Descricao <> 'z' "
                                           "GROUP BY v.IdProduto, p.Descricao ORDER BY MIN(v.Digito), "
                                           "SUM(v.Qtde) DESC;"),
                            {period.from, last}));
                },
                SalesBuilds);
            const int salesRows = int(Stored::integer(db.scalar(
                Sql(QStringLiteral("SELECT COUNT(*) FROM T_Vendas1 WHERE DataVenda BETWEEN ? AND ?;"),
                    {period.from, last}))));
            table.beside(QStringLiteral("product sales, %1, %2 rows").arg(period.name).arg(salesRows), sales,
                         1.5);
        }

        // The report of the last year alone: a longer one is not printed at the till.
        till.setCashDate(0, YearOfBusiness::firstDay(last, 1));
        PrinterRecorder printers;
        int pages = 0;
        const Figure report = Bench::timed(
            [&]() {
                PrintCashMovementReport(till, app());
                if (printers.size() > 0)
                    pages = printers.last().document.pageCount();
                printers.clear();
            },
            3);
        table.row(QStringLiteral("print the last year's cash report, %1 pages").arg(pages), report, 0, {},
                  true);
        till.close();
    }

    // ---- Statistics and the stock list ------------------------------------------
    {
        QWidget* screen = Navigator::open(Screen::Estatisticas, map);
        Bench::shown(screen);
        auto press = [&](Qt::Key key) {
            return Bench::timed([&]() {
                QTest::keyClick(screen, key);
                QCoreApplication::processEvents();
            });
        };
        table.row(QStringLiteral("statistics refresh, waiting times"), press(Qt::Key_F2), 0, {}, true);
        table.row(QStringLiteral("statistics refresh, consumption"), press(Qt::Key_F1), 0, {}, true);
        Bench::closeScreen(screen);
    }
    {
        PrinterRecorder printers;
        const Figure print = Bench::timed([&]() {
            PrintStockList(db, app());
            printers.clear();
        });
        table.row(QStringLiteral("print the stock list, 1000 products"), print, 0, {}, true);
    }

    table.value(QStringLiteral("peak memory of the benchmark (MB)"), Bench::peakMemoryMb(), {}, true);

    delete map;
    return table.misses() == 0 ? 0 : 1;
}
