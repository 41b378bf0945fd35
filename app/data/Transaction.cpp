#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.begin();
    m_level = m_db.transactionDepth();
}

Transaction::~Transaction()
{
    // A commit that failed on the server has ended the transaction there.
    if (m_done || m_db.transactionDepth() < m_level)
        return;
    try {
        m_db.rollback();
    } catch (const DbError&) {
        // The connection is gone; nothing was committed.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}
