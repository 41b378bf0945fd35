#include "OrderLines.h"

#include "Format.h"

#include <algorithm>
#include <optional>

namespace {

// The last n characters of the text, blanks before when it is shorter.
QString rightIn(const QString& text, int n)
{
    return text.rightJustified(n, QLatin1Char(' ')).right(n);
}

} // namespace

QString OrderLine::text1() const
{
    return code + QStringLiteral("  ") + description;
}

QString OrderLine::text2() const
{
    return rightIn(QString::number(quantity), 3) + QStringLiteral(" x ") +
           rightIn(Format::pattern(unitPrice, Format::PlainPattern), 6) + QStringLiteral(" = ") +
           rightIn(Format::money(total()), 10);
}

QString OrderLines::refusal(const OrderLine* current, int quantity, Money price, int lineCount)
{
    if (linePrice(price) > MaxUnitPrice)
        return QStringLiteral("O valor unitário não pode passar de ") + Format::money(MaxUnitPrice) +
               QStringLiteral(", Confira");
    if (!current && quantity < 0)
        return QStringLiteral("Este produto não está na mesa, não há o que devolver");
    const int has = current ? current->quantity : 0;
    if (quantity > 0 && has + quantity > MaxQuantity) {
        const QString limit = QStringLiteral("Uma linha aceita no máximo ") + QString::number(MaxQuantity) +
                              QStringLiteral(" unidades");
        return current ? limit + QStringLiteral("; a mesa já tem ") + QString::number(has) +
                             QStringLiteral(", Confira")
                       : limit + QStringLiteral(", Confira");
    }
    if (current && quantity > 0 && linePrice(price) != current->unitPrice)
        return QStringLiteral("Este produto já está na mesa com o preço ") +
               Format::money(current->unitPrice) + QStringLiteral(", Confira");
    if (!current && lineCount >= MaxLines)
        return QStringLiteral("A mesa já tem ") + QString::number(MaxLines) +
               QStringLiteral(" produtos, não cabe mais nenhum");
    return {};
}

QString OrderLines::mergeRefusal(const std::vector<StoredLine>& target, const std::vector<StoredLine>& source)
{
    int lineCount = int(target.size());
    for (const StoredLine& s : source) {
        const auto shared =
            std::find_if(target.begin(), target.end(), [&](const StoredLine& t) { return t.code == s.code; });
        std::optional<OrderLine> current;
        if (shared != target.end())
            current = OrderLine::of(*shared);
        const QString why = refusal(current ? &*current : nullptr, s.quantity,
                                    current ? current->unitPrice : s.unitPrice, lineCount);
        if (!why.isEmpty())
            return QStringLiteral("produto ") + s.code + QStringLiteral(": ") + why;
        if (!current)
            ++lineCount;
    }
    return {};
}

int OrderLines::find(const QString& code) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].code == code)
            return int(i) + 1;
    return 0;
}

qint64 OrderLines::lastLineNumber() const
{
    qint64 last = 0;
    for (const OrderLine& l : m_lines)
        last = std::max(last, l.lineNumber);
    return last;
}

Money OrderLines::subTotal() const
{
    Money sum;
    for (const OrderLine& l : m_lines)
        sum += l.total().rounded(2);
    return sum;
}

void OrderLines::append(const OrderLine& line)
{
    m_lines.push_back(line);
}

void OrderLines::setLine(int n, int quantity, Money unitPrice)
{
    if (quantity <= 0) {
        remove(n);
        return;
    }
    OrderLine& l = m_lines[size_t(n - 1)];
    l.quantity = quantity;
    l.unitPrice = unitPrice;
}

void OrderLines::remove(int n)
{
    m_lines.erase(m_lines.begin() + (n - 1));
}
