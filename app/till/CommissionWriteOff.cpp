#include "CommissionWriteOff.h"

#include "AppState.h"
#include "DarBaixaModel.h"
#include "Form.h"
#include "frmDarBaixa.h"

void OpenCommissionWriteOff(const TillSelection& selection, std::function<void()> repaint, QWidget* till,
                            std::function<TillSelection()> relist)
{
    if (const std::optional<Notice> refused = WriteOffRefusal(selection, app())) {
        Form::tell(*refused);
        return;
    }
    auto* screen = new frmDarBaixa(till, selection, std::move(repaint), std::move(relist));
    screen->load();
    // Disables the till until the screen closes.
    screen->showScreen();
}
