#include "Screens.h"

#include "Navigator.h"
#include "frmSplash.h"

void registerCoreScreens()
{
    registerForm<frmSplash>(Screen::Splash);
}
