#include "Users.h"

#include "AppState.h"
#include "Format.h"
#include "KeyFilters.h"
#include "UsersStore.h"

namespace Users {

QString idText(int n) { return Format::code(n, 2); }

void reload()
{
    AppState& s = app();
    UsersStore store(s.Database);
    if (store.passwordCount() <= 0) {
        s.PasswordUserCount = 0;
        return;
    }
    // Only the first eleven rows are users; counting those keeps the login
    // in step with start-up when the table holds more.
    s.PasswordUserCount = s.takeUsers(store.read());
}

void storePassword(int n, const QString& stored)
{
    if (n < 0 || n >= AppState::UserSlots)
        return;
    if (UsersStore(app().Database).storePassword(idText(n), stored))
        app().Users[size_t(n)].password = stored;
}

} // namespace Users

int KeyUserName(int code)
{
    const int c = KeyUpper(code);
    return c >= '0' && c <= '9' ? int('*') : c;
}
