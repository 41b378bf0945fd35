#include "FileUpgrade.h"

#include "Backup.h"
#include "CipherFile.h"
#include "Database.h"

#include <QDateTime>

namespace FileUpgrade {

QString open(Database& db, Config& config, const QDateTime& now)
{
    const QString path = config.databasePath();
    QString key = config.databasePassword;
    try {
        db.open(path, key);
    } catch (const DbError& e) {
        // Stopped between the configuration's new key and the rename: the
        // file still has the key the backups are written with.
        const QString earlier = config.recoveryPassword;
        if (Database::failureOf(e) != Database::Failure::DoesNotOpen || earlier.isEmpty() || earlier == key)
            throw;
        db.open(path, earlier);
        key = earlier;
    }
    const bool newKey = !CipherFile::isRawKey(key) || key != config.databasePassword;
    if (!newKey && !db.olderFileFormat())
        return {};
    db.close();
    const QString target =
        CipherFile::isRawKey(config.databasePassword) ? config.databasePassword : Config::newDatabaseKey();
    const QString kept = Backup::datedName(config.fallbackDatabase, now);
    Backup::rewrite(path, key, target, kept, [&]() {
        if (target == config.databasePassword)
            return;
        // The owner's sheet opens the old key, so the backups keep it; and
        // a start stopped before the rename finds it here.
        if (config.recoveryPassword.isEmpty()) {
            Config::storeValue(config.file, "RecoveryPassword", key);
            config.recoveryPassword = key;
        }
        Config::storeValue(config.file, "DatabasePassword", target);
        config.databasePassword = target;
    });
    db.open(path, target);
    return kept;
}

} // namespace FileUpgrade
