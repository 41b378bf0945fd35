#include "Navigator.h"
#include "Screens.h"
#include "frmGarcons.h"
#include "frmGrupos.h"
#include "frmProdutos.h"

void registerCatalogueScreens()
{
    registerForm<frmGarcons>(Screen::Garcons);
    registerForm<frmGrupos>(Screen::Grupos);
    registerForm<frmProdutos>(Screen::Produtos);
}
