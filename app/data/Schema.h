#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The twelve tables of the database file, defined once. The program itself
// never creates or alters a table; the setup program makes the delivered file.
namespace Schema {

enum class FieldType { Text, Integer, Number, Money, Date, Time, YesNo };

struct Field
{
    QString name;
    FieldType type;
    int length = 0; // text only; 0 = not limited
    // Names and descriptions sort as Portuguese readers expect.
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
const Table* table(const QString& name); // case-insensitive

// Name of the collation that sorts text ignoring accents and case first.
inline constexpr const char* WordCollation = "PTBR";

// Creates every table and index in an empty database.
void create(Database& db);

} // namespace Schema
