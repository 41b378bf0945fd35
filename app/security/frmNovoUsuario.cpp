/*
 * Builds the new-user window around a NewUserEntry, which supplies the slot, the caption and
 * whether the user is the administrator. These are read once, while the window is built. save()
 * passes the name and both passwords to the entry and returns its reply as it comes.
 */
#include "frmNovoUsuario.h"

#include "AppState.h"
#include "KeyFilters.h"
#include "SecurityLook.h"
#include "Users.h"

#include <QLabel>
#include <QLineEdit>

using namespace SecurityLook;

frmNovoUsuario::frmNovoUsuario(QWidget* opener) : EntryForm(opener), m_entry(app().Database, app())
{
    setObjectName(QStringLiteral("frmNovoUsuario"));
    setWindowTitle(m_entry.caption());
    setWindowFilter(KeyUpper);

    label(this, QStringLiteral("lblNumero"), QRect(12, 10, 36, 20), QStringLiteral("N.º"), true,
          Qt::AlignCenter);
    lblIdUsuario = label(this, QStringLiteral("lblIdUsuario"), QRect(12, 32, 36, 24),
                         Users::idText(m_entry.slot()), true, Qt::AlignCenter);
    QPalette colours = lblIdUsuario->palette();
    colours.setColor(QPalette::WindowText, m_entry.forAdministrator() ? Red : Blue);
    lblIdUsuario->setPalette(colours);
    lblIdUsuario->setFrameShape(QFrame::StyledPanel);

    label(this, QStringLiteral("lblNome"), QRect(56, 10, 124, 20), QStringLiteral("Nome do Usuário"));
    label(this, QStringLiteral("lblSenha"), QRect(188, 10, 72, 20), QStringLiteral("Senha"));
    label(this, QStringLiteral("lblConfirmar"), QRect(268, 10, 72, 20), QStringLiteral("Confirmar"));
    // The order must follow NewUserEntry::Box, whose values index the array below. The 10 equals
    // frmLogin::NameLength; a longer name could not be typed at the login.
    m_boxes = {box(this, QStringLiteral("txtUsuario"), QRect(56, 32, 124, 24), 10),
               passwordBox(this, QStringLiteral("txtSenha"), QRect(188, 32, 72, 24)),
               passwordBox(this, QStringLiteral("txtConfirmar"), QRect(268, 32, 72, 24))};
    // The login filters names the same way, so a name typed as ANA1 becomes ANA* in both places
    // and still matches.
    setBoxFilter(m_boxes[NewUserEntry::Name], KeyUserName);
    setBoxFilter(m_boxes[NewUserEntry::Password], KeyDigits);
    setBoxFilter(m_boxes[NewUserEntry::Confirmation], KeyDigits);
    // The password has a fixed length and can move on by itself; a name can end at any length.
    setAutoAdvance(m_boxes[NewUserEntry::Password]);
    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);

    addButtons(QStringLiteral("CONFIRMAR CADASTRO"), 340, 68);
    setFixedSize(352, 68 + ButtonSize.height() + 10);
    m_boxes[0]->setFocus();
}

SecurityReply frmNovoUsuario::save(const QString& name, const QString& password, const QString& confirmation)
{
    return m_entry.save(name, password, confirmation);
}
