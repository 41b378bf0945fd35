#include "AppState.h"

QString AppState::title() const
{
    return AppSettings[0].isEmpty() ? QStringLiteral("TAVOLARIA") : AppSettings[0];
}

QString AppState::versionText() { return QString::number(MajorVersion) + QString::number(MinorVersion); }

void AppState::reset()
{
    Database.close();
    config = Config();
    DatabasePath.clear();
    CurrentUser = NobodyLoggedIn;
    PasswordUserCount = 0;
    UserNames.fill(QString());
    UserPasswords.fill(QString());
    UserRights.fill(QString());
    AppSettings.fill(QString());
    ServicePercent = 0;
    CoverAmount = Money();
    CoverPercent = 0;
    CurrentTable = 1;
    TableToSelect = 0;
    MapRefreshPending = false;
    TransferPending = false;
    TransferSourceTable.clear();
    TransferSourceWaiter.clear();
    TransferSourceCommission = Money();
    PendingToolsChoice = 0;
    DeniedReturnWindow = 0;
    NewUserSlot = 0;
    TillFilterClause = Sql();
    ProgramEnded = false;
}

AppState& app()
{
    static AppState state;
    return state;
}
