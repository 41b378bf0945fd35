#pragma once

#include "Money.h"
#include "Query.h"
#include "SqlValue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

class Database;

// The limits of a time of day applied on every day of a period, both ends
// included. A start later than the end selects nothing.
struct HourSpan
{
    QTime from;
    QTime to;
};

// Which waiter commissions the till lists by their paid mark (StatusGarcom).
enum class WaiterStatus
{
    All,
    Paid,
    Unpaid
};

// The cash records the till selects: closing date in the period, closing
// time within the hours on each day, and the codes exactly as given (an
// empty code does not limit).
struct CashFilter
{
    QDate from;
    QDate to;
    std::optional<HourSpan> hours;
    QString order;
    QString table;
    QString waiter;
    QString user;
    WaiterStatus status = WaiterStatus::All;
};

// The figures under the till's list, from one aggregate over its condition.
struct CashTotals
{
    Money consumption;
    Money commission;
    Money cover;
    int count = 0;
};

// A product's line of the product sales.
struct ProductSale
{
    QString code;
    QString description;
    double units = 0;
    qint64 digit = 0;
};

// The till's reading and deleting of the cash record (T_Caixa) and the
// product sales (T_Vendas1; T_Vendas2 is the scratch table, kept empty). A condition is
// an Sql beginning with "WHERE ", its values bound; the same condition
// lists, totals and deletes, so they always agree.
class TillStore
{
public:
    explicit TillStore(Database& db) : m_db(db) {}

    // "WHERE DataEncerramento BETWEEN ? AND ?", then the hours, order,
    // table, waiter, user and paid mark, each only when given.
    static Sql cashCondition(const CashFilter& filter);
    using Rows = std::function<void(const QueryRow&)>;

    // The cash records of the filter by closing date and order number, the
    // grid's columns in the grid's order (cashColumns()), streamed: years
    // of them are never held as a Query, each row handed as the statement
    // on it, read a month of closing dates at a time (a server's answer is
    // held whole until read).
    void cashRecords(const CashFilter& filter, const std::function<void(const Statement&)>& row);
    static const QStringList& cashColumns();
    // What tells the records of the condition apart (IdPedido, IdMesa,
    // DataEncerramento, HoraEncerramento) and their paid marks, streamed.
    void cashMarks(const Sql& condition, const Rows& row);
    CashTotals cashTotals(const Sql& condition);
    // Returns the rows deleted.
    int deleteCashRecords(const Sql& condition);

    // "WHERE DataVenda BETWEEN ? AND ?" and, when given, the time of the
    // day's first sale within the hours.
    static Sql salesCondition(QDate from, QDate to, const std::optional<HourSpan>& hours);
    // One row per product with a sale under the condition, in no order:
    // its group digit from its first such day, its current description,
    // and the units it sold over the whole period from..to (the hours
    // choose the products, not the units). Every sales record of a product
    // whose slot is free and that the condition meets is deleted, of any
    // date. The condition lies within from..to (as salesCondition() gives it).
    std::vector<ProductSale> productSales(QDate from, QDate to, const Sql& condition);
    // Every sales record of the condition; returns the rows deleted.
    int deleteSalesRecords(const Sql& condition);
    void clearProductSales();

private:
    void purgeFreedSlots(const QStringList& codes);

    Database& m_db;
};
