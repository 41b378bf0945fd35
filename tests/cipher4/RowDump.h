#pragma once

#include <QStringList>

class Database;

// Every row of every table of the file, with its row id, one line each, in
// a fixed order: two files hold the same data when their dumps are equal.
QStringList rowDump(Database& db);
