/*
 * Drives the CbCompleta control with key, mouse and focus events and checks its text, list,
 * selection, colours, errors and stored properties. Tests that need the focus build a Form, which
 * shows the control in an active window beside a second field and counts what it raises; the
 * others make a bare control. Form::type sends keys to the widget that has the focus, so tests
 * that type check form.active first. A test with a _data function runs once for each of its rows,
 * often for both box styles. Refused calls go through raised, which turns the thrown error into a
 * value to compare.
 */
#include "CbCompleta.h"
#include "ColourNumber.h"
#include "ControlError.h"
#include "PropertyBag.h"
#include "Snapshot.h"
#include "Typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

using sText = CbCompleta::sText;
using mEst = CbCompleta::mEst;
using sCor = CbCompleta::sCor;

namespace {

// The number expected with the messages that name the refused index. Other refusals carry small
// numbers: 380, 381, 5 or 13.
constexpr quint32 Custom = 0x8004016A;
// Colour numbers hold red in the lowest byte and blue in the third, so 0x0000FF is red and
// 0xFF0000 is blue, the reverse of the usual RGB notation.
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;

// The window holding the control: it notes the keys that reach it.
class Window : public QWidget
{
public:
    // Qt hands a key event on to the parent widget only when the child ignored it, so a key noted
    // here is one the control did not keep.
    QList<int> keys;

protected:
    // The base class is not called, so Enter or Esc has no further effect than being noted.
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// A shown, active window with the control and a second field to move the
// focus to, and counts of what the control raised.
class Form
{
public:
    Window window;
    // Both widgets are children of window, which deletes them; the pointers hold as long as the
    // Form lives.
    CbCompleta* cb;
    QLineEdit* other;
    // The counts start with the connections made in the constructor, so filling the list there is
    // not counted. Tests that move the focus or select an item while preparing set them back to 0
    // before the step they measure.
    int clicks = 0;
    int lost = 0;
    QStringList changed;

    // Builds the form in an order the tests rely on: style, items, connections, then show,
    // activate and focus. Afterwards the control has the focus if the window became active, which
    // the caller checks through active.
    explicit Form(mEst estilo = mEst::Padao, const QStringList& items = {})
    {
        auto* layout = new QVBoxLayout(&window);
        cb = new CbCompleta(&window);
        other = new QLineEdit(&window);
        layout->addWidget(cb);
        layout->addWidget(other);
        layout->addStretch();
        window.resize(240, 260);
        // The style comes before the items because each box has a list of its own. Items added
        // first would stay on box 0, and the simple box would show an empty list.
        cb->setEstilo(estilo);
        for (const QString& item : items)
            cb->AddItem(item);
        QObject::connect(cb, &CbCompleta::Click, [this] { ++clicks; });
        QObject::connect(cb, &CbCompleta::PerdeFoco, [this] { ++lost; });
        QObject::connect(cb, &CbCompleta::propertyChanged,
                         [this](const QString& name) { changed.append(name); });
        window.show();
        QApplication::setActiveWindow(&window);
        // An inactive window has no focus widget, and keys sent by type would have no target. The
        // outcome is kept rather than checked here because QVERIFY in a constructor could not end
        // the calling test.
        active = QTest::qWaitForWindowActive(&window);
        cb->setFocus();
    }

    // This initialiser runs before the constructor's body although it stands below it, so it does
    // not overwrite the result of the wait.
    bool active = false;

    // Looked up on each call, since the line edit belongs to the active box and changes when
    // Estilo does.
    QLineEdit* edit() const { return box()->findChild<QLineEdit*>(); }
    QWidget* box() const { return cb->Combo(cb->ActiveBox()); }

    // Types each character as its key to whatever has the focus: "\b" is
    // Backspace, "\r" Enter, "\x1b" Esc and "\x7f" Delete.
    static void type(const QString& keys)
    {
        // The target is asked for again before each key, because a key may move the focus.
        for (QChar c : keys) {
            QWidget* target = QApplication::focusWidget();
            if (c == u'\b')
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (c == u'\r')
                QTest::keyClick(target, Qt::Key_Return);
            else if (c == u'\x1b')
                QTest::keyClick(target, Qt::Key_Escape);
            else if (c == u'\x7f')
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Delete, QString(c), Qt::NoModifier);
            else
                typeText(target, QString(c));
        }
    }
};

// BANANA and BATATA share their first two letters, so the third decides between them, and CAFE
// starts with a letter of its own. The tests count on this order: indexes 0, 1 and 2.
const QStringList Fruits{QStringLiteral("BANANA"), QStringLiteral("BATATA"), QStringLiteral("CAFE")};

// Runs call and hands back the error it raised; fails the test when it raised none.
ControlError raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ControlError& error) {
        return error;
    }
    // With no error the result has number 0, and it is the caller's comparison that then fails.
    // The colours test also uses this 0 to mean that a value was accepted.
    return ControlError(0, QStringLiteral("<nothing raised>"), QString());
}

// Adds the style as the first column, so the rows of tests that call this must begin with the
// estilo value.
void addStyles()
{
    QTest::addColumn<mEst>("estilo");
}

} // namespace

// Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself: it
// is called before its namesake to fill the table of rows, so the two names must match.
class tst_CbCompleta : public QObject
{
    Q_OBJECT

private slots:
    void startsAsCreated();
    void completesAsTyped_data();
    void completesAsTyped();
    void keyPressComesFirst_data();
    void keyPressComesFirst();
    void completionClicksOnlyOnFinds();
    void completionOffTypesPlainly_data();
    void completionOffTypesPlainly();
    void arrowsOnAnEmptyList_data();
    void arrowsOnAnEmptyList();
    void shortcutsAndTabAreNotTyped();
    void masksTyping_data();
    void masksTyping();
    void maskKeepsFirstCharacter_data();
    void maskKeepsFirstCharacter();
    void settingText_data();
    void settingText();
    void enterAndEscReachTheWindow_data();
    void enterAndEscReachTheWindow();
    void listIndex_data();
    void listIndex();
    void itemData_data();
    void itemData();
    void addItem_data();
    void addItem();
    void listChangesKeepSelectionAndText_data();
    void listChangesKeepSelectionAndText();
    void listChangesKeepEditSelection();
    void clearEmptiesListAndText();
    void settingList_data();
    void settingList();
    void pickingClicks_data();
    void pickingClicks();
    void estiloSwitchesBoxes();
    void otherEnumValuesAreOnlyStored();
    void focusColours_data();
    void focusColours();
    void openListKeepsFocus();
    void anotherWindowKeepsFocus();
    void settersNotify_data();
    void settersNotify();
    void colours_data();
    void colours();
    void selection_data();
    void selection();
    void lockedBoxTakesNoChange_data();
    void lockedBoxTakesNoChange();
    void sizeFollowsActiveBox();
    void freshControlWritesNothing();
    void persistedRoundTrip_data();
    void persistedRoundTrip();
    void readingAppliesInOrder();
    void readingTakesAmbientFont();
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void snapshotWithListsOpen();
};

void tst_CbCompleta::startsAsCreated()
{
    // This control is never shown, so isVisible would be false for both boxes. isHidden tells
    // whether a box was hidden on purpose, which is what separates the active box from the other.
    CbCompleta cb;
    QCOMPARE(cb.ActiveBox(), 0);
    QVERIFY(!cb.Combo(0)->isHidden());
    QVERIFY(cb.Combo(1)->isHidden());
    QVERIFY(qobject_cast<QComboBox*>(cb.Combo(0)));
    QCOMPARE(cb.Estilo(), mEst::Padao);
    QCOMPARE(cb.Antevisar(), sText::Sim);
    QCOMPARE(cb.Mudar_Cor(), sCor::Nao);
    QCOMPARE(cb.CharacterSenha(), QString());
    QCOMPARE(cb.NewIndex(), qint16(-1));
    // 0x80 in the top byte marks a system colour, whose number is in the low byte. The property
    // gives back this number itself, not the colour it stands for on the screen.
    QCOMPARE(cb.CorGanhaFoco(), 0x80000005u);
    QCOMPARE(cb.CorPerdeFoco(), 0x80000005u);
    QCOMPARE(cb.BackColor(), 0x80000005u);
    QCOMPARE(cb.ForeColor(), 0x80000008u);
    QCOMPARE(cb.ListIndex(), -1);
    QCOMPARE(cb.ListCount(), qint16(0));
    QVERIFY(cb.Enabled());
    QVERIFY(!cb.Locked());
}

