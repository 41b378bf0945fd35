#include "Screens.h"

#include "Navigator.h"
#include "frmAreaRestrita.h"
#include "frmLogin.h"

void registerSecurityScreens()
{
    registerForm<frmLogin>(Screen::Login);
    // The opener is the table screen the notice may have to enable again.
    registerForm<frmAreaRestrita>(Screen::AccessDenied);
}
