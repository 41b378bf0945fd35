#pragma once

#include "TablesStore.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

class Clock;
class Database;

// One place of the ranking: the table and its value as shown.
struct Rank
{
    QString table;
    QString value;
    // Drawn light grey rather than red.
    bool zero = true;
};

namespace Statistics {

inline constexpr int Ranks = 80;
inline constexpr int Columns = 10;
inline constexpr int Lines = 8;
// 23:59:59, the most a time of day can differ from another.
inline constexpr int LongestWait = 86399;

// The wait of an open table: from its last item, or from its opening while
// it has none, to now, across midnight; at most 23:59:59. Only the time of
// the last item is stored: it is taken as the first such time since the
// opening.
QTime elapsed(QDate today, QTime now, QDate openedOn, QTime openedAt, QTime lastItemAt);
// An order that has had an item: its last item's time is stored (a new
// order keeps the 00:00:00 of a free row).
bool hadItem(const TableRow& row);
// The rows by consumption, highest first; ties by table number.
std::vector<Rank> byConsumption(const std::vector<TableRow>& rows);
// The rows by the elapsed time written last, longest first; ties by table
// number; a row without one counts as 00:00:00. Open tables that had an item
// come first, then those still waiting for one, then the free tables.
std::vector<Rank> byWaitingTime(const std::vector<TableRow>& rows);

} // namespace Statistics

// The statistics screen without widgets: which view is shown, its ranks,
// and the minute watch. Failures are skipped step by step, never told.
class StatisticsModel
{
public:
    StatisticsModel(Database& db, const Clock& clock);

    // Notes the minute and shows the consumption.
    void open();
    void showConsumption();
    // Writes the elapsed time of every open table, then ranks by it.
    void showWaitTimes();
    // The timer's tick: true when the minute changed while the time view
    // is shown, and the view was computed again.
    bool tick();

    bool timeViewShown() const { return m_timeView; }
    QString title() const;
    const std::vector<Rank>& ranks() const { return m_ranks; }
    const QString& lastMinute() const { return m_lastMinute; }

private:
    std::vector<TableRow> read();

    Database& m_db;
    const Clock& m_clock;
    bool m_timeView = false;
    QString m_lastMinute;
    std::vector<Rank> m_ranks;
};
