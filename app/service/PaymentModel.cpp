#include "PaymentModel.h"

#include "Format.h"

namespace {

const QString Title = QStringLiteral("Pagamento");

PaymentStep refused(const QString& text)
{
    return {Notice{Notice::Kind::Information, text, Title}, false, false};
}

} // namespace

PaymentModel::PaymentModel(Money total) : m_total(total.rounded(2)) {}

Money PaymentModel::remaining() const
{
    const Money left = m_total - settled();
    return left > Money() ? left : Money();
}

Money PaymentModel::change() const
{
    return m_payments.empty() ? Money() : m_payments.back().change;
}

int PaymentModel::part() const
{
    return m_parts == 0 ? 0 : qMin(m_parts, int(m_payments.size() - m_splitFrom) + 1);
}

Money PaymentModel::partAmount() const
{
    // Whole cents each; the last part takes what the division left over.
    return Money::fromCents(m_splitAmount.raw() / 100 / m_parts);
}

Money PaymentModel::proposed() const
{
    const Money left = remaining();
    if (m_parts == 0 || part() >= m_parts)
        return left;
    return qMin(partAmount(), left);
}

PaymentStep PaymentModel::pay(const QString& typed)
{
    if (complete())
        return {std::nullopt, false, true};
    std::optional<Money> amount =
        typed.trimmed().isEmpty() ? std::optional<Money>(proposed()) : Format::parseMoney(typed);
    // "12.5" typed for twelve and a half, as the other amount boxes take it.
    if (!amount)
        amount = Format::parseMoneyCommaOrPoint(typed);
    if (!amount)
        return refused(QStringLiteral("Valor inválido."));
    const Money value = amount->rounded(2);
    if (value <= Money())
        return refused(QStringLiteral("Informe um valor maior que zero."));
    const Money left = remaining();
    if (value > left && m_type != PaymentType::Cash)
        return refused(QStringLiteral("Em ") + PaymentTypes::label(m_type) +
                       QStringLiteral(" o valor não pode passar do que falta pagar, R$ ") +
                       Format::money(left) + QStringLiteral("."));
    // Cash above what this payment is for goes back: the part of a split
    // is a bill of its own.
    Payment payment{m_type, value, Money()};
    const Money due = proposed();
    if (m_type == PaymentType::Cash && value > due)
        payment.change = value - due;
    m_payments.push_back(payment);
    return {std::nullopt, true, complete()};
}

Notice PaymentModel::splitPrompt() const
{
    return {Notice::Kind::Question,
            QStringLiteral("Dividir R$ ") + Format::money(remaining()) +
                QStringLiteral(" em quantas partes iguais?"),
            QStringLiteral("Dividir Conta")};
}

PaymentStep PaymentModel::split(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 2 || n > MaxParts)
        return refused(QStringLiteral("Informe de 2 a %1 partes.").arg(MaxParts));
    if (remaining() < Money::fromCents(n))
        return refused(QStringLiteral("O que falta pagar não se divide em %1 partes.").arg(n));
    m_parts = n;
    m_splitFrom = m_payments.size();
    m_splitAmount = remaining();
    return {std::nullopt, true, false};
}

bool PaymentModel::undo()
{
    if (m_payments.empty())
        return false;
    m_payments.pop_back();
    // A payment from before the split taken back: the split goes with it.
    if (m_payments.size() < m_splitFrom)
        m_parts = 0;
    return true;
}
