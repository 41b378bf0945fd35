#include "Navigator.h"
#include "Screens.h"
#include "frmEstatisticas.h"

void registerStatisticsScreens()
{
    registerForm<frmEstatisticas>(Screen::Estatisticas);
}
