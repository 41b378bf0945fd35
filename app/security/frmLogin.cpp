#include "frmLogin.h"

#include "AppState.h"
#include "KeyFilters.h"
#include "Navigator.h"
#include "Platform.h"
#include "Startup.h"
#include "TypeAhead.h"
#include "Users.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin() : Form(nullptr), m_model(app().Database, Platform::clock(), app())
{
    WaitCursor wait;
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Sistema de segurança"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    m_lblUsuario = new QLabel(QStringLiteral("Nome do Usuário"), this);
    m_lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    m_txtUsuario = new QLineEdit(this);
    m_txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    m_txtUsuario->setMaxLength(NameLength);
    m_lblUsuario->setBuddy(m_txtUsuario);

    m_lblSenha = new QLabel(QStringLiteral("Senha"), this);
    m_lblSenha->setObjectName(QStringLiteral("lblSenha"));
    m_txtSenha = new QLineEdit(this);
    m_txtSenha->setObjectName(QStringLiteral("txtSenha"));
    m_txtSenha->setMaxLength(PasswordLength);
    m_txtSenha->setEchoMode(QLineEdit::Password);
    m_txtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_lblSenha->setBuddy(m_txtSenha);

    m_cmdConfirma = new QPushButton(QStringLiteral("Confirma"), this);
    m_cmdConfirma->setObjectName(QStringLiteral("cmdConfirma"));
    m_cmdCancela = new QPushButton(QStringLiteral("Cancela"), this);
    m_cmdCancela->setObjectName(QStringLiteral("cmdCancela"));
    // A click must not take the focus from the password box: that would run
    // a login before the click itself (twice for Confirma, one for Cancela).
    for (QPushButton* b : {m_cmdConfirma, m_cmdCancela}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }

    setBoxFilter(m_txtUsuario, KeyUserName);
    setBoxFilter(m_txtSenha, KeyDigits);
    // The sixth digit leaves the box, and leaving it with six digits is an attempt.
    setAutoAdvance(m_txtSenha);
    connect(m_cmdConfirma, &QPushButton::clicked, this, &frmLogin::LoginAttempt);
    connect(m_cmdCancela, &QPushButton::clicked, this, &QWidget::close);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(10);
    fields->addWidget(m_lblUsuario, 0, 0);
    fields->addWidget(m_txtUsuario, 0, 1);
    fields->addWidget(m_lblSenha, 1, 0);
    fields->addWidget(m_txtSenha, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdConfirma);
    buttons->addWidget(m_cmdCancela);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    setTabOrder(m_txtUsuario, m_txtSenha);
    m_txtUsuario->setFocus();
    setFixedSize(340, sizeHint().height());
    centreOnScreen(this);
}

void frmLogin::activated()
{
    m_model.readUsers();
}

void frmLogin::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (!event->spontaneous())
        m_model.readUsers();
}

bool frmLogin::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        LoginAttempt();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_txtUsuario->text().isEmpty() && !m_txtSenha->text().isEmpty())
            LoginAttempt();
        else
            focusNextChild();
        return true;
    default:
        return Form::handleKey(event);
    }
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter watches the whole application, the password box too.
    if (watched == m_txtSenha && event->type() == QEvent::FocusOut)
        passwordLeft(static_cast<QFocusEvent*>(event)->reason());
    return Form::eventFilter(watched, event);
}

void frmLogin::passwordLeft(Qt::FocusReason reason)
{
    // A message box or another program taking the window's focus is not
    // leaving the box; nor is the window closing.
    if (m_attempting || m_closing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (m_txtSenha->text().size() != PasswordLength)
        clearBoxes();
    else
        LoginAttempt();
}

void frmLogin::clearBoxes()
{
    m_txtUsuario->clear();
    m_txtSenha->clear();
}

void frmLogin::LoginAttempt()
{
    if (m_attempting || m_closing)
        return;
    m_attempting = true;
    AppState& s = app();
    m_leaving = Leaving::Cancel;
    s.CurrentUser = AppState::NobodyLoggedIn;
    const LoginModel::Attempt attempt = m_model.attempt(m_txtUsuario->text(), m_txtSenha->text());
    s.CurrentUser = attempt.user.value_or(AppState::NobodyLoggedIn);
    // Still attempting while the box is up and the boxes are emptied: the
    // focus they take from the password box is no leaving it.
    tell(attempt.notice);
    const bool refused = attempt.step == LoginModel::Attempt::Step::Refused;
    if (refused) {
        clearBoxes();
        m_txtUsuario->setFocus(Qt::OtherFocusReason);
    }
    m_attempting = false;
    if (refused)
        return;
    if (attempt.step == LoginModel::Attempt::Step::LoggedIn)
        m_leaving = Leaving::LoggedIn;
    close();
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    const bool first = !m_closing;
    m_closing = true;
    if (m_leaving == Leaving::LoggedIn) {
        // The splash is up before this window goes, and this one stays
        // until the splash has the keyboard: the keys typed after the
        // password are the splash's and the map's.
        if (first)
            Navigator::open(Screen::Splash);
        if (TypeAhead::instance().deferClose(this, event))
            return;
        Form::closeEvent(event);
        return;
    }
    Form::closeEvent(event);
    if (event->isAccepted() && first)
        Startup::EndFromLogin();
}
