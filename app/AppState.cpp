#include "AppState.h"

QString AppState::title() const
{
    return Settings.businessName.isEmpty() ? QStringLiteral("TAVOLARIA") : Settings.businessName;
}

bool AppState::allows(int n) const
{
    if (administrator())
        return true;
    if (CurrentUser < 1 || CurrentUser >= UserSlots)
        return false;
    // A "0" refuses; so does a missing character, so that a damaged or
    // empty rights string never grants what it does not hold.
    const QString& rights = Users[size_t(CurrentUser)].rights;
    return n >= 1 && n <= rights.size() && rights.at(n - 1) != QLatin1Char('0');
}

bool AppState::administrator() const
{
    return PasswordUserCount == 0 || CurrentUser == 0;
}

QString AppState::userCode() const
{
    return PasswordUserCount > 0 ? QStringLiteral("%1").arg(CurrentUser, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("--");
}

QString AppState::userName() const
{
    if (PasswordUserCount == 0 || CurrentUser < 0 || CurrentUser >= UserSlots)
        return QStringLiteral("--");
    return Users[size_t(CurrentUser)].name;
}

QString AppState::versionText()
{
    return QString::number(MajorVersion) + QString::number(MinorVersion);
}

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
