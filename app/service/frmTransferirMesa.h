#pragma once

#include "Form.h"
#include "TransferModel.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class PictureButton;

// Moves the open order of the table the table screen handed over to
// another table, drawn from its TransferModel. Opened by the map when a
// transfer was asked for; closing clears the request.
class frmTransferirMesa : public Form
{
    Q_OBJECT
public:
    explicit frmTransferirMesa(QWidget* opener);

    void load();
    const TransferModel& model() const { return m_model; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void targetEdited(const QString& text);
    void targetLeft();
    void showTarget();
    void drawTarget();
    void drawChoice();
    void ConfirmTransfer();
    // Tells the outcome's notice and puts its text in the box; true when
    // the operation was done.
    bool settle(const Outcome& outcome);

    TransferModel m_model;

    QLabel* lblidMesa = nullptr;
    QLineEdit* txtidMesa = nullptr;
    std::array<QLabel*, 2> lblIdGarcom{};
    std::array<QRadioButton*, 2> optGarcom{};
    std::array<QLabel*, 2> lblComissao{};
    std::array<PictureButton*, 2> imgBotao{};
};
