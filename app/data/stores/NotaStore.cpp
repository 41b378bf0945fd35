#include "NotaStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"

void NotaStore::clear()
{
    m_db.execute(Sql("DELETE FROM T_Nota;"));
}

void NotaStore::add(const NotaLine& line)
{
    m_db.execute(Sql(QStringLiteral("INSERT INTO T_Nota (IdOrdem, Linha1, Linha2) VALUES (?, ?, ?);"),
                     {line.order, line.line1, line.line2}));
}

std::vector<NotaLine> NotaStore::sorted()
{
    const Query q = m_db.query(Sql("SELECT IdOrdem, Linha1, Linha2 FROM T_Nota ORDER BY IdOrdem, Linha1;"));
    std::vector<NotaLine> lines;
    lines.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        lines.push_back({r.number(Fld::IdOrdem), r.text(Fld::Linha1), r.text(Fld::Linha2)});
    return lines;
}
