#include "Money.h"

namespace {
// Integer division rounded half away from zero; wide enough for amount * factor.
qint64 divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return static_cast<qint64>(quotient);
}
} // namespace

Money Money::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        return Money();
    return Money(divideRounded(static_cast<__int128>(m_raw) * numerator, denominator));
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
