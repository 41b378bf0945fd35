#include "Form.h"

#include "KeyFilters.h"
#include "Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

Form::Form(QWidget* opener) : QWidget(nullptr, Qt::Window), m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    qApp->installEventFilter(this);
}

Form::~Form()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void Form::showScreen()
{
    if (m_opener)
        m_opener->setEnabled(false);
    // Screens open in the middle of the screen, whatever the window manager does.
    adjustSize();
    centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void Form::setCaptionSuffix(const QString& suffix)
{
    m_suffix = suffix;
    setWindowTitle(Platform::defaultTitle() + suffix);
}

void Form::setBoxFilter(QLineEdit* box, CharFilter filter)
{
    for (BoxFilter& f : m_boxFilters)
        if (f.box == box) {
            f.filter = filter;
            return;
        }
    m_boxFilters.append({box, filter});
    // Pasted or dropped text never passes as key presses: filter it as typed.
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        CharFilter boxFilter = nullptr;
        for (const BoxFilter& f : m_boxFilters)
            if (f.box == box)
                boxFilter = f.filter;
        QString filtered;
        for (QChar c : text) {
            QChar kept = c;
            for (CharFilter step : {m_windowFilter, boxFilter})
                if (step && !kept.isNull())
                    kept = applyKeyFilter(step, kept);
            if (!kept.isNull())
                filtered += kept;
        }
        if (filtered != text) {
            const int caret = box->cursorPosition() - int(text.size() - filtered.size());
            box->setText(filtered.left(box->maxLength()));
            box->setCursorPosition(qMax(0, caret));
        }
    });
}

bool Form::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F8:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (usesEnter())
            return false;
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_delivering || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != this || !isEnabled())
        return false;
    return filterKey(receiver, static_cast<QKeyEvent*>(event));
}

namespace {

// A typed character's code in the filters' code page; -1 when it is not a
// single typed character.
int typedCode(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() != 1)
        return -1;
    return toLatin1Code(text.at(0));
}

bool isTyped(const QKeyEvent* event)
{
    const QString text = event->text();
    return text.size() == 1 && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\b') ||
                                text.at(0) == QLatin1Char('\r'));
}

} // namespace

bool Form::filterKey(QWidget* receiver, QKeyEvent* event)
{
    QKeyEvent* current = event;
    std::unique_ptr<QKeyEvent> changed;
    auto apply = [&](CharFilter filter) -> bool {
        if (!filter || !isTyped(current))
            return true;
        const int code = typedCode(current);
        const int result = code < 0 ? 0 : filter(code);
        if (result == 0)
            return false;
        if (result != code) {
            const QString text(fromLatin1Code(result));
            changed = std::make_unique<QKeyEvent>(QEvent::KeyPress, current->key(), current->modifiers(), text,
                                                  current->isAutoRepeat(), ushort(current->count()));
            current = changed.get();
        }
        return true;
    };

    if (!apply(m_windowFilter))
        return true;
    if (handleKey(current))
        return true;
    if (auto* box = qobject_cast<QLineEdit*>(receiver)) {
        for (const BoxFilter& f : m_boxFilters)
            if (f.box == box && !apply(f.filter))
                return true;
    }
    if (current == event)
        return false;
    m_delivering = true;
    QCoreApplication::sendEvent(receiver, current);
    m_delivering = false;
    return true;
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible() && !m_closed) {
        activated();
        emit becameActive();
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    m_closed = true;
    qApp->removeEventFilter(this);
    if (m_opener)
        m_opener->setEnabled(true);
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
