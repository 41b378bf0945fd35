#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// A small disk of its own mounted on a folder of the test (root only).
struct SmallDisk
{
    QString path;
    bool mounted = false;

    explicit SmallDisk(const QString& p) : path(p)
    {
        if (geteuid() != 0 || !QDir().mkpath(p))
            return;
        mounted = QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                     QStringLiteral("size=16m"), QStringLiteral("tmpfs"), p}) == 0;
    }
    void fill()
    {
        QFile f(path + QStringLiteral("/enchimento"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    bool makeReadOnly()
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), path}) == 0;
    }
    // Its folder stays, empty, on the disk below: as a stick pulled out.
    bool unmount()
    {
        mounted = mounted && QProcess::execute(QStringLiteral("umount"), {path}) != 0;
        return !mounted;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {path});
    }
};

// A file's permission bits, as ls shows them in octal.
inline int modeOf(const QString& file)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
