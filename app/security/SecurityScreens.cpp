#include "Screens.h"

#include "Navigator.h"
#include "frmAlterarSenha.h"
#include "frmAreaRestrita.h"
#include "frmLogin.h"
#include "frmNovoUsuario.h"
#include "frmSeguranca.h"

void registerSecurityScreens()
{
    registerForm<frmLogin>(Screen::Login);
    // The opener is the table screen the notice may have to enable again.
    registerForm<frmAreaRestrita>(Screen::AccessDenied);
    registerForm<frmSeguranca>(Screen::Seguranca);
    registerForm<frmNovoUsuario>(Screen::NovoUsuario);
    registerForm<frmAlterarSenha>(Screen::AlterarSenha);
}
