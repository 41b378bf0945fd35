#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

class Database;

// What the statistics screen reads of one T_Abertas row.
struct TableFigures
{
    QString table;  // three digits
    QString waiter; // empty for a free table
    Money total;
    QDate openedOn;
    QTime lastItemAt;
    // The elapsed time last written; nullopt when the row holds none.
    std::optional<QTime> difference;

    bool open() const { return !waiter.isEmpty(); }
};

// The tables' figures for the statistics and the elapsed time they write.
class StatisticsStore
{
public:
    explicit StatisticsStore(Database& db) : m_db(db) {}

    // Every table's row, in table order.
    std::vector<TableFigures> all();
    // Writes Diferenca of an open table; a free table keeps its own.
    void writeDifference(const QString& table, QTime difference);

private:
    Database& m_db;
};
