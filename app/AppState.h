#pragma once

#include "Config.h"
#include "Context.h"
#include "Database.h"
#include "Money.h"
#include "ParametersStore.h"
#include "SqlValue.h"
#include "TablesStore.h"
#include "UsersStore.h"

#include <QRandomGenerator>
#include <QString>
#include <array>
#include <optional>

// The screen the tools window chose; the map opens it when it is active again.
enum class ToolsChoice
{
    None = 0,
    Security = 1,
    Backup = 2,
    Parameters = 3,
    RecoverySheet = 4
};

// The table the table screen hands to the transfer screen.
struct TransferRequest
{
    QString sourceTable;
    QString sourceWaiter;
    Money sourceCommission;
    // The order as the table screen last read it; the transfer is refused
    // when the stored one differs.
    ShownOrder shown{};
};

// What screens leave for the table map, acted on when it becomes active again.
struct MapRequests
{
    ToolsChoice toolsChoice = ToolsChoice::None;
    std::optional<TransferRequest> transfer;
    // Re-read the picture set and every table's picture.
    bool refresh = false;
    std::optional<int> tableToSelect;
};

// Every value of the application state but the connection: reset() assigns
// a fresh one, so nothing added here can be left out of a reset.
struct AppValues
{
    static constexpr int NobodyLoggedIn = 11;
    static constexpr int UserSlots = UsersStore::Slots;

    Config config;

    QString DatabasePath;
    int CurrentUser = NobodyLoggedIn;
    int PasswordUserCount = 0;
    std::array<UserSlot, UserSlots> Users;
    Parameters Settings;
    int ServicePercent = 0;
    Money CoverAmount;
    int CurrentTable = 1;
    MapRequests Requests;
    DeniedReturn DeniedReturnWindow = DeniedReturn::None;
    int NewUserSlot = 0;
    // The till's last condition, with its bound values.
    Sql TillFilterClause;

    // Seeded once from the time of day; the table screen draws from it.
    QRandomGenerator Random;

    // Set once the program has been told to end.
    bool ProgramEnded = false;
};

// The values shared by every screen for the whole run. There is one
// instance, reached through app(); screens read and change it directly, and
// hand it to their models as the user and the house settings they work for.
class AppState : public AppValues, public UserContext, public HouseSettings
{
public:
    bool allows(int right) const override;
    bool administrator() const override;
    QString userCode() const override;
    QString userName() const override;
    int servicePercent() const override { return ServicePercent; }
    Money cover() const override { return CoverAmount; }
    const Parameters& print() const override { return Settings; }
    QString businessTitle() const override { return title(); }
    const Config& configuration() const override { return config; }

    static constexpr int MajorVersion = 20;
    static constexpr int MinorVersion = 14;

    ::Database Database;

    // The application title: the business name, "TAVOLARIA" when empty.
    QString title() const;
    // "2014": major and minor run together.
    static QString versionText();

    // The users read from T_Seguranca in slot order; slots past the last row
    // are emptied. Returns how many have a password.
    int takeUsers(const std::vector<UserSlot>& rows);

    // Fresh state, database closed (tests, and each new start).
    void reset();
};

AppState& app();
