#pragma once

#include "Notice.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;

using CharFilter = int (*)(int);

// Base of every screen. The window sees keys before its controls: typed
// characters pass the window's filter, then handleKey(), then the focused
// box's own filter; pastes, drops and an input method's text are filtered the
// same, and hidden controls (isHiddenControl) never reach any box. Enter moves to the next field unless
// handleKey() takes it; Esc and F8 close. While the screen is up its opener is disabled; on closing the
// opener is enabled again and becomes active (activated()).
//
// Focus handlers (onEnter, onLeave) run after the focus change, once control
// is back in the event loop, never inside the focus events themselves: a
// modal box opened there would leave the change half done. Keys typed while
// a handler waits or runs are held and then go, in order, to whatever box
// has the focus by then.
//
// Labels show plain text, so names typed by users or read from the database
// never turn into markup; a label set to rich text on purpose keeps it.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* opener);
    ~Form() override;

    QWidget* opener() const { return m_opener; }

    // Disables the opener and shows the screen.
    void showScreen();

    // The caption: the application title followed by this suffix.
    void setCaptionSuffix(const QString& suffix);
    void setWindowFilter(CharFilter filter) { m_windowFilter = filter; }
    void setBoxFilter(QLineEdit* box, CharFilter filter);

    // Runs when the box gets the focus from another widget of this window,
    // or first gets it when the window opens; not when the window merely
    // becomes active again. Skipped when the focus has moved on before its
    // turn came. An empty handler removes it.
    void onEnter(QWidget* box, std::function<void()> handler);
    // Runs when the focus leaves the box for another widget of this window,
    // by key, click or setFocus(); not when a message box, a popup or
    // another window takes it.
    void onLeave(QWidget* box, std::function<void()> handler);
    // Puts the focus on box without running the leave handler of the widget
    // it is taken from; the enter handler of box runs (queued, as always).
    // Nothing runs when box has the focus already.
    void refocus(QWidget* box);

    // The box moves on to the next field as soon as an edit by the user
    // fills it to maxLength(), right after the key that filled it.
    void setAutoAdvance(QLineEdit* box, bool on = true);

    // Lets the label show rich text.
    static void allowRichText(QLabel* label);

    // Shows a model's notice through the platform dialogs. A question gives
    // its answer (true only for "Sim"); any other notice, or none, gives true.
    static bool tell(const Notice& notice);
    static bool tell(const std::optional<Notice>& notice);
    // One box after the other, in order.
    static void tell(const std::vector<Notice>& notices);

signals:
    void becameActive();

protected:
    // Called after a screen this one opened has closed, or whenever this
    // window is enabled again.
    virtual void activated() {}
    // First look at a key; true when it was handled and goes no further.
    virtual bool handleKey(QKeyEvent* event);
    // Enter moves to the next field by default.
    virtual bool usesEnter() const { return false; }
    // Asks for a frame the way the toolkit does: after the events queued now.
    void frameLater();
    // Runs at each frame, before anything is painted: the screen draws what
    // waits to be drawn from its state as it is then.
    virtual void beforeFrame() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Turn
    {
        Enter,
        Leave
    };
    struct Pending
    {
        Turn turn;
        QPointer<QWidget> box;
    };
    struct Handler
    {
        QPointer<QWidget> box;
        Turn turn;
        std::function<void()> run;
    };
    struct BoxFilter
    {
        QPointer<QLineEdit> box;
        CharFilter filter;
    };
    // What keys and focus changes alter of a box's face.
    struct BoxFace
    {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        bool focused = false;
        bool operator==(const BoxFace&) const = default;
    };
    struct HeldBox
    {
        QPointer<QLineEdit> box;
        BoxFace face;
    };

    bool filterKey(QWidget* receiver, QKeyEvent* event);
    void deliver(QWidget* receiver, QEvent* event);
    CharFilter boxFilter(const QLineEdit* box) const;
    bool filtersPastes(const QLineEdit* box) const;
    QString filterText(const QLineEdit* box, const QString& text) const;
    void pasteFiltered(QLineEdit* box, const QString& text);
    bool showFilteredMenu(QLineEdit* box, const QPoint& globalPos);
    bool dropFiltered(QLineEdit* box, QEvent* event);
    void advanceIfFilled(QLineEdit* box, const QString& before);

    void setHandler(QWidget* box, Turn turn, std::function<void()> run);
    std::function<void()> handlerFor(const QWidget* box, Turn turn) const;
    void focusMoved(QWidget* now, bool byRefocus);
    void followFocusWidget(bool byRefocus);
    void queue(Turn turn, QWidget* box);
    void schedule();
    void runPending();

    void showPlainText(QWidget* root);

    void settleFrame();
    static BoxFace faceOf(const QLineEdit* box, bool focused);
    void holdBox(QWidget* widget, std::optional<bool> drawnFocused = std::nullopt);
    void releaseBoxes(const QObject* only = nullptr);

    QPointer<QWidget> m_opener;
    CharFilter m_windowFilter = nullptr;
    QList<BoxFilter> m_boxFilters;
    QList<QPointer<QLineEdit>> m_autoAdvance;
    QString m_suffix;
    // Events this window is passing on itself; its filter lets them by.
    QList<const QEvent*> m_passing;
    bool m_closed = false;

    QList<Handler> m_handlers;
    QPointer<QWidget> m_lastFocus;
    QList<Pending> m_pending;
    QPointer<QLineEdit> m_typedOver;
    int m_refocusing = 0;
    bool m_scheduled = false;
    bool m_running = false;
    QList<HeldBox> m_heldBoxes;
    bool m_frameAsked = false;
    bool m_settling = false;
};

// Puts a window in the middle of the primary screen.
void centreOnScreen(QWidget* window);

// A window under a screen is disabled, so that no key or click reaches it,
// and keeps its last frame: drawn again disabled, every widget and picture
// of it would be repainted (the pictures greyed) for nothing. Enabled again
// it is drawn as it is now.
void holdBehind(QWidget* window);
void releaseHeld(QWidget* window);

// The hourglass for the life of a scope (loading a screen).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