void tst_CbCompleta::completesAsTyped_data()
{
    addStyles();
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("listIndex");

    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        // Puts the style in front of the row's name and streams the first column, so the call
        // sites give only what follows. newRow copies the name, so the temporary string may go.
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((style + name).constData()) << estilo;
        };
        // The text becomes the whole item found, with the part not typed selected: 1 character
        // typed, so the selection starts at 1 and covers the other 5 of BANANA's 6.
        row("b shows BANANA, ANANA selected") << "b"
                                              << "BANANA" << 1 << 5 << 0;
        // The a replaces the selected ANANA, so the search is for Ba. BANANA is still the first
        // item that fits, now with 2 characters typed and 4 selected.
        row("a next searches Ba") << "ba"
                                  << "BANANA" << 2 << 4 << 0;
        // Only BATATA starts with BAT, so the find moves from index 0 to 1, with 3 characters
        // typed and 3 selected.
        row("t next shows BATATA") << "bat"
                                   << "BATATA" << 3 << 3 << 1;
        // No item starts with BATX, so the x is dropped, and the text, the selected tail and the
        // index stay as the t left them.
        row("x continues nothing, left as it was") << "batx"
                                                   << "BATATA" << 3 << 3 << 1;
        row("letter case aside") << "BaT"
                                 << "BATATA" << 3 << 3 << 1;
        row("no item, nothing typed") << "x"
                                      << "" << 0 << 0 << -1;
        // Backspace takes away the selected ANANA and does not complete again; otherwise the tail
        // would come back at once and could never be deleted. The index still points at BANANA
        // although the text is only B.
        row("backspace deletes the selected tail") << "b\b"
                                                   << "B" << 1 << 0 << 0;
        row("backspace after BAT") << "bat\b"
                                   << "BAT" << 3 << 0 << 1;
        // After the backspace the text is BAT with nothing selected. The a makes BATa, which finds
        // BATATA again with 4 characters typed and 2 selected.
        row("typing on after a backspace") << "bat\ba"
                                           << "BATATA" << 4 << 2 << 1;
        // The first backspace removes the selected NANA and leaves BA, the second removes the A.
        row("two backspaces") << "ba\b\b"
                              << "B" << 1 << 0 << 0;
        // With the last letter typed there is no tail left to select: the caret stands at 4 and
        // the selection is empty.
        row("whole item typed") << "cafe"
                                << "CAFE" << 4 << 0 << 2;
        row("Delete deletes the selected tail") << "ba\x7f"
                                                << "BA" << 2 << 0 << 0;
    }
}

void tst_CbCompleta::completesAsTyped()
{
    QFETCH(mEst, estilo);
    QFETCH(QString, keys);
    Form form(estilo, Fruits);
    QVERIFY(form.active);
    Form::type(keys);
    QTEST(form.cb->Text(), "text");
    // The casts are needed because QTEST compares only equal types: these properties are qint16
    // and the columns are int.
    QTEST(int(form.cb->SelStart()), "selStart");
    QTEST(int(form.cb->SelLength()), "selLength");
    QTEST(form.cb->ListIndex(), "listIndex");
}

void tst_CbCompleta::keyPressComesFirst_data()
{
    QTest::addColumn<QString>("keys");
    // The character code the handler puts in place of the last key; 0 drops the key.
    QTest::addColumn<int>("replacement");
    QTest::addColumn<QString>("text");

    QTest::newRow("changed to a letter that completes") << "x" << int('c') << "CAFE";
    // The b shows BANANA with ANANA selected. The x is turned into 8, the code of backspace, so it
    // deletes the selected part and leaves B.
    QTest::newRow("changed to backspace") << "bx" << 8 << "B";
    QTest::newRow("dropped") << "b" << 0 << "";
}

void tst_CbCompleta::keyPressComesFirst()
{
    QFETCH(QString, keys);
    QFETCH(int, replacement);
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    QList<int> seen;
    QStringList textsSeen;
    // The key comes by reference, so what the handler writes is what the control goes on with.
    // This needs a direct connection, which Qt uses here because both ends are in the same thread.
    connect(form.cb, &CbCompleta::KeyPress, form.cb, [&](qint16& key) {
        seen.append(key);
        textsSeen.append(form.cb->Text());
        // Only the last key is replaced; the ones before it bring the box to the state the row
        // wants.
        if (seen.size() == keys.size())
            key = qint16(replacement);
    });
    Form::type(keys);
    QTEST(form.cb->Text(), "text");
    // A key the handler dropped or changed is still used up by the control and must not turn up at
    // the window.
    QCOMPARE(form.window.keys, QList<int>());
    QCOMPARE(seen.size(), keys.size());
    QCOMPARE(seen.last(), int(keys.back().unicode()));
    // The handler sees the text as it was before its key.
    if (keys.size() == 2)
        QCOMPARE(textsSeen.last(), QStringLiteral("BANANA"));
}

void tst_CbCompleta::completionClicksOnlyOnFinds()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    Form::type(QStringLiteral("bax"));
    // The b and the a each find BANANA and raise Click, although the second find is the item
    // already selected. The x finds nothing and adds no click.
    QCOMPARE(form.clicks, 2);
    Form::type(QStringLiteral("\b"));
    // Backspace changes the text without a search, so the count stays at 2.
    QCOMPARE(form.clicks, 2);
}

void tst_CbCompleta::completionOffTypesPlainly_data()
{
    addStyles();
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        QTest::newRow((style + "the start of an item").constData()) << estilo << "ba\r"
                                                                    << "ba";
        // Typing an item in full does not select it either: the test expects index -1 for this row
        // too.
        QTest::newRow((style + "a whole item and Enter").constData()) << estilo << "CAFE\r"
                                                                      << "CAFE";
    }
}

// Typed text selects nothing and adds nothing, Enter included.
void tst_CbCompleta::completionOffTypesPlainly()
{
    QFETCH(mEst, estilo);
    QFETCH(QString, keys);
    Form form(estilo, Fruits);
    QVERIFY(form.active);
    form.cb->setAntevisar(sText::Nao);
    Form::type(keys);
    QTEST(form.cb->Text(), "text");
    // An editable QComboBox left to itself may add the typed text as a new item on Enter, so both
    // the index and the count of 3 are checked after the \r.
    QCOMPARE(form.cb->ListIndex(), -1);
    QCOMPARE(form.cb->ListCount(), qint16(3));
    QCOMPARE(form.clicks, 0);
    // The letters are kept by the box; only Enter travels on.
    QCOMPARE(form.window.keys, QList<int>{Qt::Key_Return});
}

void tst_CbCompleta::arrowsOnAnEmptyList_data()
{
    addStyles();
    QTest::newRow("drop-down") << mEst::Padao;
    QTest::newRow("simple") << mEst::Caixa_Texto;
}

// On an empty list an arrow has no row to go to, so the keys must leave the index at -1 and raise
// no Click. pickingClicks shows Down doing both when there are items.
void tst_CbCompleta::arrowsOnAnEmptyList()
{
    QFETCH(mEst, estilo);
    Form form(estilo);
    QVERIFY(form.active);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown})
        QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(form.cb->ListIndex(), -1);
    QCOMPARE(form.clicks, 0);
}

