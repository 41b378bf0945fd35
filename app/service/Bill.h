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

    // waiter 0 is the house (and a table without a waiter yet): no service charge.
    static Bill compute(int items, Money subTotal, int waiter, int servicePercent, Money cover, Money deduction,
                        Money discount);
};
