#pragma once

#include "Notice.h"
#include "Volumes.h"

#include <QString>
#include <optional>

// The rules of the backup screen, without its widgets: the backup copy of
// the database in a volume's root folder, and putting it back. It works on
// the application's database, which is open again after every action.
class BackupModel
{
public:
    // What the backup screen tells after an action: the information icon
    // when it was done, the warning when not. No volume chosen is a warning.

    // Writes the volume's "dados.mdb", replacing an older copy.
    Notice Save(const std::optional<Volume>& volume);
    // Puts the volume's "dados.mdb" in place of the database.
    Notice Restore(const std::optional<Volume>& volume);
    // On leaving the screen: the database must be open, if need be on the
    // spare copy kept before the restore. A notice when it could not be.
    std::optional<Notice> Close();

    bool restored() const { return m_restored; }

    static QString savedText() { return QStringLiteral("Backup efetuado com sucesso!"); }
    static QString restoredText() { return QStringLiteral("Backup Restaurado com sucesso"); }
    static QString notFoundText() { return QStringLiteral("Arquivo não encontrado no drive selecionado"); }

private:
    // Opens the database again when an earlier failure left it closed.
    void ensureOpen();

    bool m_restored = false;
};