// KeyPress is raised for typed characters only. Here b counts once, while Ctrl+A and Tab do their
// usual work without adding to the count.
void tst_CbCompleta::shortcutsAndTabAreNotTyped()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    int keys = 0;
    connect(form.cb, &CbCompleta::KeyPress, form.cb, [&](qint16&) { ++keys; });
    Form::type(QStringLiteral("b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // After b the selection was the tail, 1 and 5. Ctrl+A widens it to the whole of BANANA, 0 and
    // 6.
    QCOMPARE(form.cb->SelStart(), qint16(0));
    QCOMPARE(form.cb->SelLength(), qint16(6));
    QCOMPARE(keys, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(keys, 1);
    QVERIFY(form.other->hasFocus());
    // Tab moves the focus to the second field, which is one loss of focus and one PerdeFoco.
    QCOMPARE(form.lost, 1);
}

void tst_CbCompleta::masksTyping_data()
{
    addStyles();
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    // What the line edit itself holds, as against the next column, which is what Text() gives
    // back.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");

    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((style + name).constData()) << estilo;
        };
        row("abc") << "*"
                   << "abc"
                   << "***"
                   << "abc";
        row("abc and a backspace") << "*"
                                   << "abc\b"
                                   << "**"
                                   << "ab";
        // The hidden text must shrink along with the masked one. If the backspaces reached only
        // the box, the x would be added to the old ab.
        row("all taken back, then one more") << "*"
                                             << "ab\b\bx"
                                             << "*"
                                             << "x";
        // Enter arrives with a character of its own, \r. Taken as typed text it would show a third
        // mask character and end up in the hidden text.
        row("Enter adds nothing") << "*"
                                  << "ab\r"
                                  << "**"
                                  << "ab";
        row("Esc adds nothing") << "*"
                                << "ab\x1b"
                                << "**"
                                << "ab";
        // An accented letter counts as one character: three letters give three mask characters.
        row("accented letters") << "#"
                                << "ção"
                                << "###"
                                << "ção";
        row("a blank mask hides nothing") << " "
                                          << "abc"
                                          << "abc"
                                          << "abc";
        row("no mask") << ""
                       << "abc"
                       << "abc"
                       << "abc";
    }
}

// The line edit really contains the mask characters, since text() and not displayText() is
// compared; the control keeps the typed text apart. The two must stay in step, key by key, which
// is why both are checked after the same keys.
void tst_CbCompleta::masksTyping()
{
    QFETCH(mEst, estilo);
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    Form form(estilo);
    QVERIFY(form.active);
    // Completion is turned off first, as the description of CharacterSenha asks for a mask.
    form.cb->setAntevisar(sText::Nao);
    form.cb->setCharacterSenha(mask);
    Form::type(keys);
    QTEST(form.edit()->text(), "shown");
    QTEST(form.cb->Text(), "text");
    // The caret must end behind the last character after the box's text is changed, or the next
    // key would go in the wrong place.
    QCOMPARE(form.edit()->cursorPosition(), int(form.edit()->text().size()));
}

void tst_CbCompleta::maskKeepsFirstCharacter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kept");
    QTest::newRow("two characters") << "#$"
                                    << "#";
    QTest::newRow("one") << "*"
                         << "*";
    QTest::newRow("none") << ""
                          << "";
    // This character takes two UTF-16 units, that is two QChars. Keeping only the first QChar
    // would leave half a character as the mask.
    QTest::newRow("a character outside the basic plane")
        << QString::fromUtf8("\xF0\x9F\x94\x92x") << QString::fromUtf8("\xF0\x9F\x94\x92");
}

void tst_CbCompleta::maskKeepsFirstCharacter()
{
    QFETCH(QString, value);
    CbCompleta cb;
    cb.setCharacterSenha(value);
    QTEST(cb.CharacterSenha(), "kept");
}

void tst_CbCompleta::settingText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("no mask: the box takes it") << ""
                                               << "zzzz"
                                               << "zzzz";
    QTest::newRow("mask: the hidden text stays, shown masked") << "*"
                                                               << "**"
                                                               << "ab";
}

// Types ab after the mask is set, so that the control already holds a hidden text when setText is
// called. With a mask, Text() still gives ab afterwards and the box shows two mask characters, not
// four.
void tst_CbCompleta::settingText()
{
    QFETCH(QString, mask);
    Form form;
    QVERIFY(form.active);
    form.cb->setAntevisar(sText::Nao);
    form.cb->setCharacterSenha(mask);
    Form::type(QStringLiteral("ab"));
    form.cb->setText(QStringLiteral("zzzz"));
    QTEST(form.edit()->text(), "shown");
    QTEST(form.cb->Text(), "text");
}

void tst_CbCompleta::enterAndEscReachTheWindow_data()
{
    QTest::addColumn<sText>("antevisar");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    // The keys expected at the window, in the order they arrive.
    QTest::addColumn<QList<int>>("reached");
    QTest::newRow("completing: Enter") << sText::Sim << ""
                                       << "b\r" << QList<int>{Qt::Key_Return};
    QTest::newRow("completing: Esc") << sText::Sim << ""
                                     << "\x1b" << QList<int>{Qt::Key_Escape};
    QTest::newRow("masked: Enter and Esc") << sText::Nao << "*"
                                           << "a\r\x1b" << QList<int>{Qt::Key_Return, Qt::Key_Escape};
    QTest::newRow("plain: Enter") << sText::Nao << ""
                                  << "a\r" << QList<int>{Qt::Key_Return};
    // The x fits no item and is dropped by completion, but being dropped must not send it on to
    // the window.
    QTest::newRow("letters stay in the box") << sText::Sim << ""
                                             << "bx" << QList<int>{};
}

void tst_CbCompleta::enterAndEscReachTheWindow()
{
    QFETCH(sText, antevisar);
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    form.cb->setAntevisar(antevisar);
    form.cb->setCharacterSenha(mask);
    // Compared only when completion is off: with it on, the b finds BANANA and raises a Click that
    // has nothing to do with Enter.
    const int clicksBefore = form.clicks;
    Form::type(keys);
    QTEST(form.window.keys, "reached");
    // Enter picks nothing from the list by itself.
    if (antevisar == sText::Nao)
        QCOMPARE(form.clicks, clicksBefore);
}

void tst_CbCompleta::listIndex_data()
{
    QTest::addColumn<int>("value");
    // The error number expected; 0 stands for a value that is accepted.
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("clicks");

    QTest::newRow("-2") << -2 << Custom << "Antevisar"
                        << QStringLiteral("O Valor atribuido  de (-2) não existe.") << 0;
    // This value does not fit in 16 bits, where it would wrap to 25536. The message must name the
    // number as it was given.
    QTest::newRow("-40000") << -40000 << Custom << "Antevisar"
                            << QStringLiteral("O Valor atribuido  de (-40000) não existe.") << 0;
    // An index past the end is refused with another number and a general message; the message
    // naming the value is for those below -1.
    QTest::newRow("beyond the list") << 3 << 380u << "Antevisar"
                                     << QStringLiteral("Valor de propriedade inválido") << 0;
    QTest::newRow("-1 clears") << -1 << 0u << ""
                               << "" << 0;
    QTest::newRow("2 selects CAFE") << 2 << 0u << ""
                                    << "" << 1;
}

void tst_CbCompleta::listIndex()
{
    QFETCH(int, value);
    QFETCH(quint32, number);
    QFETCH(int, clicks);
    Form form(mEst::Padao, Fruits);
    // Starts from BATATA, so that a refused value can be told from one that cleared the selection
    // or moved it.
    form.cb->setListIndex(1);
    // Selecting from code raises Click too, so the count begins again after the preparation.
    form.clicks = 0;
    if (number) {
        const ControlError error = raised([&] { form.cb->setListIndex(value); });
        QCOMPARE(error.number(), number);
        QTEST(error.source(), "source");
        QTEST(error.description(), "description");
        // A refused index must leave both the selection and the text as they were.
        QCOMPARE(form.cb->ListIndex(), 1);
        QCOMPARE(form.cb->Text(), QStringLiteral("BATATA"));
    } else {
        form.cb->setListIndex(value);
        QCOMPARE(form.cb->ListIndex(), value);
        QCOMPARE(form.cb->Text(), value < 0 ? QString() : Fruits.at(value));
    }
    // Selecting an item raises one Click; clearing with -1 raises none.
    QCOMPARE(form.clicks, clicks);
}

