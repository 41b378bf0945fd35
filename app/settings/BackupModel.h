#pragma once

#include "AppState.h"
#include "Notice.h"
#include "Recovery.h"
#include "Volumes.h"

#include <QString>
#include <optional>

// The rules of the backup screen, without its widgets: the backup copy of
// the database in a volume's root folder, and putting it back. It works on
// the application's database, which is open again after every action.
class BackupModel
{
public:
    // The database, the file it opens again, its key and spare copy (from
    // the configuration), and where the map hears that the data changed.
    // The configuration is written when a new recovery sheet is made; user
    // is who the audit trail names for a copy or a restore.
    BackupModel(Database& db, const QString& path, Config& config, MapRequests& requests,
                const UserContext& user)
        : m_db(db), m_path(path), m_config(config), m_requests(requests), m_user(user)
    {
    }

    // What the backup screen tells after an action: the information icon
    // when it was done, the warning when not. No volume chosen is a warning.

    // Writes the volume's "dados.mdb", replacing an older copy.
    Notice Save(const std::optional<Volume>& volume);
    // Puts the volume's "dados.mdb" in place of the database, the one it
    // replaces kept with the date in its name beside FallbackDatabase; where
    // there is no database file yet, the copy becomes it.
    Notice Restore(const std::optional<Volume>& volume);
    // How many of those copies are kept, the oldest removed first.
    static constexpr int KeptCopies = 5;
    // On leaving the screen: the database must be open, if need be on the
    // spare copy kept before the restore. A notice when it could not be.
    std::optional<Notice> Close();

    bool restored() const { return m_restored; }

    // False where a server keeps the data: it backs them up itself, and
    // there is no file here to copy or put back.
    static bool offered(const Database& db);

    static QString savedText() { return QStringLiteral("Backup efetuado com sucesso!"); }
    // After savedText() where the configuration has no recovery key yet.
    static QString withoutKeyText()
    {
        return QStringLiteral("\n\nEsta cópia só abre neste computador: ainda não há folha de recuperação. "
                              "Tecle F3 para gerá-la e faça a cópia de novo.");
    }
    static QString restoredText() { return QStringLiteral("Backup Restaurado com sucesso"); }
    // Where the database it replaced went, after restoredText().
    static QString keptText(const QString& file)
    {
        return QStringLiteral("\n\nO banco de dados substituído foi guardado em:\n") + file;
    }
    // One line for a copy that does not open or fails its check, whatever
    // the engine said (that goes to the log).
    static QString damagedText(const QString& file)
    {
        return QStringLiteral("O arquivo ") + file +
               QStringLiteral(" não é uma cópia de segurança deste sistema, está danificado ou tem outra "
                              "senha.\nNada foi alterado.");
    }
    // Asked when the copy is another machine's (or of a key since replaced).
    static QString codePrompt()
    {
        return QStringLiteral("Esta cópia foi feita em outro computador. Digite o código de recuperação da "
                              "folha de recuperação (%1 letras e números):")
            .arg(Recovery::CodeLength);
    }
    static QString wrongCodeText()
    {
        return QStringLiteral("O código de recuperação não abre esta cópia: confira a folha (a de quando a "
                              "cópia foi feita).\nNada foi alterado.");
    }
    static QString cancelledText() { return QStringLiteral("Restauração cancelada. Nada foi alterado."); }
    // After restoredText() for a copy opened with the code.
    static QString sameCodeText()
    {
        return QStringLiteral(
            "\n\nO mesmo código de recuperação vale para as cópias feitas daqui em diante.");
    }
    static QString notFoundText() { return QStringLiteral("Arquivo não encontrado no drive selecionado"); }
    // What to do instead where the backup is not offered.
    static QString serverText()
    {
        return QStringLiteral(
            "Os dados estão no servidor: a cópia de segurança e a restauração são feitas no "
            "próprio servidor (pg_dump e pg_restore), como explica o README.");
    }

private:
    // The row of the audit trail a copy or a restore leaves; a failure to
    // write it does not undo what was done.
    void audit(const QString& action, const QString& file);

    // The key that opens a copy: this machine's, the one its backups are
    // written with, or what the owner's code unwraps from beside the copy.
    struct CopyKey
    {
        QString password;
        QString code; // typed: the copy is another machine's
        QString supplierAccessCode;
        std::optional<Notice> refusal;
    };
    CopyKey keyOf(const QString& file);
    // The configuration takes what the code opened: the restaurant's
    // supplier code, and the code itself for the next copies. Empty or what
    // could not be written.
    QString adopt(const CopyKey& key);

    // The copy at file as the database, where there was none.
    Notice install(const QString& file, const CopyKey& key);
    // Opens the database again when an earlier failure left it closed.
    void ensureOpen();

    bool offered() const { return offered(m_db); }

    Database& m_db;
    const QString m_path;
    Config& m_config;
    MapRequests& m_requests;
    const UserContext& m_user;
    bool m_restored = false;
    // The replaced database's copy, the last resort of Close().
    QString m_kept;
};
