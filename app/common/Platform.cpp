#include "Platform.h"

#include "QtDialogs.h"
#include "TypeAhead.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>

namespace {

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
    QTime now() const override
    {
        const QTime t = QTime::currentTime();
        return QTime(t.hour(), t.minute(), t.second());
    }
};

class ProcessShell final : public Shell
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingFolder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
};

struct Services
{
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Shell> shell;
    std::function<QString()> title;
};

Services& services()
{
    static Services s;
    return s;
}

} // namespace

Dialogs& Platform::dialogs()
{
    auto& s = services();
    if (!s.dialogs)
        s.dialogs = std::make_unique<QtDialogs>();
    return *s.dialogs;
}

Clock& Platform::clock()
{
    auto& s = services();
    if (!s.clock)
        s.clock = std::make_unique<SystemClock>();
    return *s.clock;
}

Shell& Platform::shell()
{
    auto& s = services();
    if (!s.shell)
        s.shell = std::make_unique<ProcessShell>();
    return *s.shell;
}

void Platform::keepKeyboardFocus()
{
    if (qApp)
        TypeAhead::instance();
}

void Platform::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    services().dialogs = std::move(dialogs);
}
void Platform::setClock(std::unique_ptr<Clock> clock)
{
    services().clock = std::move(clock);
}
void Platform::setShell(std::unique_ptr<Shell> shell)
{
    services().shell = std::move(shell);
}
void Platform::setDefaultTitle(std::function<QString()> title)
{
    services().title = std::move(title);
}

QString Platform::defaultTitle()
{
    const auto& t = services().title;
    return t ? t() : QStringLiteral("TAVOLARIA");
}
