#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database& db) : m_db(db) { m_db.execute(Sql("SAVEPOINT tavolaria;")); }

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.execute(Sql("ROLLBACK TO tavolaria;"));
        m_db.execute(Sql("RELEASE tavolaria;"));
    } catch (const DbError&) {
        // The connection is gone; nothing was committed.
    }
}

void Transaction::commit()
{
    m_db.execute(Sql("RELEASE tavolaria;"));
    m_done = true;
}
