#include "EngineShell.h"

#include <QProcess>
#include <QStandardPaths>

ShellAnswer askShell(const QString& path, const QString& password, const QString& sql)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        return {};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(shell, {QStringLiteral("-batch"), path});
    p.write(QStringLiteral("PRAGMA key = \"%1\";\n%2\n").arg(password, sql).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}
