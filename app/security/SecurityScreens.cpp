#include "Screens.h"

#include "Navigator.h"
#include "frmAreaRestrita.h"
#include "frmLogin.h"

void registerSecurityScreens()
{
    Navigator::registerScreen(Screen::Login, [](QWidget*) {
        auto* login = new frmLogin;
        login->showScreen();
        return login;
    });
    Navigator::registerScreen(Screen::AccessDenied, [](QWidget* opener) {
        auto* notice = new frmAreaRestrita(opener);
        notice->show();
        return notice;
    });
}
