#pragma once

#include "DarBaixaModel.h"
#include "Form.h"

#include <array>
#include <functional>

class PictureButton;

// Writes off the waiter or cover commissions of the records the till lists
// and prints their receipt, drawn from its DarBaixaModel. The till stays
// disabled under it; repaint redraws the till's list after a write-off,
// relist reads it anew when another terminal changed the records under it.
class frmDarBaixa : public Form
{
    Q_OBJECT
public:
    frmDarBaixa(QWidget* till, const TillSelection& selection, std::function<void()> repaint,
                std::function<TillSelection()> relist = {});

    void load();
    const DarBaixaModel& model() const { return m_model; }

protected:
    bool handleKey(QKeyEvent* event) override;

private:
    void buildWidgets();
    void WriteOffCommissions();
    void PrintCommissionReceipt();

    DarBaixaModel m_model;
    std::function<void()> m_repaint;
    std::function<TillSelection()> m_relist;

    std::array<PictureButton*, 3> imgBotao{};
};
