#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The twelve tables of the database file, defined once. The setup program
// makes the delivered file; the program itself creates only the tables later
// builds added (added()), in a file that lacks them. No
// column declares a collation of ours, so the engine's own shell answers any
// query on the file; the program sorts words with wordOrder().
namespace Schema {

enum class FieldType
{
    Text,
    Integer,
    Number,
    Money,
    Date,
    Time,
    YesNo
};

struct Field
{
    QString name;
    FieldType type;
    int length = 0; // text only; 0 = not limited
    // Names and descriptions: the program sorts them with wordOrder().
    bool sortsAsWords = false;
};

struct Index
{
    QStringList columns;
    bool unique = false;
};

struct Table
{
    QString name;
    std::vector<Field> fields;
    std::vector<Index> indexes;

    const Field* field(const QString& name) const; // case-insensitive
};

const std::vector<Table>& tables();
// Tables later builds added. A file is ours without them, and every file,
// new or old, gets them from addMissing() when they are first used.
const std::vector<Table>& added();
// Either kind, case-insensitive.
const Table* table(const QString& name);

// Name of the collation that sorts text ignoring accents and case first. Every
// connection of the program has it; the file never names it.
inline constexpr const char* WordCollation = "PTBR";

// An ORDER BY term sorting column in word order: "Descricao COLLATE PTBR".
QString wordOrder(const QString& column);

// Creates the twelve tables, the added ones and their indexes in an empty database.
void create(Database& db);
// The tables of ours a database (a server's) does not have.
QStringList missingTables(Database& db);

// Creates those of the added tables the file lacks.
void addMissing(Database& db);

// A file made by an earlier build declared the word collation on its name
// columns, which the engine's shell cannot read. Rebuilds each such table
// without it, in one transaction, keeping rows (with their row ids), indexes
// and triggers as they were. False when there was nothing to do.
bool removeDeclaredCollation(Database& db);

} // namespace Schema
