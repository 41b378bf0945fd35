#include "PaymentsStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"

namespace {

Sql ofOrders(const QString& head, const Sql& cashCondition, const QString& tail)
{
    Sql sql(head + QStringLiteral(" WHERE IdPedido IN (SELECT IdPedido FROM T_Caixa ") + cashCondition.text +
            QStringLiteral(")") + tail);
    sql.params = cashCondition.params;
    return sql;
}

} // namespace

namespace PaymentTypes {
namespace {

struct Names
{
    const char* stored;
    const char* label;
};

// In the order of PaymentType.
constexpr Names TypeNames[Count] = {{"DINHEIRO", "Dinheiro"},
                                    {"DEBITO", "Cartão de Débito"},
                                    {"CREDITO", "Cartão de Crédito"},
                                    {"PIX", "Pix"},
                                    {"OUTROS", "Outros"}};

} // namespace

QString stored(PaymentType type)
{
    return QString::fromUtf8(TypeNames[size_t(type)].stored);
}

std::optional<PaymentType> fromStored(const QString& text)
{
    for (PaymentType type : All)
        if (stored(type) == text.trimmed())
            return type;
    return std::nullopt;
}

QString label(PaymentType type)
{
    return QString::fromUtf8(TypeNames[size_t(type)].label);
}

} // namespace PaymentTypes

void PaymentsStore::add(const QString& orderNumber, const std::vector<Payment>& payments, QDate day,
                        QTime time)
{
    int seq = 0;
    for (const Payment& p : payments)
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Pagamentos (IdPedido, Seq, Tipo, Valor, Troco, Data, Hora) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?);"),
                {orderNumber, ++seq, PaymentTypes::stored(p.type), p.value, p.change, day, time}));
}

std::vector<Payment> PaymentsStore::forOrder(const QString& orderNumber)
{
    const Query q = m_db.query(
        Sql(QStringLiteral("SELECT Tipo, Valor, Troco FROM T_Pagamentos WHERE IdPedido = ? ORDER BY Seq;"),
            {orderNumber}));
    std::vector<Payment> rows;
    for (const QueryRow& r : q)
        rows.push_back({PaymentTypes::fromStored(r.text(Fld::Tipo)).value_or(PaymentType::Other),
                        r.money(Fld::Valor), r.money(Fld::Troco)});
    return rows;
}

PaymentSums PaymentsStore::sums(const Sql& cashCondition)
{
    // The records' condition inside a table of their own, where its names
    // can only be T_Caixa's, joined to the payments: both engines then read
    // the period by its date index and join, as for a plain join.
    Sql sql(QStringLiteral("SELECT p.Tipo AS Tipo, SUM(p.Valor) AS Recebido, SUM(p.Troco) AS Devolvido FROM "
                           "(SELECT IdPedido FROM T_Caixa ") +
            cashCondition.text +
            QStringLiteral(") c JOIN T_Pagamentos p ON p.IdPedido = c.IdPedido GROUP BY p.Tipo;"));
    sql.params = cashCondition.params;
    const Query q = m_db.query(sql);
    PaymentSums sums;
    for (const QueryRow& r : q) {
        const PaymentType type = PaymentTypes::fromStored(r.text(Fld::Tipo)).value_or(PaymentType::Other);
        sums.received[size_t(type)] += r.money(QStringLiteral("Recebido"));
        sums.change += r.money(QStringLiteral("Devolvido"));
    }
    return sums;
}

int PaymentsStore::deleteFor(const Sql& cashCondition)
{
    return m_db.execute(
        ofOrders(QStringLiteral("DELETE FROM T_Pagamentos"), cashCondition, QStringLiteral(";")));
}
