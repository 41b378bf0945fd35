#pragma once

#include "Context.h"
#include "Notice.h"
#include "PaymentsStore.h"
#include "Query.h"
#include "TillCashRow.h"
#include "TillSelection.h"
#include "TillStore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class Database;

// One column of a till grid: its caption and the stored field it shows.
struct TillColumn
{
    QString caption;
    QString field;
    enum class Kind
    {
        Text,
        Amount,
        Units
    };
    // Amounts show in the "Fixed" form; amounts and units right-aligned.
    Kind kind = Kind::Text;
};

// The till screen without widgets: the cash movement mode (1) and the
// product sales mode (2), their filters as typed, the lists and totals, the
// deletes and the opening and closing steps. Every operation that reads
// the database answers with the boxes to show, in order.
class TillModel
{
public:
    enum class Mode
    {
        Cash = 1,
        Products = 2
    };
    // The cash filter boxes.
    enum class Box
    {
        Order,
        Table,
        Waiter,
        User
    };
    // The hour boxes: Text1, Text2 (cash), Text3 (products' end), Text4 (products' start).
    enum class Hour
    {
        CashStart,
        CashEnd,
        ProductEnd,
        ProductStart
    };

    // The cash movement filters as on screen.
    struct CashInputs
    {
        QDate from;
        QDate to;
        QString startHour; // Text1
        QString endHour;   // Text2
        QString order;
        QString table;
        QString waiter;
        QString user;
        WaiterStatus status = WaiterStatus::All;
    };
    struct ProductInputs
    {
        QDate from;
        QDate to;
        QString startHour; // Text4
        QString endHour;   // Text3
        bool byGroup = true;
    };

    // The boxes to show, in order, all with the information icon.
    using Notices = std::vector<Notice>;

    TillModel(Database& db, const Clock& clock, const UserContext& user);

    // Both periods today, the four hour boxes the time now (so no hour
    // limit), then the cash list and the product sales are built.
    Notices open();
    // Empties the product sales scratch table.
    void close();

    Mode mode() const { return m_mode; }
    void showTill() { m_mode = Mode::Cash; }
    void showProducts() { m_mode = Mode::Products; }

    // ---- Cash movement ----
    const CashInputs& cashInputs() const { return m_cash; }
    static const std::vector<TillColumn>& cashColumns();
    // A box's text after a change: once full it is brought into range
    // (order at least 000001, table 001-200, waiter up to 24, user up to 10).
    static QString normalised(Box box, const QString& text);
    static int maxLength(Box box);
    // The typed text, normalised when full, then a refresh. Returns the notices;
    // the box shows cashInputs() afterwards.
    Notices typeBox(Box box, const QString& text);
    // An hour box changed: refreshes once it holds five characters and the
    // other box of its mode is not empty.
    Notices typeHour(Hour hour, const QString& text);
    Notices setCashDate(int which, QDate date);
    Notices setStatus(WaiterStatus status);
    // Today alone; the first of this month to today.
    Notices dayView();
    Notices monthView();

    // The condition, the list and the totals. A failure
    // (an hour box that is not a time, the database) stops it where it
    // happened, leaving what it had set, and is the "Aviso" notice.
    Notices refreshCashMovement();

    QString cashCaption() const { return m_cashCaption; }
    int cashRowCount() const { return m_cashRows ? int(m_cashRows->size()) : 0; }
    // The text of a cell as the grid shows it.
    QString cashText(int row, int column) const;
    // Out of range raises DbError(NoCurrentRecord).
    const TillCashRow& cashRow(int row) const;
    const CashTotals& totals() const { return m_totals; }
    // lblTotal(0..3): consumption, commission, cover ("###,##0.00"), count.
    QString totalText(int i) const;
    // How the listed records were paid, by type, and the cash the drawer should hold.
    const PaymentSums& paymentSums() const { return m_paymentSums; }
    struct PaymentLine
    {
        QString caption;
        Money amount;
    };
    // The lines the screen and the printed report show of them, in order.
    std::vector<PaymentLine> paymentLines() const;
    const Sql& cashCondition() const { return m_cashWhere; }
    // What the commission write-off takes of the list.
    TillSelection selection() const;
    // Reads the paid marks of the listed rows again, the rows kept (after a
    // write-off; the list changes only at the next refresh).
    void reloadStatuses();

    // ---- Product sales ----
    const ProductInputs& productInputs() const { return m_products; }
    static const std::vector<TillColumn>& productColumns();
    Notices setProductDate(int which, QDate date);
    // Re-sorts the list; nothing is built again.
    Notices setByGroup(bool byGroup);
    // The list of the product period afresh, in the grid's order, and its
    // count. A failure keeps the last list and is the "Aviso" notice.
    Notices buildProductSales();
    QString productCaption() const { return m_productCaption; }
    int productRowCount() const { return m_productRows ? int(m_productRows->size()) : 0; }
    QString productText(int row, int column) const;
    // Out of range raises DbError(NoCurrentRecord).
    const ProductSale& productRow(int row) const;
    int productCount() const { return m_productCount; }
    const Sql& salesCondition() const { return m_salesWhere; }

    // ---- Deleting, in the current mode ----
    // The administrator's alone while security is on; then the number listed.
    // The administrator's right the deletes need; nullopt when held.
    std::optional<Notice> deleteRefusal() const;
    // A refusal to show, or the question whose Yes goes to confirmDelete().
    Notice askDelete() const;
    // After Yes: refreshes, deletes every listed record, refreshes again.
    // Nothing is deleted when the refresh before it failed.
    Notices confirmDelete();

    // "Ocorreram erros confira os dados digitados", CR LF twice, "<number> - <description>".
    static Notice failure(int number, const QString& description);

private:
    // The hour limits of two boxes: none when their texts are equal.
    static std::optional<HourSpan> hoursOf(const QString& start, const QString& end);
    static QString periodCaption(const QString& same, const QString& from, QDate a, QDate b);
    // By group digit then most units, or by most units alone; then by code.
    static void sortProductSales(std::vector<ProductSale>& rows, bool byGroup);

    Database& m_db;
    const Clock& m_clock;
    const UserContext& m_user;
    Mode m_mode = Mode::Cash;

    CashInputs m_cash;
    QString m_cashCaption;
    Sql m_cashWhere;
    // The filter of the last list, for reading its rows' marks again.
    CashFilter m_listed;
    std::optional<std::vector<TillCashRow>> m_cashRows;
    CashTotals m_totals;
    PaymentSums m_paymentSums;

    ProductInputs m_products;
    QString m_productCaption;
    Sql m_salesWhere;
    std::optional<std::vector<ProductSale>> m_productRows;
    int m_productCount = 0;
};
