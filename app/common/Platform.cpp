#include "Platform.h"

#include "QtDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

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

// Watches the top-level windows: which were active, in order, and when one
// goes away or comes back from disabled; then, if no visible window is
// active, activates the one that was active last.
class FocusKeeper final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::WindowActivate:
            m_order.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
            m_order.append(window);
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:
            if (!m_queued) {
                m_queued = true;
                QTimer::singleShot(0, this, [this]() { check(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool takesKeys(const QWidget* w)
    {
        const Qt::WindowType type = w->windowType();
        return w->isVisible() && w->isEnabled() && !w->isMinimized() && type != Qt::ToolTip && type != Qt::Popup &&
               type != Qt::Desktop && !w->testAttribute(Qt::WA_ShowWithoutActivating);
    }

    void check()
    {
        m_queued = false;
        const QWidget* active = QApplication::activeWindow();
        if ((active && active->isVisible()) || QApplication::activePopupWidget())
            return;
        for (qsizetype i = m_order.size() - 1; i >= 0; --i) {
            QWidget* w = m_order.at(i);
            if (w && takesKeys(w)) {
                w->activateWindow();
                QApplication::setActiveWindow(w);
                return;
            }
        }
    }

    QList<QPointer<QWidget>> m_order;
    bool m_queued = false;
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
    static QPointer<FocusKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new FocusKeeper(qApp);
    qApp->installEventFilter(keeper);
}

void Platform::setDialogs(std::unique_ptr<Dialogs> dialogs) { services().dialogs = std::move(dialogs); }
void Platform::setClock(std::unique_ptr<Clock> clock) { services().clock = std::move(clock); }
void Platform::setShell(std::unique_ptr<Shell> shell) { services().shell = std::move(shell); }
void Platform::setDefaultTitle(std::function<QString()> title) { services().title = std::move(title); }

QString Platform::defaultTitle()
{
    const auto& t = services().title;
    return t ? t() : QStringLiteral("TAVOLARIA");
}
