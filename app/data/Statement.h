#pragma once

#include "SqlValue.h"

#include <QByteArrayView>
#include <QVariant>
#include <memory>
#include <vector>

class Cursor;
class Database;

// A statement with its values bound, made by the connection's engine: on
// the file a prepared statement taken from the connection's cache and given
// back (reset) when it goes; on the server it runs when it is made, and
// step() walks the rows it gave.
class Statement
{
public:
    Statement(const Database& db, const QString& text, const std::vector<QVariant>& storedValues);
    // With onlyReads it is refused before it can write (a Query's).
    Statement(const Database& db, const Sql& sql, bool onlyReads = false);
    // The rows an engine already gave.
    explicit Statement(std::unique_ptr<Cursor> rows);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row; throws on failure.
    bool step();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;
    // The column's stored text, UTF-8, valid until the next step; without
    // data for a Null or a value held in another form (see Cursor::utf8).
    QByteArrayView utf8(int i) const;
    // True when running it cannot change the data.
    bool isReadOnly() const;
    // Rows the last step changed (INSERT, UPDATE, DELETE).
    int changes() const;

private:
    std::unique_ptr<Cursor> m_rows;
};
