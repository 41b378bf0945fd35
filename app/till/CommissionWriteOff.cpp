#include "CommissionWriteOff.h"

#include "AppState.h"
#include "DarBaixaModel.h"
#include "Platform.h"
#include "frmDarBaixa.h"

void OpenCommissionWriteOff(const TillSelection& selection, std::function<void()> repaint, QWidget* till,
                            std::function<TillSelection()> relist)
{
    if (const std::optional<WriteOffNotice> refused = WriteOffRefusal(selection, app())) {
        Platform::dialogs().information(refused->text, refused->title);
        return;
    }
    auto* screen = new frmDarBaixa(till, selection, std::move(repaint), std::move(relist));
    screen->load();
    // Disables the till until the screen closes.
    screen->showScreen();
}
