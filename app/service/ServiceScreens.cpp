#include "AppState.h"
#include "DbError.h"
#include "Navigator.h"
#include "Platform.h"
#include "Screens.h"
#include "frmMesa.h"

void registerServiceScreens()
{
    Navigator::registerScreen(Screen::Mesa, [](QWidget* opener) -> QWidget* {
        auto* mesa = new frmMesa(app().CurrentTable, opener);
        try {
            mesa->load();
        } catch (const DbError& error) {
            // The map stays as it was: nothing opened.
            delete mesa;
            Platform::dialogs().information(QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n") +
                                            error.numbered());
            return nullptr;
        }
        mesa->showScreen();
        return mesa;
    });
}
