#pragma once

// register<Name>Screens() of each subsystem, generated from the build's list.
#include "SubsystemScreens.h"

// The screens of start-up itself.
void registerCoreScreens();

// Start-up's screens and every subsystem's; the program calls it once.
void registerAllScreens();
