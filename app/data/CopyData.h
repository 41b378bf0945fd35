#pragma once

#include <QString>
#include <vector>

class Database;

// Moving a restaurant from its file to a server.
namespace CopyData {

struct Copied
{
    QString table;
    qint64 rows = 0;
};

// Makes the tables on to (which must have none of ours) and copies every row
// of every table of from into them, in one transaction on to that commits
// only when each table's row count and each money column's sum are the same
// on both sides. Raises DbError, nothing left on to, otherwise.
std::vector<Copied> copy(Database& from, Database& to);

} // namespace CopyData
