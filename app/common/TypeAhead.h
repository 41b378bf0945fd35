#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
class QWidget;
class QWindow;

// The program's one keyboard queue. Staff type ahead of the screens: from
// the moment something opens or closes a window (a screen, a question, a
// message, the splash), keys are held in order and handed, exactly as typed,
// to the widget with the focus once the window in front is active and its
// entry handlers have run. Whatever window the system sends a key to, it
// goes to the window in front: the last shown of the program's visible,
// enabled windows. Clicks on a window behind are dropped and the one in
// front gets the keyboard back, with or without a window manager.
//
// Dialogs run here too, without the toolkit's modality: a modal box makes
// the toolkit drop keys sent to the windows it covers before anyone sees
// them, and without a window manager that is where the first keys go.
class TypeAhead final : public QObject
{
    Q_OBJECT
public:
    // Made and installed on first use.
    static TypeAhead& instance();

    // The window in front: where typed keys go.
    QWidget* front() const;
    // Keys are held now.
    bool holding() const;
    // Keys waiting for their window.
    int held() const { return int(m_held.size()); }

    // A window working through its focus handlers: keys wait meanwhile.
    void setBusy(QWidget* window, bool busy);
    // The window has run its handlers, from the event loop: the keys that
    // waited for it go on now.
    void idle(QWidget* window);
    // Shows the dialog over the window in front and runs it until it is done.
    int exec(QDialog& dialog);
    // A window is about to go away: the one that will be in front after it
    // gets the keyboard before it is hidden, so that no key reaches a
    // window the system no longer shows.
    void handOver(QWidget* leaving);
    // Gives the window the keyboard now, in the program's own reckoning,
    // and asks the system for it.
    void activate(QWidget* window);
    // A window that opened the next one as it closes stays up, disabled,
    // until the system has given that one the keyboard: hidden at once, it
    // would leave the keys typed meanwhile with no window to go to. True
    // when the close was put off (the event is ignored); the window is
    // closed again later.
    bool deferClose(QWidget* leaving, QCloseEvent* event);
    // Keeps this queue ahead of event filters installed after it.
    void stayFirst();

    // How long a window that the system does not activate (a window
    // manager refusing the focus) holds the keys before they go anyway.
    static constexpr int ActivationWaitMs = 300;
    // How long a closed window outlives its closing.
    static constexpr int RetireMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TypeAhead(QObject* parent);

    static bool takesKeys(const QWidget* w);
    QWidget* windowOf(QObject* receiver) const;
    bool covered(const QWidget* w, const QWidget* leaving) const;
    bool eligible(const QWidget* w) const;
    QWidget* frontExcept(const QWidget* leaving) const;
    QWidget* keyTarget() const;
    bool settled() const;
    bool filterKey(QObject* receiver, QKeyEvent* key);
    void deliver(QWidget* target, QKeyEvent* key);
    void schedule();
    void replay();
    void check();
    void queueCheck();
    void holdKeyboard();

    // The windows up, the one in front last: each moves there when shown
    // or activated.
    QList<QPointer<QWidget>> m_order;
    QHash<const QWidget*, quint64> m_shown;
    quint64 m_shows = 0;
    QList<QPointer<QDialog>> m_dialogs;
    QSet<QWidget*> m_busy;
    QSet<const QWidget*> m_retiring;
    QSet<const QWidget*> m_deferred;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    // Keys whose press was held: their release is held with them.
    QSet<int> m_heldPresses;
    QList<const QEvent*> m_passing;
    // Dialogs answered whose caller has not yet gone on.
    int m_closing = 0;
    QPointer<QWidget> m_waived;
    QTimer m_activationWait;
    bool m_scheduled = false;
    bool m_checkQueued = false;
    bool m_systemQueue = false;
    // With no window manager the X server gives the keyboard to no one
    // between one window unmapping and the next one mapping; keys typed
    // then are lost before any program sees them. The lowest window, which
    // stays up, holds the keyboard instead, and this queue hands each key
    // to the window in front.
    bool m_holdKeyboard = false;
    QPointer<QWidget> m_keyboardHolder;
};
