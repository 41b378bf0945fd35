#pragma once

#include "Form.h"
#include "LoginModel.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login: a name and a six-digit password. A successful login opens the
// splash; cancelling, or a third failure, ends the program.
class frmLogin : public Form
{
    Q_OBJECT
public:
    static constexpr int NameLength = 10;
    static constexpr int PasswordLength = 6;

    frmLogin();

    int failures() const { return m_model.failures(); }

public slots:
    void LoginAttempt();

protected:
    void activated() override;
    bool handleKey(QKeyEvent* event) override;
    bool usesEnter() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Leaving
    {
        Cancel,
        LoggedIn
    };

    void passwordLeft(Qt::FocusReason reason);
    void clearBoxes();

    QLabel* m_lblUsuario;
    QLabel* m_lblSenha;
    QLineEdit* m_txtUsuario;
    QLineEdit* m_txtSenha;
    QPushButton* m_cmdConfirma;
    QPushButton* m_cmdCancela;

    LoginModel m_model;
    Leaving m_leaving = Leaving::Cancel;
    bool m_attempting = false;
    bool m_closing = false;
};
