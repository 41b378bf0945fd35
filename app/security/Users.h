#pragma once

#include <QString>

class AppState;
struct AppValues;

// The user slots of T_Seguranca and their copy in the program's state, given
// to each call.
namespace Users {

inline constexpr int Administrator = 0;

// "00" to "10": the user number as its IdUsuario.
QString idText(int n);

// Counts the slots with a password into PasswordUserCount and, when there
// is any, reads the users again. Raises DbError when the database fails.
void reload(AppState& state);

// Writes a stored password to user n's row and to the user's slot.
// Raises DbError when the database fails; the state is then unchanged.
void storePassword(AppState& state, int n, const QString& stored);

// The slots of the application state that have a password.
int withPassword(const AppValues& state);

// Who a typed name and password log in as: the last slot whose name and
// password match, or AppState::NobodyLoggedIn; plain when that slot's
// password is still kept in plain form. An empty name matches nobody.
// However the name turns out, at least one full hash is computed, so the
// time taken does not tell whether the name exists.
struct Match
{
    int user;
    bool plain = false;
};
Match match(const AppValues& state, const QString& name, const QString& password);

} // namespace Users

// The name boxes' filter: KeyUpper, and a digit becomes "*", so names hold
// no digits.
int KeyUserName(int code);
