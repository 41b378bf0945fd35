#include "Navigator.h"
#include "Screens.h"
#include "frmCaixa.h"

void registerTillScreens()
{
    registerForm<frmCaixa>(Screen::Caixa);
}
