#include "OrderLines.h"

#include "Format.h"

#include <algorithm>

namespace {

// The last n characters of the text, blanks before when it is shorter.
QString rightIn(const QString& text, int n) { return text.rightJustified(n, QLatin1Char(' ')).right(n); }

} // namespace

QString OrderLine::text1() const { return code + QStringLiteral("  ") + description; }

QString OrderLine::text2() const
{
    return rightIn(QString::number(quantity), 3) + QStringLiteral(" x ") +
           rightIn(Format::pattern(unitPrice, Format::PlainPattern), 6) + QStringLiteral(" = ") +
           rightIn(Format::money(total()), 10);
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

void OrderLines::append(const OrderLine& line) { m_lines.push_back(line); }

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

void OrderLines::remove(int n) { m_lines.erase(m_lines.begin() + (n - 1)); }
