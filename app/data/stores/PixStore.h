#pragma once

#include <QString>

class Database;

// The business as the receiver of a Pix: its key, name and city. An empty
// key means the bill carries no Pix code.
struct PixReceiver
{
    QString key;
    QString name;
    QString city;

    bool isSet() const { return !key.trimmed().isEmpty(); }
    friend bool operator==(const PixReceiver&, const PixReceiver&) = default;
};

// The one row of T_Pix.
class PixStore
{
public:
    explicit PixStore(Database& db) : m_db(db) {}

    // Empty when the table has no row.
    PixReceiver read();
    // Replaces the row, in one transaction.
    void write(const PixReceiver& receiver);

private:
    Database& m_db;
};
