#include "LoginThrottle.h"

#include "Clock.h"
#include "DbError.h"

#include <QDateTime>

#include <algorithm>

int LoginThrottle::waitAfter(int failures)
{
    if (failures < FreeFailures)
        return 0;
    int wait = FirstWaitSeconds;
    for (int n = FreeFailures; n < failures && wait < LongestWaitSeconds; ++n)
        wait *= 2;
    return std::min(wait, LongestWaitSeconds);
}

QString LoginThrottle::waitMessage(int seconds)
{
    auto part = [](int n, const char* one, const char* many) {
        return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
    };
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    QString time;
    if (minutes == 0)
        time = part(rest, "segundo", "segundos");
    else if (rest == 0)
        time = part(minutes, "minuto", "minutos");
    else
        time = part(minutes, "minuto", "minutos") + QStringLiteral(" e ") + part(rest, "segundo", "segundos");
    return QStringLiteral("Muitas tentativas incorretas.\nAguarde %1 para tentar novamente.").arg(time);
}

int LoginThrottle::secondsToWait()
{
    FailedLogins failed = read();
    const int wait = waitAfter(failed.count);
    if (wait == 0)
        return 0;
    const QDateTime now(m_clock.today(), m_clock.now());
    const QDateTime last(failed.date, failed.time);
    const qint64 elapsed = last.secsTo(now);
    if (elapsed < 0) {
        // The clock was set back: the wait runs from now, not from a time
        // that may never come.
        failed.date = now.date();
        failed.time = now.time();
        write(failed);
        return wait;
    }
    return int(std::max<qint64>(0, wait - elapsed));
}

void LoginThrottle::failed()
{
    FailedLogins failed = read();
    ++failed.count;
    failed.date = m_clock.today();
    failed.time = m_clock.now();
    write(failed);
}

void LoginThrottle::succeeded()
{
    if (read().count > 0)
        write({});
}

FailedLogins LoginThrottle::read()
{
    try {
        return UsersStore(m_db).failedLogins();
    } catch (const DbError&) {
        return {};
    }
}

void LoginThrottle::write(const FailedLogins& failed)
{
    try {
        UsersStore(m_db).storeFailedLogins(failed);
    } catch (const DbError&) {
        // Nowhere to keep the count: the login goes on without it.
    }
}
