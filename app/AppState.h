#pragma once

#include "Config.h"
#include "Database.h"
#include "Money.h"
#include "SqlValue.h"

#include <QRandomGenerator>
#include <QString>
#include <array>

// The values shared by every screen for the whole run. There is one
// instance, reached through app(); screens read and change it directly.
class AppState
{
public:
    static constexpr int NobodyLoggedIn = 11;
    static constexpr int UserSlots = 11;
    static constexpr int MajorVersion = 20;
    static constexpr int MinorVersion = 14;

    Config config;

    QString DatabasePath;
    ::Database Database;
    int CurrentUser = NobodyLoggedIn;
    int PasswordUserCount = 0;
    std::array<QString, UserSlots> UserNames;
    std::array<QString, UserSlots> UserPasswords;
    std::array<QString, UserSlots> UserRights;
    // 0 title, 1-2 address lines, 3-4 phrases, 5 left margin, 6 blank lines, 7 supplier, 8 its phone.
    std::array<QString, 9> AppSettings;
    int ServicePercent = 0;
    Money CoverAmount;
    int CoverPercent = 0;
    int CurrentTable = 1;
    int TableToSelect = 0;
    bool MapRefreshPending = false;
    bool TransferPending = false;
    QString TransferSourceTable;
    QString TransferSourceWaiter;
    Money TransferSourceCommission;
    int PendingToolsChoice = 0;
    int DeniedReturnWindow = 0;
    int NewUserSlot = 0;
    // The till's last condition, with its bound values.
    Sql TillFilterClause;

    // Seeded once from the time of day; the table screen draws from it.
    QRandomGenerator Random;

    // Set once the program has been told to end.
    bool ProgramEnded = false;

    // The application title: the business name, "TAVOLARIA" when empty.
    QString title() const;
    // "2014": major and minor run together.
    static QString versionText();

    // Fresh state, database closed (tests, and each new start).
    void reset();
};

AppState& app();
