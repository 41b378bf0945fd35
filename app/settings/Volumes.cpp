#include "Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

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
    return ordered(mounts);
}

} // namespace Volumes
