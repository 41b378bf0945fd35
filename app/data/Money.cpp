#include "Money.h"

namespace {
// Wide enough for an amount times a factor; GCC's 128-bit integer.
__extension__ typedef __int128 Wide;

// Integer division rounded half away from zero.
qint64 divideRounded(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return static_cast<qint64>(quotient);
}
} // namespace

Money Money::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        return Money();
    return Money(divideRounded(static_cast<Wide>(m_raw) * numerator, denominator));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return Money(divideRounded(m_raw, step) * step);
}
