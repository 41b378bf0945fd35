#pragma once

class Database;

// Several writes that land together or not at all. Rolls back unless
// commit() was called; transactions nest (savepoints).
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_done = false;
    int m_level = 0;
};
