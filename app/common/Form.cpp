#include "Form.h"

#include "KeyFilters.h"
#include "Platform.h"
#include "TypeAhead.h"

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Long after a frame's own work, and long before a fast waiter's next key.
constexpr std::chrono::milliseconds SettleAfter{2};

// A character typed without Ctrl, Alt or Meta (on the keypad or not) is
// text: no editing shortcut is made of it.
bool plainCharacter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::NoModifier && key->key() < Qt::Key_Escape && key->text().size() == 1 &&
           key->text().at(0).isPrint();
}

} // namespace

Form::Form(QWidget* opener) : QWidget(nullptr, Qt::Window), m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    qApp->installEventFilter(this);
    // Typed keys go through the program's queue before any screen sees them.
    TypeAhead::instance().stayFirst();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now, m_refocusing > 0); });
}

Form::~Form()
{
    if (qApp) {
        qApp->removeEventFilter(this);
        TypeAhead::instance().setBusy(this, false);
    }
}

void Form::showScreen()
{
    if (m_opener)
        holdBehind(m_opener);
    showPlainText(this);
    // Screens open in the middle of the screen, whatever the window manager does.
    adjustSize();
    centreOnScreen(this);
    show();
    raise();
    TypeAhead::instance().activate(this);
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
    // Keys, the paste key, the context menu and drops are filtered before
    // they reach the box; this catches any other way text gets in (a call
    // to paste(), the X11 selection), though QLineEdit has cut it already.
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        const QString filtered = filterText(box, text);
        if (filtered != text) {
            const int caret = box->cursorPosition() - int(text.size() - filtered.size());
            box->setText(filtered);
            box->setCursorPosition(qMax(0, caret));
        }
    });
}

void Form::setAutoAdvance(QLineEdit* box, bool on)
{
    m_autoAdvance.removeIf([box](const QPointer<QLineEdit>& b) { return b.isNull() || b == box; });
    if (on)
        m_autoAdvance.append(box);
}

void Form::allowRichText(QLabel* label)
{
    // Only labels left at Qt's AutoText are made plain.
    label->setTextFormat(Qt::RichText);
}

bool Form::tell(const Notice& notice)
{
    Dialogs& dialogs = Platform::dialogs();
    switch (notice.kind) {
    case Notice::Kind::Question:
        return dialogs.question(notice.text, notice.title);
    case Notice::Kind::Warning:
        dialogs.warning(notice.text, notice.title);
        break;
    case Notice::Kind::Error:
        dialogs.error(notice.text, notice.title);
        break;
    case Notice::Kind::Plain:
        dialogs.message(notice.text, notice.title);
        break;
    case Notice::Kind::Information:
        dialogs.information(notice.text, notice.title);
        break;
    }
    return true;
}

bool Form::tell(const std::optional<Notice>& notice)
{
    return !notice || tell(*notice);
}

void Form::tell(const std::vector<Notice>& notices)
{
    for (const Notice& n : notices)
        tell(n);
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

bool Form::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QWidget::event(event);
    m_frameAsked = false;
    beforeFrame();
    // The frame shows each box as the queued keys left it.
    releaseBoxes();
    const bool handled = QWidget::event(event);
    if (!m_settling) {
        m_settling = true;
        QTimer::singleShot(SettleAfter, this, &Form::settleFrame);
    }
    return handled;
}

