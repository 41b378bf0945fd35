/*
 * Builds the change-password window and leaves its rules to PasswordChange. The constructor reads
 * the user's number, name and administrator flag from m_change, so that member is made first, in
 * the initialiser list. Three digit-only boxes then go into m_boxes, and save() passes the three
 * texts on in the same order and returns the reply as it comes.
 */
#include "frmAlterarSenha.h"

#include "AppState.h"
#include "KeyFilters.h"
#include "SecurityLook.h"
#include "Users.h"

#include <QLabel>
#include <QLineEdit>

using namespace SecurityLook;

frmAlterarSenha::frmAlterarSenha(QWidget* opener) : EntryForm(opener), m_change(app().Database, app())
{
    setObjectName(QStringLiteral("frmAlterarSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setWindowFilter(KeyUpper);

    label(this, QStringLiteral("lblNumero"), QRect(12, 10, 36, 20), QStringLiteral("N.º"), true,
          Qt::AlignCenter);
    label(this, QStringLiteral("lblNome"), QRect(56, 10, 176, 20), QStringLiteral("Nome do Usuário"));
    const bool administrator = m_change.forAdministrator();
    lblIdUsuario = label(this, QStringLiteral("lblIdUsuario"), QRect(12, 32, 36, 24),
                         Users::idText(m_change.user()), true, Qt::AlignCenter);
    lblUsuario = label(this, QStringLiteral("lblUsuario"), QRect(56, 32, 176, 24), m_change.userName(), true);
    // palette() gives a read-only reference, so a copy is changed and set back on the label.
    for (QLabel* l : {lblIdUsuario, lblUsuario}) {
        QPalette colours = l->palette();
        colours.setColor(QPalette::WindowText, administrator ? Red : Blue);
        l->setPalette(colours);
        l->setFrameShape(QFrame::StyledPanel);
        l->setIndent(4);
    }

    label(this, QStringLiteral("lblSenhaAtual"), QRect(12, 66, 96, 20), QStringLiteral("Senha Atual"));
    label(this, QStringLiteral("lblNovaSenha"), QRect(116, 66, 96, 20), QStringLiteral("Nova Senha"));
    label(this, QStringLiteral("lblConfirmar"), QRect(220, 66, 96, 20), QStringLiteral("Confirmar"));
    // The order must follow PasswordChange::Box, whose values index the array below: Current is 0,
    // New is 1, Confirmation is 2.
    m_boxes = {passwordBox(this, QStringLiteral("txtSenhaAtual"), QRect(12, 88, 96, 24)),
               passwordBox(this, QStringLiteral("txtNovaSenha"), QRect(116, 88, 96, 24)),
               passwordBox(this, QStringLiteral("txtConfirmar"), QRect(220, 88, 96, 24))};
    for (QLineEdit* b : m_boxes)
        setBoxFilter(b, KeyDigits);
    setAutoAdvance(m_boxes[PasswordChange::Current]);
    setAutoAdvance(m_boxes[PasswordChange::New]);
    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);

    addButtons(QStringLiteral("CONFIRMAR ALTERAÇÃO DE SENHA"), 316, 124);
    // The 124 is the height also given to addButtons(); change both together. The width is the
    // right edge of the last box, 220 + 96 = 316, plus a margin of 12.
    setFixedSize(328, 124 + ButtonSize.height() + 10);
    m_boxes[0]->setFocus();
}

SecurityReply frmAlterarSenha::save(const QString& current, const QString& password,
                                    const QString& confirmation)
{
    return m_change.save(current, password, confirmation);
}
