#pragma once

#include "AppState.h"
#include "Form.h"

#include <array>

class PictureButton;

// The tools window: security or the change of one's own password, the
// backup screen, a new recovery sheet and the parameters screen. It opens none of them: it leaves
// the choice for the table map and closes. Where the data is on a server
// the backup is not offered: it says what to do instead and stays.
class frmFerramentas : public Form
{
    Q_OBJECT
public:
    explicit frmFerramentas(QWidget* opener);

    void load();
    // Button 0 to 5 (4, the change of password, counts as 0; 5 is the
    // recovery sheet).
    void choose(int button);

protected:
    bool handleKey(QKeyEvent* event) override;

private:
    void buildWidgets();

    std::array<PictureButton*, 6> imgBotao{};
};