void Form::frameLater()
{
    if (std::exchange(m_frameAsked, true))
        return;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// A frame sent through shared memory is read by the display server after
// the program has gone on, and the next frame's painting first waits for
// that reading to end: one round trip to the server before the next key
// shows. Asking for it now, while nothing is waiting, takes it off that path.
// Nothing is drawn: the window's picture is begun and ended unchanged.
void Form::settleFrame()
{
    m_settling = false;
    QBackingStore* store = backingStore();
    const QWindow* handle = windowHandle();
    // Only a picture already drawn, opaque, on a window shown.
    if (!store || !handle || !handle->isExposed() || !isVisible() || !updatesEnabled() ||
        handle->format().hasAlpha() || testAttribute(Qt::WA_TranslucentBackground) || !store->handle() ||
        store->size() != size() || !store->paintDevice())
        return;
    store->beginPaint(QRegion(rect()));
    store->endPaint();
}

namespace {

// What a box goes through while the keys queued at it are handled; anything
// else (a new palette, font, size or place) is drawn at once.
bool keepsBoxHeld(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusAboutToChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::Paint:
    case QEvent::Timer:
    case QEvent::MetaCall:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_heldBoxes.isEmpty() && !keepsBoxHeld(event->type()))
        releaseBoxes(watched);
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished: {
        // A label gets its format when polished (it is not a QLabel yet when
        // added at construction); a widget moved in brings its labels along.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->isWidgetType() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == this)
            showPlainText(static_cast<QWidget*>(child));
        return false;
    }
    case QEvent::ShortcutOverride: {
        // A character typed into a box is the box's, as the box itself would
        // answer once it had tried every editing shortcut against it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_closed || !plainCharacter(key) || !qobject_cast<QLineEdit*>(watched) ||
            static_cast<QWidget*>(watched)->window() != this)
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        if (m_closed || m_passing.contains(event) || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver->window() != this || !isEnabled())
            return false;
        holdBox(receiver);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!filterKey(receiver, key))
            return false;
        // Handled here: the parents must not see it again.
        key->accept();
        return true;
    }
    case QEvent::FocusAboutToChange:
    case QEvent::FocusOut:
        // Sent once the focus has gone: the box was drawn with it.
        if (!m_closed && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
            holdBox(static_cast<QWidget*>(watched), true);
        return false;
    case QEvent::FocusIn: {
        // A box entered by key (Tab, Shift+Tab, Enter) is typed over whole;
        // a click keeps the caret where it was put.
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || box->window() != this || m_closed)
            return false;
        // Sent once the focus has come: the box was drawn without it.
        holdBox(box, false);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_typedOver = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) ? box : nullptr;
        return false;
    }
    case QEvent::InputMethod: {
        // An input method's text is typed text too.
        auto* box = qobject_cast<QLineEdit*>(watched);
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (box && !m_closed && filtersPastes(box) && !input->commitString().isEmpty())
            input->setCommitString(filterText(box, input->commitString()), input->replacementStart(),
                                   input->replacementLength());
        return false;
    }
    case QEvent::ContextMenu: {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || m_closed || !filtersPastes(box) || box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        return showFilteredMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
    }
    case QEvent::Drop: {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || m_closed || m_passing.contains(event) || !filtersPastes(box))
            return false;
        return dropFiltered(box, event);
    }
    default:
        return false;
    }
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
    return text.size() == 1 &&
           (text.at(0).isPrint() || text.at(0) == QLatin1Char('\b') || text.at(0) == QLatin1Char('\r'));
}

// Qt's boxes take a format character (U+202E, U+200B) as typed text; the
// control characters other keys carry (Tab, Esc, Ctrl+letters) are keys of
// their own, never inserted.
bool insertsHiddenControl(const QKeyEvent* event)
{
    const QString text = event->text();
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return isHiddenControl(c) && c.category() == QChar::Other_Format; });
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
            changed = std::make_unique<QKeyEvent>(QEvent::KeyPress, current->key(), current->modifiers(),
                                                  text, current->isAutoRepeat(), ushort(current->count()));
            current = changed.get();
        }
        return true;
    };

    if (!apply(m_windowFilter))
        return true;
    if (handleKey(current))
        return true;
    QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(receiver);
    if (box && !plainCharacter(current) && current->matches(QKeySequence::Paste) && filtersPastes(box)) {
        const QString before = box->text();
        pasteFiltered(box, QGuiApplication::clipboard()->text());
        advanceIfFilled(box, before);
        return true;
    }
    if (box && insertsHiddenControl(current))
        return true;
    if (box && !apply(boxFilter(box)))
        return true;
    const bool advancing = box && m_autoAdvance.contains(box.data());
    if (current == event && !advancing)
        return false;
    // The key is passed on from here, so that a box filled by it moves on
    // before the next key arrives.
    const QString before = box ? box->text() : QString();
    deliver(receiver, current);
    if (box && advancing)
        advanceIfFilled(box, before);
    return true;
}

void Form::deliver(QWidget* receiver, QEvent* event)
{
    m_passing.append(event);
    QCoreApplication::sendEvent(receiver, event);
    m_passing.removeOne(event);
}

CharFilter Form::boxFilter(const QLineEdit* box) const
{
    for (const BoxFilter& f : m_boxFilters)
        if (f.box == box)
            return f.filter;
    return nullptr;
}

bool Form::filtersPastes(const QLineEdit* box) const
{
    // Every box: an unfiltered one must not take hidden controls either.
    return box->window() == this;
}

