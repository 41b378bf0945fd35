#include "Users.h"

#include "AppState.h"
#include "Format.h"
#include "KeyFilters.h"
#include "PasswordHash.h"
#include "UsersStore.h"

namespace Users {

QString idText(int n)
{
    return Format::code(n, 2);
}

void reload(AppState& s)
{
    UsersStore store(s.Database);
    if (store.passwordCount() <= 0) {
        // Emptied too: after a restore of data without users, no one held
        // from before may log in.
        s.PasswordUserCount = s.takeUsers({});
        return;
    }
    // Only the first eleven rows are users; counting those keeps the login
    // in step with start-up when the table holds more.
    s.PasswordUserCount = s.takeUsers(store.read());
}

void storePassword(AppState& state, int n, const QString& stored)
{
    if (n < 0 || n >= AppState::UserSlots)
        return;
    if (UsersStore(state.Database).storePassword(idText(n), stored))
        state.Users[size_t(n)].password = stored;
}

int withPassword(const AppValues& state)
{
    int count = 0;
    for (const UserSlot& user : state.Users)
        if (!user.password.isEmpty())
            ++count;
    return count;
}

Match match(const AppValues& state, const QString& name, const QString& password)
{
    Match found{AppState::NobodyLoggedIn};
    int hashed = 0;
    if (!name.isEmpty()) {
        for (int n = 0; n < AppState::UserSlots; ++n) {
            const UserSlot& user = state.Users[size_t(n)];
            if (name != user.name)
                continue;
            if (PasswordHash::isHashed(user.password))
                ++hashed;
            if (PasswordHash::verify(password, user.password))
                found = {n, PasswordHash::isLegacyPlain(user.password)};
        }
    }
    if (hashed == 0) {
        // An unknown name, or one without a hashed password, costs as much.
        static const QByteArray salt(PasswordHash::SaltBytes, '\x5a');
        PasswordHash::pbkdf2Sha256(password.toUtf8(), salt, PasswordHash::Iterations,
                                   PasswordHash::HashBytes);
    }
    return found;
}

} // namespace Users

int KeyUserName(int code)
{
    const int c = KeyUpper(code);
    return c >= '0' && c <= '9' ? int('*') : c;
}
