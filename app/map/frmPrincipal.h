#pragma once

#include "Form.h"
#include "Navigator.h"

// The table map: the program's main window.
class frmPrincipal : public Form, public TableMap
{
    Q_OBJECT
public:
    frmPrincipal();
    ~frmPrincipal() override;

    void ShowTableOpen(int table) override;
    void ShowTableFree(int table) override;
    void ShowUserName(const QString& name, bool administrator) override;

protected:
    void activated() override;
    void closeEvent(QCloseEvent* event) override;
};
