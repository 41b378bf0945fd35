#include "Screens.h"

#include "Navigator.h"
#include "frmSplash.h"

void registerCoreScreens()
{
    Navigator::registerScreen(Screen::Splash, [](QWidget*) {
        auto* splash = new frmSplash;
        splash->show();
        return splash;
    });
}
