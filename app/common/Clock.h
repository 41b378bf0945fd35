#pragma once

#include <QDate>
#include <QTime>

// Today and the time of day, to the second. Tests fix both.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
};
