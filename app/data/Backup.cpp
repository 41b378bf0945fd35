#include "Backup.h"

#include "CipherFile.h"
#include "Database.h"
#include "DbError.h"
#include "FileEngine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

#include <fcntl.h>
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

const std::filesystem::perms OwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

void makePrivate(const QString& file)
{
    std::error_code error;
    std::filesystem::permissions(nativePath(file), OwnerOnly, error);
    if (error)
        fileFailure(QStringLiteral("Não foi possível proteger ") + file,
                    QString::fromStdString(error.message()));
}

// A small file written whole or not at all, its owner's alone.
void writePrivate(const QString& file, const QByteArray& bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || out.write(bytes) < 0 ||
        !out.commit())
        fileFailure(QStringLiteral("Não foi possível gravar ") + file, out.errorString());
}

// Where a file is written before it takes its name.
QString temporaryFor(const QString& file)
{
    return file + QStringLiteral(".gravando");
}

void syncFolderOf(const QString& file)
{
    QFile folder(QFileInfo(file).absolutePath());
    const int fd = ::open(QFile::encodeName(folder.fileName()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A copy of file at keepAt, whole or not at all.
void keepCopy(const QString& file, const QString& keepAt)
{
    try {
        if (!QDir().mkpath(QFileInfo(keepAt).absolutePath()))
            fileFailure(QStringLiteral("Não foi possível criar a pasta ") + QFileInfo(keepAt).absolutePath(),
                        QStringLiteral("sem permissão ou disco cheio"));
        copyFile(file, temporaryFor(keepAt));
        makePrivate(temporaryFor(keepAt));
        renameOver(temporaryFor(keepAt), keepAt);
    } catch (...) {
        removeQuietly(temporaryFor(keepAt));
        throw;
    }
}

// The copy at source brought to incoming (with its -wal) and checked with
// sourcePassword, then given password where that differs; nothing left at
// incoming on a failure.
void bringCheckedCopy(const QString& source, const QString& incoming, const QString& password,
                      const QString& sourcePassword)
{
    removeWithJournals(incoming);
    try {
        copyFile(source, incoming);
        makePrivate(incoming);
        if (QFileInfo::exists(Backup::walOf(source))) {
            copyFile(Backup::walOf(source), Backup::walOf(incoming));
            makePrivate(Backup::walOf(incoming));
        }
        const QString opensWith = sourcePassword.isEmpty() ? password : sourcePassword;
        const bool older = Backup::check(incoming, opensWith);
        if (opensWith != password || older)
            Backup::rewrite(incoming, opensWith, password);
    } catch (...) {
        removeWithJournals(incoming);
        throw;
    }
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

QString datedName(const QString& like, const QDateTime& when)
{
    const QFileInfo info(like);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
                         when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString dot = QStringLiteral(".") + info.suffix();
    QString target = stem + dot;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(walOf(target)); ++n)
        target = stem + QLatin1Char('-') + QString::number(n) + dot;
    return target;
}

QStringList datedCopies(const QString& like)
{
    const QFileInfo info(like);
    const QDir folder(info.absolutePath());
    const QRegularExpression dated(QStringLiteral("^%1-(\\d{4}-\\d\\d-\\d\\d-\\d{6})(?:-(\\d+))?\\.%2$")
                                       .arg(QRegularExpression::escape(info.completeBaseName()),
                                            QRegularExpression::escape(info.suffix())));
    // By their time, then by their number: "-2" came after the plain name.
    std::vector<std::tuple<QString, int, QString>> found;
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = dated.match(name);
        if (m.hasMatch())
            found.emplace_back(m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), name);
    }
    std::sort(found.begin(), found.end());
    QStringList copies;
    for (const auto& f : found)
        copies << folder.filePath(std::get<2>(f));
    return copies;
}

void keepNewest(const QString& like, int keep)
{
    const QStringList copies = datedCopies(like);
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        removeWithJournals(copies.at(i));
}

QString keyFileOf(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".chave"));
}

bool opensWith(const QString& file, const QString& password)
{
    return FileEngine::keyOpens(file, password);
}

