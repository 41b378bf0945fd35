#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

class Database;

// A product slot with a name, as lists and the order screen read it.
struct ProductRow
{
    QString code;
    int digit = 0;
    QString description;
    Money price;
};

// A product slot whole, as the product register edits it and the stock
// list prints it. A free slot has the description FreeSlot.
struct ProductSlotRow
{
    QString code;
    QString description;
    Money price;
    double stock = 0;
    double sales = 0;
};

// The catalogue and what it has sold: T_Produtos and the day's sales
// (T_Vendas1).
class ProductsStore
{
public:
    // The description of a slot that holds no product.
    static inline const QString FreeSlot = QStringLiteral("z");

    explicit ProductsStore(Database& db) : m_db(db) {}

    // The group names by digit 0-9 (empty where no group is named).
    QStringList groupNames();
    // Every slot that is not free, in code order, in one query.
    std::vector<ProductRow> named();
    bool exists(const QString& code);

    // quantity units leave the stock and join the sales counter and the
    // day's sales row (a negative quantity gives them back; a row that comes
    // back to 0 is deleted). Returns the product's group digit; nullopt
    // when the product slot does not exist, and then nothing is written.
    std::optional<int> sell(const QString& code, int quantity, QDate today, QTime now);
    // The same for a product whose group digit and day's sales row (daySold,
    // nullopt when none) were read with its row held in the caller's
    // transaction: writes only (see Database::executeLater).
    void sell(const QString& code, qint64 digit, int quantity, QDate today, QTime now,
              std::optional<double> daySold);
    // The same when the day's sales row was not read: the statements find
    // it themselves, after the first has taken the product's row, so another
    // sale of the product comes wholly before or after.
    void sellUnread(const QString& code, qint64 digit, int quantity, QDate today, QTime now);

    // The slots of group digit, free ones included, in code order.
    std::vector<ProductSlotRow> group(int digit);
    // Writes description, price, stock and sales of each slot by its code,
    // all of them or none.
    void writeSlots(const std::vector<ProductSlotRow>& rows);
    // The item lines of open orders that carry the product.
    int openOrderLines(const QString& code);
    // Every slot that is not free, in code order.
    std::vector<ProductSlotRow> stockList();

private:
    // The units leave the stock and join the sales counter.
    void countSale(const QString& code, int quantity);
    Database& m_db;
};
