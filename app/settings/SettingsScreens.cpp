#include "Navigator.h"
#include "Screens.h"

void registerSettingsScreens()
{
}
