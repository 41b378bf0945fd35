#include "Backup.h"

#include "Database.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

namespace {

std::filesystem::path nativePath(const QString& file)
{
    return std::filesystem::path(file.toStdString());
}

void removeQuietly(const QString& file)
{
    if (QFileInfo::exists(file))
        QFile::remove(file);
}

// A file and everything SQLite may have left beside it.
void removeWithJournals(const QString& file)
{
    for (const QString& f :
         {file, Backup::walOf(file), Backup::shmOf(file), file + QStringLiteral("-journal")})
        removeQuietly(f);
}

[[noreturn]] void fileFailure(const QString& what, const QString& why)
{
    throw DbError(SQLITE_IOERR, what + QStringLiteral(": ") + why);
}

// Replaces to by from in one step: a reader finds the old file or the new one.
void renameOver(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        fileFailure(QStringLiteral("Não foi possível renomear ") + from + QStringLiteral(" para ") + to,
                    QString::fromStdString(error.message()));
}

// A plain copy, on the disk before it returns.
void copyFile(const QString& from, const QString& to)
{
    removeQuietly(to);
    QFile source(from);
    if (!source.copy(to))
        fileFailure(QStringLiteral("Não foi possível copiar ") + from + QStringLiteral(" para ") + to,
                    source.errorString());
    QFile copy(to);
    if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0) {
        const QString why = copy.errorString();
        copy.close();
        removeQuietly(to);
        fileFailure(QStringLiteral("Não foi possível gravar ") + to, why);
    }
}

// Where a file is written before it takes its name.
QString temporaryFor(const QString& file)
{
    return file + QStringLiteral(".gravando");
}

} // namespace

namespace Backup {

QString walOf(const QString& file)
{
    return file + QStringLiteral("-wal");
}

QString shmOf(const QString& file)
{
    return file + QStringLiteral("-shm");
}

void copyTo(Database& db, const QString& file, const QString& password)
{
    Engine& source = db.engine();
    const QString temporary = temporaryFor(file);
    removeWithJournals(temporary);
    try {
        source.copyTo(temporary, password);
        // A -wal of an older copy must not be read into the new one.
        removeQuietly(walOf(file));
        removeQuietly(shmOf(file));
        renameOver(temporary, file);
    } catch (...) {
        removeWithJournals(temporary);
        throw;
    }
}

void check(const QString& file, const QString& password)
{
    Database copy;
    copy.open(file, password);
    const QString verdict = copy.scalar(Sql("PRAGMA quick_check;")).toString();
    if (verdict != QLatin1String("ok"))
        throw DbError(DbError::Integrity, QStringLiteral("O banco de dados está danificado: ") + verdict);
}

void restore(Database& db, const QString& source, const QString& password, const QString& keepOldAt)
{
    // A closed database is put back all the same: after a failed restore
    // the backup screen's last resort is its spare copy.
    if (db.isOpen() && !db.capabilities().fileBackup)
        throw Engine::noFile();
    const QString live = db.path();
    if (live.isEmpty())
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    const QString incoming = live + QStringLiteral(".restaurando");
    removeWithJournals(incoming);
    try {
        copyFile(source, incoming);
        if (QFileInfo::exists(walOf(source)))
            copyFile(walOf(source), walOf(incoming));
        check(incoming, password);
    } catch (...) {
        removeWithJournals(incoming);
        throw;
    }

    db.close();
    if (!keepOldAt.isEmpty()) {
        try {
            QDir().mkpath(QFileInfo(keepOldAt).absolutePath());
            copyFile(live, temporaryFor(keepOldAt));
            renameOver(temporaryFor(keepOldAt), keepOldAt);
        } catch (const DbError&) {
            // Only a spare copy: the restore goes on without it.
            removeQuietly(temporaryFor(keepOldAt));
        }
    }
    // The old file's journal must never be read into the restored one.
    removeQuietly(walOf(live));
    removeQuietly(shmOf(live));
    try {
        renameOver(incoming, live);
    } catch (...) {
        removeWithJournals(incoming);
        db.open(live, password);
        throw;
    }
    db.open(live, password);
}

} // namespace Backup
