#include "AppState.h"

QString AppState::title() const
{
    return Settings.businessName.isEmpty() ? QStringLiteral("TAVOLARIA") : Settings.businessName;
}

QString AppState::versionText() { return QString::number(MajorVersion) + QString::number(MinorVersion); }

int AppState::takeUsers(const std::vector<UserSlot>& rows)
{
    Users.fill(UserSlot());
    int withPassword = 0;
    for (size_t n = 0; n < rows.size() && n < Users.size(); ++n) {
        Users[n] = rows[n];
        if (!rows[n].password.isEmpty())
            ++withPassword;
    }
    return withPassword;
}

void AppState::reset()
{
    Database.close();
    static_cast<AppValues&>(*this) = AppValues{};
}

AppState& app()
{
    static AppState state;
    return state;
}
