#pragma once

class Database;

// Several writes that land together or not at all. Rolls back unless
// commit() was called; transactions nest (savepoints). On the server a
// failed statement spoils the transaction it ran in: code that goes on after
// a failure gives that statement a Transaction of its own.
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
