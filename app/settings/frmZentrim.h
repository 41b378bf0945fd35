#pragma once

#include "Form.h"

class QLineEdit;

// The supplier's name and phone printed at the foot of every bill; opened
// only by the access code typed on the table map. Closing saves.
class frmZentrim : public Form
{
    Q_OBJECT
public:
    explicit frmZentrim(QWidget* opener);

    void load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();

    QLineEdit* txtFabricante = nullptr;
    QLineEdit* txtFoneFabricante = nullptr;
    bool m_saved = false;
};
