#include "ProductsStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <cmath>

QStringList ProductsStore::groupNames()
{
    QStringList names;
    const Query q = m_db.query(Sql("SELECT Digito, Descricao FROM T_Grupos ORDER BY Digito;"));
    for (const QueryRow& r : q) {
        if (names.size() >= 10)
            break;
        names << r.text(Fld::Descricao);
    }
    while (names.size() < 10)
        names << QString();
    return names;
}

std::vector<ProductRow> ProductsStore::named()
{
    std::vector<ProductRow> rows;
    const Query q =
        m_db.query(Sql(QStringLiteral("SELECT IdProduto, Digito, Descricao, Preco FROM T_Produtos "
                                      "WHERE Descricao <> ? ORDER BY IdProduto;"),
                       {FreeSlot}));
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        rows.push_back({r.text(Fld::IdProduto), int(r.integer(Fld::Digito)), r.text(Fld::Descricao),
                        r.money(Fld::Preco)});
    return rows;
}

bool ProductsStore::exists(const QString& code)
{
    return !m_db.query(Sql(QStringLiteral("SELECT IdProduto FROM T_Produtos WHERE IdProduto = ?;"), {code}))
                .isEmpty();
}

std::optional<int> ProductsStore::sell(const QString& code, int quantity, QDate today, QTime now)
{
    Transaction transaction(m_db);
    // The product's row first: a second sale of it elsewhere waits here, so
    // the day's row read next is the one this sale changes.
    const std::vector<Query> read = m_db.lockRows(
        {Sql(QStringLiteral("SELECT Digito FROM T_Produtos WHERE IdProduto = ?;"), {code})},
        {Sql(QStringLiteral("SELECT Qtde FROM T_Vendas1 WHERE DataVenda = ? AND IdProduto = ?;"),
             {today, code})});
    if (read[0].isEmpty())
        return std::nullopt;
    const qint64 digit = read[0][0].integer(Fld::Digito);
    sell(code, digit, quantity, today, now,
         read[1].isEmpty() ? std::nullopt : std::optional<double>(read[1][0].number(Fld::Qtde)));
    transaction.commit();
    return int(digit);
}

void ProductsStore::sell(const QString& code, qint64 digit, int quantity, QDate today, QTime now,
                         std::optional<double> daySold)
{
    countSale(code, quantity);
    if (!daySold) {
        m_db.executeLater(
            Sql(QStringLiteral("INSERT INTO T_Vendas1 (DataVenda, Horavenda, IdProduto, Digito, Qtde) "
                               "VALUES (?, ?, ?, ?, ?);"),
                {today, now, code, digit, double(quantity)}));
        return;
    }
    const qint64 sold = std::llround(*daySold) + quantity;
    // A day's row that comes back to nothing goes.
    if (sold == 0)
        m_db.executeLater(Sql(QStringLiteral("DELETE FROM T_Vendas1 WHERE DataVenda = ? AND IdProduto = ?;"),
                              {today, code}));
    else
        m_db.executeLater(
            Sql(QStringLiteral("UPDATE T_Vendas1 SET Qtde = ? WHERE DataVenda = ? AND IdProduto = ?;"),
                {double(sold), today, code}));
}

void ProductsStore::countSale(const QString& code, int quantity)
{
    m_db.executeLater(Sql(QStringLiteral("UPDATE T_Produtos SET Estoque = Estoque - ?, Vendas = Vendas + ? "
                                         "WHERE IdProduto = ?;"),
                          {double(quantity), double(quantity), code}));
}

void ProductsStore::sellUnread(const QString& code, qint64 digit, int quantity, QDate today, QTime now)
{
    countSale(code, quantity);
    m_db.executeLater(
        Sql(QStringLiteral("UPDATE T_Vendas1 SET Qtde = Qtde + ? WHERE DataVenda = ? AND IdProduto = ?;"),
            {double(quantity), today, code}));
    m_db.executeLater(
        Sql(QStringLiteral("INSERT INTO T_Vendas1 (DataVenda, Horavenda, IdProduto, Digito, Qtde) "
                           "SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS "
                           "(SELECT IdProduto FROM T_Vendas1 WHERE DataVenda = ? AND IdProduto = ?);"),
            {today, now, code, digit, double(quantity), today, code}));
    // A day's row that came back to nothing goes, as a sale read first would delete it.
    m_db.executeLater(Sql(QStringLiteral("DELETE FROM T_Vendas1 WHERE DataVenda = ? AND IdProduto = ? "
                                         "AND Qtde > -0.5 AND Qtde < 0.5;"),
                          {today, code}));
}

namespace {

ProductSlotRow slotOf(const QueryRow& r)
{
    return {r.text(Fld::IdProduto), r.text(Fld::Descricao), r.money(Fld::Preco), r.number(Fld::Estoque),
            r.number(Fld::Vendas)};
}

std::vector<ProductSlotRow> slotsOf(const Query& q)
{
    std::vector<ProductSlotRow> rows;
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        rows.push_back(slotOf(r));
    return rows;
}

} // namespace

std::vector<ProductSlotRow> ProductsStore::group(int digit)
{
    return slotsOf(
        m_db.query(Sql(QStringLiteral("SELECT IdProduto, Descricao, Preco, Estoque, Vendas FROM T_Produtos "
                                      "WHERE Digito = ? ORDER BY IdProduto;"),
                       {qint64(digit)})));
}

void ProductsStore::writeSlots(const std::vector<ProductSlotRow>& rows)
{
    Transaction transaction(m_db);
    for (const ProductSlotRow& s : rows)
        m_db.execute(
            Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = ?, Vendas = ? "
                               "WHERE IdProduto = ?;"),
                {s.description, s.price, s.stock, s.sales, s.code}));
    transaction.commit();
}

int ProductsStore::openOrderLines(const QString& code)
{
    const Query q = m_db.query(
        Sql(QStringLiteral("SELECT COUNT(IdProduto) AS Total FROM T_Pedidos WHERE IdProduto = ?;"), {code}));
    return q.isEmpty() ? 0 : int(q[0].integer(Fld::Total));
}

std::vector<ProductSlotRow> ProductsStore::stockList()
{
    return slotsOf(
        m_db.query(Sql(QStringLiteral("SELECT IdProduto, Descricao, Preco, Estoque, Vendas FROM T_Produtos "
                                      "WHERE Descricao <> ? ORDER BY IdProduto;"),
                       {FreeSlot})));
}
