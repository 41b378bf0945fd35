#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

class Database;

// A dining table's T_Abertas row.
struct TableRow
{
    QString table;       // three digits
    bool open = false;   // a waiter is set
    QString orderNumber; // six digits; empty when free
    QString waiter;      // as stored: the number without a leading zero
    QDate openedOn;
    QTime openedAt;
    QTime lastItemAt;
    Money total;
    Money deduction;
    // Null (never asked) is not the same as an empty name.
    std::optional<QString> responsible;
    bool printed = false;
    // Diferenca, the elapsed time the statistics last wrote; nullopt when none.
    std::optional<QTime> difference;
};

// One stored line of an order (T_Pedidos) with its product's description.
struct StoredLine
{
    qint64 lineNumber = 0; // IdOrdem
    QString code;
    QString description;
    int quantity = 0;
    Money unitPrice;
};

// What a recording works from, read with the table's row held.
struct RecordingBasis
{
    std::optional<TableRow> table;  // nullopt: the slot is missing
    std::optional<int> digit;       // the product's group; nullopt: no such product
    std::optional<StoredLine> line; // the product's stored line in the order
    qint64 lastLine = 0;            // the order's highest IdOrdem
    int lines = 0;                  // the order's lines, counted only when the product has none
    std::optional<double> daySold;  // the product's T_Vendas1 row of the day, if any
};

// What a screen knows of a table's stored row and of one product's line in
// its order, to record on it without reading them first.
struct KnownOrder
{
    QString table;
    TableRow row;                   // as last read or written by this screen
    std::optional<StoredLine> line; // the product's, as shown; nullopt: none
    qint64 lastLine = 0;            // the highest line number shown
    int lines = 0;                  // the lines shown
};

// An order as a screen last showed it: its number, its lines (product,
// units and the price shown) and its deduction. An empty number: not known.
struct ShownOrder
{
    QString orderNumber;
    std::vector<StoredLine> lines;
    Money deduction;

    // The stored lines and deduction are still what was shown, to the cent.
    bool shows(const std::vector<StoredLine>& stored, Money storedDeduction) const;
};

// The target of a transfer as the question showed it: free, or open with
// that order and waiter.
struct ShownTarget
{
    bool open = false;
    QString orderNumber;
    qint64 waiter = 0;
};

// What a transfer did: moved the order to a free table, merged it into the
// target's, or nothing because the source's order (the target) was not the
// one shown.
enum class TransferDone
{
    Moved,
    Merged,
    ChangedElsewhere,
    TargetChanged,
    LimitsBroken
};

// Why merging the source's lines into the target's would break the limits
// of an order's lines; empty when it would not.
using MergeLimits =
    std::function<QString(const std::vector<StoredLine>& target, const std::vector<StoredLine>& source)>;

// What a transfer checks, with both rows held, before it writes: each left
// out is not checked. A shown order without a number is not checked either.
struct TransferChecks
{
    const ShownOrder* order = nullptr;
    const ShownTarget* target = nullptr;
    MergeLimits limits;
};

struct TransferResult
{
    TransferDone done = TransferDone::Moved;
    QString refusal; // the limits' words when LimitsBroken
};

// The dining tables and their open orders: T_Abertas, T_Pedidos and the
// freed order numbers. Each write that must land whole runs in one
// transaction of its own unless the caller holds one.
class TablesStore
{
public:
    explicit TablesStore(Database& db) : m_db(db) {}

    // The channel other terminals hear a change of a table or an order on
    // (see ChangeWatcher); every write here sends it, at its commit.
    static constexpr const char* Channel = "mesas";

    // The 80 rows in table order.
    std::vector<TableRow> all();
    // The row of one table (three digits); nullopt when the slot is missing.
    std::optional<TableRow> table(const QString& table);

    // Takes a freed order number (and deletes it) or the next after
    // IdMaxPedido (and writes it back), then writes the table's row; returns
    // the six-digit number. Refuses (returns nullopt) when the table is
    // already open, so two openings of one table never give two orders;
    // raises DbError when the table's row is missing.
    std::optional<QString> openTable(const QString& table, qint64 waiter, QDate today, QTime now);

