#pragma once

#include <QString>
#include <vector>

class Database;

// A waiter slot of T_Garcons.
struct WaiterRow
{
    qint64 number = 0;
    QString name;
    QString cpf;
    QString phone;
};

// The waiters (T_Garcons).
class WaitersStore
{
public:
    explicit WaitersStore(Database& db) : m_db(db) {}

    // The slots with a name, in name order (accents and case ignored first).
    std::vector<WaiterRow> named();
    // The name of waiter n; empty when the slot is missing or free.
    QString name(qint64 number);

private:
    Database& m_db;
};
