#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class ConfigError : public std::runtime_error
{
public:
    explicit ConfigError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// tavolaria.conf (INI, readable only by its owner): the database password,
// the supplier code and the platform settings, each with a working default.
// The secrets are never written in the code.
//
// Each value is the rest of its line after the first "=", without the spaces
// around it: commas, semicolons, quotes and "#" are part of the value. Lines
// starting with "#" or ";" are comments.
class Config
{
public:
    static constexpr const char* FileName = "tavolaria.conf";
    // Names the file the running program read, for the programs it starts.
    static constexpr const char* FileEnvironment = "TAVOLARIA_CONFIG";

    QString file;          // the configuration file these values came from
    QString programFolder; // folder of the running program
    QString databasePassword;
    QString supplierAccessCode;
    QString dataFolder;
    QString archiverCommand;
    QString restoreArchive;
    QString calculatorCommand;
    QString receiptPrintCommand;
    QString fallbackDatabase;
    QString pdfFolder; // empty: print on the system printer
    // The print server's queue of the bill and the commission receipt (a
    // receipt printer), and that of the reports; empty: its default queue.
    QString receiptPrinter;
    QString reportPrinter;
    // BillPrinter: a receipt printer the bill goes to in its own language
    // ("tcp://HOST[:PORT]" or "file:PATH"); empty: the bill is a document.
    QString billPrinter;
    // CashDrawer=1: a closing opens the drawer wired to that printer.
    bool cashDrawer = false;
    // DatabaseUrl: a libpq connection string naming a PostgreSQL server that
    // several terminals share; empty: the Dados.mdb file of the data folder.
    QString databaseUrl;
    // RecoveryKey: the secrets above wrapped with the owner's recovery code
    // (Recovery::wrap), copied beside every backup; never the code itself.
    QString recoveryKey;
    // RecoveryPassword: the database key RecoveryKey wraps, where the file
    // was given another since (a passphrase replaced by a raw key); the
    // backups go on being written with it until a new sheet is made.
    QString recoveryPassword;

    // The key the backups are written with: the one the owner's sheet opens.
    QString backupPassword() const
    {
        return recoveryPassword.isEmpty() ? databasePassword : recoveryPassword;
    }
    // A fresh database key: 256 random bits in SQLCipher's raw form, x'<hex>',
    // which opens without key derivation.
    static QString newDatabaseKey();

    QString databasePath() const;
    bool usesServer() const { return !databaseUrl.isEmpty(); }
    // The connection string without its password, for messages.
    QString databaseUrlShown() const;
    // The commission receipt handed to the print program.
    QString receiptFile() const;

    // tavolaria.conf in a folder: the portable layout, conf and data side by side.
    static QString filePath(const QString& folder);
    // $XDG_CONFIG_HOME/tavolaria/tavolaria.conf (normally ~/.config/tavolaria/).
    static QString userFile();
    // $XDG_DATA_HOME/tavolaria (normally ~/.local/share/tavolaria).
    static QString userDataFolder();

    // The file the program reads, first found: the one given on the command
    // line (no other is tried then), tavolaria.conf beside the program, the
    // user's. Empty when there is none.
    static QString find(const QString& givenFile, const QString& programFolder);
    // The places find() looks at, in its order.
    static QStringList searchedPlaces(const QString& givenFile, const QString& programFolder);

    // Reads one file; a missing, unreadable or damaged file raises ConfigError
    // with a message for the user. Relative paths are taken from the file's
    // folder; an empty DataFolder is that folder itself.
    static Config loadFile(const QString& file, const QString& programFolder);
    // The portable layout: tavolaria.conf of that folder.
    static Config load(const QString& folder);

    // Writes a new portable file in folder (data beside it) with a fresh
    // random password and supplier code.
    static void writeNew(const QString& folder);
    // Writes a new file at path naming dataFolder, with fresh secrets; makes
    // the file's folder (private) when missing. Both raise ConfigError when
    // the file cannot be written and never overwrite one.
    static void writeNewFile(const QString& path, const QString& dataFolder);

    // The secrets a backup needs to be opened on another machine.
    struct Secrets
    {
        QString databasePassword;
        QString supplierAccessCode;
    };
    // As writeNewFile, with the secrets of a restored backup and its wrapped key.
    static void writeRestoredFile(const QString& path, const QString& dataFolder, const Secrets& secrets,
                                  const QString& recoveryKey);
    // Sets one key of [General] in the file at path, replacing its line or
    // adding one; every other line stays as it was. Raises ConfigError.
    static void storeValue(const QString& path, const char* key, const QString& value);
};
