#pragma once

#include <QString>

// Zero-padded code of at least width digits: padded(5, 2) is "05",
// padded(42, 6) is "000042"; wider numbers print whole. Tables, orders,
// products, waiters and users all use this one form.
inline QString zeroPadded(qint64 value, int width)
{
    const QString digits =
        QString::number(value < 0 ? -value : value).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}
