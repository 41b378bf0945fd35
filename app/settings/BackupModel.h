#pragma once

#include "AppState.h"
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
    // The database, the file it opens again, its key and spare copy (from
    // the configuration), and where the map hears that the data changed.
    BackupModel(Database& db, const QString& path, const Config& config, MapRequests& requests)
        : m_db(db), m_path(path), m_config(config), m_requests(requests)
    {
    }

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

    // False where a server keeps the data: it backs them up itself, and
    // there is no file here to copy or put back.
    static bool offered(const Database& db);

    static QString savedText() { return QStringLiteral("Backup efetuado com sucesso!"); }
    static QString restoredText() { return QStringLiteral("Backup Restaurado com sucesso"); }
    static QString notFoundText() { return QStringLiteral("Arquivo não encontrado no drive selecionado"); }
    // What to do instead where the backup is not offered.
    static QString serverText()
    {
        return QStringLiteral(
            "Os dados estão no servidor: a cópia de segurança e a restauração são feitas no "
            "próprio servidor (pg_dump e pg_restore), como explica o README.");
    }

private:
    // Opens the database again when an earlier failure left it closed.
    void ensureOpen();

    bool offered() const { return offered(m_db); }

    Database& m_db;
    const QString m_path;
    const Config& m_config;
    MapRequests& m_requests;
    bool m_restored = false;
};