void tst_CbCompleta::itemData_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QString>("description");

    QTest::newRow("read -1") << false << -1 << Custom
                             << QStringLiteral("O Índice de entrada (-1) não existe.");
    QTest::newRow("read -7") << false << -7 << Custom
                             << QStringLiteral("O Índice de entrada (-7) não existe.");
    QTest::newRow("read beyond") << false << 3 << 381u
                                 << QStringLiteral("Índice de matriz de propriedade inválido");
    QTest::newRow("write -1") << true << -1 << Custom
                              << QStringLiteral("O Índice de entrada (-1) não existe.");
    // Writing gives the message with the index only for -1. Any other index outside the list, here
    // -2, gets error 381, whereas reading gives the message for -7 as well.
    QTest::newRow("write -2: the box's error")
        << true << -2 << 381u << QStringLiteral("Índice de matriz de propriedade inválido");
    QTest::newRow("write beyond") << true << 3 << 381u
                                  << QStringLiteral("Índice de matriz de propriedade inválido");
    QTest::newRow("write and read 1") << true << 1 << 0u << "";
}

void tst_CbCompleta::itemData()
{
    QFETCH(bool, write);
    QFETCH(int, index);
    QFETCH(quint32, number);
    CbCompleta cb;
    for (const QString& item : Fruits)
        cb.AddItem(item);
    if (number) {
        const ControlError error = raised([&] {
            if (write)
                cb.setItemData(index, 42);
            else
                cb.ItemData(index);
        });
        QCOMPARE(error.number(), number);
        QCOMPARE(error.source(), QStringLiteral("Antevisar"));
        QTEST(error.description(), "description");
        return;
    }
    // The value is negative and too large for 16 bits, so it shows that the datum is kept as a
    // full signed int.
    cb.setItemData(index, -123456);
    QCOMPARE(cb.ItemData(index), -123456);
    // An item that was never given a datum reads 0.
    QCOMPARE(cb.ItemData(0), 0);
    // The datum goes with its item when the list changes.
    cb.AddItem(QStringLiteral("ABACATE"), 0);
    // Adding ABACATE at 0 moves BATATA from 1 to 2, and its datum must move with it. Position 1
    // now holds BANANA, which has none.
    QCOMPARE(cb.ItemData(index + 1), -123456);
    QCOMPARE(cb.ItemData(index), 0);
}

void tst_CbCompleta::addItem_data()
{
    addStyles();
    // A QVariant, so that a row can leave the index out, give a number or give text.
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<quint32>("number");

    const QStringList before{QStringLiteral("BANANA"), QStringLiteral("BATATA"), QStringLiteral("CAFE")};
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((style + name).constData()) << estilo;
        };
        // NewIndex is 3 here although the item went in at 0: it is the last position of the list
        // after the addition, not the place where the item landed.
        row("at 0 of three") << QVariant(0) << QStringList{"NOVO", "BANANA", "BATATA", "CAFE"} << 3 << 0u;
        row("no index: at the end") << QVariant() << QStringList{"BANANA", "BATATA", "CAFE", "NOVO"} << 3
                                    << 0u;
        // An index equal to the count is the last one accepted and adds at the end; 4 on a list of
        // three is refused.
        row("at the count") << QVariant(3) << QStringList{"BANANA", "BATATA", "CAFE", "NOVO"} << 3 << 0u;
        row("index as text") << QVariant(QStringLiteral("1"))
                             << QStringList{"BANANA", "NOVO", "BATATA", "CAFE"} << 3 << 0u;
        // A refused item leaves NewIndex at the last one added.
        row("beyond the count") << QVariant(4) << before << 2 << 5u;
        row("below 0") << QVariant(-1) << before << 2 << 5u;
        // Text that cannot be read as a number is a different error, 13, from a number outside the
        // list, 5.
        row("not a number") << QVariant(QStringLiteral("x")) << before << 2 << 13u;
    }
}

void tst_CbCompleta::addItem()
{
    QFETCH(mEst, estilo);
    QFETCH(QVariant, index);
    QFETCH(QStringList, list);
    QFETCH(quint32, number);
    CbCompleta cb;
    cb.setEstilo(estilo);
    for (const QString& item : Fruits)
        cb.AddItem(item, QVariant());
    // Three items are in, so the last position is 2; the refused rows expect this value to stay.
    QCOMPARE(cb.NewIndex(), qint16(2));
    if (number) {
        QCOMPARE(raised([&] { cb.AddItem(QStringLiteral("NOVO"), index); }).number(), number);
    } else {
        cb.AddItem(QStringLiteral("NOVO"), index);
    }
    QStringList items;
    for (qint16 i = 0; i < cb.ListCount(); ++i)
        items.append(cb.List(i));
    // Compared after a refusal as well, so a call that raised its error but had already changed
    // the list would be caught.
    QCOMPARE(items, list);
    QTEST(int(cb.NewIndex()), "newIndex");
}

void tst_CbCompleta::listChangesKeepSelectionAndText_data()
{
    addStyles();
    QTest::addColumn<int>("selected");
    // A small command: what to do and, after a space, the position to do it at.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<QString>("text");

    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((style + name).constData()) << estilo;
        };
        // A QComboBox makes the first item added to an empty box current, which would replace what
        // the user typed. The control must keep index -1 and the text.
        row("adding to an empty list selects nothing") << -1 << "add" << -1 << "typed";
        // The selection follows its item: BATATA goes from 1 to 2 when NOVO is put in at 0, and
        // the text does not change.
        row("adding before the selection moves it") << 1 << "insert 0" << 2 << "BATATA";
        row("adding after it leaves it") << 0 << "insert 2" << 0 << "BANANA";
        // The index falls to -1 instead of passing to a neighbour, while the text keeps the name
        // of the removed item.
        row("removing the selected item: none selected, text stays") << 1 << "remove 1" << -1 << "BATATA";
        row("removing before it moves it") << 2 << "remove 0" << 1 << "CAFE";
        row("removing after it leaves it") << 0 << "remove 2" << 0 << "BANANA";
    }
}

void tst_CbCompleta::listChangesKeepSelectionAndText()
{
    QFETCH(mEst, estilo);
    QFETCH(int, selected);
    QFETCH(QString, change);
    Form form(estilo);
    QVERIFY(form.active);
    form.cb->setAntevisar(sText::Nao);
    if (change == QStringLiteral("add")) {
        Form::type(QStringLiteral("typed"));
        form.cb->AddItem(QStringLiteral("ITEM"));
    } else {
        for (const QString& item : Fruits)
            form.cb->AddItem(item);
        form.cb->setListIndex(selected);
        // Takes what follows the space, so that "insert 2" gives 2.
        const int at = change.section(u' ', 1).toInt();
        if (change.startsWith(QStringLiteral("insert")))
            form.cb->AddItem(QStringLiteral("NOVO"), at);
        else
            form.cb->RemoveItem(qint16(at));
    }
    QTEST(form.cb->ListIndex(), "listIndex");
    QTEST(form.cb->Text(), "text");
}

// The b shows BANANA with ANANA selected, then that very item is removed. The text and the
// selected tail must stay, so that the next key still replaces the tail as if the list had not
// changed.
void tst_CbCompleta::listChangesKeepEditSelection()
{
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        Form form(estilo, Fruits);
        QVERIFY(form.active);
        Form::type(QStringLiteral("b"));
        form.cb->RemoveItem(0);
        QCOMPARE(form.cb->Text(), QStringLiteral("BANANA"));
        QCOMPARE(form.cb->SelStart(), qint16(1));
        QCOMPARE(form.cb->SelLength(), qint16(5));
    }
}

void tst_CbCompleta::clearEmptiesListAndText()
{
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        Form form(estilo, Fruits);
        form.cb->setListIndex(1);
        QCOMPARE(form.cb->Clear(), QVariant());
        QCOMPARE(form.cb->ListCount(), qint16(0));
        QCOMPARE(form.cb->ListIndex(), -1);
        QCOMPARE(form.cb->Text(), QString());
        // On an empty list even position 0 is outside, which gives the same number 5 as an AddItem
        // beyond the count.
        QCOMPARE(raised([&] { form.cb->RemoveItem(0); }).number(), 5u);
    }
}

