#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <sys/stat.h>

namespace Volumes {

QString backupFile(const Volume& volume)
{
    return QDir(volume.root).filePath(BackupFileName);
}

bool isRemovableRoot(const QString& root)
{
    for (const char* place : {"/media/", "/run/media/", "/mnt/"})
        if (root.startsWith(QLatin1String(place)))
            return true;
    return false;
}

bool isPseudoFileSystem(const QString& type)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),
        QStringLiteral("devtmpfs"),    QStringLiteral("devpts"),
        QStringLiteral("tmpfs"),       QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),  QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),     QStringLiteral("configfs"),
        QStringLiteral("fusectl"),     QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),   QStringLiteral("pstore"),
        QStringLiteral("bpf"),         QStringLiteral("binfmt_misc"),
        QStringLiteral("autofs"),      QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),        QStringLiteral("rpc_pipefs"),
        QStringLiteral("squashfs"),    QStringLiteral("selinuxfs"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("devfs"),
    };
    return pseudo.contains(type);
}

QList<Volume> ordered(const QList<Mount>& mounts)
{
    QList<Volume> removable;
    QList<Volume> fixed;
    QSet<QString> seen;
    for (const Mount& m : mounts) {
        if (m.root.isEmpty() || isPseudoFileSystem(m.type) || seen.contains(m.root))
            continue;
        seen.insert(m.root);
        Volume v;
        v.root = m.root;
        v.removable = isRemovableRoot(m.root);
        v.name =
            m.label.isEmpty() || m.label == m.root ? m.root : m.label + QStringLiteral("  (") + m.root + u')';
        (v.removable ? removable : fixed).append(v);
    }
    return removable + fixed;
}

QList<Volume> mounted()
{
    QList<Mount> mounts;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        // A container mounts single files too (/etc/hosts): only folders take a copy.
        if (s.isValid() && s.isReady() && QFileInfo(s.rootPath()).isDir())
            mounts.append({s.rootPath(), s.displayName(), QString::fromUtf8(s.fileSystemType())});
    QList<Volume> volumes = ordered(mounts);
    for (Volume& v : volumes)
        v.mountPoint = true;
    return volumes;
}

QString whyNotThere(const Volume& volume)
{
    struct stat root
    {
    };
    if (::stat(QFile::encodeName(volume.root).constData(), &root) != 0 || !S_ISDIR(root.st_mode))
        return QStringLiteral("o drive foi removido");
    if (!volume.mountPoint)
        return {};
    const QString parent = QFileInfo(QDir::cleanPath(volume.root)).absolutePath();
    struct stat above
    {
    };
    // "/" is its own parent, and always mounted.
    if (QDir::cleanPath(volume.root) != QLatin1String("/") &&
        ::stat(QFile::encodeName(parent).constData(), &above) == 0 && above.st_dev == root.st_dev)
        return QStringLiteral("o drive não está mais montado (a cópia iria para o disco do computador)");
    return {};
}

QString shown(const Volume& volume)
{
    return volume.name.isEmpty() || volume.name == volume.root
               ? volume.root
               : volume.name + QStringLiteral(" (") + volume.root + u')';
}

} // namespace Volumes
