#include "Statistics.h"

#include "Clock.h"
#include "DbError.h"
#include "Format.h"
#include "Transaction.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace Statistics {

namespace {

// A new order keeps the 00:00:00 of a free row until its first item.
bool anItemAt(QTime lastItemAt)
{
    return lastItemAt.isValid() && lastItemAt != QTime(0, 0);
}

} // namespace

bool hadItem(const TableRow& row)
{
    return anItemAt(row.lastItemAt);
}

QTime elapsed(QDate today, QTime now, QDate openedOn, QTime openedAt, QTime lastItemAt)
{
    QDate fromDay = openedOn;
    QTime from = openedAt;
    if (anItemAt(lastItemAt)) {
        from = lastItemAt;
        if (lastItemAt < openedAt)
            fromDay = fromDay.addDays(1);
    }
    if (!fromDay.isValid() || !from.isValid())
        return QTime(0, 0);
    const qint64 seconds = fromDay.daysTo(today) * 86400 + from.secsTo(now);
    // A clock behind the terminal that recorded the item waits nothing.
    return QTime(0, 0).addSecs(int(std::clamp<qint64>(seconds, 0, LongestWait)));
}

std::vector<Rank> byConsumption(const std::vector<TableRow>& rows)
{
    std::vector<const TableRow*> order;
    for (const TableRow& r : rows)
        order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const TableRow* a, const TableRow* b) {
        return a->total != b->total ? a->total > b->total : a->table < b->table;
    });
    std::vector<Rank> ranks;
    for (const TableRow* r : order)
        ranks.push_back({r->table, Format::pattern(r->total, "#,##0.00"), r->total.isZero()});
    return ranks;
}

std::vector<Rank> byWaitingTime(const std::vector<TableRow>& rows)
{
    auto text = [](const TableRow* r) { return Format::time(r->difference.value_or(QTime(0, 0))); };
    std::vector<const TableRow*> order;
    for (const TableRow& r : rows)
        order.push_back(&r);
    const auto group = [](const TableRow* r) { return !r->open ? 2 : hadItem(*r) ? 0 : 1; };
    std::stable_sort(order.begin(), order.end(), [&](const TableRow* a, const TableRow* b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        const QString ta = text(a);
        const QString tb = text(b);
        return ta != tb ? ta > tb : a->table < b->table;
    });
    std::vector<Rank> ranks;
    for (const TableRow* r : order) {
        const QString value = text(r);
        ranks.push_back({r->table, value, value == QLatin1String("00:00:00")});
    }
    return ranks;
}

} // namespace Statistics

StatisticsModel::StatisticsModel(Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void StatisticsModel::open()
{
    m_lastMinute = Format::hourMinute(m_clock.now());
    showConsumption();
}

QString StatisticsModel::title() const
{
    return m_timeView ? QStringLiteral("TEMPO DO ÚLTIMO PEDIDO DAS MESAS ABERTAS")
                      : QStringLiteral("CONSUMO DAS MESAS ABERTAS");
}

std::vector<TableRow> StatisticsModel::read()
{
    try {
        return TablesStore(m_db).all();
    } catch (const DbError&) {
        return {};
    }
}

void StatisticsModel::showConsumption()
{
    m_timeView = false;
    m_ranks = Statistics::byConsumption(read());
}

void StatisticsModel::showWaitTimes()
{
    m_timeView = true;
    const QDate today = m_clock.today();
    const QTime now = m_clock.now();
    m_lastMinute = Format::hourMinute(now);
    TablesStore store(m_db);
    std::vector<TableRow> rows = read();
    {
        // One durable commit for all the rows, not one per open table.
        std::optional<Transaction> batch;
        try {
            batch.emplace(m_db);
        } catch (const DbError&) {
            // Each row is then written on its own.
        }
        // The store writes open tables only; a free table's row keeps its own.
        for (TableRow& r : rows) {
            const QTime difference = Statistics::elapsed(today, now, r.openedOn, r.openedAt, r.lastItemAt);
            try {
                // A row of its own inside the batch: on a server a failed
                // write would otherwise take the batch's other rows with it.
                Transaction row(m_db);
                store.writeDifference(r.table, difference);
                row.commit();
            } catch (const DbError&) {
                // This row keeps what it held; the others go on.
            }
        }
        try {
            if (batch)
                batch->commit();
        } catch (const DbError&) {
            // Every row keeps what it held, and is ranked so.
        }
    }
    // Ranked from the file, as written, so a row that could not be written shows what it holds.
    std::vector<TableRow> written = read();
    m_ranks = Statistics::byWaitingTime(written.empty() ? rows : written);
}

bool StatisticsModel::tick()
{
    if (!m_timeView)
        return false;
    const QString minute = Format::hourMinute(m_clock.now());
    if (minute == m_lastMinute)
        return false;
    m_lastMinute = minute;
    showWaitTimes();
    return true;
}
