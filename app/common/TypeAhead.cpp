#include "TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <memory>

#include <xcb/xcb.h>

TypeAhead& TypeAhead::instance()
{
    static QPointer<TypeAhead> one;
    if (!one) {
        one = new TypeAhead(qApp);
        qApp->installEventFilter(one);
    }
    return *one;
}

namespace {

// A window manager announces itself on the root window; a kiosk session has none.
bool windowManagerRunning()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return true;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = property && xcb_get_property_value_length(property) > 0;
    free(property);
    return running;
}

} // namespace

TypeAhead::TypeAhead(QObject* parent) : QObject(parent)
{
    // Windows already up when the queue starts count in the order they are listed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            m_order.append(w);
    m_systemQueue = QGuiApplication::platformName() == QLatin1String("xcb");
    m_holdKeyboard = m_systemQueue && !windowManagerRunning();
    m_activationWait.setSingleShot(true);
    m_activationWait.setInterval(ActivationWaitMs);
    connect(&m_activationWait, &QTimer::timeout, this, [this]() {
        QWidget* f = front();
        if (!f || QApplication::activeWindow() == f)
            return;
        m_waived = f;
        QApplication::setActiveWindow(f);
        schedule();
    });
}

void TypeAhead::stayFirst()
{
    // Installing again puts the filter ahead of the others.
    qApp->installEventFilter(this);
}

bool TypeAhead::takesKeys(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && w->isEnabled() && !w->isMinimized() && type != Qt::ToolTip &&
           type != Qt::Popup && type != Qt::Desktop && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

QWidget* TypeAhead::windowOf(QObject* receiver) const
{
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver)->window();
    if (auto* handle = qobject_cast<QWindow*>(receiver)) {
        // Looked up by its system window, which any window a key reaches has.
        if (handle->handle())
            if (QWidget* w = QWidget::find(handle->winId()))
                return w->window();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle)
                return w;
    }
    return nullptr;
}

bool TypeAhead::covered(const QWidget* w, const QWidget* leaving) const
{
    // A running dialog covers the windows that were up before it.
    for (qsizetype i = m_dialogs.size() - 1; i >= 0; --i) {
        const QDialog* d = m_dialogs.at(i);
        if (!d || d == leaving || !d->isVisible())
            continue;
        return d != w && m_shown.value(w) < m_shown.value(d);
    }
    return false;
}

QWidget* TypeAhead::frontExcept(const QWidget* leaving) const
{
    for (qsizetype i = m_order.size() - 1; i >= 0; --i) {
        QWidget* w = m_order.at(i);
        if (w && w != leaving && takesKeys(w) && !covered(w, leaving))
            return w;
    }
    return nullptr;
}

QWidget* TypeAhead::front() const
{
    return frontExcept(nullptr);
}

bool TypeAhead::eligible(const QWidget* w) const
{
    return w && takesKeys(w) && !covered(w, nullptr);
}

QWidget* TypeAhead::keyTarget() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* f = front();
    if (!f)
        return nullptr;
    return f->focusWidget() ? f->focusWidget() : f;
}

bool TypeAhead::settled() const
{
    if (m_closing > 0)
        return false;
    if (QApplication::activePopupWidget())
        return true;
    QWidget* f = front();
    return f && (QApplication::activeWindow() == f || m_waived == f) && !m_busy.contains(f);
}

bool TypeAhead::holding() const
{
    return !m_held.empty() || !settled();
}

void TypeAhead::setBusy(QWidget* window, bool busy)
{
    if (busy) {
        m_busy.insert(window);
        return;
    }
    if (m_busy.remove(window))
        schedule();
}

void TypeAhead::idle(QWidget* window)
{
    m_busy.remove(window);
    if (!m_held.empty())
        replay();
}

void TypeAhead::handOver(QWidget* leaving)
{
    QWidget* next = frontExcept(leaving);
    if (next && next != leaving)
        activate(next);
}

