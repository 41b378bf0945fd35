#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

class Database;
struct Sql;

// How a bill was paid; the stored texts are DINHEIRO, DEBITO, CREDITO, PIX, OUTROS.
enum class PaymentType
{
    Cash,
    Debit,
    Credit,
    Pix,
    Other
};

namespace PaymentTypes {
inline constexpr int Count = 5;
inline constexpr std::array<PaymentType, Count> All = {
    PaymentType::Cash, PaymentType::Debit, PaymentType::Credit, PaymentType::Pix, PaymentType::Other};
// The stored text (Tipo).
QString stored(PaymentType type);
std::optional<PaymentType> fromStored(const QString& text);
// The name the screens and reports show: "Dinheiro", "Cartão de Débito"...
QString label(PaymentType type);
} // namespace PaymentTypes

// One payment of a bill. Cash may be handed over above what was due: the
// value is what was handed over and the change what went back.
struct Payment
{
    PaymentType type = PaymentType::Cash;
    Money value;
    Money change;

    // What the payment settles of the bill.
    Money settled() const { return value - change; }
    friend bool operator==(const Payment&, const Payment&) = default;
};

// What the payments settle of a bill together.
inline Money settledBy(const std::vector<Payment>& payments)
{
    Money sum;
    for (const Payment& p : payments)
        sum += p.settled();
    return sum;
}

// The payments of a set of cash records added up by type.
struct PaymentSums
{
    std::array<Money, PaymentTypes::Count> received{};
    Money change;

    Money of(PaymentType type) const { return received[size_t(type)]; }
    // What the drawer should hold: cash received less the change given.
    Money expectedCash() const { return of(PaymentType::Cash) - change; }
};

// The payments of the closed orders, T_Pagamentos, numbered from 1 per order.
class PaymentsStore
{
public:
    explicit PaymentsStore(Database& db) : m_db(db) {}

    // Inside the caller's transaction, beside the order's cash record.
    void add(const QString& orderNumber, const std::vector<Payment>& payments, QDate day, QTime time);
    std::vector<Payment> forOrder(const QString& orderNumber);
    // Over the orders of the cash records a till condition ("WHERE ...") selects.
    PaymentSums sums(const Sql& cashCondition);
    // The payments of those orders, before their cash records go; the table made already.
    int deleteFor(const Sql& cashCondition);

private:
    Database& m_db;
};
