#include "PixStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

PixReceiver PixStore::read()
{
    const Query q = m_db.query(Sql("SELECT Chave, Nome, Cidade FROM T_Pix;"));
    if (q.isEmpty())
        return {};
    return {q[0].text(Fld::Chave), q[0].text(Fld::Nome), q[0].text(Fld::Cidade)};
}

void PixStore::write(const PixReceiver& r)
{
    Transaction transaction(m_db);
    m_db.execute(Sql("DELETE FROM T_Pix;"));
    m_db.execute(Sql(QStringLiteral("INSERT INTO T_Pix (Chave, Nome, Cidade) VALUES (?, ?, ?);"),
                     {r.key, r.name, r.city}));
    transaction.commit();
}
