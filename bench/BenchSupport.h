#pragma once

// What the benchmark programs share: timing a piece of work over repeated
// runs, and the one table they print, each figure beside its baseline.

#include "SqlValue.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;
class QWidget;

namespace Bench {

inline constexpr int Runs = 40;

struct Figure
{
    double median = 0;
    double worst = 0;
    double p95 = 0;
};

// Milliseconds of each run of work, as median and worst.
Figure timed(const std::function<void()>& work, int runs = Runs);
// Lets the event loop run a few milliseconds, untimed, as it runs between a
// waiter's keys: what the program does while nobody waits is not timed with
// the next key.
void pause();
// The same from figures measured elsewhere (milliseconds).
Figure of(std::vector<double> ms);

// One durable single-row commit on the database's file, runs times: the
// baseline of every write the screens make. Leaves the row as it found it.
Figure durableCommit(Database& db, int runs = Runs);

// A figure and its baseline timed in turn, run by run, so that both meet the
// same disk and the same load on the machine.
struct Beside
{
    Figure figure;
    Figure baseline;
};
Beside timedBeside(const std::function<void()>& work, const std::function<void()>& baseline, int runs = Runs);
// The same with one durable single-row commit as the baseline.
Beside besideCommit(Database& db, const std::function<void()>& work, int runs = Runs);

// A SELECT as any user of the engine would run it: on the file prepared on
// the same connection, on the server sent unnamed on a connection of its
// own; its values bound, every column of every row read once. Returns the rows.
int plainQuery(Database& db, const Sql& select);

// The top-level window of that object name, if one is up.
QWidget* topLevel(const QString& objectName);
// Waits until the window is on screen and has painted.
void shown(QWidget* window);
// Closes a screen the Navigator opened and deletes it at once.
void closeScreen(QWidget* screen);

// The process's peak resident memory so far, in megabytes (VmHWM).
double peakMemoryMb();

// The offscreen platform warns at every window raised or sized; the table stays
// readable without it. Everything else still goes to standard error.
void quietRaise();

// The table every benchmark prints: operation, median, worst, baseline,
// ratio and target, each row marked ok or MISSED.
class Table
{
public:
    Table();
    // A timed figure; a baseline of 0 prints none.
    void row(const QString& operation, Figure f, double baseline, const QString& target, bool ok);
    // A figure beside its baseline, the limit on the ratio of the medians
    // and on that of the worst runs: a slow build among fast ones counts.
    void beside(const QString& operation, const Beside& b, double limit);
    // A figure that is one value (memory, a single run), in its own unit.
    void value(const QString& operation, double value, const QString& target, bool ok);
    // An operation measured by code that has not landed yet.
    void pending(const QString& operation, const QString& target, const QString& why);
    // A line of its own, such as a section's title.
    void note(const QString& text);

    int misses() const { return m_misses; }

private:
    int m_misses = 0;
};

} // namespace Bench
