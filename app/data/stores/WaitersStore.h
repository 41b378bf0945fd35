#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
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
    // The same, but nullopt when T_Garcons has no slot n at all.
    std::optional<QString> slotName(qint64 number);

    // Every slot, in number order.
    std::vector<WaiterRow> all();
    // Writes name, CPF and telephone of each slot by its number, all or none.
    void write(const std::vector<WaiterRow>& rows);

    // The open tables of waiter n (T_Abertas holds the number without a leading zero).
    int openTables(qint64 number);
    // The open tables of every waiter serving one, by the text T_Abertas holds ("5").
    std::map<QString, int> openTablesByWaiter();
    // The service charges of the cash records closed between the two days
    // (both included), by the two-digit waiter code of T_Caixa ("05").
    // A waiter without a record in the period is absent.
    std::map<QString, Money> commissions(QDate from, QDate to);

private:
    Database& m_db;
};
