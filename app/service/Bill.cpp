#include "Bill.h"

#include "OrderLines.h"

Money Bill::serviceCharge(Money consumption, qint64 waiter, int servicePercent)
{
    return waiter == 0 ? Money() : consumption.percent(servicePercent);
}

Bill Bill::compute(int items, Money subTotal, int waiter, int servicePercent, Money cover, Money deduction,
                   Money discount)
{
    Bill b;
    b.items = items;
    b.subTotal = subTotal.rounded(2);
    b.service = serviceCharge(b.subTotal, waiter, servicePercent);
    b.cover = cover;
    b.deduction = deduction;
    b.discount = discount;
    b.total =
        b.subTotal - deduction.rounded(2) - discount.rounded(2) + b.service.rounded(2) + cover.rounded(2);
    return b;
}

Bill::TakenOff Bill::fitted(Money gross, Money deduction, Money discount)
{
    const Money room = qMax(gross.rounded(2), Money());
    TakenOff t;
    t.deduction = deduction.rounded(2) > room ? room : deduction;
    const Money left = room - t.deduction.rounded(2);
    t.discount = discount.rounded(2) > left ? left : discount;
    return t;
}

Money Bill::largestTotal()
{
    const Money line = (OrderLines::MaxUnitPrice * OrderLines::MaxQuantity).rounded(2);
    const Money subTotal = line * OrderLines::MaxLines;
    return compute(OrderLines::MaxLines, subTotal, 1, MaxServicePercent, MaxCover, Money(), Money()).total;
}