    // The table's row held for the caller's transaction: another terminal's
    // change to this table waits until it ends, so what is read here is what
    // the transaction changes. nullopt when the slot is missing.
    std::optional<TableRow> holdTable(const QString& table);

    // The table's row and the product's held for the caller's transaction
    // (in that order, as every writer takes them), then what recording the
    // product on the order on day today needs: on a server in one round trip.
    RecordingBasis holdForRecording(const QString& table, const QString& orderNumber, const QString& code,
                                    QDate today);

    // The table's row held for the caller's transaction, which goes on only
    // while the row and the product's line are as known and the product is
    // of group digit (else DbError(Unexpected), at the latest from the
    // commit). On a server nothing of it waits for an answer.
    void holdAsKnown(const KnownOrder& known, const QString& code, int digit);

    // The order's stored lines in line order, read with their products in one query.
    std::vector<StoredLine> lines(const QString& orderNumber);
    // The money of the order's stored lines.
    Money storedTotal(const QString& orderNumber);
    // Adds quantity units (fewer when negative) to the product's line, as
    // stored is the line read with the table held: a product without a line
    // gets one after the highest line number, a line left at 0 or below is
    // deleted. The price of a line stays. Writes only (see executeLater).
    void addToLine(const QString& orderNumber, const std::optional<StoredLine>& stored, const QString& code,
                   int quantity, Money unitPrice, const QString& responsible);
    // The stored line of one product; nullopt when none.
    std::optional<StoredLine> line(const QString& orderNumber, const QString& code);
    int lineCount(const QString& orderNumber);
    // Inserts or changes the product's line; a quantity of 0 or less deletes it.
    void putLine(const QString& orderNumber, const StoredLine& line, const QString& responsible);
    void deleteLine(const QString& orderNumber, const QString& code);

    // The order's figures on its table's row: consumption, deduction, time of
    // the last item, responsible person; the printed mark is cleared.
    void writeFigures(const QString& orderNumber, Money total, Money deduction, QTime lastItemAt,
                      const QString& responsible);
    // The deduction alone, as soon as it is accepted.
    void writeDeduction(const QString& orderNumber, Money deduction);
    // The consumption after a line was taken away; the printed mark is cleared.
    void writeTotal(const QString& orderNumber, Money total);
    // Diferenca of an open table; a free table keeps its own.
    void writeDifference(const QString& table, QTime difference);
    // The responsible person on every line of the order.
    void writeResponsible(const QString& orderNumber, const QString& responsible);

    // Frees the table's row from this order (the table reads as available,
    // its figures back to zero). False, and nothing written, when the row no
    // longer holds this order open: it was closed meanwhile.
    bool freeTable(const QString& table, const QString& orderNumber);
    // Every stored line of the order.
    void deleteLines(const QString& orderNumber);
    // The number goes back for reuse by the next opening, once.
    void freeNumber(qint64 orderNumber);
    // The order's bill was printed; false when no open table holds it.
    bool markPrinted(const QString& orderNumber);

    // Moves the open order of table source to table target, served by waiter,
    // in one transaction. A free target takes the order whole (its number,
    // lines, dates and times); an open target takes the lines into its own
    // order (a product it has already gets the quantities added at its price,
    // the others are appended after its highest line number), the deductions
    // and totals are added and the source's number is freed for reuse. The
    // source's row is freed either way. Returns true when the orders were
    // merged. Raises DbError, nothing written, when a row is missing or the
    // source holds no open order. The printed mark follows the bill: a moved
    // order keeps its own, a merged one has none, the freed row none.
    // Nothing is written when a check fails.
    TransferResult transfer(const QString& source, const QString& target, qint64 waiter,
                            const TransferChecks& checks = {});

private:
    void announce();
    // Empties the table's row while it holds the order open; the rows changed.
    int freeRow(const QString& table, const QString& orderNumber);

    Database& m_db;
};
