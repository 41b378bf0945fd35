#pragma once

#include "Reply.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class Database;

// A group as the menu prints it.
struct MenuGroup
{
    int digit = 0;
    QString name;

    friend bool operator==(const MenuGroup&, const MenuGroup&) = default;
};

// The ten product groups as the group screen works on them, without
// widgets. Screen row r shows position r + 1 once sorted and is written into
// the T_Grupos row of place r + 1; digits and names travel between rows.
// A name is removed only by deleteGroup(): one erased by hand comes back.
// Nothing is written before close(). Database failures arrive as DbError.
class GroupList
{
public:
    static constexpr int Rows = 10;
    enum Field : int
    {
        Position,
        Name
    };

    struct Row
    {
        QString position;
        QString digit;
        QString name;
        bool print = true; // ticked for the menu; it travels with the group
    };

    explicit GroupList(Database& db) : m_db(db) {}

    // Reads the ten rows: positions 1-10, their digits and names.
    void load();

    const Row& row(int r) const { return m_rows[size_t(r)]; }
    int currentRow() const { return m_currentRow; }
    bool dirty() const { return m_dirty; }
    bool withPrices() const { return m_withPrices; }
    void setWithPrices(bool on) { m_withPrices = on; }
    void setPrint(int r, bool on) { m_rows[size_t(r)].print = on; }

    // The box's text as typed, before its rules run on leaving.
    void type(int r, Field field, const QString& text);
    void enter(int r, Field field);
    // The rules of leaving a box: a position exchanges places with the row
    // that had it (anything outside 1-10 puts the old one back) and the rows
    // are sorted; a name erased comes back, a name typed below empty rows
    // moves up with its digit (the reply's focus follows it).
    Reply leave(int r, Field field);
    // The box that has the focus counts as left (closing the screen).
    Reply settle();

    // Refused when no group is named; otherwise asks, and answer() deletes.
    Reply deleteGroup();
    Reply answer(bool yes);

    // Closing: the current row is compacted, then everything is written when changed.
    void close();
    void save();

    // The named groups ticked for the menu, in screen order.
    QList<MenuGroup> menuGroups() const;

private:
    void leavePosition(int r);
    Reply leaveName(int r);
    void sortRows();
    Reply compact();
    void swapGroups(int a, int b);
    bool anyNamed() const;

    Database& m_db;
    std::array<Row, Rows> m_rows{};
    int m_currentRow = 0;
    QString m_focusValue;
    int m_oldPosition = 0;
    std::optional<Field> m_focused;
    bool m_dirty = false;
    bool m_withPrices = true;
    bool m_deleteAsked = false;
};
