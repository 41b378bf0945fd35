#pragma once

#include "AuditModel.h"
#include "Form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

// The audit trail as its AuditModel lists it: the filters on top, the rows,
// the totals per user, and F1 prints it all. Opened from the till (F9).
class frmAuditoria : public Form
{
    Q_OBJECT
public:
    explicit frmAuditoria(QWidget* till);

    const AuditModel& model() const { return m_model; }
    // Refreshes with the boxes as they are; what went wrong is told.
    void refresh();
    void print();

protected:
    bool handleKey(QKeyEvent* event) override;

private:
    void buildWidgets();
    void draw();

    AuditModel m_model;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QLineEdit* txtHoraInicio = nullptr;
    QLineEdit* txtHoraFim = nullptr;
    QLineEdit* txtIdUsuario = nullptr;
    QLineEdit* txtIdMesa = nullptr;
    QComboBox* cboAcao = nullptr;
    QTableWidget* grdAuditoria = nullptr;
    QTableWidget* grdTotais = nullptr;
    QLabel* lblTitulo = nullptr;
};

// F9 on the till: refused with its message to all but the administrator,
// else the screen opens over the till.
void OpenAuditTrail(QWidget* till);
