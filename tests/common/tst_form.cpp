/*
 * Drives real Form windows with synthetic keys, clicks, pastes, drops and input method events, and
 * checks the text, the focus and the order in which handlers ran. Two small subclasses leave
 * traces to check: one counts what its overrides receive, the other writes focus changes to a log
 * owned by the test. Keys sent in one burst go out before the event loop turns, so a test can look
 * at the state both before and after the waiting handlers run. Message boxes go to a scripted
 * recorder that is installed afresh before every test row, except where a row swaps in the Qt ones
 * and a timer answers them. Paint tests first let the opening frames pass and then count paint
 * events through an event filter.
 */
#include "Form.h"
#include "KeyFilters.h"
#include "Platform.h"
#include "Windows.h"

#include "KeyBurst.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// The enums need to be known to the meta-type system before a test table can use them as column
// types. The macro has to stand outside any namespace and ahead of the first addColumn or QFETCH
// that names the type.
Q_DECLARE_METATYPE(Notice::Kind)
Q_DECLARE_METATYPE(ScriptedDialogs::Kind)

namespace {

// Two plain boxes in a column, with counters for what reaches the virtual functions. Tests read
// the public members directly.
class SampleForm : public Form
{
public:
    // With enter set, handleKey() takes the Enter key for the window; without it Enter is left to
    // Form, which moves to the next field.
    explicit SampleForm(QWidget* opener, bool enter = false) : Form(opener), m_enter(enter)
    {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    QLineEdit* first;
    QLineEdit* second;
    QString windowKeys; // characters the window saw
    // Raised by activated(); the opener test expects exactly one call over the opener's life.
    int activations = 0;
    int enters = 0;

protected:
    bool handleKey(QKeyEvent* e) override
    {
        // Backspace, Tab, Enter and Esc carry control characters as their text, so the isPrint()
        // test keeps them out of the record. An event without text has no first character to look
        // at, hence the isEmpty() check before it.
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            windowKeys += e->text();
        // Return on the main keys and Enter on the keypad are different key codes, so both are
        // named. Returning true before the base class is called keeps the focus where it is.
        if (m_enter && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            ++enters;
            return true;
        }
        return Form::handleKey(e);
    }
    void activated() override { ++activations; }

private:
    bool m_enter;
};

// Boxes in tab order whose focus handlers write to a log: "name+" on enter,
// "name-:text" on leave. A leave handler refuses the text in refused[name]:
// it shows a warning, may empty the box, and puts the focus back.
class FocusForm : public Form
{
public:
    // The log is held by reference and the handlers write to it for as long as the form lives, so
    // the caller has to declare it before the form.
    explicit FocusForm(const QStringList& names, QStringList& log) : Form(nullptr), m_log(log)
    {
        auto* layout = new QVBoxLayout(this);
        // Qt's default tab order follows the order in which the boxes are created, so the order of
        // names decides where Tab and Enter go.
        for (const QString& name : names) {
            auto* box = new QLineEdit(this);
            // Both box() and focusName() find or report a box by this name, so the names within
            // one form must differ.
            box->setObjectName(name);
            layout->addWidget(box);
            boxes.append(box);
            // The name is captured by value because the loop variable is gone long before a
            // handler runs.
            onEnter(box, [this, name]() { m_log.append(name + QStringLiteral("+")); });
            onLeave(box, [this, box, name]() {
                // Logged ahead of the refusal check, so a refused leave shows in the log as well,
                // as in "qtde-:0" followed by "qtde+".
                m_log.append(name + QStringLiteral("-:") + box->text());
                // The contains() test is needed because value() gives an empty string for a name
                // that is not listed, and that would match an empty box. An entry with an empty
                // string does refuse an empty box, which the click test uses.
                if (!refused.contains(name) || box->text() != refused.value(name))
                    return;
                Platform::dialogs().warning(QStringLiteral("Quantidade não informada, Confira"));
                if (emptyRefused)
                    box->clear();
                // Comes last, after the warning has been answered and the box perhaps emptied, so
                // the focus returns to a box already in its final state. The box that had been
                // entered meanwhile gets no "+" in the log.
                refocus(box);
            });
        }
    }
    // Gives null for a name that was not passed to the constructor; callers use the result
    // unchecked.
    QLineEdit* box(const QString& name) const { return findChild<QLineEdit*>(name); }
    QList<QLineEdit*> boxes;
    // Maps a box name to the one text that its leave handler turns down; any other text lets the
    // focus go.
    QHash<QString, QString> refused;
    // Matters only after a refusal: a box refused at "000" is emptied, so a "4" typed next stands
    // in it alone.
    bool emptyRefused = false;
    QString windowKeys;

protected:
    bool handleKey(QKeyEvent* e) override
    {
        // Records the character as handleKey() receives it, so a key changed by the window filter
        // shows up changed: a held "x" arrives here as "X".
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            windowKeys += e->text();
        return Form::handleKey(e);
    }

private:
    QStringList& m_log;
};

// Shows the form, puts the focus in its first box and lets the handlers of
// the opening run; the log starts empty.
bool openAt(FocusForm& form, QStringList& log, QLineEdit* box)
{
    form.show();
    form.activateWindow();
    // Focus widgets exist only in the active window, so setting and checking the focus means
    // nothing until activation has come through.
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    box->setFocus();
    // Opening the form and moving the focus leave enter and leave handlers waiting. They have to
    // run before the log is cleared, or their entries would turn up in the middle of the test.
    QCoreApplication::processEvents();
    log.clear();
    return QApplication::focusWidget() == box;
}

QString focusName()
{
    // An empty result means that nothing has the focus or that the widget has no object name.
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// The window a message box covered is active again once the box has gone,
// with or without a window manager.
void cameBack(QWidget& window)
{
    // The box has to go first, since the window under a modal box cannot be the active one. A
    // failed check returns from this helper alone, so the caller carries on in a test already
    // marked as failed.
    QTRY_VERIFY(!shownBox());
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCoreApplication::processEvents();
}

// Answers the next message box with Enter typed into it, once it is the
// active window; "stuck" when the key did not reach it. The owner ends the wait.
void answerNextMessageBox(QStringList& answered, QObject* owner)
{
    // Owned by the form under test, so the timer dies with it. The list of answers is captured by
    // reference and must outlive the owner.
    auto* timer = new QTimer(owner);
    // Shared so that the count lives on in the lambda after this function has returned.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, &answered]() {
        ++*ticks;
        QWidget* modal = shownBox();
        if (!modal) {
            // At one tick every 10 ms this gives up after about five seconds. Nothing is appended
            // then, so the test's comparison with "answered" fails.
            if (*ticks > 500)
                timer->deleteLater();
            return;
        }
        // Gives the box until the hundredth tick, about one second from the start of the timer, to
        // become active. After that the key is sent regardless, so a box that never becomes active
        // cannot hang the test.
        if (QApplication::activeWindow() != modal && *ticks < 100)
            return;
        // The key goes to the focused widget only if it sits inside the box. Otherwise the box
        // itself gets it, so Enter cannot land in the form underneath.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == modal ? focus : modal, Qt::Key_Return);
        // keyClick() delivers the key before it returns, so a box that is still up did not take
        // it. It is closed here to let the waiting code continue, and the "stuck" entry makes the
        // test fail.
        if (shownBox() == modal) {
            answered.append(QStringLiteral("stuck"));
            modal->close();
        } else {
            answered.append(QStringLiteral("answered"));
        }
        // One box per call: the timer removes itself after its answer. deleteLater() is used
        // because this code is running from the timer's own signal.
        timer->deleteLater();
    });
    timer->start(10);
}

// Counts the paints of the widgets it watches.
struct Paints : QObject
{
    // Keyed by address; value() gives 0 for a widget that was not painted, which is what the tests
    // rely on.
    QHash<const QObject*, int> count;
    void watch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the event go on to the widget, so watching does not change what is
        // drawn.
        if (event->type() == QEvent::Paint)
            ++count[watched];
        return false;
    }
};

