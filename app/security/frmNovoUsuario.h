#pragma once

#include "EntryForm.h"
#include "UserEntry.h"

class QLabel;

// A name and a six-digit password for the slot the security screen chose;
// the first slot is the administrator.
class frmNovoUsuario : public EntryForm
{
    Q_OBJECT
public:
    explicit frmNovoUsuario(QWidget* opener);

    const NewUserEntry& entry() const { return m_entry; }

protected:
    SecurityReply save(const QString& name, const QString& password, const QString& confirmation) override;

private:
    NewUserEntry m_entry;
    QLabel* lblIdUsuario = nullptr;
};
