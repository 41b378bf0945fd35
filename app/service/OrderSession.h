#pragma once

#include "Audit.h"
#include "Bill.h"
#include "BillLayout.h"
#include "CashStore.h"
#include "Catalogue.h"
#include "Context.h"
#include "Money.h"
#include "Notice.h"
#include "OrderLines.h"
#include "PaymentsStore.h"
#include "ProductsStore.h"
#include "TablesStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class Clock;
class Database;
struct TransferRequest;

// A named waiter slot: code of two digits and name.
struct Waiter
{
    QString code;
    QString name;
};

// How one operation of the session ended.
struct Outcome
{
    enum class Step
    {
        Done,    // the operation did what it was asked
        Nothing, // nothing to do (an empty box)
        Refused, // refused, with a notice; the entry stays for correcting
        Denied,  // the user lacks the right: the access-denied notice
        Cleared, // the entry was dropped, without a notice
        Gone,    // the table was closed or moved by another terminal: back to the map
    };
    Step step = Step::Done;
    std::optional<Notice> notice;
    // The text the box is to show now, when the session changed it.
    std::optional<QString> boxText;
    // The session read the order again (another terminal had changed it):
    // the screen draws it anew.
    bool reread = false;

    bool done() const { return step == Step::Done; }
    static Outcome nothing() { return {Step::Nothing, std::nullopt, std::nullopt}; }
    static Outcome cleared() { return {Step::Cleared, std::nullopt, std::nullopt}; }
    static Outcome denied() { return {Step::Denied, std::nullopt, std::nullopt}; }
    static Outcome refused(Notice::Kind kind, const QString& text, const QString& title = {})
    {
        return {Step::Refused, Notice{kind, text, title}, std::nullopt};
    }
    static Outcome gone(const QString& text, const QString& title = {})
    {
        return {Step::Gone, Notice{Notice::Kind::Information, text, title}, std::nullopt};
    }
};

// The order of one table as the table screen works on it, without widgets:
// its table row, waiter, lines, the product being entered, deduction,
// discount, responsible person and bill. Every recording lands in the
// database at once in one transaction (the line, the product's counters,
// the day's sales and the table's figures), so a crash loses nothing that
// was shown. Database failures arrive as DbError, the session unchanged.
//
// Other terminals may work on the same table at the same time. Each change
// holds the table's row for its transaction and works from the stored rows:
// a recording adds its units to the stored line, and the order is read
// again after it; closing and removing a line refuse when the order changed
// since this session read it (showing it anew); a table closed or moved
// elsewhere ends the session's work on it (Step::Gone).
class OrderSession
{
public:
    static constexpr int ListedWaiters = 25;

    OrderSession(Database& db, const Clock& clock, int table, const UserContext& user,
                 const HouseSettings& house);

    // Reads the waiters, groups, catalogue, the table's row and its order.
    void load();
    // Reads the table and its order again (after a removal); the catalogue stays.
    void reload();
    // Another terminal changed a table: the order is read again, keeping
    // what this screen holds typed (the discount, a name). Gone when this
    // order's table was closed or moved; a free table shows an opening made
    // elsewhere. reread is set when anything shown changed.
    Outcome followStored();

    // ---- What the screen shows -------------------------------------------
    int table() const { return m_table; }
    const QString& tableCode() const { return m_tableCode; }
    bool isOpen() const { return m_row.open; }
    const QString& orderNumber() const { return m_row.orderNumber; }
    // " 05" style is the screen's; this is "05", empty while free.
    const QString& waiterCode() const { return m_waiterCode; }
    const QString& waiterName() const { return m_waiterName; }
    QDate openedOn() const { return m_row.openedOn; }
    QTime openedAt() const { return m_row.openedAt; }
    const OrderLines& lines() const { return m_lines; }
    const Bill& bill() const { return m_bill; }
    Money deduction() const { return m_deduction; }
    Money discount() const { return m_discount; }
    const QString& responsible() const { return m_responsible; }
    bool changed() const { return m_changed; }
    bool deductionEntry() const { return m_deductionEntry; }
    const QList<Waiter>& waiters() const { return m_waiters; }
    const QStringList& groupNames() const { return m_groups; }
    const Catalogue& catalogue() const { return m_catalogue; }

