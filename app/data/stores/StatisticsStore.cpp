#include "StatisticsStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"

std::vector<TableFigures> StatisticsStore::all()
{
    std::vector<TableFigures> rows;
    const Query q = m_db.query(Sql("SELECT IdMesa, IdGarcom, Total, DataAbertura, HoraUltimoPedido, Diferenca "
                                   "FROM T_Abertas ORDER BY IdMesa;"));
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q) {
        TableFigures row;
        row.table = r.text(Fld::IdMesa);
        row.waiter = r.text(Fld::IdGarcom);
        row.total = r.money(Fld::Total);
        row.openedOn = r.date(Fld::DataAbertura);
        row.lastItemAt = r.time(Fld::HoraUltimoPedido);
        if (!r.isNull(Fld::Diferenca) && !r.text(Fld::Diferenca).isEmpty())
            row.difference = r.time(Fld::Diferenca);
        rows.push_back(row);
    }
    return rows;
}

void StatisticsStore::writeDifference(const QString& table, QTime difference)
{
    m_db.execute(Sql(QStringLiteral("UPDATE T_Abertas SET Diferenca = ? WHERE IdMesa = ? AND IdGarcom <> '';"),
                     {difference, table}));
}
