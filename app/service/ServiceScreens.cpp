#include "AppState.h"
#include "Navigator.h"
#include "Screens.h"
#include "frmMesa.h"

void registerServiceScreens()
{
    registerForm<frmMesa>(Screen::Mesa, [](QWidget* opener) { return new frmMesa(app().CurrentTable, opener); });
}
