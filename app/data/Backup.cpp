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

class Connection
{
public:
    ~Connection() { close(); }
    sqlite3* db = nullptr;
    int close()
    {
        const int rc = db ? sqlite3_close(db) : SQLITE_OK;
        if (rc == SQLITE_OK)
            db = nullptr;
        return rc;
    }
    [[noreturn]] void raise(int rc) const
    {
        const QString message = db && sqlite3_errcode(db) == rc ? QString::fromUtf8(sqlite3_errmsg(db))
                                                                : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(rc & 0xff, message);
    }
};

void writeCopy(sqlite3* source, const QString& file, const QString& password)
{
    Connection dest;
    const QByteArray name = file.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        dest.raise(rc);
    const QByteArray key = password.toUtf8();
    if ((rc = sqlite3_key(dest.db, key.constData(), int(key.size()))) != SQLITE_OK)
        dest.raise(rc);
    sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", source, "main");
    if (!backup)
        dest.raise(sqlite3_errcode(dest.db));
    // One step: the whole file is read inside one read transaction of the source.
    rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        dest.raise(rc);
    if (finished != SQLITE_OK)
        dest.raise(finished);
    if ((rc = dest.close()) != SQLITE_OK)
        dest.raise(rc);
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
    sqlite3* source = db.handle();
    const QString temporary = temporaryFor(file);
    removeWithJournals(temporary);
    try {
        writeCopy(source, temporary, password);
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
