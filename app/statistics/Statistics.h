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

// The time since the last item: the difference of the two times of day, or,
// for an order opened on another day of the month, that difference taken
// away from 23:59:59.
QTime elapsed(QDate today, QTime now, QDate openedOn, QTime lastItemAt);
// The rows by consumption, highest first; ties by table number.
std::vector<Rank> byConsumption(const std::vector<TableRow>& rows);
// The rows by the elapsed time written last, longest first; ties by table
// number; a row without one counts as 00:00:00.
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
