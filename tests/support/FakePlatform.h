#pragma once

#include "Clock.h"
#include "Shell.h"

#include <QList>

// A clock that stands still until a test moves it.
class FixedClock final : public Clock
{
public:
    QDate date = QDate(2026, 12, 31);
    QTime time = QTime(20, 15, 0);
    QDate today() const override { return date; }
    QTime now() const override { return time; }
};

// Records the programs it is asked to start instead of starting them.
class RecordingShell final : public Shell
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<Started> started;
    bool succeeds = true;
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        started.append({program, arguments, workingFolder});
        return succeeds;
    }
};

FixedClock& installFixedClock();
RecordingShell& installRecordingShell();
