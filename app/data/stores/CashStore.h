#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

class Database;
struct Sql;

// The commission a write-off marks: the waiter's (StatusGarcom) or the
// artist's cover (StatusCover).
enum class Commission
{
    Waiter = 0,
    Cover = 1
};

// How a write-off turns each status: "-" to "X", "X" to "-", or both ways.
// Any other value is left as it is.
enum class WriteOffType
{
    Pay = 0,
    Unpay = 1,
    Toggle = 2
};

// One closed order in the cash record (T_Caixa), as closing writes it: the
// amounts shown on the table screen, the commissions not yet written off.
struct CashRecord
{
    QString orderNumber; // six digits
    QString table;       // three digits
    QString waiter;      // two digits, "00" for the house
    QString user;        // two digits, "--" with security off
    Money consumption;
    Money service;
    Money cover;
    QString serviceStatus = QStringLiteral("-");
    QString coverStatus = QStringLiteral("-");
    QDate openedOn;
    QTime openedAt;
    QDate closedOn;
    QTime closedAt;
};

// What a condition selects of the cash record, counted and summed as the
// till's list does (a record without an opening date is not counted).
struct CashSelected
{
    int count = 0;
    Money commission;
    Money cover;

    friend bool operator==(const CashSelected&, const CashSelected&) = default;
};

// A write-off's outcome: refused when the records were no longer those
// listed (another terminal closed a table into the period, deleted one),
// and then nothing was written; selected is what the condition selects now,
// after the write-off when it went ahead.
struct CashWriteOff
{
    bool refused = false;
    int changed = 0;
    CashSelected selected;
};

// The cash record, T_Caixa: a row per closed order.
class CashStore
{
public:
    explicit CashStore(Database& db) : m_db(db) {}

    void add(const CashRecord& record);
    // The rows of one order number, in the order they were written.
    std::vector<CashRecord> forOrder(const QString& orderNumber);

    // Turns the status of the commission on every record the condition (a
    // WHERE clause with its values) selects: all of them or, on a failure,
    // none, with the records held, only while they are still the ones
    // listed; else refused, nothing written. An empty condition selects
    // nothing.
    CashWriteOff writeOffCommissions(const Sql& where, Commission commission, WriteOffType type,
                                     const CashSelected& listed);

private:
    // Held for the caller's transaction; rows is every record selected,
    // counted or not.
    CashSelected holdSelected(const Sql& where, int* rows);
    int turn(const Sql& where, Commission commission, WriteOffType type);

    Database& m_db;
};
