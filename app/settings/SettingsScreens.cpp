#include "Navigator.h"
#include "Screens.h"
#include "frmBackUp.h"
#include "frmFerramentas.h"
#include "frmFolhaRecuperacao.h"
#include "frmParametros.h"
#include "frmZentrim.h"

void registerSettingsScreens()
{
    registerForm<frmFerramentas>(Screen::Ferramentas);
    registerForm<frmParametros>(Screen::Parametros);
    registerForm<frmBackUp>(Screen::BackUp);
    registerForm<frmZentrim>(Screen::Zentrim);
    registerForm<frmFolhaRecuperacao>(Screen::FolhaRecuperacao);
}