    // The waiter list the screen shows before the table opens: the house
    // first, then the named waiters in name order, 25 in all.
    QList<Waiter> waiterList() const;
    // The name of the listed waiter with that two-digit code; empty when none.
    QString waiterNameFor(const QString& code) const;

    // ---- Opening -------------------------------------------------------------
    // The waiter box was left with this text: the code padded to two digits
    // (boxText), a waiter that is not listed refused, an open table left
    // alone (Nothing), else the order is opened.
    Outcome openWithWaiter(const QString& typed);
    // True once, right after the order was opened by openWithWaiter.
    bool justOpened() const { return m_justOpened; }

    // True when the order has stored lines but its responsible person was
    // never asked for (a Null resp): the screen asks once.
    bool needsResponsible() const { return m_needsResponsible; }
    // The name typed by hand, or given when asked, in capitals; a change to store.
    void setResponsible(const QString& name);

    // ---- The product being entered --------------------------------------------
    // The product box was left with this code; group is the digit whose
    // page was listed. Not three digits: Cleared. Unknown: refused.
    Outcome chooseProduct(const QString& code, int group);
    void clearProduct();
    bool hasProduct() const { return m_product.has_value(); }
    const CatalogueEntry* product() const { return m_product ? &*m_product : nullptr; }
    // The product's line in the order (1-based); 0 when it has none.
    int productLine() const { return m_productLine; }
    bool productInOrder() const { return m_productLine > 0; }
    int currentQuantity() const { return m_productLine > 0 ? m_lines.line(m_productLine).quantity : 0; }
    Money unitPrice() const { return m_unitPrice; }
    // The group digit of the product recorded last.
    int recordedGroup() const { return m_recordedGroup; }

    // ---- Recording ----------------------------------------------------------
    // The quantity box was left with this text: its rules (no product, empty,
    // zero, "--", two minus signs, taking back more than the line holds,
    // more than 999), then the recording. boxText is set when the quantity
    // was changed to what is recorded.
    Outcome recordQuantity(const QString& text);
    // The value box was left: one unit of the product in the product box at
    // the typed price. A text that is no amount gives boxText "0".
    Outcome recordAtPrice(const QString& valueText, const QString& productBoxText);
    // What the line looked like before the last recording: 0 when it is new.
    int lineRecorded() const { return m_lineRecorded; }
    bool lineRemoved() const { return m_lineRemoved; }

    // ---- Removing a stored line ------------------------------------------------
    // Stores what this visit changed first, so nothing typed is lost by the
    // reload that follows.
    void storeBeforeRemoval();
    bool hasStoredLine(const QString& code);
    // Asked before the product's line is removed.
    Notice removalQuestion(const QString& code) const;
    // Gives the stored line's units back to stock, sales and the day's sales
    // and deletes the line, in one transaction; refused when nothing is stored.
    Outcome removeStoredLine(const QString& code);

    // ---- Bill entries ------------------------------------------------------------
    // The discount box was left with this text.
    Outcome enterDiscount(const QString& text);
    // Opens the deduction entry: refused at a total of 0,00, denied without right 8.
    Outcome beginDeduction();
    // The deduction box was left with this text.
    Outcome enterDeduction(const QString& text);

    // ---- Closing the table --------------------------------------------------------
    // Refused for a free table; denied without right 6.
    Outcome checkClose() const;
    // Asked once checkClose() lets it go.
    Notice closeQuestion() const;
    // Closes the order in one transaction: its cash record, or its number
    // freed for reuse when it consumed nothing; the table's row freed; its
    // lines deleted; the payments beside the cash record. Refused, writing
    // nothing, when the table was closed meanwhile or the payments do not
    // cover the amount due. Afterwards the session holds a free table.
    Outcome close(const std::vector<Payment>& payments);
    // Closing paid in full in cash.
    Outcome close();
    // What the payment step asks for; zero when closing records no money.
    Money amountDue() const;
    // The cash record closing would write now.
    CashRecord cashRecord() const;

