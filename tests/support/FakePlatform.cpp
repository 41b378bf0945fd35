#include "FakePlatform.h"

#include "Platform.h"

FixedClock& installFixedClock()
{
    auto clock = std::make_unique<FixedClock>();
    FixedClock& ref = *clock;
    Platform::setClock(std::move(clock));
    return ref;
}

RecordingShell& installRecordingShell()
{
    auto shell = std::make_unique<RecordingShell>();
    RecordingShell& ref = *shell;
    Platform::setShell(std::move(shell));
    return ref;
}
