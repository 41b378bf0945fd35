#pragma once

#include "Money.h"
#include "OrderLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class Database;

// A named waiter slot: code of two digits and name.
struct Waiter
{
    QString code;
    QString name;
};

// A table's T_Abertas row as the table screen reads it.
struct TableRow
{
    bool open = false;
    QString orderNumber;
    QString waiter; // as stored: the number without a leading zero
    QDate openedOn;
    QTime openedAt;
};

// What is stored of an open order besides its lines.
struct StoredOrder
{
    OrderLines lines;
    Money deduction;
    // Null (never asked) is not the same as an empty name.
    std::optional<QString> responsible;
};

// Everything that storing an order writes.
struct OrderSnapshot
{
    QString orderNumber;
    const OrderLines* lines = nullptr;
    QString responsible;
    Money deduction;
    QTime now;
};

// The table screen's reads and writes, each on the query that gives it its
// meaning. Every write that must land whole runs in one transaction, so a
// crash or a power cut leaves the order and the counters as they were
// before or after it, never half-way.
class OrderStore
{
public:
    explicit OrderStore(Database& db) : m_db(db) {}

    // Named waiters in name order.
    QList<Waiter> waiters();
    // The group names by digit 0-9.
    QStringList groupNames();
    // The T_Abertas row of the table (three digits).
    TableRow table(const QString& table);
    // Empty when the slot is gone or has been emptied since.
    QString waiterName(qint64 waiter);
    // Takes a freed order number or the next after IdMaxPedido and writes the
    // table's row; returns the six-digit number.
    QString openTable(const QString& table, qint64 waiter, QDate today, QTime now);
    // The stored lines, deduction and responsible person of an order.
    StoredOrder order(const QString& orderNumber);
    bool productExists(const QString& code);

    // Records quantity units of a product (negative takes them back):
    // stock, sales counter, the day's sales row and the whole order as it
    // will be, in one transaction. Returns the product's group digit.
    int record(const QString& code, int quantity, QDate today, QTime now, const OrderSnapshot& after);
    // Rewrites the order's lines and its T_Abertas figures.
    void store(const OrderSnapshot& order);
    // Quantity of the product's stored line; nullopt when none is stored.
    std::optional<int> storedQuantity(const QString& orderNumber, const QString& code);
    // Takes a stored line back: its units return to stock and leave the
    // sales counter and the day's sales; the line is deleted. One transaction.
    void removeStored(const QString& orderNumber, const QString& code, QDate today, QTime now);

private:
    void addDaySale(const QString& code, qint64 digit, int quantity, QDate today, QTime now);
    void writeOrder(const OrderSnapshot& order);

    Database& m_db;
};