void tst_CbCompleta::settingList_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("number");

    QTest::newRow("the selected item") << 1 << 1 << "BETERRABA" << 0u;
    // Setting item 2 rewrites the box with the text of the selected item 0, so the word typed
    // before it is lost.
    QTest::newRow("another item: the selected one's text") << 0 << 2 << "BANANA" << 0u;
    // With no item selected there is no text to put back, and the box becomes empty.
    QTest::newRow("none selected: empty") << -1 << 2 << "" << 0u;
    // A refused index changes nothing, so the typed word stays.
    QTest::newRow("beyond the list") << 1 << 3 << "typed" << 381u;
    QTest::newRow("below 0") << 1 << -1 << "typed" << 381u;
}

void tst_CbCompleta::settingList()
{
    QFETCH(int, selected);
    QFETCH(int, index);
    QFETCH(quint32, number);
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        Form form(estilo, Fruits);
        QVERIFY(form.active);
        form.cb->setAntevisar(sText::Nao);
        form.cb->setListIndex(selected);
        // Selects the whole text so that the typed word replaces it instead of being added to it.
        form.edit()->selectAll();
        Form::type(QStringLiteral("typed"));
        // Drops the notifications of the preparation, so that the list below holds only those of
        // setList.
        form.changed.clear();
        if (number) {
            const ControlError error =
                raised([&] { form.cb->setList(qint16(index), QStringLiteral("BETERRABA")); });
            QCOMPARE(error.number(), number);
            // This error is laid out differently from those of listIndex and itemData: the source
            // has a prefix, the description is general, and the message about the index is in the
            // help file field.
            QCOMPARE(error.source(), QStringLiteral("Propriedade Antevisar"));
            QCOMPARE(error.description(), QStringLiteral("Argumento inválido"));
            QCOMPARE(error.helpFile(), QStringLiteral("Índice de matriz de propriedade inválido"));
            QCOMPARE(form.changed, QStringList());
        } else {
            form.cb->setList(qint16(index), QStringLiteral("BETERRABA"));
            QCOMPARE(form.cb->List(qint16(index)), QStringLiteral("BETERRABA"));
            // The parentheses around the list are needed, because the macro would otherwise split
            // its arguments at the comma.
            QCOMPARE(form.changed, (QStringList{"List", "Text"}));
        }
        QTEST(form.cb->Text(), "text");
        // Neither the typing nor setList moves the selection, even when the text no longer matches
        // the item.
        QCOMPARE(form.cb->ListIndex(), selected);
    }
}

void tst_CbCompleta::pickingClicks_data()
{
    addStyles();
    QTest::newRow("drop-down") << mEst::Padao;
    QTest::newRow("simple") << mEst::Caixa_Texto;
}

void tst_CbCompleta::pickingClicks()
{
    QFETCH(mEst, estilo);
    Form form(estilo, Fruits);
    QVERIFY(form.active);
    // From no selection, Down goes to the first item. Each move selects at once and raises a
    // Click, so two keys make two.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(form.cb->ListIndex(), 0);
    QCOMPARE(form.cb->Text(), QStringLiteral("BANANA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(form.cb->ListIndex(), 1);
    QCOMPARE(form.clicks, 2);

    QAbstractItemView* list = nullptr;
    if (estilo == mEst::Padao) {
        auto* combo = qobject_cast<QComboBox*>(form.box());
        combo->showPopup();
        list = combo->view();
        // The drop-down's list is in a window of its own, which must be on screen before a click
        // can hit a row. The simple box has its list inside it, always there.
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    } else {
        list = form.box()->findChild<QListView*>();
    }
    // visualRect is in the coordinates of the viewport, so the click is sent to the viewport and
    // not to the list itself.
    const QRect cafe = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cafe.center());
    QCOMPARE(form.cb->ListIndex(), 2);
    QCOMPARE(form.cb->Text(), QStringLiteral("CAFE"));
    QCOMPARE(form.clicks, 3);
    form.cb->setListIndex(0);
    // A selection made from code raises Click like one made by the user, but clearing it with -1
    // does not: the count stays at 4.
    QCOMPARE(form.clicks, 4);
    form.cb->setListIndex(-1);
    QCOMPARE(form.clicks, 4);
}

// Changes the style there and back while the control has the focus. The two boxes keep separate
// lists and texts, so switching hides one set and shows the other instead of carrying the items
// over.
void tst_CbCompleta::estiloSwitchesBoxes()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    form.cb->setListIndex(1);
    QVERIFY(form.cb->Combo(0)->hasFocus());

    form.cb->setEstilo(mEst::Caixa_Texto);
    QCOMPARE(form.cb->ActiveBox(), 1);
    QVERIFY(form.cb->Combo(1)->isVisible());
    QVERIFY(!form.cb->Combo(0)->isVisible());
    QVERIFY(form.cb->Combo(1)->findChild<QListView*>()->isVisible());
    QCOMPARE(form.cb->ListCount(), qint16(0));
    QCOMPARE(form.cb->Text(), QString());
    // The control takes the height of the box it now shows, so the hidden one leaves no gap.
    QCOMPARE(form.cb->height(), form.cb->Combo(1)->height());
    // The focus went along, and never left the control.
    QVERIFY(form.edit()->hasFocus());
    QCOMPARE(form.lost, 0);

    form.cb->setEstilo(mEst::Padao);
    QVERIFY(form.cb->Combo(0)->hasFocus());
    QCOMPARE(form.lost, 0);
    // The drop-down box comes back as it was left, with its three items and BATATA as its text.
    QCOMPARE(form.cb->ListCount(), qint16(3));
    QCOMPARE(form.cb->Text(), QStringLiteral("BATATA"));
    QCOMPARE(form.cb->height(), form.cb->Combo(0)->height());
    QVERIFY(form.cb->Combo(1)->isHidden());
}

void tst_CbCompleta::otherEnumValuesAreOnlyStored()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    // 7 is none of the enum's values. It is stored and read back, but the behaviour stays as the
    // last known value set it: box 0 active and completion on.
    form.cb->setEstilo(mEst(7));
    form.cb->setAntevisar(sText(7));
    form.cb->setMudar_Cor(sCor(7));
    QCOMPARE(int(form.cb->Estilo()), 7);
    QCOMPARE(int(form.cb->Antevisar()), 7);
    QCOMPARE(int(form.cb->Mudar_Cor()), 7);
    QCOMPARE(form.cb->ActiveBox(), 0);
    Form::type(QStringLiteral("c"));
    QCOMPARE(form.cb->Text(), QStringLiteral("CAFE"));

    // Colours change on focus after Sim, whatever was stored since.
    form.cb->setCorGanhaFoco(Red);
    form.other->setFocus();
    form.cb->setFocus();
    // Nothing had turned the colour change on before the 7 was stored, so gaining the focus leaves
    // the default background.
    QCOMPARE(form.cb->BackColor(), 0x80000005u);
    form.cb->setMudar_Cor(sCor::Sim);
    form.cb->setMudar_Cor(sCor(7));
    form.other->setFocus();
    form.cb->setFocus();
    // Here Sim came before the 7, and the change of colour stays on.
    QCOMPARE(form.cb->BackColor(), Red);

    // Through the meta-object as a container would, by number.
    QVERIFY(form.cb->setProperty("Estilo", 1));
    QCOMPARE(form.cb->ActiveBox(), 1);
}

void tst_CbCompleta::focusColours_data()
{
    addStyles();
    // An invalid QVariant means that the test leaves Mudar_Cor alone; it must then behave as when
    // set to Nao.
    QTest::addColumn<QVariant>("mudarCor");
    QTest::addColumn<bool>("changes");
    for (const mEst estilo : {mEst::Padao, mEst::Caixa_Texto}) {
        const QByteArray style = estilo == mEst::Padao ? "drop-down: " : "simple: ";
        QTest::newRow((style + "Sim").constData()) << estilo << QVariant::fromValue(sCor::Sim) << true;
        QTest::newRow((style + "Não").constData()) << estilo << QVariant::fromValue(sCor::Nao) << false;
        QTest::newRow((style + "never set").constData()) << estilo << QVariant() << false;
    }
}

