#pragma once

#include <QList>
#include <QString>

// A mounted file system a backup can go to: its root folder and a name to show.
struct Volume
{
    QString root;
    QString name;
    bool removable = false;
    // Listed from the mount table: root must still be a mount point when the
    // copy is written, or it would land on the disk below it.
    bool mountPoint = false;

    friend bool operator==(const Volume&, const Volume&) = default;
};

// The volumes this machine has mounted, in place of the drives of a desktop
// with drive letters.
namespace Volumes {

// The backup file of a volume: "dados.mdb" in its root folder.
inline const QString BackupFileName = QStringLiteral("dados.mdb");
QString backupFile(const Volume& volume);

// Pen drives and other media the desktop mounts under /media, /run/media or /mnt.
bool isRemovableRoot(const QString& root);
// Kernel and memory file systems, which hold no one's files.
bool isPseudoFileSystem(const QString& type);

// Removable media first, each group in the order given; pseudo file systems
// and repeated roots are left out.
struct Mount
{
    QString root;
    QString label;
    QString type;
};
QList<Volume> ordered(const QList<Mount>& mounts);

// What is mounted now, ordered as above.
QList<Volume> mounted();

// Why a copy cannot go to volume now: its folder is gone, or it is no longer
// mounted (its folder is on the same device as its parent's). Empty when it can.
QString whyNotThere(const Volume& volume);
// The volume as the user saw it in the list.
QString shown(const Volume& volume);

} // namespace Volumes
