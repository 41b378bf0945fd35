#include "TillStore.h"

#include "Database.h"
#include "Fields.h"
#include "PaymentsStore.h"
#include "ProductsStore.h"
#include "Transaction.h"

namespace {

// head + condition + tail, the condition's values after any of the head's.
Sql around(Sql head, const Sql& condition, const QString& tail = {})
{
    head.text += condition.text + tail;
    head.params.insert(head.params.end(), condition.params.begin(), condition.params.end());
    return head;
}

void equalTo(Sql& where, const QString& field, const QString& code)
{
    if (!code.isEmpty())
        where.append(QStringLiteral(" AND ") + field + QStringLiteral(" = ?"), {code});
}

void within(Sql& where, const QString& field, const std::optional<HourSpan>& hours)
{
    if (hours)
        where.append(QStringLiteral(" AND ") + field + QStringLiteral(" >= ? AND ") + field +
                         QStringLiteral(" <= ?"),
                     {hours->from, hours->to});
}

} // namespace

Sql TillStore::cashCondition(const CashFilter& f)
{
    Sql where(QStringLiteral("WHERE DataEncerramento BETWEEN ? AND ?"), {f.from, f.to});
    within(where, Fld::HoraEncerramento, f.hours);
    equalTo(where, Fld::IdPedido, f.order);
    equalTo(where, Fld::IdMesa, f.table);
    equalTo(where, Fld::IdGarcom, f.waiter);
    equalTo(where, Fld::IdUsuario, f.user);
    // The waiter's mark alone: a paid cover says nothing about the commission.
    if (f.status != WaiterStatus::All)
        equalTo(where, Fld::StatusGarcom,
                f.status == WaiterStatus::Paid ? QStringLiteral("X") : QStringLiteral("-"));
    return where;
}

const QStringList& TillStore::cashColumns()
{
    static const QStringList columns = {
        Fld::IdPedido,     Fld::IdMesa,           Fld::IdGarcom,        Fld::IdUsuario,   Fld::Consumo,
        Fld::ValorGarcom,  Fld::StatusGarcom,     Fld::ValorCover,      Fld::StatusCover, Fld::DataAbertura,
        Fld::HoraAbertura, Fld::DataEncerramento, Fld::HoraEncerramento};
    return columns;
}

