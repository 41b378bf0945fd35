#pragma once

#include <QString>

// The user slots of T_Seguranca and their copy in the application state.
namespace Users {

inline constexpr int Administrator = 0;

// "00" to "10": the user number as its IdUsuario.
QString idText(int n);

// Counts the slots with a password into PasswordUserCount and, when there
// is any, reads the users again. Raises DbError when the database fails.
void reload();

// Writes a stored password to user n's row and to the user's slot.
// Raises DbError when the database fails; the state is then unchanged.
void storePassword(int n, const QString& stored);

} // namespace Users

// The name boxes' filter: KeyUpper, and a digit becomes "*", so names hold
// no digits.
int KeyUserName(int code);