    // ---- Printing the bill ----------------------------------------------------------
    // Refused without lines or without a printer; denied without right 7.
    Outcome checkPrint() const;
    Notice printQuestion() const;
    // Prints the bill, its products sorted through T_Nota, and marks the
    // table's bill printed. Any failure cancels the document and is told by
    // the failure notice; the mark stays as it was.
    Outcome printBill();
    // The bill is out: the table's row says so.
    Outcome markPrinted();
    // What the bill prints now, its products in the order of the lines.
    BillFacts billFacts() const;
    bool printed() const { return m_row.printed; }

    // ---- Closing the screen and the transfer ----------------------------------
    // Stores what changed (responsible person, deduction) when anything did.
    void store();
    // Refused for a free table; denied without right 9.
    Outcome checkTransfer() const;
    Notice transferQuestion() const;
    TransferRequest transferRequest() const;

private:
    // A row of the audit trail on this table and order, in the caller's transaction.
    void audit(AuditEvent event) const;
    // What closing the order now records: its consumption, what it pays and why.
    AuditEvent closingEvent() const;
    void readTable();
    // The session after its order was closed: a free table.
    void clearOrder();
    // Recomputes the bill; a deduction or discount the order no longer
    // covers is cut to fit.
    void computeBill();
    Bill billWith(Money discount) const;
    Bill billWith(Money deduction, Money discount, std::optional<Money> subTotal = std::nullopt) const;
    // The deduction that may stay stored on an order consuming subTotal.
    Money deductionFor(Money subTotal, Money deduction) const;
    // What a smaller order cut of the deduction and discount, to be told.
    std::optional<Notice> cutNotice(Money deductionBefore, Money discountBefore) const;
    // Why recording quantity at unitPrice must be refused; empty when it may go.
    QString refusal(int quantity, Money unitPrice) const;
    // The recording itself: one transaction, the order read again only when
    // another connection may have changed it.
    Outcome record(int quantity, Money unitPrice);
    // The held row still has this session's order open; else the session
    // holds the table as it is now and this says why.
    std::optional<Outcome> goneElsewhere(const std::optional<TableRow>& held);
    // The stored order differs from the one shown: read again, and refused.
    Outcome changedElsewhere(const QString& title);
    // What the session shows, against the stored lines and deduction.
    bool showsStored(const std::vector<StoredLine>& stored, Money deduction) const;
    ShownOrder shownOrder() const;
    // A recording made on the order as this screen knows it; nullopt, and
    // nothing written, when the stored one is not so.
    std::optional<Outcome> recordAsKnown(int quantity, Money unitPrice);
    // The shown lines after this screen's recording, where nothing else
    // changed them; a new line takes number newLine.
    void showRecorded(int shown, int quantity, Money price, qint64 newLine);
    // What every recording leaves: the stored figures as now known, the
    // product cleared and the bill worked out again.
    Outcome recorded(int digit, int position, bool removed, Money total, const QString& responsible,
                     std::optional<QString> boxText, Money deductionBefore);
    // The shown lines end where the stored order ends, total what it
    // totals and show the product's stored line as it is.
    bool showsAsStored(const RecordingBasis& basis) const;
    void takeLines(const std::vector<StoredLine>& stored);
    // The order's stored lines, noting which version of the file they are.
    std::vector<StoredLine> storedLines(const QString& order);

    Database& m_db;
    const Clock& m_clock;
    const UserContext& m_user;
    const HouseSettings& m_house;
    TablesStore m_tables;
    ProductsStore m_products;
    const int m_table;
    const QString m_tableCode;

    QList<Waiter> m_waiters;
    QStringList m_groups;
    Catalogue m_catalogue;

    TableRow m_row;
    QString m_waiterCode;
    QString m_waiterName;
    OrderLines m_lines;
    Bill m_bill;
    Money m_deduction;
    Money m_discount;
    QString m_responsible;
    bool m_changed = false;
    bool m_responsibleTyped = false;
    bool m_needsResponsible = false;
    bool m_deductionEntry = false;
    bool m_justOpened = false;

    std::optional<CatalogueEntry> m_product;
    int m_productLine = 0;
    Money m_unitPrice;
    int m_recordedGroup = 0;
    int m_lineRecorded = 0;
    bool m_lineRemoved = false;
    // The data's version as of the lines read last, and as of those shown
    // (none without one, where the stored order is compared instead).
    std::optional<qint64> m_readVersion;
    std::optional<qint64> m_shownVersion;
};
