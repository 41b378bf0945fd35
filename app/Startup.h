#pragma once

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

} // namespace Startup
