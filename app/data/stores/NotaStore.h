#pragma once

#include <QString>
#include <vector>

class Database;

// One entry of the bill being printed: its two lines.
struct NotaLine
{
    double order = 0; // IdOrdem: the print order
    QString line1;
    QString line2;
};

// The scratch table of a bill, T_Nota: filled with the order's entries and
// read back sorted, so the products print in code order.
class NotaStore
{
public:
    explicit NotaStore(Database& db) : m_db(db) {}

    void clear();
    void add(const NotaLine& line);
    // Every entry by its print order.
    std::vector<NotaLine> sorted();

private:
    Database& m_db;
};
