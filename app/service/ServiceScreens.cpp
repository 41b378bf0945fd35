#include "AppState.h"
#include "Navigator.h"
#include "Screens.h"
#include "frmMesa.h"
#include "frmTransferirMesa.h"

void registerServiceScreens()
{
    registerForm<frmMesa>(Screen::Mesa,
                          [](QWidget* opener) { return new frmMesa(app().CurrentTable, opener); });
    registerForm<frmTransferirMesa>(Screen::TransferirMesa);
}