// The form shown with the focus in its first box, every frame of that drawn.
bool shownAtFirst(SampleForm& form)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    form.first->setFocus();
    // Handling one batch of events can post more, such as a repaint after a focus change. Several
    // rounds let the opening finish, so that paints counted later come from the keys under test.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return form.first->hasFocus();
}

void frameDone()
{
    // Several rounds for the same reason as in shownAtFirst(): keys and handlers that were held
    // back may ask for a paint in a later round.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// QTest runs each private slot as a test, in the order written. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row.
class TestForm : public QObject
{
    Q_OBJECT
private:
    // Set again by init() and not deleted here. Rows that install QtDialogs do not read it, since
    // their messages no longer go to the recorder.
    ScriptedDialogs* m_dialogs = nullptr;

private slots:
    // Runs before every test and every data row, so a row that replaced the dialogs or used up
    // answers leaves nothing behind for the next one.
    void init()
    {
        // This title is expected later as the start of a screen's caption and as the title of a
        // notice that has none of its own.
        Platform::setDefaultTitle([] { return QStringLiteral("BAR DO ZÉ"); });
        m_dialogs = &installScriptedDialogs();
    }

    void windowFilterRunsBeforeTheWindowThenTheBoxFilter()
    {
        SampleForm form(nullptr);
        form.setWindowFilter(KeyUpper);
        form.setBoxFilter(form.second, KeyDigits);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.first->setFocus();
        // Letters come out in capitals, accents included, and the apostrophe is dropped: "d'água"
        // becomes "DÁGUA".
        typeText(form.first, QStringLiteral("ação d'água 1"));
        QCOMPARE(form.first->text(), QStringLiteral("AÇÃO DÁGUA 1"));
        // The window's record holds capitals too, which shows that the filter changed the key
        // before handleKey() saw it.
        QCOMPARE(form.windowKeys, QStringLiteral("AÇÃO DÁGUA 1"));
        form.second->setFocus();
        // Only 1, 2 and 3 pass the digit filter; the letter, the dash, the comma and the space are
        // dropped.
        QTest::keyClicks(form.second, QStringLiteral("1a-2,3 "));
        QCOMPARE(form.second->text(), QStringLiteral("123"));
        // Editing keys must get through a digit filter, or a wrong digit could not be taken back.
        QTest::keyClick(form.second, Qt::Key_Backspace);
        QCOMPARE(form.second->text(), QStringLiteral("12"));
    }

    void pastedTextIsFilteredAsIfTyped()
    {
        SampleForm form(nullptr);
        form.setWindowFilter(KeyUpper);
        form.setBoxFilter(form.second, KeyDigits);
        form.show();
        form.second->setFocus();
        // Leaves the caret after "12". The paste "3-4'a5" is reduced to "345" and goes in there,
        // giving "12345" with the caret at 5.
        form.second->insert(QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("3-4'a5"));
        form.second->paste();
        QCOMPARE(form.second->text(), QStringLiteral("12345"));
        QCOMPARE(form.second->cursorPosition(), 5);
    }

    void enterMovesToTheNextFieldUnlessTheWindowUsesIt()
    {
        SampleForm plain(nullptr);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // hasFocus() is true only in the active window, so each form is activated before its focus
        // is checked.
        plain.activateWindow();
        plain.first->setFocus();
        QTest::keyClick(plain.first, Qt::Key_Return);
        QVERIFY(plain.second->hasFocus());

        // The same key on a form that uses Enter itself: handleKey() returns true, one Enter is
        // counted and the focus stays.
        SampleForm own(nullptr, true);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        own.activateWindow();
        own.first->setFocus();
        QTest::keyClick(own.first, Qt::Key_Return);
        QCOMPARE(own.enters, 1);
        QVERIFY(own.first->hasFocus());
    }

    void escAndF8Close_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("F8") << int(Qt::Key_F8);
    }
    void escAndF8Close()
    {
        QFETCH(int, key);
        // Made on the heap because the form deletes itself when closed. The QPointer turns null at
        // that moment, and the retrying check allows for a deletion that comes in a later turn of
        // the event loop.
        QPointer<SampleForm> form(new SampleForm(nullptr));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::keyClick(form->first, Qt::Key(key));
        QTRY_VERIFY(form.isNull());
    }

    void focusHandlersRunAfterTheChangeWithTheKeysHeldMeanwhile()
    {
        QStringList log;
        FocusForm form({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, log);
        form.setWindowFilter(KeyUpper);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The window opening puts the focus in its first box.
        QTRY_COMPARE(log, QStringList{QStringLiteral("a+")});
        log.clear();

        QString focusWhenLeft;
        // Takes the place of the leave handler set in the constructor: the log later shows "a-"
        // and not "a-:".
        form.onLeave(form.box(QStringLiteral("a")), [&]() {
            log.append(QStringLiteral("a-"));
            focusWhenLeft = focusName();
        });
        // Both keys are sent before the event loop turns. Tab moves the focus at once, while the
        // handlers and the "x" wait.
        typeBurst(QStringLiteral("\tx"));
        // Nothing ran inside the focus events, and the key waits.
        QVERIFY(log.isEmpty());
        QCOMPARE(focusName(), QStringLiteral("b"));
        QCOMPARE(form.box(QStringLiteral("b"))->text(), QString());

        // The retrying check turns the event loop, and this is where the waiting work runs: the
        // leave of a, the enter of b, then the held key.
        QTRY_COMPARE(log, (QStringList{QStringLiteral("a-"), QStringLiteral("b+")}));
        // A leave handler runs when the focus has already moved, so it sees the new box as the
        // focused one.
        QCOMPARE(focusWhenLeft, QStringLiteral("b"));
        // The held key went the window's way: its filter and handleKey first.
        QCOMPARE(form.box(QStringLiteral("b"))->text(), QStringLiteral("X"));
        QCOMPARE(form.windowKeys, QStringLiteral("X"));
    }

    void aRefusalPutsTheFocusBackAndTheNextKeysGoThere_data()
    {
        // The four rows cross the kind of dialog with the timing of the keys: sent after the
        // refusal is over, or all at once before it has begun.
        QTest::addColumn<bool>("realBox");
        QTest::addColumn<bool>("oneBurst");
        QTest::newRow("recorded box, typed after it") << false << false;
        QTest::newRow("recorded box, all typed ahead") << false << true;
        QTest::newRow("message box, typed after it") << true << false;
        QTest::newRow("message box, all typed ahead") << true << true;
    }
    void aRefusalPutsTheFocusBackAndTheNextKeysGoThere()
    {
        QFETCH(bool, realBox);
        QFETCH(bool, oneBurst);
        if (realBox)
            Platform::setDialogs(std::make_unique<QtDialogs>());
        QStringList log;
        QStringList answered;
        FocusForm form({QStringLiteral("qtde"), QStringLiteral("valor")}, log);
        // Refuses the zero that each row types first; the "3" typed later is let through.
        form.refused.insert(QStringLiteral("qtde"), QStringLiteral("0"));
        QVERIFY(openAt(form, log, form.box(QStringLiteral("qtde"))));
        // Set up before any key is typed, because the test body is itself waiting while the box is
        // up and cannot press Enter.
        if (realBox)
            answerNextMessageBox(answered, &form);

        // The "valor+" entry is absent: the focus did pass to that box, but its enter handler was
        // skipped.
        const QStringList refused{QStringLiteral("qtde-:0"), QStringLiteral("qtde+")};
        if (oneBurst) {
            // With the recorder the burst reads: type 0, Tab is refused, Backspace removes the 0,
            // type 3, and the second Tab leaves for good.
            typeBurst(QStringLiteral("0\t\b3\t"));
        } else {
            typeBurst(QStringLiteral("0\t"));
            // Waits for the refusal to finish, so the next keys are typed into a box that already
            // has the focus back.
            QTRY_COMPARE(log, refused);
            if (realBox)
                cameBack(form);
            QCOMPARE(focusName(), QStringLiteral("qtde"));
            typeBurst(QStringLiteral("\b3\t"));
        }
        if (realBox && oneBurst) {
            // Typed after the refusal, the keys went to its message, as if it had been up.
            cameBack(form);
            // The log stops at the refusal and the box still holds "0", because Backspace, 3 and
            // Tab went to the message. No second leave follows, so the checks after this block do
            // not apply.
            QCOMPARE(log, refused);
            QCOMPARE(form.box(QStringLiteral("qtde"))->text(), QStringLiteral("0"));
            QCOMPARE(focusName(), QStringLiteral("qtde"));
            QCOMPARE(answered, QStringList{QStringLiteral("answered")});
            return;
        }
        // The refusal skipped the box it had been left for; leaving again runs the handler again.
        QTRY_COMPARE(log, (refused + QStringList{QStringLiteral("qtde-:3"), QStringLiteral("valor+")}));
        QCOMPARE(form.box(QStringLiteral("qtde"))->text(), QStringLiteral("3"));
        QCOMPARE(form.box(QStringLiteral("valor"))->text(), QString());
        // The "3" has been accepted, so the second Tab reaches the next box with nothing typed
        // into it.
        QCOMPARE(focusName(), QStringLiteral("valor"));
        if (realBox)
            QCOMPARE(answered, QStringList{QStringLiteral("answered")});
        else
            QCOMPARE(m_dialogs->messages().size(), 1);
    }

    void refocusFromAnEnterHandlerSendsTheFocusAndTheKeysBack()
    {
        QStringList log;
        FocusForm form({QStringLiteral("garcom"), QStringLiteral("produto")}, log);
        QLineEdit* garcom = form.box(QStringLiteral("garcom"));
        // Sends the focus back from the box just entered, as long as the first one is empty. It
        // replaces the constructor's enter handler, so it writes the log entry itself.
        form.onEnter(form.box(QStringLiteral("produto")), [&]() {
            log.append(QStringLiteral("produto+"));
            if (garcom->text().isEmpty())
                form.refocus(garcom);
        });
        QVERIFY(openAt(form, log, garcom));
        // Tab leaves the empty first box, the enter handler sends the focus back, and the 5 that
        // was held lands in the first box and not in the one that Tab reached.
        typeBurst(QStringLiteral("\t5"));
        // No leave for the box the focus was taken from.
        QTRY_COMPARE(log, (QStringList{QStringLiteral("garcom-:"), QStringLiteral("produto+"),
                                       QStringLiteral("garcom+")}));
        QCOMPARE(focusName(), QStringLiteral("garcom"));
        QCOMPARE(garcom->text(), QStringLiteral("5"));
        QCOMPARE(form.box(QStringLiteral("produto"))->text(), QString());
    }

    void anotherWindowTakingTheFocusRunsNothing()
    {
        QStringList log;
        FocusForm form({QStringLiteral("a"), QStringLiteral("b")}, log);
        // Starts in the last box, so that finding the focus there again cannot be confused with a
        // form that simply focuses its first box.
        QVERIFY(openAt(form, log, form.box(QStringLiteral("b"))));
        QWidget window;
        auto* other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("other"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QCOMPARE(focusName(), QStringLiteral("other"));
        // Coming back to the form restores its focused box. The log must stay empty, because
        // leaving the window is not leaving the box.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCoreApplication::processEvents();
        QCOMPARE(focusName(), QStringLiteral("b"));
        QVERIFY(log.isEmpty());
        // Shows that the handlers still work after the trip to the other window. Tab from the last
        // box goes round to the first.
        typeBurst(QStringLiteral("\t"));
        QTRY_COMPARE(log, (QStringList{QStringLiteral("b-:"), QStringLiteral("a+")}));
    }

    void aClickMovesTheFocusAsTabDoes()
    {
        QStringList log;
        FocusForm form({QStringLiteral("a"), QStringLiteral("b")}, log);
        QVERIFY(openAt(form, log, form.box(QStringLiteral("a"))));
        QTest::mouseClick(form.box(QStringLiteral("b")), Qt::LeftButton);
        QTRY_COMPARE(log, (QStringList{QStringLiteral("a-:"), QStringLiteral("b+")}));
        QCOMPARE(focusName(), QStringLiteral("b"));

        // A refusal takes the focus back from the box clicked.
        log.clear();
        // An empty string in the table refuses an empty box, and b is empty here.
        form.refused.insert(QStringLiteral("b"), QString());
        QTest::mouseClick(form.box(QStringLiteral("a")), Qt::LeftButton);
        // There is no "a+": the box that was clicked had the focus for a moment, but its enter
        // handler did not run.
        QTRY_COMPARE(log, (QStringList{QStringLiteral("b-:"), QStringLiteral("b+")}));
        QCOMPARE(focusName(), QStringLiteral("b"));
    }

    // A box entered by key is typed over whole, even when a handler drew
    // its text again after the focus came; a click keeps the caret.
    void aBoxEnteredByKeyIsTypedOverAClickedOneIsNot_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("Tab") << QStringLiteral("tab") << QStringLiteral("5");
        QTest::newRow("Enter") << QStringLiteral("enter") << QStringLiteral("5");
        QTest::newRow("Shift+Tab") << QStringLiteral("backtab") << QStringLiteral("5");
        QTest::newRow("a click") << QStringLiteral("click") << QStringLiteral("0,005");
    }
    void aBoxEnteredByKeyIsTypedOverAClickedOneIsNot()
    {
        QFETCH(QString, how);
        QStringList log;
        FocusForm form({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, log);
        QLineEdit* b = form.box(QStringLiteral("b"));
        // Text has to be there beforehand, so that typing over it ("5") and adding to it ("0,005")
        // give different results.
        b->setText(QStringLiteral("0,00"));
        // As a screen redraws its rows when a box is left.
        for (const char* name : {"a", "c"})
            form.onLeave(form.box(QLatin1String(name)), [b]() { b->setText(QStringLiteral("0,00")); });
        // Shift+Tab goes backwards, so that row starts in c and the others in a; b is next to
        // both.
        QVERIFY(
            openAt(form, log,
                   form.box(how == QLatin1String("backtab") ? QStringLiteral("c") : QStringLiteral("a"))));
        if (how == QLatin1String("click")) {
            // A click near the right edge puts the caret behind the last character, so the 5 is
            // added at the end.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
        } else if (how == QLatin1String("backtab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            typeBurst(how == QLatin1String("enter") ? QStringLiteral("\r") : QStringLiteral("\t"));
        }
        QTRY_COMPARE(focusName(), QStringLiteral("b"));
        // Lets handlers still waiting after the focus change run, so the redraw of the text is
        // over before the 5 is typed.
        QCoreApplication::processEvents();
        typeBurst(QStringLiteral("5"));
        QFETCH(QString, text);
        QTRY_COMPARE(b->text(), text);
    }

    void closingDropsWaitingHandlersAndKeys_data()
    {
        QTest::addColumn<bool>("escTypedAhead");
        QTest::newRow("closed before the handlers ran") << false;
        QTest::newRow("Esc among the keys typed ahead") << true;
    }
    void closingDropsWaitingHandlersAndKeys()
    {
        QFETCH(bool, escTypedAhead);
        QStringList log;
        QPointer<FocusForm> form(new FocusForm({QStringLiteral("a"), QStringLiteral("b")}, log));
        QVERIFY(openAt(*form, log, form->box(QStringLiteral("a"))));
        // Keeps a copy outside the form, because the box no longer exists when its text is
        // checked.
        QString typedIntoB;
        connect(form->box(QStringLiteral("b")), &QLineEdit::textChanged, form->box(QStringLiteral("b")),
                [&typedIntoB](const QString& text) { typedIntoB = text; });
        if (escTypedAhead) {
            // The literal is split because a hex escape takes in every hex digit that follows:
            // written in one piece, the 5 would become part of the escape.
            typeBurst(QStringLiteral("\t\x1b") + QStringLiteral("5"));
        } else {
            typeBurst(QStringLiteral("\t5"));
            // Called before the event loop has turned, so the handlers for Tab have not run yet
            // and the 5 is still held.
            form->close();
        }
        QTRY_VERIFY(form.isNull());
        // An Esc typed ahead waits its turn behind Tab, so both handlers run before the form
        // closes. With a direct close() neither does. The 5 is lost in both cases.
        QCOMPARE(log,
                 escTypedAhead ? (QStringList{QStringLiteral("a-:"), QStringLiteral("b+")}) : QStringList());
        QCOMPARE(typedIntoB, QString());
    }

    void aFullBoxMovesOnBeforeTheNextKey_data()
    {
        QTest::addColumn<bool>("advance");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("focus");
        // The box takes three characters, so "003" fills it and the focus moves by itself. The 2
        // goes into the quantity, and Tab then leaves that for the last box.
        QTest::newRow("the fourth key lands in the next box")
            << true << QString() << QStringLiteral("0032\t") << QStringLiteral("003") << QStringLiteral("2")
            << QStringList{QStringLiteral("produto-:003"), QStringLiteral("qtde+"), QStringLiteral("qtde-:2"),
                           QStringLiteral("outro+")}
            << QStringLiteral("outro");
        // Without the automatic move the 2 finds a full box and is lost, and Tab merely goes to
        // the quantity.
        QTest::newRow("without it the fourth key is cut")
            << false << QString() << QStringLiteral("0032\t") << QStringLiteral("003") << QString()
            << QStringList{QStringLiteral("produto-:003"), QStringLiteral("qtde+")} << QStringLiteral("qtde");
        // Two characters do not fill a box of three, so it is Tab that moves on, and there is no
        // second move.
        QTest::newRow("a short code waits for Tab")
            << true << QString() << QStringLiteral("03\t5") << QStringLiteral("03") << QStringLiteral("5")
            << QStringList{QStringLiteral("produto-:03"), QStringLiteral("qtde+")} << QStringLiteral("qtde");
        // The third 0 moves the focus on, the leave handler refuses "000" and empties the box, and
        // the 4 that was held goes into it.
        QTest::newRow("a refused code takes the next key back")
            << true << QStringLiteral("000") << QStringLiteral("0004") << QStringLiteral("4") << QString()
            << QStringList{QStringLiteral("produto-:000"), QStringLiteral("produto+")}
            << QStringLiteral("produto");
    }
    void aFullBoxMovesOnBeforeTheNextKey()
    {
        QFETCH(bool, advance);
        QFETCH(QString, refused);
        QFETCH(QString, keys);
        QStringList log;
        FocusForm form({QStringLiteral("produto"), QStringLiteral("qtde"), QStringLiteral("outro")}, log);
        QLineEdit* product = form.box(QStringLiteral("produto"));
        // The automatic move depends on this length; it decides when the box counts as full.
        product->setMaxLength(3);
        form.box(QStringLiteral("qtde"))->setMaxLength(4);
        form.setBoxFilter(product, KeyDigits);
        form.setAutoAdvance(product, advance);
        if (!refused.isEmpty())
            form.refused.insert(QStringLiteral("produto"), refused);
        form.emptyRefused = true;
        QVERIFY(openAt(form, log, product));

        typeBurst(keys);
        // One round of events is enough for all the handlers and held keys, and the checks that
        // follow do not retry.
        QCoreApplication::processEvents();
        QTEST(log, "log");
        QTEST(product->text(), "product");
        QTEST(form.box(QStringLiteral("qtde"))->text(), "quantity");
        QTEST(focusName(), "focus");
    }

    void hiddenControlsAreNeverKept_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("upperWindow");
        QTest::addColumn<QChar>("hidden");
        // Unicode characters that draw nothing themselves but can change how the text around them
        // reads or compares. Three ways in, with and without a window filter, make 30 rows.
        const QList<QChar> hidden{QChar(0x202E), QChar(0x200B), QChar(0x200E), QChar(0xFEFF), QChar(0x2066)};
        for (const char* way : {"typed", "pasted", "input method"})
            for (bool upper : {false, true})
                for (QChar c : hidden)
                    QTest::addRow("%s, U+%04X%s", way, unsigned(c.unicode()), upper ? ", window filter" : "")
                        << QString::fromLatin1(way) << upper << c;
    }
    void hiddenControlsAreNeverKept()
    {
        QFETCH(QString, way);
        QFETCH(bool, upperWindow);
        QFETCH(QChar, hidden);
        SampleForm form(nullptr);
        if (upperWindow)
            form.setWindowFilter(KeyUpper);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();
        QTest::keyClicks(form.first, QStringLiteral("AB"));
        if (way == QLatin1String("typed")) {
            // Built by hand, since the character belongs to no key: the event carries it as text
            // alone.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(hidden));
            QApplication::sendEvent(form.first, &press);
        } else if (way == QLatin1String("pasted")) {
            // A Tab and a visible X travel with it. The X must arrive while the Tab and both
            // hidden characters are dropped, so the filter cannot pass the test by rejecting the
            // whole paste.
            QApplication::clipboard()->setText(QString(hidden) + QStringLiteral("\tX") + QString(hidden));
            QTest::keyClick(form.first, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent input;
            // An input method commits text without any key event, so a filter that looked at keys
            // alone would miss it.
            input.setCommitString(QString(hidden) + QStringLiteral("X"));
            QApplication::sendEvent(form.first, &input);
        }
        // A further letter shows that the box still takes keys and that the caret stands right
        // after what was kept.
        QTest::keyClicks(form.first, QStringLiteral("C"));
        QCOMPARE(form.first->text(),
                 way == QLatin1String("typed") ? QStringLiteral("ABC") : QStringLiteral("ABXC"));
    }

    void pastedTextIsFilteredThenCut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("upperWindow");
        QTest::addColumn<bool>("digitsBox");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        const QStringList ways{QStringLiteral("paste key"), QStringLiteral("context menu"),
                               QStringLiteral("drop")};
        for (const QString& way : ways) {
            // Filtering first gives "12345678", cut to "123456". Cutting to six characters first
            // would leave "12ab34" and so only "1234".
            QTest::addRow("password, %s", qPrintable(way))
                << way << false << true << 6 << QStringLiteral("12ab34 5678") << QStringLiteral("123456");
            // Without the apostrophe and the line break the text is "OBRIEN12345", cut to eight
            // characters. Cutting first would have left just "OBRIEN".
            QTest::addRow("window filter only, %s", qPrintable(way))
                << way << true << false << 8 << QStringLiteral("o'brien\n12345")
                << QStringLiteral("OBRIEN12");
        }
    }
    void pastedTextIsFilteredThenCut()
    {
        QFETCH(QString, way);
        QFETCH(bool, upperWindow);
        QFETCH(bool, digitsBox);
        QFETCH(int, length);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        SampleForm form(nullptr);
        if (upperWindow)
            form.setWindowFilter(KeyUpper);
        if (digitsBox)
            form.setBoxFilter(form.first, KeyDigits);
        form.first->setMaxLength(length);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();

        if (way == QLatin1String("paste key")) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(form.first, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("context menu")) {
            QApplication::clipboard()->setText(pasted);
            // Opens the box's own context menu through an event, as a right click would. The menu
            // does not block, so the test can look for it afterwards.
            const QPoint at = form.first->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.first->mapToGlobal(at));
            QApplication::sendEvent(form.first, &event);
            QMenu* menu = nullptr;
            // The menu is not handed back to the caller, so it is found as the visible QMenu among
            // the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                    menu = m;
            QVERIFY(menu);
            QAction* paste = nullptr;
            // Compared by its beginning because the shortcut may follow the name in the action's
            // text.
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QLatin1String("&Paste")))
                    paste = action;
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        } else {
            QMimeData data;
            data.setText(pasted);
            // A drop is offered before it is made: the enter event goes first, as in a real drag,
            // and the drop follows at the same point.
            QDragEnterEvent enter(form.first->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(form.first, &enter);
            QDropEvent drop(QPointF(form.first->rect().center()), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(form.first, &drop);
            QVERIFY(drop.isAccepted());
        }
        QCOMPARE(form.first->text(), expected);
        // The caret belongs after the text that was kept, not where the uncut paste would have
        // ended.
        QCOMPARE(form.first->cursorPosition(), int(expected.size()));
    }

    void aPasteThatFillsTheBoxMovesOn()
    {
        SampleForm form(nullptr);
        form.setBoxFilter(form.first, KeyDigits);
        form.first->setMaxLength(6);
        form.setAutoAdvance(form.first);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("12-34"));
        // Four digits are left of "12-34". The box holds six, so the focus stays.
        QTest::keyClick(form.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.first->text(), QStringLiteral("1234"));
        QVERIFY(form.first->hasFocus());
        QApplication::clipboard()->setText(QStringLiteral("5 6 7"));
        // The filter leaves "567", of which two digits fit. They fill the box, and the focus moves
        // on just as it does for typed keys.
        QTest::keyClick(form.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.first->text(), QStringLiteral("123456"));
        QVERIFY(form.second->hasFocus());
    }

    void labelsShowPlainTextUnlessToldOtherwise_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("plain");
        QTest::newRow("made before showing") << QStringLiteral("before") << true;
        QTest::newRow("made after showing") << QStringLiteral("after") << true;
        QTest::newRow("in a frame added after showing") << QStringLiteral("frame") << true;
        QTest::newRow("moved in once polished") << QStringLiteral("moved") << true;
        QTest::newRow("allowed rich text") << QStringLiteral("allowed") << false;
        QTest::newRow("set to rich text by the screen") << QStringLiteral("rich") << false;
    }
    void labelsShowPlainTextUnlessToldOtherwise()
    {
        QFETCH(QString, how);
        QFETCH(bool, plain);
        // A QLabel left to its default setting would take this for markup and show "ANA" in
        // italics.
        const QString name = QStringLiteral("<I>ANA</I>");
        SampleForm form(nullptr);
        QLabel* label = nullptr;
        if (how == QLatin1String("before"))
            label = new QLabel(name, &form);
        if (how == QLatin1String("allowed")) {
            // Permission is given before the form is shown, and the label is then expected to end
            // up as rich text.
            label = new QLabel(name, &form);
            Form::allowRichText(label);
        }
        if (how == QLatin1String("rich")) {
            label = new QLabel(name, &form);
            label->setTextFormat(Qt::RichText);
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (how == QLatin1String("after")) {
            label = new QLabel(name, &form);
            label->show();
        }
        // The label is not a direct child of the form, and its frame arrives when the form is
        // already on screen.
        if (how == QLatin1String("frame")) {
            auto* frame = new QWidget(&form);
            label = new QLabel(name, frame);
            frame->show();
        }
        // Polished while it has no parent, so the label's polishing has passed before the form
        // knows it. It has to be caught when it is moved in.
        if (how == QLatin1String("moved")) {
            label = new QLabel(name);
            label->ensurePolished();
            label->setParent(&form);
            label->show();
        }
        QVERIFY(label);
        QCOMPARE(label->textFormat(), plain ? Qt::PlainText : Qt::RichText);
        // Shown literally, the tags take room of their own.
        const int literal = label->fontMetrics().horizontalAdvance(name);
        // Checks what is drawn besides the property: as rich text the label needs room for "ANA"
        // alone, which is narrower than the name with its tags.
        QCOMPARE(label->sizeHint().width() >= literal, plain);
    }

    // Each kind of notice shows its own box, with the program's title when
    // it has none; only a question's No gives false.
    void aNoticeShowsTheBoxOfItsKind_data()
    {
        using Box = ScriptedDialogs::Kind;
        QTest::addColumn<Notice::Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<bool>("told");
        // The scripted answer is No for every kind but the first question, to show that a No
        // changes the result of a question alone.
        QTest::newRow("information") << Notice::Kind::Information << "Aviso" << false << Box::Information
                                     << "Aviso" << true;
        QTest::newRow("untitled") << Notice::Kind::Information << "" << false << Box::Information
                                  << "BAR DO ZÉ" << true;
        QTest::newRow("warning") << Notice::Kind::Warning << "Aviso" << false << Box::Warning << "Aviso"
                                 << true;
        QTest::newRow("error") << Notice::Kind::Error << "Aviso" << false << Box::Error << "Aviso" << true;
        QTest::newRow("plain") << Notice::Kind::Plain << "" << false << Box::Plain << "BAR DO ZÉ" << true;
        QTest::newRow("question, Sim")
            << Notice::Kind::Question << "Excluir" << true << Box::Question << "Excluir" << true;
        QTest::newRow("question, Não")
            << Notice::Kind::Question << "Excluir" << false << Box::Question << "Excluir" << false;
    }

    void aNoticeShowsTheBoxOfItsKind()
    {
        QFETCH(Notice::Kind, kind);
        QFETCH(QString, title);
        QFETCH(bool, yes);
        QFETCH(ScriptedDialogs::Kind, box);
        QFETCH(QString, shownTitle);
        QFETCH(bool, told);
        // Has to be set before tell(), which shows the box and takes its answer within the call.
        m_dialogs->answers = {yes};
        QCOMPARE(Form::tell(Notice{kind, QStringLiteral("Deseja continuar?"), title}), told);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].kind, box);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Deseja continuar?"));
        QCOMPARE(m_dialogs->shown[0].title, shownTitle);
    }

    void noNoticeShowsNothingAndSeveralShowInOrder()
    {
        // Nothing to tell counts as agreed: the result is true and no box appears.
        QVERIFY(Form::tell(std::optional<Notice>()));
        QVERIFY(m_dialogs->shown.isEmpty());
        // The titles are left out; the order of the list is the order of the boxes.
        Form::tell(std::vector<Notice>{{Notice::Kind::Information, QStringLiteral("um")},
                                       {Notice::Kind::Warning, QStringLiteral("dois")}});
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("um"));
        QCOMPARE(m_dialogs->shown[1].kind, ScriptedDialogs::Kind::Warning);
    }

    // Keys handled before the next frame draw a box only when they leave it
    // other than it was drawn.
    void aBoxIsDrawnOnlyWhenTheKeysChangeIt_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("firstDrawn");
        QTest::addColumn<bool>("secondDrawn");
        QTest::newRow("typed") << QStringLiteral("x") << QStringLiteral("x") << true << false;
        // Two letters typed and two taken back leave the box as it was last drawn, so no paint is
        // expected although four keys were handled.
        QTest::newRow("typed and taken back") << QStringLiteral("xy\b\b") << QString() << false << false;
        QTest::newRow("caret moved") << QStringLiteral("ab\b") << QStringLiteral("a") << true << false;
        // The text stays empty, but losing and gaining the focus changes how both boxes look.
        QTest::newRow("left for the next box") << QStringLiteral("\t") << QString() << true << true;
    }
    void aBoxIsDrawnOnlyWhenTheKeysChangeIt()
    {
        QFETCH(QString, keys);
        QFETCH(QString, first);
        QFETCH(bool, firstDrawn);
        QFETCH(bool, secondDrawn);
        SampleForm form(nullptr);
        // The filter is installed after the opening frames have been drawn, so they are not
        // counted.
        QVERIFY(shownAtFirst(form));
        Paints paints;
        paints.watch(form.first);
        paints.watch(form.second);
        typeBurst(keys);
        frameDone();
        QCOMPARE(form.first->text(), first);
        QCOMPARE(paints.count.value(form.first) > 0, firstDrawn);
        QCOMPARE(paints.count.value(form.second) > 0, secondDrawn);
        // Whatever was held, the next key draws as before.
        form.first->setFocus();
        frameDone();
        // Forgets the paints caused by the burst and by the return of the focus, so the last check
        // sees those of the Z alone.
        paints.count.clear();
        QTest::keyClick(form.first, Qt::Key_Z);
        frameDone();
        QVERIFY(paints.count.value(form.first) > 0);
    }

    // A box held while keys are handled is drawn as soon as anything but a
    // key or a focus change alters it, and whenever its window is drawn.
    void aHeldBoxIsDrawnWhenMoreThanKeysReachIt_data()
    {
        // The number picks the case in the switch of the test: 0 changes the palette, 1 moves the
        // box and the last redraws the whole form.
        QTest::addColumn<int>("change");
        QTest::newRow("new colour") << 0;
        QTest::newRow("moved") << 1;
        QTest::newRow("the window drawn") << 2;
    }
    void aHeldBoxIsDrawnWhenMoreThanKeysReachIt()
    {
        QFETCH(int, change);
        SampleForm form(nullptr);
        QVERIFY(shownAtFirst(form));
        Paints paints;
        paints.watch(form.first);
        // Ends with the box as it was drawn, so these keys alone would cause no paint. Any paint
        // counted afterwards comes from the change made below.
        typeBurst(QStringLiteral("x\b"));
        switch (change) {
        case 0: {
            QPalette p = form.first->palette();
            p.setColor(QPalette::Text, Qt::red);
            form.first->setPalette(p);
            break;
        }
        case 1:
            form.first->move(form.first->pos() + QPoint(3, 0));
            break;
        default:
            // repaint() draws before it returns, so the count is checked at once, ahead of any
            // event handling.
            form.repaint();
            QVERIFY(paints.count.value(form.first) > 0);
            break;
        }
        frameDone();
        QVERIFY(paints.count.value(form.first) > 0);
    }

    void openerIsDisabledWhileTheScreenIsUpAndBecomesActiveAfter()
    {
        SampleForm opener(nullptr);
        opener.show();
        // On the heap because closing deletes it, while the opener lives on the stack and has to
        // outlast it.
        QPointer<SampleForm> screen(new SampleForm(&opener));
        screen->setCaptionSuffix(QStringLiteral(" - Cadastro de Produtos"));
        // The caption is the default title followed directly by the suffix, which brings its own
        // separator.
        QCOMPARE(screen->windowTitle(), QStringLiteral("BAR DO ZÉ - Cadastro de Produtos"));
        // showScreen(), unlike the plain show() used for the opener, is the call that disables the
        // opener.
        screen->showScreen();
        QVERIFY(!opener.isEnabled());
        // Keys typed while disabled reach nothing of the opener's.
        QTest::keyClicks(opener.first, QStringLiteral("x"));
        QCOMPARE(opener.first->text(), QString());
        screen->close();
        // The opener is checked once the screen is gone, since the close may finish in a later
        // turn of the event loop.
        QTRY_VERIFY(screen.isNull());
        QVERIFY(opener.isEnabled());
        QCOMPARE(opener.activations, 1);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file included after it holds
// the meta-object code of the test class, which is needed here because the class is declared in a
// source file and not in a header.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
