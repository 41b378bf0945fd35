#pragma once

#include "Money.h"
#include "TablesStore.h"

#include <QString>
#include <vector>

// A price rounded to what the line shows and stores.
inline Money linePrice(Money price)
{
    return price.rounded(2);
}

// One product of a table's order: what the screen shows on one line and
// what T_Pedidos stores for it.
struct OrderLine
{
    QString code; // three digits
    QString description;
    int quantity = 0;
    Money unitPrice;       // always two decimals: the price as shown is the price charged
    qint64 lineNumber = 0; // IdOrdem as stored

    Money total() const { return unitPrice * quantity; }
    // A stored line as the screen shows it, its price to two decimals.
    static OrderLine of(const StoredLine& stored)
    {
        return {stored.code, stored.description, stored.quantity, linePrice(stored.unitPrice),
                stored.lineNumber};
    }

    // "101  CERVEJA": code, two blanks, description.
    QString text1() const;
    // "  5 x   2,50 =      12,50": quantity in 3, " x ", price in 6, " = ",
    // total in 10. Each field keeps its last characters, blanks before.
    QString text2() const;
};

// The lines of an open order, numbered from 1 without gaps; a product has
// at most one line. The limits are those of the line layout: three digits of
// quantity and six characters of unit price.
class OrderLines
{
public:
    static constexpr int MaxLines = 500;
    static constexpr int MaxQuantity = 999;
    static constexpr Money MaxUnitPrice = Money::fromCents(99999);
    static constexpr int Visible = 7;

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Line n, 1-based.
    const OrderLine& line(int n) const { return m_lines[size_t(n - 1)]; }
    // The first line of the product, 0 when it has none.
    int find(const QString& code) const;
    // Money of every line total, as shown.
    Money subTotal() const;
    // The highest stored line number shown; 0 when none.
    qint64 lastLineNumber() const;

    // Adds a line at the end (the product must not be on a line yet).
    void append(const OrderLine& line);
    // Changes the quantity and unit price of line n; removes it at 0 or
    // below, the following lines moving up.
    void setLine(int n, int quantity, Money unitPrice);
    void remove(int n);
    void clear() { m_lines.clear(); }

    // First visible line after a new product was added: the last seven show.
    static int firstAfterAdding(int count) { return count > Visible ? count - (Visible - 1) : 1; }
    // First visible line after a line was taken away.
    static int firstAfterRemoving(int count) { return count > Visible + 1 ? count - Visible : 1; }

    // Why adding quantity units at price to an order of lineCount lines, in
    // which the product has the line current (none: nullptr), cannot be
    // done, in the words shown; empty when it can. Every change of a line
    // asks here.
    static QString refusal(const OrderLine* current, int quantity, Money price, int lineCount);
    // The same for a merge of the source's lines into the target's order (a
    // shared product keeps the target's price): the first refusal, with the
    // product it is about; empty when the merge may be made.
    static QString mergeRefusal(const std::vector<StoredLine>& target, const std::vector<StoredLine>& source);

private:
    std::vector<OrderLine> m_lines;
};