QString readKey(const QString& file)
{
    QFile key(keyFileOf(file));
    if (!key.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : key.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            return QString::fromLatin1(line.trimmed());
    return {};
}

void install(const QString& source, const QString& target, const QString& password,
             const QString& sourcePassword)
{
    const QString incoming = target + QStringLiteral(".restaurando");
    bringCheckedCopy(source, incoming, password, sourcePassword);
    try {
        for (const QString& f : {walOf(incoming), shmOf(incoming)})
            if (QFileInfo::exists(f))
                makePrivate(f);
        if (QFileInfo::exists(walOf(incoming)))
            renameOver(walOf(incoming), walOf(target));
        removeQuietly(shmOf(incoming));
        renameOver(incoming, target);
    } catch (...) {
        removeWithJournals(incoming);
        removeWithJournals(target);
        throw;
    }
}

void copyTo(Database& db, const QString& file, const QString& password, const QString& wrappedKey)
{
    Engine& source = db.engine();
    const QString temporary = temporaryFor(file);
    removeWithJournals(temporary);
    try {
        source.copyTo(temporary, password);
        makePrivate(temporary);
        // A -wal of an older copy must not be read into the new one.
        removeQuietly(walOf(file));
        removeQuietly(shmOf(file));
        renameOver(temporary, file);
    } catch (...) {
        removeWithJournals(temporary);
        throw;
    }
    // Without it the copy opens only with this machine's configuration.
    if (!wrappedKey.isEmpty())
        writePrivate(keyFileOf(file),
                     QByteArrayLiteral("# Chave do banco de dados, cifrada com o código de recuperação.\n") +
                         wrappedKey.toLatin1() + '\n');
}

bool check(const QString& file, const QString& password)
{
    Database copy;
    copy.open(file, password);
    const QString verdict = copy.scalar(Sql("PRAGMA quick_check;")).toString();
    if (verdict != QLatin1String("ok"))
        throw DbError(DbError::Integrity, QStringLiteral("O banco de dados está danificado: ") + verdict);
    return copy.olderFileFormat();
}

void restore(Database& db, const QString& source, const QString& password, const QString& keepOldAt,
             const QString& sourcePassword)
{
    // A closed database is put back all the same: after a failed restore
    // the backup screen's last resort is its spare copy.
    if (db.isOpen() && !db.capabilities().fileBackup)
        throw Engine::noFile();
    const QString live = db.path();
    if (live.isEmpty())
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    const QString incoming = live + QStringLiteral(".restaurando");
    bringCheckedCopy(source, incoming, password, sourcePassword);

    const bool wasOpen = db.isOpen();
    // Closed first: the journal is folded into the file that is kept.
    db.close();
    if (!keepOldAt.isEmpty() && QFileInfo::exists(live)) {
        try {
            keepCopy(live, keepOldAt);
        } catch (...) {
            // What it would replace could not be kept: nothing is replaced.
            removeWithJournals(incoming);
            if (wasOpen)
                db.open(live, password);
            throw;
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

void rewrite(const QString& file, const QString& password, const QString& newPassword,
             const QString& keepOldAt, const std::function<void()>& beforeRename)
{
    const QString temporary = temporaryFor(file);
    removeWithJournals(temporary);
    try {
        // An empty file is a new database to SQLite: the connection that
        // attaches it may not create files.
        writePrivate(temporary, QByteArray());
        {
            // Closing it folds the journal into file, so the kept copy is whole.
            Database source;
            source.open(file, password);
            source.execute(Sql("ATTACH DATABASE ? AS rewritten KEY ?;", {temporary, newPassword}));
            for (const QString& pragma : CipherFile::pragmas("rewritten", CipherFile::written()))
                source.execute(pragma);
            source.execute(Sql("SELECT sqlcipher_export('rewritten');"));
            source.execute(Sql("DETACH DATABASE rewritten;"));
        }
        makePrivate(temporary);
        check(temporary, newPassword);
        QFile written(temporary);
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
            fileFailure(QStringLiteral("Não foi possível gravar ") + temporary, written.errorString());
        written.close();
        if (!keepOldAt.isEmpty())
            keepCopy(file, keepOldAt);
        if (beforeRename)
            beforeRename();
        removeQuietly(walOf(file));
        removeQuietly(shmOf(file));
        renameOver(temporary, file);
        syncFolderOf(file);
    } catch (...) {
        removeWithJournals(temporary);
        throw;
    }
}

} // namespace Backup
