#include "BackupModel.h"

#include "AppState.h"
#include "Backup.h"
#include "DbError.h"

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

Notice warning(const QString& text)
{
    return {Notice::Kind::Warning, text};
}

} // namespace

void BackupModel::ensureOpen()
{
    AppState& s = app();
    if (!s.Database.isOpen())
        s.Database.open(s.DatabasePath, s.config.databasePassword);
}

Notice BackupModel::Save(const std::optional<Volume>& volume)
{
    if (!volume)
        return warning(QStringLiteral("Nenhum drive foi encontrado para a cópia."));
    AppState& s = app();
    const QString file = Volumes::backupFile(*volume);
    try {
        ensureOpen();
        Backup::copyTo(s.Database, file, s.config.databasePassword);
    } catch (const DbError& e) {
        return warning(QStringLiteral("Não foi possível gravar a cópia de segurança em ") + volume->root +
                       QStringLiteral(": ") + reason(e) +
                       QStringLiteral(".\nO banco de dados continua aberto.") + tail(e));
    }
    return {Notice::Kind::Information, savedText()};
}

Notice BackupModel::Restore(const std::optional<Volume>& volume)
{
    if (!volume)
        return warning(notFoundText());
    AppState& s = app();
    const QString file = Volumes::backupFile(*volume);
    if (!QFileInfo(file).isFile())
        return warning(notFoundText());
    try {
        ensureOpen();
        Backup::restore(s.Database, file, s.config.databasePassword, s.config.fallbackDatabase);
    } catch (const DbError& e) {
        if (!s.Database.isOpen())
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
    s.Requests.refresh = true;
    return {Notice::Kind::Information, restoredText()};
}

std::optional<Notice> BackupModel::Close()
{
    AppState& s = app();
    if (s.Database.isOpen())
        return std::nullopt;
    try {
        ensureOpen();
        return std::nullopt;
    } catch (const DbError&) {
    }
    try {
        Backup::restore(s.Database, s.config.fallbackDatabase, s.config.databasePassword);
        return std::nullopt;
    } catch (const DbError& e) {
        return warning(QStringLiteral("O banco de dados não pôde ser aberto: ") + reason(e) +
                       QStringLiteral(".") + tail(e));
    }
}
