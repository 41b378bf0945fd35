#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// What the till screen lists now, as the commission write-off needs it: the
// condition itself is AppState::TillFilterClause.
struct TillSelection
{
    QDate from;
    QDate to;
    // The waiter filter as typed ("" when empty, else one or two digits).
    QString waiter;
    // The totals of the list as the till shows them.
    Money commissionTotal;
    Money coverTotal;
    int count = 0;
};
