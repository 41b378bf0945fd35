#include "Snapshot.h"

#include <QDir>
#include <QWidget>

void snapshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVOLARIA_SNAPSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
