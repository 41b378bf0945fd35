#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLineEdit;

using CharFilter = int (*)(int);

// Base of every screen. The window sees keys before its controls: typed
// characters pass the window's filter, then handleKey(), then the focused
// box's own filter. Enter moves to the next field unless handleKey() takes
// it; Esc and F8 close. While the screen is up its opener is disabled; on
// closing the opener is enabled again and becomes active (activated()).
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

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool filterKey(QWidget* receiver, QKeyEvent* event);

    QPointer<QWidget> m_opener;
    CharFilter m_windowFilter = nullptr;
    struct BoxFilter
    {
        QPointer<QLineEdit> box;
        CharFilter filter;
    };
    QList<BoxFilter> m_boxFilters;
    QString m_suffix;
    bool m_delivering = false;
    bool m_closed = false;
};

// Puts a window in the middle of the primary screen.
void centreOnScreen(QWidget* window);

// The hourglass for the life of a scope (loading a screen).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
