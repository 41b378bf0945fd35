#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

class Database;

// One user as T_Seguranca keeps it: Usuario, Senha (in its stored form) and
// Autorizacao.
struct UserSlot
{
    QString name;
    QString password;
    QString rights;
};

// Failed logins in a row, across starts, and when the last one was.
struct FailedLogins
{
    int count = 0;
    QDate date;
    QTime time;
};

// The user slots, T_Seguranca; adding the slots is the seeding's job.
class UsersStore
{
public:
    // Rows past these are not users.
    static constexpr int Slots = 11;

    explicit UsersStore(Database& db) : m_db(db) {}

    // The first Slots rows in IdUsuario order (Null reads as empty); empty
    // when the table has no row.
    std::vector<UserSlot> read();
    // How many rows have a password.
    int passwordCount();
    // Writes a stored password to the row of IdUsuario userId ("00"-"10");
    // false when there is no such row.
    bool storePassword(const QString& userId, const QString& stored);
    // Writes name, stored password and rights of one row; false when there
    // is no such row.
    bool storeUser(const QString& userId, const UserSlot& user);
    bool storeRights(const QString& userId, const QString& rights);

    // T_FalhasLogin, made first in a file from before it. A count of 0
    // clears it.
    FailedLogins failedLogins();
    void storeFailedLogins(const FailedLogins& failed);

private:
    Database& m_db;
};
