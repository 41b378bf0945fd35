#pragma once

#include "SecurityReply.h"

#include <QString>

class AppState;
class Database;

// The new-user screen without widgets: fills slot NewUserSlot with a name
// and a six-digit password. The first slot is the administrator, and
// creating it turns security on.
class NewUserEntry
{
public:
    enum Box
    {
        Name,
        Password,
        Confirmation
    };

    NewUserEntry(Database& db, AppState& state);

    int slot() const { return m_slot; }
    bool forAdministrator() const;
    QString caption() const;

    // Refused with the boxes to empty, or done: the user is stored, in the
    // database first, then in the application state. Raises DbError, or
    // std::runtime_error when no salt can be made; nothing is changed then.
    SecurityReply save(const QString& name, const QString& password, const QString& confirmation);

private:
    Database& m_db;
    AppState& m_state;
    int m_slot;
};

// The change-password screen without widgets: the logged-in user replaces
// their own password.
class PasswordChange
{
public:
    enum Box
    {
        Current,
        New,
        Confirmation
    };

    PasswordChange(Database& db, AppState& state);

    int user() const { return m_user; }
    bool forAdministrator() const;
    QString userName() const;

    // Refused with the boxes to empty, or done with the message of success.
    // Raises as NewUserEntry::save().
    SecurityReply save(const QString& current, const QString& password, const QString& confirmation);

private:
    Database& m_db;
    AppState& m_state;
    int m_user;
};
