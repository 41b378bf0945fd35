#pragma once

#include "UsersStore.h"

#include <QString>

class Clock;
class Database;

// Slows guessing at the login across starts: failed logins in a row are
// counted in the database with the time of the last one. From the third on,
// the next attempt waits 15 seconds, doubling with each failure up to two
// minutes; a successful login clears the count. The wait is a refusal, not a
// pause, so the screen never freezes. A database that cannot keep the count
// does not keep anyone out.
class LoginThrottle
{
public:
    static constexpr int FreeFailures = 3;
    static constexpr int FirstWaitSeconds = 15;
    static constexpr int LongestWaitSeconds = 120;

    LoginThrottle(Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    // Seconds before an attempt may be checked; 0 when it may be now.
    int secondsToWait();
    void failed();
    void succeeded();

    // The wait that follows the given number of failures in a row.
    static int waitAfter(int failures);
    // The refusal while a wait runs, saying how long is left.
    static QString waitMessage(int seconds);

private:
    FailedLogins read();
    void write(const FailedLogins& failed);

    Database& m_db;
    const Clock& m_clock;
};
