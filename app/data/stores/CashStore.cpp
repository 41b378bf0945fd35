#include "CashStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

void CashStore::add(const CashRecord& r)
{
    m_db.execute(Sql(
        QStringLiteral("INSERT INTO T_Caixa (IdPedido, IdMesa, IdGarcom, IdUsuario, Consumo, ValorGarcom, "
                       "StatusGarcom, ValorCover, StatusCover, DataAbertura, HoraAbertura, "
                       "DataEncerramento, HoraEncerramento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        {r.orderNumber, r.table, r.waiter, r.user, r.consumption, r.service, r.serviceStatus, r.cover,
         r.coverStatus, r.openedOn, r.openedAt, r.closedOn, r.closedAt}));
}

std::vector<CashRecord> CashStore::forOrder(const QString& orderNumber)
{
    const Query q = m_db.query(
        Sql(QStringLiteral(
                "SELECT IdPedido, IdMesa, IdGarcom, IdUsuario, Consumo, ValorGarcom, StatusGarcom, "
                "ValorCover, StatusCover, DataAbertura, HoraAbertura, DataEncerramento, HoraEncerramento "
                "FROM T_Caixa WHERE IdPedido = ? ORDER BY DataEncerramento, HoraEncerramento;"),
            {orderNumber}));
    std::vector<CashRecord> rows;
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q) {
        CashRecord c;
        c.orderNumber = r.text(Fld::IdPedido);
        c.table = r.text(Fld::IdMesa);
        c.waiter = r.text(Fld::IdGarcom);
        c.user = r.text(Fld::IdUsuario);
        c.consumption = r.money(Fld::Consumo);
        c.service = r.money(Fld::ValorGarcom);
        c.serviceStatus = r.text(Fld::StatusGarcom);
        c.cover = r.money(Fld::ValorCover);
        c.coverStatus = r.text(Fld::StatusCover);
        c.openedOn = r.date(Fld::DataAbertura);
        c.openedAt = r.time(Fld::HoraAbertura);
        c.closedOn = r.date(Fld::DataEncerramento);
        c.closedAt = r.time(Fld::HoraEncerramento);
        rows.push_back(c);
    }
    return rows;
}

int CashStore::turn(const Sql& where, Commission commission, WriteOffType type)
{
    const QString& field = commission == Commission::Waiter ? Fld::StatusGarcom : Fld::StatusCover;
    const QString paid = QStringLiteral("X");
    const QString unpaid = QStringLiteral("-");
    // The two turns the type makes; a type that turns one way names it twice.
    std::vector<SqlValue> turns;
    switch (type) {
    case WriteOffType::Pay:
        turns = {unpaid, paid, unpaid, paid};
        break;
    case WriteOffType::Unpay:
        turns = {paid, unpaid, paid, unpaid};
        break;
    case WriteOffType::Toggle:
        turns = {paid, unpaid, unpaid, paid};
        break;
    }
    Sql update(QStringLiteral("UPDATE T_Caixa SET %1 = CASE %1 WHEN ? THEN ? WHEN ? THEN ? ELSE %1 END ")
                   .arg(field) +
               where.text + QStringLiteral(";"));
    update.params = turns;
    update.params.insert(update.params.end(), where.params.begin(), where.params.end());
    return m_db.execute(update);
}

CashSelected CashStore::holdSelected(const Sql& where, int* rows)
{
    Sql select(QStringLiteral("SELECT DataAbertura, ValorGarcom, ValorCover FROM T_Caixa ") + where.text +
               QStringLiteral(";"));
    select.params = where.params;
    const Query q = m_db.lockRows(select);
    CashSelected s;
    for (const QueryRow& r : q) {
        if (!r.isNull(Fld::DataAbertura))
            ++s.count;
        s.commission += r.money(Fld::ValorGarcom);
        s.cover += r.money(Fld::ValorCover);
    }
    *rows = q.size();
    return s;
}

CashWriteOff CashStore::writeOffCommissions(const Sql& where, Commission commission, WriteOffType type,
                                            const CashSelected& listed)
{
    CashWriteOff result;
    if (where.text.trimmed().isEmpty())
        return result;
    Transaction transaction(m_db);
    int held = 0;
    result.selected = holdSelected(where, &held);
    if (result.selected != listed) {
        result.refused = true;
        return result;
    }
    {
        Transaction turning(m_db);
        result.changed = turn(where, commission, type);
        // A record closed into the condition after the rows were held is not
        // one of them, yet the update met it: the list was not what it turned.
        if (result.changed == held)
            turning.commit();
    }
    if (result.changed != held) {
        result.refused = true;
        result.changed = 0;
        result.selected = holdSelected(where, &held);
        return result;
    }
    result.selected = holdSelected(where, &held);
    transaction.commit();
    return result;
}
