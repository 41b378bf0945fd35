#pragma once

#include "Form.h"

// The keys of the table map and of the other screens, in one page.
class frmAjuda : public Form
{
    Q_OBJECT
public:
    explicit frmAjuda(QWidget* opener);
};
