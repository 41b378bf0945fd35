#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDateTime;

class Database;

// Backup copies of the database file, and putting one back.
namespace Backup {

// Writes a consistent copy of the open database to file, encrypted with the
// same password, while the database stays open. The copy is written under a
// temporary name in the same folder and then renamed, so file is either the
// old copy or the whole new one, never half written. Raises DbError; the
// temporary file is removed on a failure. The copy is its owner's alone
// (0600). A wrappedKey (Recovery::wrap) goes beside it, in keyFileOf(file),
// so that the owner's recovery code opens it on another machine.
void copyTo(Database& db, const QString& file, const QString& password, const QString& wrappedKey = {});

// "dados.chave" beside "dados.mdb": the wrapped key of that backup.
QString keyFileOf(const QString& file);
// False when the copy at file surely does not open with password.
bool opensWith(const QString& file, const QString& password);
// The wrapped key kept beside a backup; empty when there is none.
QString readKey(const QString& file);

// Puts the copy at source in place at target, where no database is yet (a
// new machine): copied beside it, checked, made the owner's alone and only
// then named target. A copy that opens with sourcePassword (another
// machine's key, or an older one) is given password first. Raises DbError,
// nothing left, otherwise.
void install(const QString& source, const QString& target, const QString& password,
             const QString& sourcePassword = {});

// Raises DbError unless file opens with password and holds every table of
// this program in good order. Only a copy should be checked this way: opening
// leaves the file in our journal mode. True when it was written by an older
// SQLCipher than this one.
bool check(const QString& file, const QString& password);

// Puts the copy at source in place of the open database's file and opens the
// database on it. The copy is first brought beside the database under another
// name and checked; only then is the database closed, the old file kept at
// keepOldAt (when given) and replaced by rename. Raises DbError; when the
// copy, the check or keeping the old file fails, nothing has changed and the
// database is open as it was. Every file it writes is its owner's alone.
// A sourcePassword is the copy's own key, as for install().
void restore(Database& db, const QString& source, const QString& password, const QString& keepOldAt = {},
             const QString& sourcePassword = {});

// Writes the closed file anew in this engine's format, keyed with
// newPassword (which may be password): exported beside it and on the disk,
// the original kept at keepOldAt when given, beforeRename run (where the
// configuration learns a new key), then renamed over it. Raises DbError;
// before the rename nothing has changed.
void rewrite(const QString& file, const QString& password, const QString& newPassword,
             const QString& keepOldAt = {}, const std::function<void()>& beforeRename = {});

// Where a replaced file is kept: "<name>-<yyyy-MM-dd-HHmmss>.<suffix>" in
// like's folder, numbered "-2", "-3"... when that name is taken.
QString datedName(const QString& like, const QDateTime& when);
// The copies datedName made for like, oldest first.
QStringList datedCopies(const QString& like);
// Removes all but the newest keep of them, with their journals.
void keepNewest(const QString& like, int keep);

// The files SQLite keeps beside a database in WAL mode.
QString walOf(const QString& file);
QString shmOf(const QString& file);

} // namespace Backup
