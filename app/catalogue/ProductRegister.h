#pragma once

#include "Context.h"
#include "Money.h"
#include "ProductsStore.h"
#include "Reply.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;

// The product catalogue as the product screen works on it, without
// widgets: the 100 slots of one group (codes d00-d99) in one of five
// orders, shown 50 at a time. The boxes of the 50 screen rows are held
// here as the screen shows them; the slots keep what is to be written.
// A free slot reads ProductsStore::FreeSlot; one emptied during this visit
// reads "x" until it is written back as free. Writes happen on a page change, on a confirmed
// stock change and on closing, the whole group at a time. Database
// failures arrive as DbError.
class ProductRegister
{
public:
    static constexpr int Slots = 100;
    static constexpr int Rows = 50;
    static constexpr int Groups = 10;
    // What the stock box holds: a figure of more characters is refused.
    static constexpr int StockWidth = 5;
    static constexpr Money MaxPrice = Money::fromCents(99999);

    enum Field : int
    {
        Description,
        Price,
        Stock,
        Sales
    };
    enum class Order
    {
        Code,
        Description,
        Price,
        Stock,
        Sales
    };

    // A slot in the texts the screen shows; missing when the file lacks the code.
    struct Slot
    {
        QString code;
        QString description;
        QString price;
        QString stock;
        QString sales;
        bool missing = false;
    };
    // The boxes of one screen row.
    using Boxes = Slot;

    ProductRegister(Database& db, const UserContext& user, const HouseSettings& house)
        : m_db(db), m_user(user), m_house(house)
    {
    }

    // Opening: group 0, first half, code order; the sales boxes open only
    // for the administrator or with security off.
    void open();
    // The group names, the slots and the page read again.
    void activate();

    int digit() const { return m_digit; }
    int groupPage() const { return m_groupPage; }
    int halfPage() const { return m_half; }
    Order order() const { return m_order; }
    bool salesUnlocked() const { return m_salesUnlocked; }
    int itemCount() const { return m_itemCount; }
    bool dirty() const { return m_dirty; }
    int currentRow() const { return m_currentRow; }
    const Boxes& row(int r) const { return m_boxes[size_t(r)]; }
    // Slot i (0-99) of the group in the current order.
    const Slot& slot(int i) const { return m_slots[size_t(i)]; }

    QString orderCaption() const;
    QString groupCaption() const;
    QString itemsCaption() const;
    QString pageCaption() const;

    // The box's text as typed, before its rules run on leaving.
    void type(int r, Field field, const QString& text);
    void enter(int r, Field field);
    // The rules of leaving a box. A stock change asks to be confirmed
    // (answer()), a lower one is refused to all but the administrator.
    Reply leave(int r, Field field);
    // The box that has the focus counts as left (a page change, closing).
    Reply settle();
    Reply answer(bool yes);

    // Reloads the group in that order; changes not written are dropped.
    void sortBy(Order order);
    // The 20 half-pages form a ring; the group is written first.
    void nextPage();
    void previousPage();
    // '+' or '-' typed in the stock box of row r, and the quantity given for it.
    Reply adjustStock(int r, QChar sign, const QString& quantity);
    // Refused while open orders carry the product; otherwise asks first.
    Reply deleteProduct();
    Reply openCalculator();

    // Closing: the current row's price and description kept, the group written.
    void close();
    void save();

private:
    struct PendingStock
    {
        int row = 0;
        QString before;
    };

    void load();
    void show();
    int slotIndex(int r) const { return r + (m_half == 2 ? Rows : 0); }
    Slot& slotOf(int r) { return m_slots[size_t(slotIndex(r))]; }
    QString& box(int r, Field field);
    void count();
    void storeRow(int r);
    void normalisePrice(int r);
    void leaveDescription(int r);
    Reply leaveStock(int r);
    void leaveSales(int r);
    void refreshFocusValue();
    // A price or a stock figure changed by hand leaves a row of the audit trail.
    void auditChanges(const std::vector<ProductSlotRow>& stored,
                      const std::vector<ProductSlotRow>& written) const;

    Database& m_db;
    const UserContext& m_user;
    const HouseSettings& m_house;
    int m_digit = 0;
    int m_groupPage = 1;
    int m_half = 1;
    Order m_order = Order::Code;
    bool m_salesUnlocked = false;
    QStringList m_groupNames;
    std::array<Slot, Slots> m_slots{};
    std::array<Boxes, Rows> m_boxes{};
    int m_itemCount = 0;
    int m_currentRow = 0;
    QString m_focusValue;
    std::optional<Field> m_focused;
    bool m_dirty = false;
    std::optional<PendingStock> m_pendingStock;
    std::optional<int> m_pendingDelete;
};