void tst_CbCompleta::focusColours()
{
    QFETCH(mEst, estilo);
    QFETCH(QVariant, mudarCor);
    QFETCH(bool, changes);
    Form form(estilo);
    QVERIFY(form.active);
    // Form gave the control the focus, so it is taken away first, and the PerdeFoco this raised is
    // wiped from the count.
    form.other->setFocus();
    form.lost = 0;
    // Three different colours, so that each result shows which property it came from: blue for the
    // background as set, red for gaining the focus, green for losing it.
    form.cb->setBackColor(Blue);
    form.cb->setCorGanhaFoco(Red);
    form.cb->setCorPerdeFoco(Green);
    if (mudarCor.isValid())
        form.cb->setMudar_Cor(mudarCor.value<sCor>());

    form.cb->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.cb->BackColor(), changes ? Red : Blue);
    // The property alone is not enough: the palette shows that the colour reached the line edit.
    QCOMPARE(form.edit()->palette().color(QPalette::Base), QColor(changes ? Qt::red : Qt::blue));

    quint32 colourWhenLost = 0;
    // Reads the colour inside the handler, because the order matters: PerdeFoco is raised while
    // the background is still red, and it turns green only afterwards.
    connect(form.cb, &CbCompleta::PerdeFoco, form.cb, [&] { colourWhenLost = form.cb->BackColor(); });
    form.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.lost, 1);
    QCOMPARE(colourWhenLost, changes ? Red : Blue);
    QCOMPARE(form.cb->BackColor(), changes ? Green : Blue);
}

// Opening the drop-down list shows another window over the form, which to Qt is a change of focus.
// The control must not take it for the user leaving: no PerdeFoco, and the background stays at the
// colour of the focus.
void tst_CbCompleta::openListKeepsFocus()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    form.cb->setMudar_Cor(sCor::Sim);
    form.cb->setCorGanhaFoco(Red);
    form.cb->setCorPerdeFoco(Green);
    // The focus goes out and back once the colours are set, since the red is applied at the moment
    // the focus is gained.
    form.other->setFocus();
    form.cb->setFocus();
    form.lost = 0;
    auto* combo = qobject_cast<QComboBox*>(form.box());
    combo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    combo->hidePopup();
    QCOMPARE(form.lost, 0);
    QCOMPARE(form.cb->BackColor(), Red);
}

// Switching to another window and back is no loss of focus for the control: the same box has the
// focus on return, nothing is raised, and the colour is not exchanged.
void tst_CbCompleta::anotherWindowKeepsFocus()
{
    Form form(mEst::Padao, Fruits);
    QVERIFY(form.active);
    form.cb->setMudar_Cor(sCor::Sim);
    form.cb->setCorGanhaFoco(Red);
    form.cb->setCorPerdeFoco(Green);
    form.other->setFocus();
    form.cb->setFocus();
    form.lost = 0;
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCOMPARE(form.lost, 0);
    QApplication::setActiveWindow(&form.window);
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QVERIFY(form.cb->Combo(0)->hasFocus());
    QCOMPARE(form.lost, 0);
    QCOMPARE(form.cb->BackColor(), Red);
}

void tst_CbCompleta::settersNotify_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("notified");

    // Setters that report just their own name, so that one list serves as both the row and the
    // result.
    const QStringList each{"BackColor",    "Text",         "CharacterSenha", "Font",      "Enabled",
                           "ForeColor",    "Locked",       "Estilo",         "Antevisar", "ItemData",
                           "CorGanhaFoco", "CorPerdeFoco", "Mudar_Cor",      "SelStart",  "SelLength"};
    for (const QString& name : each)
        QTest::newRow(name.toLatin1().constData()) << name << QStringList{name};
    // Setting an item also rewrites the box's text, so Text is reported after List.
    QTest::newRow("List") << "List" << QStringList{"List", "Text"};
    // Selecting and adding items change the control too, but they notify nothing.
    QTest::newRow("ListIndex") << "ListIndex" << QStringList{};
    QTest::newRow("AddItem") << "AddItem" << QStringList{};
}

void tst_CbCompleta::settersNotify()
{
    QFETCH(QString, call);
    CbCompleta cb;
    // ItemData and ListIndex below use index 1 and List uses 0, so the list must not be empty.
    for (const QString& item : Fruits)
        cb.AddItem(item);
    QStringList notified;
    connect(&cb, &CbCompleta::propertyChanged, &cb, [&](const QString& name) { notified.append(name); });
    // The hash is built anew for each row, but only the call the row names is run. SelStart and
    // SelLength notify even here, where the box has no text to select.
    const QHash<QString, std::function<void()>> calls{
        {"BackColor", [&] { cb.setBackColor(Red); }},
        {"Text", [&] { cb.setText(QStringLiteral("x")); }},
        {"CharacterSenha", [&] { cb.setCharacterSenha(QStringLiteral("*")); }},
        {"Font", [&] { cb.setBoxFont(QFont(QStringLiteral("Liberation Serif"), 14)); }},
        {"Enabled", [&] { cb.setBoxEnabled(false); }},
        {"ForeColor", [&] { cb.setForeColor(Red); }},
        {"Locked", [&] { cb.setLocked(true); }},
        {"Estilo", [&] { cb.setEstilo(mEst::Caixa_Texto); }},
        {"Antevisar", [&] { cb.setAntevisar(sText::Nao); }},
        {"ItemData", [&] { cb.setItemData(1, 5); }},
        {"CorGanhaFoco", [&] { cb.setCorGanhaFoco(Red); }},
        {"CorPerdeFoco", [&] { cb.setCorPerdeFoco(Red); }},
        {"Mudar_Cor", [&] { cb.setMudar_Cor(sCor::Sim); }},
        {"SelStart", [&] { cb.setSelStart(1); }},
        {"SelLength", [&] { cb.setSelLength(1); }},
        {"List", [&] { cb.setList(0, QStringLiteral("y")); }},
        {"ListIndex", [&] { cb.setListIndex(1); }},
        {"AddItem", [&] { cb.AddItem(QStringLiteral("z")); }},
    };
    // A name missing from the hash would give an empty function, and calling that throws, so a new
    // row needs an entry here too.
    calls.value(call)();
    QTEST(notified, "notified");
}

void tst_CbCompleta::colours_data()
{
    QTest::addColumn<quint32>("number");
    QTest::addColumn<bool>("valid");
    QTest::newRow("red") << Red << true;
    QTest::newRow("window text, a system colour") << 0x80000008u << true;
    QTest::newRow("no such system colour") << 0x80000040u << false;
    // The top byte may be 0, for a plain colour, or 0x80, for a system colour; 0x01 is refused.
    QTest::newRow("top byte neither 0 nor system") << 0x01000000u << false;
}

void tst_CbCompleta::colours()
{
    QFETCH(quint32, number);
    QFETCH(bool, valid);
    Form form;
    // The colour the number should look like, worked out from the palette of this kind of widget,
    // since a system colour has no fixed value.
    const QColor system = ColourNumber::toColor(number, QApplication::palette(form.box()));
    for (const char* property : {"BackColor", "ForeColor", "CorGanhaFoco", "CorPerdeFoco"}) {
        CbCompleta& cb = *form.cb;
        const quint32 before = cb.property(property).value<quint32>();
        const ControlError error = raised([&] {
            if (QByteArray(property) == "BackColor")
                cb.setBackColor(number);
            else if (QByteArray(property) == "ForeColor")
                cb.setForeColor(number);
            else if (QByteArray(property) == "CorGanhaFoco")
                cb.setCorGanhaFoco(number);
            else
                cb.setCorPerdeFoco(number);
        });
        // raised gives 0 when nothing was thrown, so one line checks both the accepted and the
        // refused numbers.
        QCOMPARE(error.number(), valid ? 0u : 380u);
        // A refused number leaves the property at its earlier value.
        QCOMPARE(cb.property(property).value<quint32>(), valid ? number : before);
    }
    if (valid) {
        // The loop gave the background and the text the same number, so both roles of the palette
        // must show the same colour.
        QCOMPARE(form.edit()->palette().color(QPalette::Base), system);
        QCOMPARE(form.edit()->palette().color(QPalette::Text), system);
    }
}

