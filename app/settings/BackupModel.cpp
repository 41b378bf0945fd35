#include "BackupModel.h"

#include "AppState.h"
#include "Audit.h"
#include "Backup.h"
#include "DbError.h"
#include "Platform.h"
#include "RecoverySheet.h"
#include "Schema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(backupLog, "tavolaria.backup")

// Why a file could not be written or read, in the user's words; the
// engine's own text, in English, goes to the log for whoever looks into it.
QString reason(const DbError& e)
{
    qCWarning(backupLog).noquote() << e.numbered();
    switch (Database::failureOf(e)) {
    case Database::Failure::DiskFull:
        return QStringLiteral("o disco está cheio");
    case Database::Failure::NotWritable:
        return QStringLiteral("o local não pode ser gravado (somente leitura, sem permissão ou removido)");
    case Database::Failure::DoesNotOpen:
        return QStringLiteral("o arquivo está danificado ou não é deste sistema");
    case Database::Failure::InUse:
        return QStringLiteral("o arquivo está em uso por outro programa");
    default:
        return QStringLiteral("erro %1 do banco de dados (detalhes no registro do sistema)").arg(e.number());
    }
}

Notice warning(const QString& text)
{
    return {Notice::Kind::Warning, text};
}

// A restore that changed nothing.
Notice notRestored(const QString& file, const DbError& e)
{
    if (Database::failureOf(e) == Database::Failure::DoesNotOpen) {
        qCWarning(backupLog).noquote() << file << e.numbered();
        return warning(BackupModel::damagedText(file));
    }
    return warning(QStringLiteral("Não foi possível restaurar a cópia de segurança: ") + reason(e) +
                   QStringLiteral(".\nNada foi alterado."));
}

Notice notOffered()
{
    return {Notice::Kind::Information, BackupModel::serverText()};
}

} // namespace

bool BackupModel::offered(const Database& db)
{
    return db.capabilities().fileBackup;
}

void BackupModel::audit(const QString& action, const QString& file)
{
    try {
        // A copy from before the trail gets its tables first.
        Schema::addMissing(m_db);
        Audit(m_db, Platform::clock(), m_user).record({action, {}, {}, {}, 0, {}, {}, file});
    } catch (const DbError&) {
        // The copy is made or restored all the same.
    }
}

void BackupModel::ensureOpen()
{
    if (!m_db.isOpen())
        m_db.open(m_path, m_config.databasePassword);
}

Notice BackupModel::Save(const std::optional<Volume>& volume)
{
    if (!volume)
        return warning(QStringLiteral("Nenhum drive foi encontrado para a cópia."));
    if (!offered())
        return notOffered();
    const QString file = Volumes::backupFile(*volume);
    const auto failed = [&](const QString& why) {
        return warning(QStringLiteral("Não foi possível gravar a cópia de segurança em ") +
                       Volumes::shown(*volume) + QStringLiteral(": ") + why +
                       QStringLiteral(".\nO banco de dados continua aberto."));
    };
    if (const QString gone = Volumes::whyNotThere(*volume); !gone.isEmpty())
        return failed(gone);
    try {
        ensureOpen();
        Backup::copyTo(m_db, file, m_config.backupPassword(), m_config.recoveryKey);
    } catch (const DbError& e) {
        return failed(reason(e));
    }
    audit(AuditAction::Backup, file);
    if (m_config.recoveryKey.isEmpty())
        return {Notice::Kind::Information, savedText() + withoutKeyText()};
    return {Notice::Kind::Information, savedText()};
}

Notice BackupModel::Restore(const std::optional<Volume>& volume)
{
    if (!volume)
        return warning(notFoundText());
    if (!offered())
        return notOffered();
    const QString file = Volumes::backupFile(*volume);
    if (!QFileInfo(file).isFile())
        return warning(notFoundText());
    const CopyKey key = keyOf(file);
    if (key.refusal)
        return *key.refusal;
    if (!m_db.isOpen() && !QFileInfo::exists(m_path))
        return install(file, key);
    try {
        ensureOpen();
        m_kept = Backup::datedName(m_config.fallbackDatabase,
                                   QDateTime(Platform::clock().today(), Platform::clock().now()));
        Backup::restore(m_db, file, m_config.databasePassword, m_kept, key.password);
    } catch (const DbError& e) {
        if (!m_db.isOpen())
            return warning(
                QStringLiteral(
                    "A cópia de segurança foi copiada, mas o banco de dados não pôde ser aberto: ") +
                reason(e) + QStringLiteral("."));
        return notRestored(file, e);
    }
    m_restored = true;
    audit(AuditAction::Restore, file);
    // The map shows the restored tables when it is active again.
    m_requests.refresh = true;
    Backup::keepNewest(m_config.fallbackDatabase, KeptCopies);
    return {Notice::Kind::Information, restoredText() + keptText(m_kept) + adopt(key)};
}

Notice BackupModel::install(const QString& file, const CopyKey& key)
{
    try {
        Backup::install(file, m_path, m_config.databasePassword, key.password);
        m_db.open(m_path, m_config.databasePassword);
    } catch (const DbError& e) {
        m_db.close();
        return notRestored(file, e);
    }
    m_restored = true;
    audit(AuditAction::Restore, file);
    m_requests.refresh = true;
    return {Notice::Kind::Information, restoredText() + adopt(key)};
}

BackupModel::CopyKey BackupModel::keyOf(const QString& file)
{
    for (const QString& known : {m_config.databasePassword, m_config.recoveryPassword})
        if (!known.isEmpty() && Backup::opensWith(file, known))
            return {known, {}, {}, {}};
    const QString wrapped = Backup::readKey(file);
    // Without its wrapped key nothing here can open it.
    if (wrapped.isEmpty())
        return {{}, {}, {}, warning(damagedText(file))};
    const QString typed = Platform::dialogs().inputBox(codePrompt());
    if (typed.trimmed().isEmpty())
        return {{}, {}, {}, warning(cancelledText())};
    const std::optional<Config::Secrets> secrets = RecoverySheet::open(typed, wrapped);
    if (!secrets)
        return {{}, {}, {}, warning(wrongCodeText())};
    return {secrets->databasePassword, typed, secrets->supplierAccessCode, std::nullopt};
}

QString BackupModel::adopt(const CopyKey& key)
{
    if (key.code.isEmpty())
        return {};
    try {
        if (!key.supplierAccessCode.isEmpty() && key.supplierAccessCode != m_config.supplierAccessCode) {
            Config::storeValue(m_config.file, "SupplierAccessCode", key.supplierAccessCode);
            m_config.supplierAccessCode = key.supplierAccessCode;
        }
        RecoverySheet::seal(m_config, key.code);
    } catch (const ConfigError& e) {
        return QStringLiteral("\n\n") + e.message();
    }
    return sameCodeText();
}

std::optional<Notice> BackupModel::Close()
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
                       QStringLiteral("."));
    }
}
