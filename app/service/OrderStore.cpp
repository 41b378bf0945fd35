#include "OrderStore.h"

#include "Database.h"
#include "Format.h"
#include "Recordset.h"
#include "Transaction.h"

#include <cmath>

namespace {

const QString F_IdPedido = QStringLiteral("IdPedido");
const QString F_IdProduto = QStringLiteral("IdProduto");
const QString F_Qtde = QStringLiteral("Qtde");

int wholeUnits(double quantity) { return int(std::llround(quantity)); }

} // namespace

QList<Waiter> OrderStore::waiters()
{
    QList<Waiter> list;
    Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Garcons ORDER BY Nome;"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Nome"));
        if (name.isEmpty())
            continue;
        list.append({Format::code(rs.integer(QStringLiteral("IdGarcom")), 2),
                     name == QLatin1String("00") ? QStringLiteral("CASA") : name});
    }
    return list;
}

QStringList OrderStore::groupNames()
{
    QStringList names;
    Recordset rs = m_db.openRecordset(Sql("SELECT Digito, Descricao FROM T_Grupos ORDER BY Digito;"));
    for (; !rs.eof() && names.size() < 10; rs.moveNext())
        names << rs.text(QStringLiteral("Descricao"));
    while (names.size() < 10)
        names << QString();
    return names;
}

TableRow OrderStore::table(const QString& table)
{
    TableRow row;
    Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa= ?;"), {table}));
    if (rs.eof())
        return row;
    row.waiter = rs.text(QStringLiteral("IdGarcom"));
    row.open = !row.waiter.isEmpty();
    row.orderNumber = rs.text(F_IdPedido);
    row.openedOn = rs.date(QStringLiteral("DataAbertura"));
    row.openedAt = rs.time(QStringLiteral("HoraAbertura"));
    return row;
}

QString OrderStore::waiterName(qint64 waiter)
{
    Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom= ?;"), {waiter}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Nome"));
}

QString OrderStore::openTable(const QString& table, qint64 waiter, QDate today, QTime now)
{
    Transaction transaction(m_db);
    qint64 number = 0;
    bool reused = false;
    {
        Recordset freed = m_db.openRecordset(Sql("SELECT * FROM T_IdPedidosExcluidos;"));
        if (!freed.eof()) {
            reused = true;
            number = freed.integer(QStringLiteral("IdPedidoExcluido"));
            m_db.execute(Sql(QStringLiteral("DELETE FROM T_IdPedidosExcluidos WHERE IdPedidoExcluido= ?;"), {number}));
        }
    }
    if (!reused) {
        const QVariant highest = m_db.scalar(Sql("SELECT MAX(IdMaxPedido) AS IdMax FROM T_Parametros;"));
        number = qint64(std::llround(highest.toDouble())) + 1;
        Recordset settings = m_db.openRecordset(Sql("SELECT IdMaxPedido FROM T_Parametros;"));
        settings.edit();
        settings.set(QStringLiteral("IdMaxPedido"), number);
        settings.update();
    }
    const QString orderNumber = Format::code(number, 6);
    Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa= ?;"), {table}));
    rs.edit();
    rs.set(F_IdPedido, orderNumber);
    rs.set(QStringLiteral("IdGarcom"), waiter);
    rs.set(QStringLiteral("DataAbertura"), today);
    rs.set(QStringLiteral("HoraAbertura"), now);
    rs.update();
    transaction.commit();
    return orderNumber;
}

StoredOrder OrderStore::order(const QString& orderNumber)
{
    StoredOrder order;
    {
        Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido= ?;"), {orderNumber}));
        for (; !rs.eof(); rs.moveNext()) {
            OrderLine line;
            line.code = rs.text(F_IdProduto);
            line.quantity = wholeUnits(rs.number(F_Qtde));
            line.unitPrice = linePrice(rs.money(QStringLiteral("VlUnitario")));
            Recordset product = m_db.openRecordset(
                Sql(QStringLiteral("SELECT IdProduto, Descricao FROM T_Produtos WHERE IdProduto= ?;"), {line.code}));
            line.description = product.eof() ? QString() : product.text(QStringLiteral("Descricao"));
            order.lines.append(line);
        }
    }
    Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdPedido= ?;"), {orderNumber}));
    if (!rs.eof()) {
        order.deduction = rs.money(QStringLiteral("Abatimento"));
        if (!rs.isNull(QStringLiteral("resp")))
            order.responsible = rs.text(QStringLiteral("resp"));
    }
    return order;
}

bool OrderStore::productExists(const QString& code)
{
    return !m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code})).eof();
}

