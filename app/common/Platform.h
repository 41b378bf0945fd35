#pragma once

#include "Clock.h"
#include "Dialogs.h"
#include "Shell.h"

#include <functional>
#include <memory>

// The platform services every screen reaches: dialogs, clock, shell.
// The Qt implementations are installed on first use; tests install their own.
class Platform
{
public:
    static Dialogs& dialogs();
    static Clock& clock();
    static Shell& shell();

    static void setDialogs(std::unique_ptr<Dialogs> dialogs);
    static void setClock(std::unique_ptr<Clock> clock);
    static void setShell(std::unique_ptr<Shell> shell);

    // Starts the program's keyboard queue (TypeAhead) now rather than with
    // the first screen: keys typed at the splash wait for the map, and
    // without a window manager (a kiosk) the window in front always has the
    // keyboard. Harmless where a manager hands it out.
    static void keepKeyboardFocus();

    // Title shown by a message box without one of its own.
    static void setDefaultTitle(std::function<QString()> title);
    static QString defaultTitle();
};
