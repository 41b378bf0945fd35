#pragma once

#include "Form.h"
#include "ProductRegister.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class PictureButton;

// The product catalogue drawn from its ProductRegister: the window shows
// the 50 rows of the half-page, hands typing, keys and focus changes to
// the register and shows its messages.
class frmProdutos : public Form
{
    Q_OBJECT
public:
    static constexpr int Rows = ProductRegister::Rows;

    explicit frmProdutos(QWidget* opener);

    // Reads the groups and the first half-page. Then showScreen().
    void load();

    const ProductRegister& catalogue() const { return m_register; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void draw();
    QLineEdit* boxAt(const BoxRef& ref) const;
    // The row whose stock box w is; -1 for any other widget.
    int stockRowOf(const QWidget* w) const;
    void follow(const Reply& reply);
    // Runs work that reaches the database; false after showing its failure.
    bool run(const std::function<void()>& work);

    void sortBy(ProductRegister::Order order);
    void turnPage(bool next);
    void adjustStock(int row, QChar sign);
    void DeleteProduct();
    void OpenCalculator();
    void PrintStock();
    void button(int i);

    ProductRegister m_register;

    std::array<QLineEdit*, Rows> txtIdProduto{};
    std::array<QLineEdit*, Rows> txtDescricao{};
    std::array<QLineEdit*, Rows> txtPreco{};
    std::array<QLineEdit*, Rows> txtEstoque{};
    std::array<QLineEdit*, Rows> txtVendas{};
    QLabel* lblDigito = nullptr;
    QLabel* lblGrupo = nullptr;
    QLabel* lblCadastrados = nullptr;
    QLabel* lblPagina = nullptr;
    QLabel* lblOrdem = nullptr;
    std::array<PictureButton*, 8> imgBotao{};
    std::array<PictureButton*, 4> imgSeta{};
    QPushButton* Command1 = nullptr;
    bool m_closing = false;
};
