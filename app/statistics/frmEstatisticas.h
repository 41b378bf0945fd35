#pragma once

#include "Form.h"
#include "Statistics.h"

#include <QFont>
#include <array>

class QLabel;
class QTimer;
class PictureButton;

// The 80 tables ranked by consumption or by the time since their last
// item, drawn from a StatisticsModel; the time view is computed again at
// each change of minute.
class frmEstatisticas : public Form
{
    Q_OBJECT
public:
    explicit frmEstatisticas(QWidget* opener);

    void load();
    const StatisticsModel& model() const { return m_model; }

protected:
    bool handleKey(QKeyEvent* event) override;

private:
    void buildWidgets();
    void ShowConsumption();
    void ShowWaitTimes();
    void draw();
    void minuteWatch();

    StatisticsModel m_model;
    QLabel* lblTitulo = nullptr;
    std::array<QLabel*, Statistics::Ranks + 1> lblMesa{};
    std::array<QLabel*, Statistics::Ranks + 1> lblValor{};
    QFont m_valueFont;
    std::array<QWidget*, 2> imgBarra{};
    std::array<PictureButton*, 3> imgBotao{};
    QTimer* Timer1 = nullptr;
};
