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

    // Without a window manager (a kiosk) nobody gives the keyboard to another
    // window when the active one closes; from this call on, the window that
    // was active before it gets it back. Harmless where a manager does it.
    static void keepKeyboardFocus();

    // Title shown by a message box without one of its own.
    static void setDefaultTitle(std::function<QString()> title);
    static QString defaultTitle();
};
