#include "Navigator.h"
#include "Screens.h"

void registerTillScreens()
{
}
