#pragma once

#include "Money.h"

// The bill block of a table: every amount recomputed from the lines and
// the charges whenever something changes. Each term enters the total as the
// two decimals it is shown with.
struct Bill
{
    int items = 0;
    Money subTotal;
    Money service;
    Money cover;
    Money deduction;
    Money discount;
    Money total;

    // What the parameters let a bill reach: the service charge takes two
    // digits, the cover a whole part of at most 255.
    static constexpr int MaxServicePercent = 99;
    static constexpr Money MaxCover = Money::fromCents(25599);
    // The largest total to pay: every line of an order at its most, the
    // highest service charge and cover, nothing taken off.
    static Money largestTotal();

    // What stays of a deduction and a discount on a bill whose consumption,
    // service charge and cover make gross: the discount gives way first, and
    // nothing takes the total to pay below 0.
    struct TakenOff
    {
        Money deduction;
        Money discount;
    };
    static TakenOff fitted(Money gross, Money deduction, Money discount);

    // The waiter's service charge on a consumption: none for waiter 0, the
    // house (and a table without a waiter yet).
    static Money serviceCharge(Money consumption, qint64 waiter, int servicePercent);

    static Bill compute(int items, Money subTotal, int waiter, int servicePercent, Money cover,
                        Money deduction, Money discount);
};