void TillStore::cashRecords(const CashFilter& filter, const std::function<void(const Statement&)>& row)
{
    const Sql select(QStringLiteral("SELECT ") + cashColumns().join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM T_Caixa "));
    const QString order = QStringLiteral(" ORDER BY DataEncerramento, IdPedido;");
    if (!filter.from.isValid() || !filter.to.isValid()) {
        Query::eachRow(m_db, around(select, cashCondition(filter), order), row);
        return;
    }
    // Slices by closing date keep the order by closing date.
    CashFilter slice = filter;
    for (QDate from = filter.from; from <= filter.to; from = slice.to.addDays(1)) {
        slice.from = from;
        slice.to = std::min(filter.to, from.addDays(30));
        Query::eachRow(m_db, around(select, cashCondition(slice), order), row);
    }
}

void TillStore::cashMarks(const Sql& condition, const Rows& row)
{
    Query::each(m_db,
                around(Sql("SELECT IdPedido, IdMesa, DataEncerramento, HoraEncerramento, StatusGarcom, "
                           "StatusCover FROM T_Caixa "),
                       condition, QStringLiteral(";")),
                row);
}

CashTotals TillStore::cashTotals(const Sql& condition)
{
    const Query q = m_db.query(around(Sql("SELECT SUM(Consumo) AS Total, SUM(ValorGarcom) AS Garcom, "
                                          "SUM(ValorCover) AS Cover, COUNT(DataAbertura) AS Registros "
                                          "FROM T_Caixa "),
                                      condition, QStringLiteral(";")));
    CashTotals totals;
    if (q.isEmpty())
        return totals;
    // No record: the sums are null, read as 0.
    totals.consumption = q[0].money(QStringLiteral("Total"));
    totals.commission = q[0].money(QStringLiteral("Garcom"));
    totals.cover = q[0].money(QStringLiteral("Cover"));
    totals.count = int(q[0].integer(QStringLiteral("Registros")));
    return totals;
}

int TillStore::deleteCashRecords(const Sql& condition)
{
    // A record's payments go with it: the till must not count them after.
    Transaction transaction(m_db);
    PaymentsStore(m_db).deleteFor(condition);
    const int deleted = m_db.execute(around(Sql("DELETE FROM T_Caixa "), condition, QStringLiteral(";")));
    transaction.commit();
    return deleted;
}

Sql TillStore::salesCondition(QDate from, QDate to, const std::optional<HourSpan>& hours)
{
    Sql where(QStringLiteral("WHERE DataVenda BETWEEN ? AND ?"), {from, to});
    within(where, Fld::Horavenda, hours);
    return where;
}

std::vector<ProductSale> TillStore::productSales(QDate from, QDate to, const Sql& condition)
{
    // The period's rows are read once, by the date index, in one GROUP BY,
    // and its products' names joined after. The condition marks the rows
    // that choose a product; the lowest of their (date, digit) pairs is the
    // first such day's digit, a group's digit being one figure and a
    // product having one record a day.
    Sql select(QStringLiteral("SELECT s.IdProduto AS IdProduto, p.Descricao AS Descricao, s.Units AS Qtde, "
                              "s.Primeiro AS Primeiro FROM (SELECT IdProduto, SUM(Qtde) AS Units, "
                              "MIN(CASE WHEN ") +
               condition.text.mid(condition.text.indexOf(QLatin1Char(' ')) + 1) +
               QStringLiteral(" THEN DataVenda || CAST(COALESCE(Digito, 0) AS VARCHAR(20)) END) AS Primeiro "
                              "FROM T_Vendas1 "));
    select.params = condition.params;
    select = around(select, salesCondition(from, to, std::nullopt),
                    QStringLiteral(" GROUP BY IdProduto) s JOIN T_Produtos p ON p.IdProduto = s.IdProduto;"));
    std::vector<ProductSale> sales;
    QStringList freed;
    const int dateLength = int(storageOf(SqlValue(from)).toString().size());
    Query::each(m_db, select, [&](const QueryRow& r) {
        const QString first = r.text(QStringLiteral("Primeiro"));
        // Sold only outside the hours, or in a slot without a name.
        if (first.isEmpty() || r.isNull(Fld::Descricao))
            return;
        if (r.text(Fld::Descricao) == ProductsStore::FreeSlot) {
            freed << r.text(Fld::IdProduto);
            return;
        }
        sales.push_back({r.text(Fld::IdProduto), r.text(Fld::Descricao), r.number(Fld::Qtde),
                         first.mid(dateLength).toLongLong()});
    });
    if (!freed.isEmpty())
        purgeFreedSlots(freed);
    return sales;
}

void TillStore::purgeFreedSlots(const QStringList& codes)
{
    // Asked again in the same statement: a slot filled meanwhile keeps its records.
    Sql purge(QStringLiteral("DELETE FROM T_Vendas1 WHERE IdProduto IN (SELECT IdProduto FROM T_Produtos "
                             "WHERE Descricao = ?) AND IdProduto IN (") +
                  QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                  QStringLiteral(");"),
              {ProductsStore::FreeSlot});
    for (const QString& code : codes)
        purge.params.push_back(code);
    m_db.execute(purge);
}

int TillStore::deleteSalesRecords(const Sql& condition)
{
    return m_db.execute(around(Sql("DELETE FROM T_Vendas1 "), condition, QStringLiteral(";")));
}

void TillStore::clearProductSales()
{
    m_db.execute(Sql("DELETE FROM T_Vendas2;"));
}