void tst_CbCompleta::selection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("selLength");
    // A length of -1 means that the test does not set one.
    QTest::newRow("start only") << 2 << -1 << "" << 0;
    // Counting from 0, three characters from position 1 of BATATA are ATA.
    QTest::newRow("start and length") << 1 << 3 << "ATA" << 3;
    // Only 2 characters are left after position 4, so a length of 10 is cut to 2.
    QTest::newRow("length beyond the text") << 4 << 10 << "TA" << 2;
    // The start is held at the end of the text, 6, where nothing can be selected.
    QTest::newRow("start beyond the text") << 40 << 2 << "" << 0;
}

void tst_CbCompleta::selection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    CbCompleta cb;
    cb.setText(QStringLiteral("BATATA"));
    cb.setSelStart(qint16(start));
    // Setting the start also drops the selection, so the length has to be set after it and not
    // before.
    QCOMPARE(cb.SelLength(), qint16(0));
    if (length >= 0)
        cb.setSelLength(qint16(length));
    QTEST(cb.Combo(0)->findChild<QLineEdit*>()->selectedText(), "selected");
    QTEST(int(cb.SelLength()), "selLength");
    QCOMPARE(int(cb.SelStart()), qMin(start, 6));
    // Values that are too large are cut, but negative ones are refused with an error.
    QCOMPARE(raised([&] { cb.setSelStart(-1); }).number(), 380u);
    QCOMPARE(raised([&] { cb.setSelLength(-1); }).number(), 380u);
}

void tst_CbCompleta::lockedBoxTakesNoChange_data()
{
    addStyles();
    QTest::newRow("drop-down") << mEst::Padao;
    QTest::newRow("simple") << mEst::Caixa_Texto;
}

// Tries the ways a user has to change the box: letters, Backspace, an arrow, then the list and the
// wheel or a click on another item. None may alter the text or the index or raise Click.
void tst_CbCompleta::lockedBoxTakesNoChange()
{
    QFETCH(mEst, estilo);
    Form form(estilo, Fruits);
    QVERIFY(form.active);
    form.cb->setListIndex(0);
    form.cb->setLocked(true);
    QVERIFY(form.cb->Locked());
    int keys = 0;
    connect(form.cb, &CbCompleta::KeyPress, form.cb, [&](qint16&) { ++keys; });
    form.clicks = 0;
    Form::type(QStringLiteral("c\b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The c and the backspace still raise KeyPress, although the lock keeps them from changing the
    // text. Down is not a character and raises none.
    QCOMPARE(keys, 2);
    if (estilo == mEst::Padao) {
        auto* combo = qobject_cast<QComboBox*>(form.box());
        combo->showPopup();
        // The list must not even open, so there is nothing to pick from.
        QVERIFY(!combo->view()->isVisible());
        const QPointF at(combo->rect().center());
        // One notch of the wheel downwards, which would move an unlocked drop-down box to its next
        // item.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    } else {
        auto* list = form.box()->findChild<QListView*>();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        // The list shows the selected item and no other.
        QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList{list->model()->index(0, 0)});
    }
    QCOMPARE(form.cb->Text(), QStringLiteral("BANANA"));
    QCOMPARE(form.cb->ListIndex(), 0);
    QCOMPARE(form.clicks, 0);
    // The container still may.
    form.cb->setListIndex(2);
    // The lock holds back the user only; selecting from code still works.
    QCOMPARE(form.cb->Text(), QStringLiteral("CAFE"));
}

void tst_CbCompleta::sizeFollowsActiveBox()
{
    Form form;
    form.cb->resize(300, 100);
    // The height of 100 asked for is not taken: the control keeps to the height of its box. Only
    // the width follows the request, and it goes to the hidden box too.
    QCOMPARE(form.cb->height(), form.cb->Combo(0)->height());
    for (int i = 0; i < 2; ++i)
        QCOMPARE(form.cb->Combo(i)->width(), 300);
    form.cb->setEstilo(mEst::Caixa_Texto);
    // The simple box shows its list below the text, so it must be clearly taller than a single
    // line.
    QVERIFY(form.cb->height() > 2 * form.cb->Combo(0)->height());
    QCOMPARE(form.cb->height(), form.cb->Combo(1)->height());

    // A larger font makes a taller box, and the control follows.
    const int before = form.cb->height();
    // Doubles the size of the font in use, so that the growth does not depend on the machine's
    // default font.
    QFont large = form.cb->Font();
    large.setPointSize(large.pointSize() * 2);
    form.cb->setBoxFont(large);
    QVERIFY(form.cb->height() > before);
    QCOMPARE(form.cb->height(), form.cb->Combo(1)->height());
    form.cb->setEstilo(mEst::Padao);
    QCOMPARE(form.cb->height(), form.cb->Combo(0)->height());
    const int dropDown = form.cb->height();
    // The drop-down box was given no font of its own, so it takes the window's, and the control
    // must grow with it although none of its own setters was called.
    form.window.setFont(large);
    QVERIFY(form.cb->height() > dropDown);
    QCOMPARE(form.cb->height(), form.cb->Combo(0)->height());
}

// Properties that still have their defaults are left out of the bag, so a control nobody changed
// stores nothing.
void tst_CbCompleta::freshControlWritesNothing()
{
    QWidget parent;
    CbCompleta cb(&parent);
    MemoryPropertyBag bag;
    cb.WriteProperties(bag);
    QCOMPARE(bag.keys(), QStringList());
}

void tst_CbCompleta::persistedRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("set");
    // The names expected in the bag, in the order they are written.
    QTest::addColumn<QStringList>("written");

    QFont bold(QStringLiteral("Liberation Sans"), 13);
    bold.setBold(true);
    QTest::newRow("Enabled") << QVariantMap{{"Enabled", false}} << QStringList{"Enabled"};
    QTest::newRow("Font") << QVariantMap{{"Font", bold}} << QStringList{"Font"};
    QTest::newRow("ForeColor") << QVariantMap{{"ForeColor", Red}} << QStringList{"ForeColor"};
    QTest::newRow("Antevisar") << QVariantMap{{"Antevisar", QVariant::fromValue(sText::Nao)}}
                               << QStringList{"Antevisar"};
    QTest::newRow("Estilo") << QVariantMap{{"Estilo", QVariant::fromValue(mEst::Caixa_Texto)}}
                            << QStringList{"Estilo"};
    QTest::newRow("BackColor") << QVariantMap{{"BackColor", Blue}} << QStringList{"BackColor"};
    QTest::newRow("CorGanhaFoco") << QVariantMap{{"CorGanhaFoco", Red}} << QStringList{"CorGanhaFoco"};
    QTest::newRow("CorPerdeFoco") << QVariantMap{{"CorPerdeFoco", Green}} << QStringList{"CorPerdeFoco"};
    QTest::newRow("Mudar_Cor") << QVariantMap{{"Mudar_Cor", QVariant::fromValue(sCor::Sim)}}
                               << QStringList{"Mudar_Cor"};
    QTest::newRow("CharacterSenha") << QVariantMap{{"CharacterSenha", "*"}} << QStringList{"CharacterSenha"};
    // The map sorts its names, so BackColor comes first there, while the expected list has Enabled
    // first: the order comes from WriteProperties and not from how the values were set.
    QTest::newRow("all, on the simple box")
        << QVariantMap{{"Estilo", QVariant::fromValue(mEst::Caixa_Texto)},
                       {"Enabled", false},
                       {"Font", bold},
                       {"ForeColor", Red},
                       {"Antevisar", QVariant::fromValue(sText::Nao)},
                       {"BackColor", Blue},
                       {"CorGanhaFoco", 0x80000008u},
                       {"CorPerdeFoco", Green},
                       {"Mudar_Cor", QVariant::fromValue(sCor::Sim)},
                       {"CharacterSenha", "#"}}
        << QStringList{"Enabled",   "Font",         "ForeColor",    "Antevisar", "Estilo",
                       "BackColor", "CorGanhaFoco", "CorPerdeFoco", "Mudar_Cor", "CharacterSenha"};
}

