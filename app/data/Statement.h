#pragma once

#include "SqlValue.h"

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class Database;

// A prepared statement with its values bound; finalized when it goes away.
class Statement
{
public:
    Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues);
    Statement(const Database& db, const Sql& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row; throws on failure.
    bool step();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;

private:
    void prepare(const QString& text);
    void bind(int index, const QVariant& value);

    const Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