void TypeAhead::activate(QWidget* window)
{
    window->activateWindow();
    // Without a window manager the system activates it only once it is
    // mapped; the keys wait for the program's own notion of it.
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

bool TypeAhead::deferClose(QWidget* leaving, QCloseEvent* event)
{
    if (m_deferred.contains(leaving))
        return false;
    QWidget* next = frontExcept(leaving);
    if (!next || !next->windowHandle() || QGuiApplication::focusWindow() == next->windowHandle() ||
        QGuiApplication::focusWindow() != leaving->windowHandle())
        return false;
    m_deferred.insert(leaving);
    event->ignore();
    leaving->setEnabled(false);
    QPointer<QWidget> gone(leaving);
    QPointer<QWidget> taker(next);
    auto finish = std::make_shared<QMetaObject::Connection>();
    auto closeNow = [this, gone, finish]() {
        QObject::disconnect(*finish);
        if (gone && gone->isVisible())
            gone->close();
        if (gone)
            m_deferred.remove(gone.data());
    };
    *finish = connect(qApp, &QGuiApplication::focusWindowChanged, leaving, [taker, closeNow](QWindow* now) {
        if (!taker || now == taker->windowHandle())
            closeNow();
    });
    // A window manager that keeps the focus away does not hold it up for long.
    QTimer::singleShot(4 * ActivationWaitMs, leaving, closeNow);
    return true;
}

int TypeAhead::exec(QDialog& dialog)
{
    QPointer<QDialog> guard(&dialog);
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    bool finished = false;
    auto end = [&]() {
        if (finished)
            return;
        finished = true;
        // The caller goes on once the loop has ended; keys typed after the
        // answer are meant for what it does next.
        ++m_closing;
        loop.quit();
    };
    connect(&dialog, &QDialog::finished, &loop, end);
    connect(&dialog, &QObject::destroyed, &loop, end);
    m_dialogs.append(guard);
    dialog.show();
    dialog.raise();
    activate(&dialog);
    if (!finished)
        loop.exec(QEventLoop::DialogExec);
    m_dialogs.removeIf([&guard](const QPointer<QDialog>& d) { return d.isNull() || d == guard; });
    if (finished)
        --m_closing;
    schedule();
    return guard ? guard->result() : QDialog::Rejected;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return filterKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel: {
        // Seen where the system delivers it, before the widget under it.
        if (!qobject_cast<QWindow*>(watched) || QApplication::activePopupWidget())
            return false;
        QWidget* w = windowOf(watched);
        if (!w || eligible(w) || !front())
            return false;
        if (!w->isEnabled()) {
            // The toolkit ignores it; the window in front takes the keyboard back once the click is over.
            queueCheck();
            return false;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            activate(front());
        return true;
    }
    case QEvent::DeferredDelete: {
        // A window that closed keeps its system window a while: keys the
        // X server sent to it before it went are still on their way, and a
        // window gone would take them with it. Other platforms hand keys
        // over in order with the deletion itself.
        if (!watched->isWidgetType() || !m_systemQueue)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->isVisible() || !w->windowHandle() || m_retiring.contains(w))
            return false;
        m_retiring.insert(w);
        QPointer<QWidget> gone(w);
        QTimer::singleShot(RetireMs, this, [this, gone]() {
            if (gone) {
                m_retiring.remove(gone.data());
                delete gone.data();
            }
        });
        return true;
    }
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate: {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            m_shown.insert(w, ++m_shows);
            m_order.removeIf([w](const QPointer<QWidget>& o) { return o.isNull() || o == w; });
            m_order.append(w);
        } else if (event->type() == QEvent::Hide) {
            // A hidden holder loses its grab, and a closing popup ends any grab.
            if (w == m_keyboardHolder || w->windowType() == Qt::Popup)
                m_keyboardHolder = nullptr;
            m_order.removeIf([w](const QPointer<QWidget>& o) { return o.isNull() || o == w; });
            m_shown.remove(w);
            m_busy.remove(w);
        } else if (event->type() == QEvent::WindowActivate && eligible(w)) {
            // Activated by the user or the program: it is the one in front now.
            m_order.removeIf([w](const QPointer<QWidget>& o) { return o.isNull() || o == w; });
            m_order.append(w);
        }
        queueCheck();
        schedule();
        return false;
    }
    default:
        return false;
    }
}

bool TypeAhead::filterKey(QObject* receiver, QKeyEvent* key)
{
    if (m_passing.contains(key))
        return false;
    // Typed keys arrive at a window, or straight at a widget when spontaneous;
    // keys one widget passes to another are theirs.
    const bool atWindow = qobject_cast<QWindow*>(receiver) != nullptr;
    if (!atWindow && !(receiver->isWidgetType() && key->spontaneous()))
        return false;
    QWidget* window = windowOf(receiver);
    if (!window)
        return false;
    if (QApplication::activePopupWidget() && m_held.empty())
        return false;
    const bool press = key->type() == QEvent::KeyPress;
    if (holding()) {
        if (press)
            m_heldPresses.insert(key->key());
        else if (!m_heldPresses.remove(key->key()))
            return true; // its press went before the wait began
        m_held.push_back(std::make_unique<QKeyEvent>(
            key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
            key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count())));
        key->accept();
        schedule();
        return true;
    }
    if (eligible(window) && (window != m_keyboardHolder || window == front()))
        return false;
    // Sent to a window behind (the system's focus has not caught up): the
    // window in front takes it.
    if (QWidget* target = keyTarget())
        deliver(target, key);
    key->accept();
    return true;
}

void TypeAhead::deliver(QWidget* target, QKeyEvent* key)
{
    m_passing.append(key);
    QCoreApplication::sendEvent(target, key);
    m_passing.removeOne(key);
}

void TypeAhead::schedule()
{
    if (m_scheduled || m_held.empty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this]() { replay(); }, Qt::QueuedConnection);
}

void TypeAhead::replay()
{
    m_scheduled = false;
    while (!m_held.empty() && settled()) {
        std::unique_ptr<QKeyEvent> key = std::move(m_held.front());
        m_held.erase(m_held.begin());
        QWidget* target = keyTarget();
        if (target)
            deliver(target, key.get());
    }
    if (m_held.empty()) {
        m_heldPresses.clear();
        return;
    }
    QWidget* f = front();
    if (f && QApplication::activeWindow() != f && m_waived != f && !m_activationWait.isActive())
        m_activationWait.start();
}

void TypeAhead::queueCheck()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this, [this]() { check(); }, Qt::QueuedConnection);
}

void TypeAhead::check()
{
    m_checkQueued = false;
    if (QApplication::activePopupWidget())
        return;
    QWidget* f = front();
    if (!f) {
        // The last window went: what was typed for it goes nowhere.
        m_held.clear();
        m_heldPresses.clear();
        return;
    }
    if (QApplication::activeWindow() != f)
        activate(f);
    holdKeyboard();
    schedule();
}

void TypeAhead::holdKeyboard()
{
    if (!m_holdKeyboard || QApplication::activePopupWidget())
        return;
    QWidget* lowest = nullptr;
    for (const QPointer<QWidget>& w : std::as_const(m_order))
        if (w && w->isVisible() && w->windowHandle() && !m_deferred.contains(w) &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
            lowest = w;
            break;
        }
    if (!lowest || lowest == m_keyboardHolder)
        return;
    // Refused while the window is not yet mapped: the next check asks again.
    if (lowest->windowHandle()->setKeyboardGrabEnabled(true))
        m_keyboardHolder = lowest;
    else
        QTimer::singleShot(50, this, [this]() { queueCheck(); });
}
