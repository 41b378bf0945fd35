#include "WaitersStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"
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
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WaiterRow> rows;
    rows.reserve(keyed.size());
    for (auto& [key, w] : keyed)
        rows.push_back(std::move(w));
    return rows;
}

QString WaitersStore::name(qint64 number)
{
    return slotName(number).value_or(QString());
}

std::optional<QString> WaitersStore::slotName(qint64 number)
{
    const Query q =
        m_db.query(Sql(QStringLiteral("SELECT Nome FROM T_Garcons WHERE IdGarcom = ?;"), {number}));
    if (q.isEmpty())
        return std::nullopt;
    return q[0].text(Fld::Nome);
}

std::vector<WaiterRow> WaitersStore::all()
{
    std::vector<WaiterRow> rows;
    const Query q = m_db.query(Sql("SELECT IdGarcom, Nome, CPF, Telefone FROM T_Garcons ORDER BY IdGarcom;"));
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        rows.push_back(
            {r.integer(Fld::IdGarcom), r.text(Fld::Nome), r.text(Fld::CPF), r.text(Fld::Telefone)});
    return rows;
}

void WaitersStore::write(const std::vector<WaiterRow>& rows)
{
    Transaction transaction(m_db);
    for (const WaiterRow& w : rows)
        m_db.execute(
            Sql(QStringLiteral("UPDATE T_Garcons SET Nome = ?, CPF = ?, Telefone = ? WHERE IdGarcom = ?;"),
                {w.name, w.cpf, w.phone, w.number}));
    transaction.commit();
}

int WaitersStore::openTables(qint64 number)
{
    const Query q =
        m_db.query(Sql(QStringLiteral("SELECT COUNT(IdGarcom) AS Total FROM T_Abertas WHERE IdGarcom = ?;"),
                       {QString::number(number)}));
    return q.isEmpty() ? 0 : int(q[0].integer(Fld::Total));
}

std::map<QString, int> WaitersStore::openTablesByWaiter()
{
    std::map<QString, int> counts;
    const Query q = m_db.query(Sql("SELECT IdGarcom, COUNT(IdGarcom) AS Mesas FROM T_Abertas "
                                   "WHERE IdGarcom <> '' GROUP BY IdGarcom;"));
    for (const QueryRow& r : q)
        counts[r.text(Fld::IdGarcom)] = int(r.integer(QStringLiteral("Mesas")));
    return counts;
}

std::map<QString, Money> WaitersStore::commissions(QDate from, QDate to)
{
    std::map<QString, Money> sums;
    const Query q =
        m_db.query(Sql(QStringLiteral("SELECT IdGarcom, SUM(ValorGarcom) AS Comissao FROM T_Caixa "
                                      "WHERE DataEncerramento BETWEEN ? AND ? GROUP BY IdGarcom;"),
                       {from, to}));
    for (const QueryRow& r : q)
        if (!r.isNull(QStringLiteral("Comissao")))
            sums[r.text(Fld::IdGarcom)] = r.money(QStringLiteral("Comissao"));
    return sums;
}
