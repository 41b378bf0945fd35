#include "BackupModel.h"

#include "AppState.h"
#include "Backup.h"
#include "DbError.h"
#include "Platform.h"

#include <QDateTime>

#include <QFileInfo>

namespace {

// Why a file could not be written or read, for the user.
QString reason(const DbError& e)
{
    switch (Database::failureOf(e)) {
    case Database::Failure::DiskFull:
        return QStringLiteral("o disco está cheio");
    case Database::Failure::NotWritable:
        return QStringLiteral("o local não pode ser gravado (somente leitura, sem permissão ou removido)");
    default:
        return e.description();
    }
}

QString tail(const DbError& e)
{
    return QStringLiteral("\n\n") + e.numbered();
}

BackupNotice warning(const QString& text)
{
    return {BackupNotice::Icon::Warning, text};
}

BackupNotice notOffered()
{
    return {BackupNotice::Icon::Information, BackupModel::serverText()};
}

} // namespace

bool BackupModel::offered(const Database& db) { return db.capabilities().fileBackup; }

void BackupModel::ensureOpen()
{
    if (!m_db.isOpen())
        m_db.open(m_path, m_config.databasePassword);
}

BackupNotice BackupModel::Save(const Volume& volume)
{
    if (!offered())
        return notOffered();
    const QString file = Volumes::backupFile(volume);
    try {
        ensureOpen();
        Backup::copyTo(m_db, file, m_config.databasePassword, m_config.recoveryKey);
    } catch (const DbError& e) {
        return warning(QStringLiteral("Não foi possível gravar a cópia de segurança em ") + volume.root +
                       QStringLiteral(": ") + reason(e) +
                       QStringLiteral(".\nO banco de dados continua aberto.") + tail(e));
    }
    return {BackupNotice::Icon::Information, savedText()};
}

BackupNotice BackupModel::Restore(const Volume& volume)
{
    if (!offered())
        return notOffered();
    const QString file = Volumes::backupFile(volume);
    if (!QFileInfo(file).isFile())
        return warning(notFoundText());
    try {
        ensureOpen();
        m_kept = Backup::datedName(m_config.fallbackDatabase,
                                   QDateTime(Platform::clock().today(), Platform::clock().now()));
        Backup::restore(m_db, file, m_config.databasePassword, m_kept);
    } catch (const DbError& e) {
        if (!m_db.isOpen())
            return warning(
                QStringLiteral(
                    "A cópia de segurança foi copiada, mas o banco de dados não pôde ser aberto: ") +
                reason(e) + QStringLiteral(".") + tail(e));
        if (Database::failureOf(e) == Database::Failure::DoesNotOpen)
            return warning(
                QStringLiteral("O arquivo ") + file +
                QStringLiteral(" não é uma cópia de segurança deste sistema, está danificado ou tem outra "
                               "senha.\nNada foi alterado.") +
                tail(e));
        return warning(QStringLiteral("Não foi possível restaurar a cópia de segurança: ") + reason(e) +
                       QStringLiteral(".\nNada foi alterado.") + tail(e));
    }
    m_restored = true;
    // The map shows the restored tables when it is active again.
    m_requests.refresh = true;
    Backup::keepNewest(m_config.fallbackDatabase, KeptCopies);
    return {BackupNotice::Icon::Information, restoredText() + keptText(m_kept)};
}

std::optional<BackupNotice> BackupModel::Close()
{
    if (m_db.isOpen())
        return std::nullopt;
    try {
        ensureOpen();
        return std::nullopt;
    } catch (const DbError&) {
    }
    try {
        Backup::restore(m_db, QFileInfo::exists(m_kept) ? m_kept : m_config.fallbackDatabase,
                        m_config.databasePassword);
        return std::nullopt;
    } catch (const DbError& e) {
        return warning(QStringLiteral("O banco de dados não pôde ser aberto: ") + reason(e) +
                       QStringLiteral(".") + tail(e));
    }
}
