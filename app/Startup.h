#pragma once

class Recordset;

// Start-up and the ways the program ends.
namespace Startup {

enum class Result { Running, Ended };

// Opens the database named by app().config, fills empty slot tables, loads
// settings and users, then shows the login (any user has a password) or the
// splash. Any failure takes RestoreFromArchive and ends.
Result StartDatabase();

// Tells the user to insert the backup, starts the archiver to extract it and ends.
void RestoreFromArchive();

// The table map has closed: back to the login (security on) or end.
void CloseMap();

// Leaving from the login: close and repair the database, then end.
void EndFromLogin();

// Marks the program as ended and stops the event loop.
void EndProgram();

// Reads the first eleven rows of "SELECT * FROM T_Seguranca ORDER BY IdUsuario;"
// into the user arrays; returns how many have a password.
int ReadUsers(Recordset& users);

} // namespace Startup
