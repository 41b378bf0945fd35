/*
 * Declares the change-password window, an entry form that keeps its own PasswordChange.
 */
#pragma once

#include "EntryForm.h"
#include "UserEntry.h"

class QLabel;

// The logged-in user replaces their own password.
class frmAlterarSenha : public EntryForm
{
    Q_OBJECT
public:
    explicit frmAlterarSenha(QWidget* opener);

    const PasswordChange& change() const { return m_change; }

protected:
    SecurityReply save(const QString& current, const QString& password, const QString& confirmation) override;

private:
    // Must be ready before the constructor body runs, which fills the labels from it.
    PasswordChange m_change;
    QLabel* lblIdUsuario = nullptr;
    QLabel* lblUsuario = nullptr;
};