void tst_CbCompleta::persistedRoundTrip()
{
    QFETCH(QVariantMap, set);
    QWidget parent;
    CbCompleta saved(&parent);
    // Estilo first, so that the others land on the box it chooses.
    if (set.contains(QStringLiteral("Estilo")))
        QVERIFY(saved.setProperty("Estilo", set.value(QStringLiteral("Estilo"))));
    // The map is walked in the order of the names, so without the separate step above BackColor
    // would be set before Estilo and land on the wrong box. Estilo is set again here to the value
    // it has.
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        QVERIFY2(saved.setProperty(it.key().toLatin1().constData(), it.value()), qPrintable(it.key()));

    MemoryPropertyBag bag;
    saved.WriteProperties(bag);
    QTEST(bag.keys(), "written");
    // These two colours are stored as decimal text without a sign. 0x80000008 becomes
    // "2147483656", a number too large for a signed 32-bit int.
    for (const char* colour : {"CorGanhaFoco", "CorPerdeFoco"})
        if (bag.values().contains(QLatin1String(colour)))
            QCOMPARE(bag.values().value(QLatin1String(colour)),
                     QVariant(QString::number(saved.property(colour).value<quint32>())));

    CbCompleta loaded(&parent);
    QStringList notified;
    connect(&loaded, &CbCompleta::propertyChanged, &loaded,
            [&](const QString& name) { notified.append(name); });
    loaded.ReadProperties(bag);
    // Loading stored values is not a change by the user, so it must notify nothing.
    QCOMPARE(notified, QStringList());
    const QStringList persisted{"Enabled",   "Font",         "ForeColor",    "Antevisar", "Estilo",
                                "BackColor", "CorGanhaFoco", "CorPerdeFoco", "Mudar_Cor", "CharacterSenha"};
    // Compares the whole set and not only what was written: a property left out of the bag must
    // come back as the default, which is the value the saved control has.
    for (const QString& name : persisted)
        QVERIFY2(loaded.property(name.toLatin1().constData()) == saved.property(name.toLatin1().constData()),
                 qPrintable(name));
    QCOMPARE(loaded.ActiveBox(), saved.ActiveBox());
}

void tst_CbCompleta::readingAppliesInOrder()
{
    // BackColor comes after Estilo, so it lands on the simple box.
    CbCompleta cb;
    // The bag sorts BackColor before Estilo, so the right result depends on the order in which
    // ReadProperties asks for them. Colours come as text here: both "255" are red.
    const MemoryPropertyBag bag(
        QVariantMap{{"Estilo", 1}, {"BackColor", QString::number(Red)}, {"CorGanhaFoco", "255"}});
    cb.ReadProperties(bag);
    QCOMPARE(cb.ActiveBox(), 1);
    QCOMPARE(cb.BackColor(), Red);
    QCOMPARE(cb.CorGanhaFoco(), Red);
    cb.setEstilo(mEst::Padao);
    // Back on the drop-down box the background is still the default, which shows that the red went
    // to the simple box only.
    QCOMPARE(cb.BackColor(), 0x80000005u);

    // A colour some containers keep signed.
    cb.ReadProperties(MemoryPropertyBag(QVariantMap{{"ForeColor", qint32(0x80000005u)}}));
    // As a signed int this number is -2147483643. The same 32 bits read without the sign are
    // 0x80000005 again.
    QCOMPARE(cb.ForeColor(), 0x80000005u);
    // Text that is not a number is refused with 380, like a colour number that is not valid.
    QCOMPARE(raised([&] {
                 cb.ReadProperties(MemoryPropertyBag(QVariantMap{{"CorPerdeFoco", "azul"}}));
             }).number(),
             380u);
}

void tst_CbCompleta::readingTakesAmbientFont()
{
    QWidget parent;
    QFont ambient(QStringLiteral("Liberation Mono"), 15);
    parent.setFont(ambient);
    CbCompleta cb(&parent);
    // A font unlike the parent's, so that the test can see reading replace it.
    cb.setBoxFont(QFont(QStringLiteral("Liberation Serif"), 8));
    cb.ReadProperties(MemoryPropertyBag());
    // With no font in the bag the control takes the one of its parent.
    QCOMPARE(cb.Font(), parent.font());
    QCOMPARE(cb.Font().family(), ambient.family());
    MemoryPropertyBag bag;
    cb.WriteProperties(bag);
    // A font equal to the parent's counts as the default and is not written, so the control goes
    // on following its container.
    QVERIFY(!bag.values().contains(QStringLiteral("Font")));
}

void tst_CbCompleta::namesAndDescriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sText Sim") << CbCompleta::displayName(sText::Sim) << "Sim";
    QTest::newRow("sText Não") << CbCompleta::displayName(sText::Nao) << "Não";
    QTest::newRow("mEst Padão") << CbCompleta::displayName(mEst::Padao) << "Padão";
    QTest::newRow("mEst Caixa_Texto") << CbCompleta::displayName(mEst::Caixa_Texto) << "Caixa_Texto";
    QTest::newRow("sCor Não") << CbCompleta::displayName(sCor::Nao) << "Não";
    QTest::newRow("sCor Sim") << CbCompleta::displayName(sCor::Sim) << "Sim";
    QTest::newRow("CharacterSenha") << CbCompleta::description(QStringLiteral("CharacterSenha"))
                                    << "Somente o primeiro character será validado como máscara de entrada e "
                                       "a propriedade antevisar deverá "
                                       "estar setada como 'não\".";
    QTest::newRow("CorGanhaFoco")
        << CbCompleta::description(QStringLiteral("CorGanhaFoco"))
        << "Se a propriedade muda_cor estiver como \"sim\" quando o controle ganhar foco a "
           "cor será mudada";
    // ListIndex has no description, and the answer is then an empty text and not an error.
    QTest::newRow("no description") << CbCompleta::description(QStringLiteral("ListIndex")) << "";
}

// The names were already looked up when the rows were made; what is left here is the comparison.
void tst_CbCompleta::namesAndDescriptions()
{
    QFETCH(QString, name);
    QTEST(name, "expected");
}

void tst_CbCompleta::snapshotWithListsOpen()
{
    Form dropDown(mEst::Padao, Fruits);
    QVERIFY(dropDown.active);
    dropDown.cb->setMudar_Cor(sCor::Sim);
    dropDown.cb->setCorGanhaFoco(0xCCFFFF);
    // The focus leaves and returns so that the colour for gaining it, set after the form was
    // shown, is applied before the picture is taken.
    dropDown.other->setFocus();
    dropDown.cb->setFocus();
    Form::type(QStringLiteral("ba"));
    auto* combo = qobject_cast<QComboBox*>(dropDown.box());
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Completion does not filter the list: after ba was typed the open list still has all three
    // items.
    QCOMPARE(combo->view()->model()->rowCount(), 3);

    Form simple(mEst::Caixa_Texto, Fruits);
    QVERIFY(simple.active);
    Form::type(QStringLiteral("c"));
    QVERIFY(simple.box()->findChild<QListView*>()->isVisible());

    // The drop-down list is a window of its own: draw it where it stands.
    QImage picture(dropDown.window.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is used again; an image should not
        // be read while a painter is still active on it.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, dropDown.window.grab());
        // The popup's corner goes through screen coordinates into those of the form, so the list
        // appears in its true place below the box. What reaches past the form's edge is cut off.
        painter.drawPixmap(dropDown.window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    QLabel both;
    // Wide enough for both forms with 8 pixels between them, and as tall as the taller one; the
    // gap shows the grey fill.
    QPixmap side(picture.width() + simple.window.width() + 8, qMax(picture.height(), simple.window.height()));
    side.fill(Qt::darkGray);
    {
        QPainter painter(&side);
        painter.drawImage(0, 0, picture);
        painter.drawPixmap(picture.width() + 8, 0, simple.window.grab());
    }
    both.setPixmap(side);
    both.resize(side.size());
    snapshot(&both, QStringLiteral("cbcompleta_both_styles"));
    combo->hidePopup();
}

// Supplies main with a QApplication. The moc file is included after it because the class with
// Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_CbCompleta)
#include "tst_cbcompleta.moc"
