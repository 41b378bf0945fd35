#include "CashStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"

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
