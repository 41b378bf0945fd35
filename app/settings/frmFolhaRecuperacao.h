#pragma once

#include "Form.h"
#include "RecoverySheetModel.h"

#include <array>

class PictureButton;
class QLabel;

// The recovery sheet, made when the window opens: at the first start, or
// from the tools window and the backup screen at any time. F1 prints it.
class frmFolhaRecuperacao : public Form
{
    Q_OBJECT
public:
    explicit frmFolhaRecuperacao(QWidget* opener);

    void load();
    void Print();
    const RecoverySheetModel& model() const { return m_model; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();

    RecoverySheetModel m_model;
    QLabel* lblFolha = nullptr;
    std::array<PictureButton*, 2> imgBotao{};
    // Opened by the start, which goes on once it closes.
    bool m_atStart = false;
    bool m_closed = false;
};
