/*
 * Times work for the benchmark programs and prints the results as a table. timed() and
 * timedBeside() collect milliseconds per run and of() condenses them into a Figure, which the
 * Table methods print and judge, counting the misses. The baselines are a one-row update of the
 * settings, or a query sent straight to SQLite or libpq past the program's own layer. For screens,
 * an event filter installed at application start numbers the show and paint events, and shown()
 * waits on those numbers.
 */
#include "BenchSupport.h"

#include "AppState.h"
#include "Database.h"
#include "FileEngine.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTest>
#include <QWidget>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace Bench {

Figure of(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    // The 95th percentile by rank, rounded up: 40 runs give (3800 + 99) / 100 - 1 = 37, the 38th
    // of the sorted values; a single run gives index 0. The median takes the upper middle one,
    // index 20 of 40.
    const size_t p95 = (ms.size() * 95 + 99) / 100 - 1;
    return {ms[ms.size() / 2], ms.back(), ms[p95]};
}

Figure timed(const std::function<void()>& work, int runs)
{
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return of(std::move(ms));
}

void pause()
{
    // The full 3 ms pass even when no event is waiting.
    QDeadlineTimer pause(3);
    while (!pause.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

Beside timedBeside(const std::function<void()>& work, const std::function<void()>& baseline, int runs)
{
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        // One run gives one value, which is then its own median. Baseline and work alternate, so a
        // slow spell of the disk falls on both.
        theirs.push_back(timed(baseline, 1).median);
        ours.push_back(timed(work, 1).median);
    }
    return {of(std::move(ours)), of(std::move(theirs))};
}

namespace {

// Keeps the settings row's margin as it was found.
class CommitBaseline
{
public:
    explicit CommitBaseline(Database& db)
        : m_db(db), m_kept(db.scalar(Sql("SELECT MargemEsquerda FROM T_Parametros;")).toDouble())
    {
    }
    ~CommitBaseline() { write(m_kept); }
    // Alternates 1, 0, 1, 0, so that consecutive commits change the stored value and none rewrites
    // what the last one left.
    void operator()() { write(double(++m_counter % 2)); }

private:
    void write(double margin)
    {
        m_db.execute(Sql(QStringLiteral("UPDATE T_Parametros SET MargemEsquerda = ?;"), {margin}));
    }

    Database& m_db;
    double m_kept;
    qint64 m_counter = 0;
};

} // namespace

Figure durableCommit(Database& db, int runs)
{
    // Lives until the figure has been computed, so reading the margin and putting it back stay
    // outside the timed runs.
    CommitBaseline commit(db);
    return timed([&]() { commit(); }, runs);
}

Beside besideCommit(Database& db, const std::function<void()>& work, int runs)
{
    CommitBaseline commit(db);
    return timedBeside(
        work, [&]() { commit(); }, runs);
}

namespace {

// A connection of the benchmark's own to the program's server database, so
// the baseline meets the same server without the program's client code.
PGconn* plainConnection(const QString& url)
{
    static QString openedFor;
    static PGconn* conn = nullptr;
    // Kept between calls, so that connecting is paid for once per address and not in each timed
    // query. Another address closes the old connection first.
    if (conn && openedFor == url)
        return conn;
    if (conn)
        PQfinish(conn);
    conn = PQconnectdb(url.toUtf8().constData());
    openedFor = url;
    if (PQstatus(conn) != CONNECTION_OK)
        std::fprintf(stderr, "the baseline's server connection failed: %s\n", PQerrorMessage(conn));
    return conn;
}

// Unnamed, so the server plans it for its values as any ad hoc query.
int plainServerQuery(const Sql& select)
{
    QByteArray text;
    int n = 0;
    // libpq numbers its placeholders: "a = ? AND b = ?" becomes "a = $1 AND b = $2". The text must
    // hold no other question mark, since n is also passed on as the number of parameters.
    for (QChar c : select.text)
        text += c == u'?' ? "$" + QByteArray::number(++n) : QString(c).toUtf8();
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    for (const SqlValue& v : select.params)
        values.push_back(storageOf(v).toString().toUtf8());
    // A second pass, so that values no longer grows while pointers into it are taken.
    // pointers.size() is the index of the current parameter, and a null pointer is how libpq is
    // told NULL.
    for (const SqlValue& v : select.params)
        pointers.push_back(storageOf(v).isNull() ? nullptr : values[pointers.size()].constData());
    // No types, lengths or formats are given: the server infers the types and the values travel as
    // zero-terminated text. The last 0 asks for text results.
    PGresult* result = PQexecParams(plainConnection(app().config.databaseUrl), text.constData(), n, nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "the baseline query failed: %s\n", PQresultErrorMessage(result));
    const int rows = PQntuples(result);
    // The values are fetched and dropped, so that the baseline too pays for reading what it
    // selected.
    for (int r = 0; r < rows; ++r)
        for (int c = 0, columns = PQnfields(result); c < columns; ++c)
            PQgetvalue(result, r, c);
    PQclear(result);
    return rows;
}

} // namespace

int plainQuery(Database& db, const Sql& select)
{
    // The engine behind db decides the path: a file engine lends its own SQLite handle, anything
    // else goes to the server query.
    auto* fileEngine = dynamic_cast<FileEngine*>(&db.engine());
    if (!fileEngine)
        return plainServerQuery(select);
    sqlite3* file = fileEngine->handle();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = select.text.toUtf8();
    if (sqlite3_prepare_v2(file, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        FileEngine::raise(file);
    int index = 0;
    for (const SqlValue& v : select.params) {
        const QVariant stored = storageOf(v);
        // SQLite counts parameters from 1.
        ++index;
        if (stored.typeId() == QMetaType::QString) {
            const QByteArray bound = stored.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since bound is gone at the end of this
            // block, before the first step.
            sqlite3_bind_text(statement, index, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        } else if (stored.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, index, stored.toDouble());
        } else if (stored.isNull()) {
            sqlite3_bind_null(statement, index);
        } else {
            sqlite3_bind_int64(statement, index, stored.toLongLong());
        }
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
            // Reads a column in the type it is stored as, so no number is turned into text on the
            // way.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                sqlite3_column_double(statement, c);
                break;
            default:
                sqlite3_column_text(statement, c);
            }
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

QWidget* topLevel(const QString& objectName)
{
    // A screen that was closed but not yet deleted keeps its name; asking for visibility passes
    // over it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

namespace {

// When each top-level window was last shown and last painted, watched from
// the application's start: a window may paint before anyone waits for it.
// (QTest's own waits sleep 10 ms between looks, which would be timed.)
class PaintWatch : public QObject
{
public:
    // Both hold numbers from one running counter and not times, so a show and a paint within the
    // same millisecond still have an order.
    QHash<const QObject*, quint64> shownAt;
    QHash<const QObject*, quint64> paintedAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type is checked before the cast, because a filter on the application sees the events
        // of all kinds of objects.
        if ((type == QEvent::Show || type == QEvent::Paint) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            (type == QEvent::Show ? shownAt : paintedAt)[watched] = ++m_tick;
        // The event goes on to its receiver; the filter merely notes it.
        return false;
    }

private:
    quint64 m_tick = 0;
};

PaintWatch* paintWatch = nullptr;

void watchPaints()
{
    paintWatch = new PaintWatch;
    paintWatch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(paintWatch);
}

} // namespace

// Qt runs this while the application object is constructed, so the filter is in place before a
// window can exist.
Q_COREAPP_STARTUP_FUNCTION(watchPaints)

void shown(QWidget* window)
{
    if (!window || !paintWatch)
        return;
    auto painted = [window]() {
        // A paint counts if it came after the latest show: shown at 7 and painted at 9 is done,
        // but shown again at 12 waits for a new paint. A window missing from a table reads as 0.
        return paintWatch->paintedAt.value(window) > paintWatch->shownAt.value(window);
    };
    // After ten seconds the wait gives up with a message, so a window that does not paint cannot
    // hang the benchmark.
    QDeadlineTimer deadline(10000);
    // The paint is handled, and its frame sent to the server, before
    // processEvents returns; the loop spins rather than sleeps.
    while (!painted() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    if (!painted())
        std::fprintf(stderr, "%s was never painted\n", qPrintable(window->objectName()));
}

void closeScreen(QWidget* screen)
{
    if (!screen)
        return;
    // Turned off so that close() leaves the deletion to the line below and the screen is gone on
    // return. The events that closing posted are then handled here, not in the next timed run.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->close();
    delete screen;
    QCoreApplication::processEvents();
}

double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    return 0;
}

namespace {

void raiseFiltered(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (!message.contains(QLatin1String("This plugin does not support")))
        std::fprintf(stderr, "%d %s\n", int(type), qPrintable(message));
}

const char* mark(bool ok)
{
    return ok ? "ok" : "MISSED";
}

} // namespace

void quietRaise()
{
    qInstallMessageHandler(raiseFiltered);
}

Table::Table()
{
    // The column widths repeat in the methods below and must change together.
    std::printf("%-42s %9s %9s %9s %7s  %-18s\n", "operation (ms)", "median", "worst", "baseline", "ratio",
                "target");
}

void Table::row(const QString& operation, Figure f, double baseline, const QString& target, bool ok)
{
    const QByteArray name = operation.toUtf8();
    const QByteArray aim = target.toUtf8();
    if (baseline > 0)
        std::printf("%-42s %9.3f %9.3f %9.3f %7.2f  %-18s %s\n", name.constData(), f.median, f.worst,
                    baseline, f.median / baseline, aim.constData(), mark(ok));
    else
        std::printf("%-42s %9.3f %9.3f %9s %7s  %-18s %s\n", name.constData(), f.median, f.worst, "-", "-",
                    aim.constData(), mark(ok));
    // Flushed row by row, so a long run shows its progress through a pipe too.
    std::fflush(stdout);
    m_misses += ok ? 0 : 1;
}

void Table::beside(const QString& operation, const Beside& b, double limit)
{
    // Both ratios must keep the limit: at 1.5, medians of 12 and 10 pass, but worst runs of 40 and
    // 20 give 2 and miss. A baseline worst of 0 leaves the medians to decide.
    const double worst = b.baseline.worst > 0 ? b.figure.worst / b.baseline.worst : 0;
    const bool ok = b.figure.median <= limit * b.baseline.median && worst <= limit;
    std::printf("%-42s %9.3f %9.3f %9.3f %7.2f  %-18s %s\n", operation.toUtf8().constData(), b.figure.median,
                b.figure.worst, b.baseline.median, b.figure.median / b.baseline.median,
                QStringLiteral("<= %1x plain").arg(limit).toUtf8().constData(), mark(ok));
    std::printf("%-42s %9s %9.3f %9.3f %7.2f\n", "  worst beside the baseline's worst", "", b.figure.worst,
                b.baseline.worst, worst);
    std::fflush(stdout);
    m_misses += ok ? 0 : 1;
}

void Table::value(const QString& operation, double value, const QString& target, bool ok)
{
    std::printf("%-42s %9.1f %9s %9s %7s  %-18s %s\n", operation.toUtf8().constData(), value, "-", "-", "-",
                target.toUtf8().constData(), mark(ok));
    std::fflush(stdout);
    m_misses += ok ? 0 : 1;
}

void Table::pending(const QString& operation, const QString& target, const QString& why)
{
    // Prints why in place of the mark and leaves the count of misses alone.
    std::printf("%-42s %9s %9s %9s %7s  %-18s %s\n", operation.toUtf8().constData(), "-", "-", "-", "-",
                target.toUtf8().constData(), why.toUtf8().constData());
    std::fflush(stdout);
}

void Table::note(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace Bench
