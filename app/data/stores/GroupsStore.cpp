#include "GroupsStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

std::vector<GroupSlot> GroupsStore::all()
{
    std::vector<GroupSlot> rows;
    const Query q = m_db.query(Sql("SELECT IdGrupo, Digito, Descricao FROM T_Grupos ORDER BY IdGrupo;"));
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        rows.push_back({r.integer(Fld::IdGrupo), int(r.integer(Fld::Digito)), r.text(Fld::Descricao)});
    return rows;
}

void GroupsStore::write(const std::vector<GroupSlot>& rows)
{
    Transaction transaction(m_db);
    for (const GroupSlot& g : rows)
        m_db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Digito = ?, Descricao = ? WHERE IdGrupo = ?;"),
                         {qint64(g.digit), g.name, g.place}));
    transaction.commit();
}