void OrderStore::addDaySale(const QString& code, qint64 digit, int quantity, QDate today, QTime now)
{
    Recordset rs = m_db.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Vendas1 WHERE DataVenda= ? AND IdProduto= ?;"), {today, code}));
    if (!rs.eof()) {
        const double sold = rs.number(F_Qtde) + quantity;
        if (wholeUnits(sold) == 0) {
            m_db.execute(Sql(QStringLiteral("DELETE FROM T_Vendas1 WHERE DataVenda= ? AND IdProduto= ?;"), {today, code}));
            return;
        }
        rs.edit();
        rs.set(F_Qtde, sold);
        rs.update();
        return;
    }
    rs.addNew();
    rs.set(QStringLiteral("DataVenda"), today);
    rs.set(F_IdProduto, code);
    rs.set(QStringLiteral("Digito"), digit);
    rs.set(F_Qtde, qint64(quantity));
    rs.set(QStringLiteral("Horavenda"), now);
    rs.update();
}

int OrderStore::record(const QString& code, int quantity, QDate today, QTime now, const OrderSnapshot& after)
{
    Transaction transaction(m_db);
    Recordset product = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code}));
    product.edit();
    product.set(QStringLiteral("Estoque"), product.number(QStringLiteral("Estoque")) - quantity);
    product.set(QStringLiteral("Vendas"), product.number(QStringLiteral("Vendas")) + quantity);
    product.update();
    const qint64 digit = product.integer(QStringLiteral("Digito"));
    addDaySale(code, digit, quantity, today, now);
    writeOrder(after);
    transaction.commit();
    return int(digit);
}

void OrderStore::store(const OrderSnapshot& order)
{
    Transaction transaction(m_db);
    writeOrder(order);
    transaction.commit();
}

void OrderStore::writeOrder(const OrderSnapshot& order)
{
    m_db.execute(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdPedido= ?;"), {order.orderNumber}));
    // Its rows are gone: the record set only adds.
    Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido= ?;"), {order.orderNumber}));
    const OrderLines& lines = *order.lines;
    for (int n = 1; n <= lines.count(); ++n) {
        const OrderLine& line = lines.line(n);
        rs.addNew();
        rs.set(F_IdPedido, order.orderNumber);
        rs.set(QStringLiteral("IdOrdem"), qint64(n));
        rs.set(F_IdProduto, line.code);
        rs.set(F_Qtde, qint64(line.quantity));
        rs.set(QStringLiteral("VlUnitario"), line.unitPrice);
        rs.set(QStringLiteral("resp"), order.responsible);
        rs.update();
    }
    Recordset table = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdPedido = ?;"), {order.orderNumber}));
    if (table.eof())
        return;
    table.edit();
    table.set(QStringLiteral("Abatimento"), order.deduction.rounded(2));
    table.set(QStringLiteral("Total"), lines.subTotal());
    table.set(QStringLiteral("HoraUltimoPedido"), order.now);
    table.set(QStringLiteral("Impressao"), false);
    table.set(QStringLiteral("resp"), order.responsible);
    table.update();
}

std::optional<int> OrderStore::storedQuantity(const QString& orderNumber, const QString& code)
{
    Recordset rs = m_db.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ? and idproduto = ?"), {orderNumber, code}));
    if (rs.eof())
        return std::nullopt;
    return wholeUnits(rs.number(F_Qtde));
}

void OrderStore::removeStored(const QString& orderNumber, const QString& code, QDate today, QTime now)
{
    Transaction transaction(m_db);
    Recordset stored = m_db.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ? and idproduto = ?"), {orderNumber, code}));
    if (stored.eof())
        return;
    const int quantity = wholeUnits(stored.number(F_Qtde));
    Recordset product = m_db.openRecordset(Sql(QStringLiteral("select * from t_produtos where idproduto = ?"), {code}));
    qint64 digit = 0;
    if (!product.eof()) {
        product.edit();
        product.set(QStringLiteral("estoque"), product.number(QStringLiteral("estoque")) + quantity);
        product.set(QStringLiteral("vendas"), product.number(QStringLiteral("vendas")) - quantity);
        product.update();
        digit = product.integer(QStringLiteral("Digito"));
    }
    addDaySale(code, digit, -quantity, today, now);
    stored.remove();

    // The order's consumption follows the line out, so the map never shows a stale total.
    Recordset remaining = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido= ?;"), {orderNumber}));
    Money total;
    for (; !remaining.eof(); remaining.moveNext())
        total += (linePrice(remaining.money(QStringLiteral("VlUnitario"))) * wholeUnits(remaining.number(F_Qtde))).rounded(2);
    Recordset table = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdPedido = ?;"), {orderNumber}));
    if (!table.eof()) {
        table.edit();
        table.set(QStringLiteral("Total"), total);
        table.set(QStringLiteral("Impressao"), false);
        table.update();
    }
    transaction.commit();
}
