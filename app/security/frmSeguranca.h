#pragma once

#include "Form.h"
#include "Navigator.h"
#include "Rights.h"
#include "SecurityBoard.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class PictureButton;

// The security screen drawn from its SecurityBoard: the eleven users, the
// rights of users 1 to 10 as check boxes, adding and deleting users and the
// way to the change of password. With no users it goes straight to creating
// the administrator.
class frmSeguranca : public Form
{
    Q_OBJECT
public:
    static constexpr int Rows = SecurityBoard::Rows;

    explicit frmSeguranca(QWidget* opener);

    void load();
    // Shows the screen; with no users the add action runs at once.
    void showScreen();

    const SecurityBoard& board() const { return m_board; }
    // The objectName of user row's check box for right p (1-15).
    static QString tickName(int row, int p);

protected:
    void activated() override;
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void draw();
    void button(int i);
    void open(Screen screen);

    void AddUser();
    void ChangePassword();
    void DeleteUser();

    SecurityBoard m_board;
    std::array<QLabel*, Rows> lblIdUsuario{};
    std::array<QLineEdit*, Rows> txtUsuario{};
    std::array<std::array<QCheckBox*, Right::Count>, Rows> chkAutorizacao{};
    std::array<PictureButton*, 4> imgBotao{};
    bool m_closing = false;
};
