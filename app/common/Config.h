#pragma once

#include <QString>
#include <stdexcept>

class ConfigError : public std::runtime_error
{
public:
    explicit ConfigError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// tavolaria.conf in the program's folder (INI, readable only by its owner):
// the database password, the supplier code and the platform settings, each
// with a working default. The secrets are never written in the code.
class Config
{
public:
    static constexpr const char* FileName = "tavolaria.conf";

    QString programFolder;
    QString databasePassword;
    QString supplierAccessCode;
    QString dataFolder;
    QString archiverCommand;
    QString restoreArchive;
    QString calculatorCommand;
    QString receiptPrintCommand;
    QString fallbackDatabase;
    QString pdfFolder; // empty: print on the system printer

    QString databasePath() const;
    static QString filePath(const QString& programFolder);

    // Reads the file of that folder; a missing, unreadable or damaged file
    // raises ConfigError with a message for the user.
    static Config load(const QString& programFolder);

    // Writes a new file with a fresh random password and supplier code.
    // Raises ConfigError when the file cannot be written; never overwrites.
    static void writeNew(const QString& programFolder);
};
