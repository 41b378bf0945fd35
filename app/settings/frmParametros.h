#pragma once

#include "Form.h"
#include "ParametersModel.h"

#include <array>

class QLineEdit;
class QRadioButton;
class PictureButton;
class PixFrame;

class StationsFrame;

// The business settings: the bill's name, address and phrases, its margin
// and blank lines, the service and cover charges and the map's picture set.
// Every way of closing saves; there is no cancel.
class frmParametros : public Form
{
    Q_OBJECT
public:
    explicit frmParametros(QWidget* opener);

    void load();
    // The boxes as they are now.
    ParameterBoxes boxes() const;
    const StationsFrame* stations() const { return m_stations; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void LoadParameters();
    void SaveParameters();
    void showBoxes(const ParameterBoxes& b);
    void businessNameLeft();
    // False, with the refusal said and the box taken back, when the cover box cannot be stored.
    bool coverAccepted();

    QLineEdit* txtNomeFantasia = nullptr;
    QLineEdit* txtEndereco1 = nullptr;
    QLineEdit* txtEndereco2 = nullptr;
    QLineEdit* txtFrase1 = nullptr;
    QLineEdit* txtFrase2 = nullptr;
    QLineEdit* txtMargemEsquerda = nullptr;
    QLineEdit* txtLinhasBranco = nullptr;
    QLineEdit* txtPercGarcom = nullptr;
    QLineEdit* txtPercCover = nullptr;
    std::array<QRadioButton*, 2> opt{};
    PixFrame* m_pix = nullptr;
    PictureButton* imgBotao0 = nullptr;
    StationsFrame* m_stations = nullptr;
    bool m_saved = false;
};
