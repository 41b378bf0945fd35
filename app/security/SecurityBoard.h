#pragma once

#include "AppState.h"
#include "Rights.h"
#include "SecurityReply.h"
#include "Users.h"

#include <QString>
#include <array>

class Database;

// The security screen without widgets: the eleven user slots, the rights
// ticked for users 1 to 10 (the administrator's are all ticked for good),
// the selected row, adding and deleting users. Rights are kept in the
// application state and the database when the screen closes (save()).
// Database failures arrive as DbError, the board and the state unchanged.
class SecurityBoard
{
public:
    static constexpr int Rows = AppState::UserSlots;

    // state: the users it shows and changes, and who is at the keyboard.
    SecurityBoard(Database& db, AppState& state) : m_db(db), m_state(state) {}

    // Becoming active: the names from the state. A row whose user is new
    // since the last look takes that user's rights; the other rows keep
    // their ticks, saved or not.
    void refresh();

    const QString& name(int row) const { return m_names[size_t(row)]; }
    // Right p (1-15) of user row.
    bool ticked(int row, int p) const;
    void setTicked(int row, int p, bool on);
    // Row 0's ticks cannot be changed.
    static bool fixed(int row) { return row == Users::Administrator; }

    int selected() const { return m_selected; }
    void select(int row);

    QString addTip() const;
    QString deleteTip() const;

    // Add: Done when NewUserSlot names the slot the new-user screen fills.
    SecurityReply add();
    // Done when the change-password screen may open.
    SecurityReply changePassword() const;
    // Delete the selected user: refused, or the question to answer.
    SecurityReply remove() const;
    // The answer Yes: empties the slot; the last user deleted turns security
    // off and clears the map's name.
    void confirmRemove();
    // Closing: each named user's rights as ticked, kept.
    void save();

private:
    using Ticks = std::array<bool, Right::Count>;
    void takeRights(int row);

    Database& m_db;
    AppState& m_state;
    std::array<QString, Rows> m_names;
    std::array<Ticks, Rows> m_ticks{};
    int m_selected = 0;
    bool m_read = false;
};
