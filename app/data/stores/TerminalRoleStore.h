#pragma once

#include "SqlValue.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The role the terminals log in as on a server: only the rights the program
// uses on its tables, so that a terminal can neither drop nor alter them.
// The tables are the owner's, who runs the setup.
class TerminalRoleStore
{
public:
    explicit TerminalRoleStore(Database& db) : m_db(db) {}

    static constexpr const char* DefaultRole = "tavolaria_terminal";

    // What a terminal may do on one table; a table not listed gets the
    // rows read, added, changed and removed (TableRights::All).
    struct TableRights
    {
        static constexpr const char* All = "SELECT, INSERT, UPDATE, DELETE";
        const char* table; // as the server names it, lower case
        const char* rights;
    };
    static const std::vector<TableRights>& exceptions();
    // The rights a terminal gets on table.
    static QString rightsOn(const QString& table);

    // A role name the server takes without quoting: letters, digits and _.
    static bool validName(const QString& role);
    bool exists(const QString& role);
    // Made with LOGIN and this password; raises DbError when the owner
    // may not create roles.
    void create(const QString& role, const QString& password);
    // The rights on every table there is now, the schema and its sequences.
    void grant(const QString& role);
    // The tables given, and with which rights ("t_caixa: SELECT, ...").
    QStringList granted(const QString& role);
    // True when the user logged in owns a table here: a terminal should not.
    bool ownsTables();
    // The statement ownsTables runs, without values (read ahead at a start).
    static Sql ownsTablesCheck();

private:
    QStringList tables();

    Database& m_db;
};
