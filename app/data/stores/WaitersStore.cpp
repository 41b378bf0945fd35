#include "WaitersStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "WordOrder.h"

#include <algorithm>

std::vector<WaiterRow> WaitersStore::named()
{
    std::vector<std::pair<QString, WaiterRow>> keyed;
    const Query q = m_db.query(Sql("SELECT IdGarcom, Nome, CPF, Telefone FROM T_Garcons ORDER BY IdGarcom;"));
    for (const QueryRow& r : q) {
        WaiterRow w{r.integer(Fld::IdGarcom), r.text(Fld::Nome), r.text(Fld::CPF), r.text(Fld::Telefone)};
        if (!w.name.isEmpty())
            keyed.emplace_back(wordSortKey(w.name), w);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WaiterRow> rows;
    rows.reserve(keyed.size());
    for (auto& [key, w] : keyed)
        rows.push_back(std::move(w));
    return rows;
}

QString WaitersStore::name(qint64 number)
{
    const Query q = m_db.query(Sql(QStringLiteral("SELECT Nome FROM T_Garcons WHERE IdGarcom = ?;"), {number}));
    return q.isEmpty() ? QString() : q[0].text(Fld::Nome);
}
