#pragma once

#include <QtGlobal>
#include <compare>

// Fixed-point amount with four decimals, held as ten-thousandths of a real.
// Money never passes through floating point: products and percentages are
// computed on integers and rounded half away from zero.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * Scale); }

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }

    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator*(qint64 factor) const { return Money(m_raw * factor); }
    Money& operator+=(Money o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // this * numerator / denominator, rounded half away from zero to the fourth decimal.
    Money scaled(qint64 numerator, qint64 denominator) const;
    // percent % of this amount (a service charge of 10 % on the consumption).
    Money percent(qint64 percent) const { return scaled(percent, 100); }
    // Rounded half away from zero to the given number of decimals (0 to 4).
    Money rounded(int decimals) const;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};
