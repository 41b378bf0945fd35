#pragma once

#include "Form.h"
#include "WaiterList.h"

#include <array>

class QDateEdit;
class QLineEdit;
class PictureButton;

// The 25 waiters drawn from their WaiterList: the window shows the rows
// and the commission period, hands typing, keys and focus changes to the
// list and shows its messages.
class frmGarcons : public Form
{
    Q_OBJECT
public:
    static constexpr int Rows = WaiterList::Rows;

    explicit frmGarcons(QWidget* opener);

    // Reads the waiters, their open tables and today's commissions. Then showScreen().
    void load();

    const WaiterList& list() const { return m_list; }

protected:
    void activated() override;
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void draw();
    QLineEdit* boxAt(const BoxRef& ref) const;
    void follow(const Reply& reply);
    void cpfChanged(int row);
    void periodChanged();
    void DeleteWaiter();
    void button(int i);

    WaiterList m_list;

    std::array<QLineEdit*, Rows> txtIdGarcom{};
    std::array<QLineEdit*, Rows> txtNome{};
    std::array<QLineEdit*, Rows> txtCPF{};
    std::array<QLineEdit*, Rows> txtTelefone{};
    std::array<QLineEdit*, Rows> txtComissao{};
    std::array<QLineEdit*, Rows> txtMesas{};
    std::array<QDateEdit*, 2> cboData{};
    std::array<PictureButton*, 2> imgBotao{};
    bool m_loading = false;
    bool m_closing = false;
};
