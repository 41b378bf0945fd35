#pragma once

#include "Form.h"
#include "TillModel.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class PictureButton;
class TillTable;

// The till screen: the cash movement ("Controle do Caixa") and the product
// sales ("Vendas de Produtos") of a period, drawn from a TillModel. The
// window passes on what is typed and clicked and shows the model's boxes.
class frmCaixa : public Form
{
    Q_OBJECT
public:
    explicit frmCaixa(QWidget* opener);

    // Today's lists; then showScreen().
    void load();

    TillModel& model() { return m_model; }

    void ShowTillMode();
    void ShowProductSalesMode();

protected:
    void activated() override;
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void buildCashFilters();
    void buildPaymentTotals();
    void drawPaymentTotals();
    void buildProductFilters();
    void connectInputs();
    void showMode(bool cash);
    void putInputs();
    void drawCash();
    void drawProducts();
    void typed(QLineEdit* box, TillModel::Box which);
    void button(int i);
    void print();
    void deleteRecords();
    void writeOff();

    TillModel m_model;
    bool m_putting = false;

    std::array<PictureButton*, 2> imgAba{};
    std::array<QLabel*, 2> lblAba{};
    QLabel* lblTituloCaixa = nullptr;
    QLabel* lblTituloProdutos = nullptr;
    QTableView* dbgCaixa = nullptr;
    QTableView* dbgProdutos = nullptr;
    TillTable* datCaixa = nullptr;
    TillTable* datProdutos = nullptr;
    QWidget* fraTotais = nullptr;
    std::array<QLabel*, 5> lblTotal{};
    // By payment type, then the change and the cash the drawer should hold.
    QWidget* fraPagamentos = nullptr;
    std::array<QLabel*, PaymentTypes::Count + 2> lblFormaPagamento{};
    std::array<QLabel*, PaymentTypes::Count + 2> lblPagamento{};
    QGroupBox* fraPesquisa = nullptr;
    QGroupBox* fraPesquisaProdutos = nullptr;
    std::array<QDateEdit*, 2> cboData{};
    std::array<QDateEdit*, 2> cboDataProdutos{};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* txtIdPedido = nullptr;
    QLineEdit* txtIdMesa = nullptr;
    QLineEdit* txtIdGarcom = nullptr;
    QLineEdit* txtIdUsuario = nullptr;
    std::array<QRadioButton*, 3> optGarcom{};
    QCheckBox* chkOrdenar = nullptr;
    std::array<PictureButton*, 6> imgBotao{};
};
