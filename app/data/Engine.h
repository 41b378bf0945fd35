#pragma once

#include "SqlValue.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class Database;
class DbError;
class Query;

// What one engine offers that the other does not. The program asks these,
// never which engine it runs on.
struct Capabilities
{
    // The data is one file of ours, which the program copies and puts a
    // copy back of. A server keeps (and backs up) its own files.
    bool fileBackup = false;
    // A cheap number that moves whenever another connection commits
    // (Database::dataVersion), so a screen can tell it is still current.
    bool dataVersion = false;
    // Other terminals announce what they changed (notify, listen).
    bool notifications = false;
};

// One statement as its engine runs it: made with its values bound, then
// stepped through its rows.
class Cursor
{
public:
    virtual ~Cursor() = default;
    // True while there is a row; throws on failure.
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    virtual QVariant column(int i) const = 0;
    // A column's stored text as UTF-8 bytes, without a copy; valid until
    // the next step. A Null, or a value the engine holds in another form,
    // gives a view without data (read it with column()).
    virtual QByteArrayView utf8(int i) const = 0;
    // True when running it cannot change the data.
    virtual bool isReadOnly() const = 0;
    // Rows the last step changed (INSERT, UPDATE, DELETE).
    virtual int changes() const = 0;
};

// How an engine names the schema's column types; Schema writes the tables
// with them.
struct ColumnTypes
{
    QString text;
    QString integer;
    QString real;
    // A row id column of its own; empty where the engine gives every row one.
    QString rowId;
};

// One open connection of a Database: the encrypted file (FileEngine) or a
// PostgreSQL server (ServerEngine). Database keeps the stores' interface and
// forwards here; whatever the two say or do differently lives in them.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual Capabilities capabilities() const = 0;

    // A statement with its stored values bound. One that must only read (a
    // Query's) is refused before it can write, where the engine runs a
    // statement as soon as it gets it.
    virtual std::unique_ptr<Cursor> prepare(const QString& text, const std::vector<QVariant>& values,
                                            bool onlyReads) = 0;
    // A write whose result nothing reads, kept to travel with the next
    // statement or the commit; false when it must run now.
    virtual bool defer(const Sql& statement) = 0;
    // Database::expect's check, kept the same way; false when it must be made now.
    virtual bool deferCheck(const Sql& select, const SqlValue& expected) = 0;
    // Database::holdRows and lockRows, inside a transaction.
    virtual void holdRows(const Sql& select) = 0;
    virtual std::vector<Query> lockRows(Database& db, const std::vector<Sql>& held,
                                        const std::vector<Sql>& thenRead) = 0;
    // Adds a row; returns its row id.
    virtual qint64 insertRow(const QString& insert, const std::vector<QVariant>& values) = 0;

    // The outermost begins and commits, the inner ones are savepoints.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    int transactionDepth() const { return m_depth; }

    virtual void notify(const QString& channel) = 0;
    virtual void listen(const QString& channel) = 0;
    virtual QStringList takeNotifications() = 0;
    virtual int notificationSocket() const = 0;
    virtual QString serverVersion() const = 0;
    // Only with capabilities().dataVersion.
    virtual std::optional<qint64> dataVersion() = 0;

    // A consistent copy of the open data in file, encrypted with password,
    // while it stays open. Raises DbError(NoFile) where there is no file.
    virtual void copyTo(const QString& file, const QString& password);
    // Closes; what the program keeps itself is then checked and compacted.
    virtual void closeAndRepair() = 0;

    // The schema in this engine's words.
    virtual ColumnTypes columnTypes() const = 0;
    // What runs before the tables are made.
    virtual QStringList beforeTables() const = 0;
    // The names of the tables present, as the column "name".
    virtual Sql tableNames() const = 0;
    // See Schema::removeDeclaredCollation.
    virtual bool removeDeclaredCollation(Database& db) = 0;

    // What file work on data without a file raises.
    static DbError noFile();

protected:
    int execute(const Sql& statement);
    QVariant scalar(const Sql& select);

    int m_depth = 0;
};