QString Form::filterText(const QLineEdit* box, const QString& text) const
{
    const CharFilter own = boxFilter(box);
    QString filtered;
    for (QChar c : text) {
        // Line breaks and tabs cannot be typed into a box either.
        if (!c.isPrint() || isHiddenControl(c))
            continue;
        QChar kept = c;
        for (CharFilter step : {m_windowFilter, own})
            if (step && !kept.isNull())
                kept = applyKeyFilter(step, kept);
        if (!kept.isNull())
            filtered += kept;
    }
    return filtered;
}

void Form::pasteFiltered(QLineEdit* box, const QString& text)
{
    if (box->isReadOnly())
        return;
    // Filtered first, then insert() cuts it to the box's length.
    const QString filtered = filterText(box, text);
    if (!filtered.isEmpty())
        box->insert(filtered);
}

bool Form::showFilteredMenu(QLineEdit* box, const QPoint& globalPos)
{
    QMenu* menu = box->createStandardContextMenu();
    // The paste entry is the one wired to paste() (by name in some Qt
    // versions); it gets the filtered paste instead.
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (!paste && (disconnect(action, &QAction::triggered, box, &QLineEdit::paste) ||
                       disconnect(action, SIGNAL(triggered()), box, SLOT(paste()))))
            paste = action;
    if (!paste) {
        delete menu;
        return false;
    }
    QPointer<QLineEdit> target(box);
    connect(paste, &QAction::triggered, this, [this, target]() {
        if (!target)
            return;
        const QString before = target->text();
        pasteFiltered(target, QGuiApplication::clipboard()->text());
        advanceIfFilled(target, before);
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

bool Form::dropFiltered(QLineEdit* box, QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    // Text moved within the box has been through the filters already.
    if (drop->source() == box || !drop->mimeData() || !drop->mimeData()->hasText() || box->isReadOnly())
        return false;
    QMimeData filtered;
    filtered.setText(filterText(box, drop->mimeData()->text()));
    QDropEvent copy(drop->position(), drop->possibleActions(), &filtered, drop->buttons(), drop->modifiers());
    copy.setDropAction(drop->dropAction());
    QPointer<QLineEdit> target(box);
    const QString before = box->text();
    deliver(box, &copy);
    drop->setDropAction(copy.dropAction());
    drop->setAccepted(copy.isAccepted());
    if (target)
        advanceIfFilled(target, before);
    return true;
}

void Form::advanceIfFilled(QLineEdit* box, const QString& before)
{
    if (!m_autoAdvance.contains(box) || box->text() == before || box->text().size() < box->maxLength() ||
        focusWidget() != box)
        return;
    focusNextChild();
}

// ---- Focus handlers -----------------------------------------------------

void Form::onEnter(QWidget* box, std::function<void()> handler)
{
    setHandler(box, Turn::Enter, std::move(handler));
}

void Form::onLeave(QWidget* box, std::function<void()> handler)
{
    setHandler(box, Turn::Leave, std::move(handler));
}

void Form::setHandler(QWidget* box, Turn turn, std::function<void()> run)
{
    m_handlers.removeIf([box, turn](const Handler& h) { return !h.box || (h.box == box && h.turn == turn); });
    if (run)
        m_handlers.append({box, turn, std::move(run)});
}

std::function<void()> Form::handlerFor(const QWidget* box, Turn turn) const
{
    for (const Handler& h : m_handlers)
        if (h.box == box && h.turn == turn)
            return h.run;
    return {};
}

void Form::refocus(QWidget* box)
{
    if (!box || m_closed)
        return;
    ++m_refocusing;
    box->setFocus(Qt::OtherFocusReason);
    // An inactive window reports no focus change until it is active again.
    followFocusWidget(true);
    --m_refocusing;
}

void Form::focusMoved(QWidget* now, bool byRefocus)
{
    // Another window taking the focus, and the focus coming back to the
    // widget it left, are no change.
    if (m_closed || !now || now == m_lastFocus || now->window() != this)
        return;
    QPointer<QWidget> before = m_lastFocus;
    m_lastFocus = now;
    if (before && !byRefocus)
        queue(Turn::Leave, before);
    queue(Turn::Enter, now);
}

void Form::followFocusWidget(bool byRefocus)
{
    focusMoved(focusWidget(), byRefocus);
}

void Form::queue(Turn turn, QWidget* box)
{
    if (!handlerFor(box, turn))
        return;
    m_pending.append({turn, box});
    schedule();
}

void Form::schedule()
{
    // Keys typed meanwhile wait in the program's queue.
    TypeAhead::instance().setBusy(this, true);
    if (m_scheduled || m_running)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this]() { runPending(); }, Qt::QueuedConnection);
}

void Form::runPending()
{
    m_scheduled = false;
    if (m_running)
        return;
    QPointer<Form> self(this);
    m_running = true;
    while (!m_closed) {
        if (!m_pending.isEmpty()) {
            const Pending next = m_pending.takeFirst();
            // An enter whose box lost the focus before its turn came is moot.
            if (!next.box || (next.turn == Turn::Enter && next.box != m_lastFocus))
                continue;
            const std::function<void()> run = handlerFor(next.box, next.turn);
            if (!run)
                continue;
            run();
            if (!self)
                return;
            followFocusWidget(false);
            continue;
        }
        // The handlers may have drawn the box entered by key again: its
        // text is selected anew, so the keys that waited replace it.
        if (m_typedOver && m_typedOver == focusWidget() && !m_typedOver->isReadOnly())
            m_typedOver->selectAll();
        m_typedOver = nullptr;
        // The keys that waited go on; the handlers they bring run here too,
        // before the next key.
        TypeAhead::instance().idle(this);
        if (!self)
            return;
        if (m_pending.isEmpty())
            break;
    }
    m_running = false;
    TypeAhead::instance().setBusy(this, false);
}

// ---- Boxes held while keys are handled ----------------------------------

// Keys that come together (a fast waiter, the X server handing them over at
// once) are handled before the next frame, and a box they leave as it was
// drawn, typed into and cleared again, need not be drawn again. The box
// asks for no drawing meanwhile; at the frame it is compared with its face
// before the keys.
Form::BoxFace Form::faceOf(const QLineEdit* box, bool focused)
{
    return {box->displayText(), box->cursorPosition(), box->selectionStart(), box->selectionLength(),
            focused};
}

void Form::holdBox(QWidget* widget, std::optional<bool> drawnFocused)
{
    auto* box = qobject_cast<QLineEdit*>(widget);
    // A box already not drawn (its window held behind a screen) is left to
    // its window.
    if (!box || m_closed || !box->isVisible() || !box->updatesEnabled())
        return;
    for (const HeldBox& held : m_heldBoxes)
        if (held.box == box)
            return;
    const BoxFace face = faceOf(box, drawnFocused.value_or(box->hasFocus()));
    frameLater();
    m_heldBoxes.append({box, face});
    box->setAttribute(Qt::WA_UpdatesDisabled, true);
}

void Form::releaseBoxes(const QObject* only)
{
    for (qsizetype i = m_heldBoxes.size() - 1; i >= 0; --i) {
        const HeldBox held = m_heldBoxes.at(i);
        if (only && held.box != only)
            continue;
        m_heldBoxes.removeAt(i);
        QLineEdit* box = held.box;
        // Held behind a screen meanwhile: its window draws it when released.
        if (!box || !box->window()->updatesEnabled())
            continue;
        box->setAttribute(Qt::WA_UpdatesDisabled, false);
        if (only || !(faceOf(box, box->hasFocus()) == held.face))
            box->update();
    }
}

// ---- Plain-text labels --------------------------------------------------

void Form::showPlainText(QWidget* root)
{
    auto plain = [this](QLabel* label) {
        if (label->window() == this && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    };
    if (auto* label = qobject_cast<QLabel*>(root))
        plain(label);
    for (QLabel* label : root->findChildren<QLabel*>())
        plain(label);
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // However it was enabled again, it paints again.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !updatesEnabled())
        setUpdatesEnabled(true);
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
    releaseBoxes();
    m_pending.clear();
    qApp->removeEventFilter(this);
    TypeAhead::instance().setBusy(this, false);
    if (m_opener)
        releaseHeld(m_opener);
    // The window below takes the keyboard before this one is hidden.
    TypeAhead::instance().handOver(this);
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

namespace {

// A held window uncovered (a screen over it moved, a tip went away) paints
// again: what the server shows there would otherwise be stale.
class HeldWindow : public QObject
{
public:
    static constexpr QLatin1StringView Name{"heldWindow"};

    explicit HeldWindow(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(Name);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            m_window->setUpdatesEnabled(true);
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void holdBehind(QWidget* window)
{
    if (!window->isEnabled())
        return;
    if (!window->findChild<QObject*>(HeldWindow::Name, Qt::FindDirectChildrenOnly))
        new HeldWindow(window);
    window->setUpdatesEnabled(false);
    window->setEnabled(false);
}

void releaseHeld(QWidget* window)
{
    window->setEnabled(true);
    window->setUpdatesEnabled(true);
    delete window->findChild<QObject*>(HeldWindow::Name, Qt::FindDirectChildrenOnly);
}

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
