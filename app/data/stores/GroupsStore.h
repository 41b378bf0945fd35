#pragma once

#include <QString>
#include <vector>

class Database;

// A row of T_Grupos: its place in lists (1-10, fixed), the digit of its
// product codes and its name (empty: no group on that digit).
struct GroupSlot
{
    qint64 place = 0;
    int digit = 0;
    QString name;
};

// The ten product groups (T_Grupos).
class GroupsStore
{
public:
    explicit GroupsStore(Database& db) : m_db(db) {}

    // Every row, in place order.
    std::vector<GroupSlot> all();
    // Writes digit and name of each row by its place, all of them or none.
    void write(const std::vector<GroupSlot>& rows);

private:
    Database& m_db;
};
