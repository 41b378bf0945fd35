#pragma once

#include <QString>
#include <QStringList>

class Config;

// Start-up and the ways the program ends.
namespace Startup {

enum class Result
{
    Running,
    Ended,
    Failed
};

// What the command line of the program asks for.
struct Options
{
    QString configFile; // --config FILE; empty: looked up
    bool help = false;
    bool version = false;
    QString error; // an unknown option or a missing value, as said to the user
};

// The arguments after the program's name.
Options parseArguments(const QStringList& arguments);
// Usage of the program, in Portuguese.
QString usage();
// "tavolaria 20.14" and the Qt and SQLCipher versions of the build, a line each.
QString versionText();

// Whether the environment names a display the toolkit can reach; checked
// before the toolkit starts, which would abort without one.
bool hasDisplay();
// The one line said on standard error when there is none.
QString noDisplayMessage();

// Before the application object, while the toolkit starts: a configuration
// that names a server has the connection to it started aside, for Begin to
// take; one that names a file has the cipher's algorithms loaded and the
// data folder's lock taken; the system's fonts start loading. Says
// nothing: what fails here fails again in Begin, and is told there.
void startAhead(const QString& configFile);

// What the program sets once its application object is made, before any
// window: the name, the Brazilian locale, the windows' title and focus;
// the system's fonts start loading aside.
void prepareApplication();

// Finds and reads the configuration, makes sure no other program has the
// data folder open, then StartDatabase. Failures are shown and give Failed.
Result Begin(const QString& configFile);

// Opens the database named by app().config, fills empty slot tables, loads
// settings and users, then shows the login (any user has a password) or the
// splash. A failure is shown with its cause, the file and the configuration,
// and gives Failed: a missing file takes RestoreFromArchive at once; a file
// that does not open takes it only when the user says so (default Não).
Result StartDatabase();

// Tells the user to insert the backup, starts the archiver to extract it into
// the data folder and ends. setAside: where the file that was there now is.
void RestoreFromArchive(const QString& setAside = {});

// Renames the database file (and its -wal and -shm) aside with the date and
// time in the name; returns the new name of the file, empty when it failed.
QString SetDatabaseAside(const QString& path);

// Holds the data folder's lock for the rest of the run; a lock left by a
// program that was killed does not count. False, with the message for the
// user in *error, when another running program holds it or the folder cannot
// be written. A folder that does not exist yet needs no lock.
bool LockDataFolder(const Config& config, QString* error);
void UnlockDataFolder();
inline constexpr const char* LockFileName = "tavolaria.lock";

// The login (any user has a password) or the splash: the first screen
// once the database is open.
void OpenFirstScreen();

// The table map has closed: back to the login (security on) or end.
void CloseMap();

// Leaving from the login: close and repair the database, then end.
void EndFromLogin();

// Marks the program as ended and stops the event loop.
void EndProgram();

} // namespace Startup
