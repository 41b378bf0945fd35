/*
 * Checks StripAccents, which replaces characters one for one, and UpperCaseInPlace, which turns
 * the text of a line edit into capitals. The first is a table of texts in and out. The second is
 * hooked to textChanged by serve, so each change to the box, typed or made by code, runs it, and
 * its own change runs it again. The cases therefore look at what such a rewrite could disturb: the
 * caret, the undo history, the modified flag and the number of signals.
 */
#include "TextFunctions.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestTextFunctions : public QObject
{
    Q_OBJECT

private slots:
    void stripAccents_data();
    void stripAccents();
    void upperCaseKeepsCaret_data();
    void upperCaseKeepsCaret();
    void upperCaseOnProgrammaticChange();
    void upperCaseSettlesAfterOneRound();
    void capitalsLeaveUndoAlone();
    void undoNeverBringsLowerCaseBack();
    void modifiedFlagKept();
    void nullBoxIgnored();
};

namespace {

// The box as a screen sets it up: upper-cased on every change.
void serve(QLineEdit& box)
{
    // The box is also the connection's context, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { UpperCaseInPlace(&box); });
}

// QTest's character keys know ASCII only; other letters go as key text.
void type(QLineEdit& box, QChar c)
{
    if (c.unicode() < 0x80)
        QTest::keyClick(&box, c.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

void TestTextFunctions::stripAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("action") << QStringLiteral("AÇÃO") << QStringLiteral("ACAO");
    QTest::newRow("number sign") << QStringLiteral("Nº") << QStringLiteral("No");
    QTest::newRow("feminine ordinal") << QStringLiteral("1ª") << QStringLiteral("1a");
    QTest::newRow("Ñ and Î kept") << QStringLiteral("ÑÎ") << QStringLiteral("ÑÎ");
    QTest::newRow("capital A family") << QStringLiteral("ÁÀÃÂ") << QStringLiteral("AAAA");
    QTest::newRow("small a family") << QStringLiteral("áàãâ") << QStringLiteral("aaaa");
    QTest::newRow("E family") << QStringLiteral("ÉÈÊéèê") << QStringLiteral("EEEeee");
    QTest::newRow("I") << QStringLiteral("Íí") << QStringLiteral("Ii");
    QTest::newRow("I with other accents kept") << QStringLiteral("ÌÏìîï") << QStringLiteral("ÌÏìîï");
    QTest::newRow("O family") << QStringLiteral("ÓÒÔÕóòôõ") << QStringLiteral("OOOOoooo");
    QTest::newRow("U family") << QStringLiteral("ÚÜúüû") << QStringLiteral("UUuuu");
    QTest::newRow("Û and Ù kept") << QStringLiteral("ÛÙù") << QStringLiteral("ÛÙù");
    QTest::newRow("cedilla") << QStringLiteral("Çç") << QStringLiteral("Cc");
    QTest::newRow("others kept") << QStringLiteral("ÄËÖäëößÅ") << QStringLiteral("ÄËÖäëößÅ");
    QTest::newRow("bill line") << QStringLiteral("(+)  SERVIÇOS  R$ 12,50")
                               << QStringLiteral("(+)  SERVICOS  R$ 12,50");
    // The length stays the same, so text lined up with spaces keeps its columns.
    QTest::newRow("positions kept") << QStringLiteral(" ã  é ") << QStringLiteral(" a  e ");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("code page signs kept") << QStringLiteral("€ “x” – •") << QStringLiteral("€ “x” – •");
    QTest::newRow("direction control") << QStringLiteral("AB\u202ECD") << QStringLiteral("AB?CD");
    QTest::newRow("zero width space") << QStringLiteral("A\u200BB") << QStringLiteral("A?B");
    // Control characters become a question mark too, which keeps a tab or line break from moving
    // the rest of the line.
    QTest::newRow("tab and line break") << QStringLiteral("A\tB\nC") << QStringLiteral("A?B?C");
    QTest::newRow("outside the code page") << QStringLiteral("ĀŁ→") << QStringLiteral("???");
    // The emoji is a surrogate pair, two QChars in a QString, so it gives two question marks.
    QTest::newRow("emoji, each half") << QStringLiteral("X\U0001F600Y") << QStringLiteral("X??Y");
}

void TestTextFunctions::stripAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripAccents(text), expected);
}

// In each row caretAfter is the caret plus the number of letters typed: "il" typed at 1 in "SA"
// ends at 3. Rows that type before the end matter most, since replacing the text with setText
// would send the caret to the end.
void TestTextFunctions::upperCaseKeepsCaret_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    QTest::newRow("letter in the middle") << "JOAO" << 2 << "x"
                                          << "JOXAO" << 3;
    QTest::newRow("letter at the start") << "ANA" << 0 << "m"
                                         << "MANA" << 1;
    QTest::newRow("letter at the end") << "ANA" << 3 << "s"
                                       << "ANAS" << 4;
    QTest::newRow("accented letter in the middle")
        << "AO" << 1 << QStringLiteral("ç") << QStringLiteral("AÇO") << 2;
    QTest::newRow("two letters in the middle") << "SA" << 1 << "il"
                                               << "SILA" << 3;
    // QString::toUpper turns ß into "SS", which would lengthen the text and put the caret off by
    // one, so the letter is expected to stay as it is.
    QTest::newRow("sharp s keeps its length")
        << "RUA" << 1 << QStringLiteral("ß") << QStringLiteral("RßUA") << 2;
    // The capital of ÿ lies outside Latin-1, so a conversion limited to that range would miss it.
    QTest::newRow("y diaeresis") << "AB" << 1 << QStringLiteral("ÿ") << QStringLiteral("AŸB") << 2;
    QTest::newRow("capital typed") << "AB" << 1 << "C"
                                   << "ACB" << 2;
    QTest::newRow("empty box") << "" << 0 << "a"
                               << "A" << 1;
}

void TestTextFunctions::upperCaseKeepsCaret()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);

    QLineEdit box;
    box.setText(before);
    serve(box);
    box.show();
    box.setFocus();
    // Comes after setText, which leaves the caret at the end.
    box.setCursorPosition(caret);
    // Sent one at a time, so the conversion runs between letters and the next one lands where it
    // left the caret: "SA" becomes "SIA" with the caret at 2, then "SILA" with it at 3.
    for (QChar c : typed)
        type(box, c);

    QCOMPARE(box.text(), after);
    QCOMPARE(box.cursorPosition(), caretAfter);
}

// Neither setText nor insert is typing, and QLineEdit raises textEdited for neither; serve catches
// them because it listens to textChanged. The two letters inserted at 2 must leave the caret at 4.
void TestTextFunctions::upperCaseOnProgrammaticChange()
{
    QLineEdit box;
    serve(box);
    box.setText(QStringLiteral("maria da conceição"));
    QCOMPARE(box.text(), QStringLiteral("MARIA DA CONCEIÇÃO"));

    box.setText(QStringLiteral("ABCD"));
    box.setCursorPosition(2);
    box.insert(QStringLiteral("xy"));
    QCOMPARE(box.text(), QStringLiteral("ABXYCD"));
    QCOMPARE(box.cursorPosition(), 4);
}

// The change it makes raises textChanged once more, which must find nothing to do.
void TestTextFunctions::upperCaseSettlesAfterOneRound()
{
    QLineEdit box;
    serve(box);
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    box.show();
    QTest::keyClick(&box, 'a');
    QCOMPARE(box.text(), QStringLiteral("A"));
    // One signal for the typed "a" and one for its change to "A". A third would mean the second
    // round had changed the text again.
    QVERIFY2(changes.count() <= 2, qPrintable(QString::number(changes.count())));
}

// Text already in capitals must not be set again, because QLineEdit::setText clears the undo
// history. The two letters typed in one run are undone in a single step, which empties the box.
void TestTextFunctions::capitalsLeaveUndoAlone()
{
    QLineEdit box;
    serve(box);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("AB"));
    QVERIFY(box.isUndoAvailable());
    box.undo();
    QCOMPARE(box.text(), QString());
}

void TestTextFunctions::undoNeverBringsLowerCaseBack()
{
    QLineEdit box;
    serve(box);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("AB"));
    box.setCursorPosition(1);
    // Typed between A and B, so this letter needs converting and the conversion itself may enter
    // the undo history.
    QTest::keyClick(&box, 'x');
    // Each state passed on the way back must equal its own upper case. Once nothing is left to
    // undo, further calls change nothing, so the fixed count does no harm.
    for (int i = 0; i < 3; ++i) {
        box.undo();
        QCOMPARE(box.text(), box.text().toUpper());
    }
}

// Typing sets the modified flag, but QLineEdit::setText clears it, so a conversion done that way
// would make an edited box look untouched.
void TestTextFunctions::modifiedFlagKept()
{
    QLineEdit box;
    serve(box);
    box.show();
    QTest::keyClick(&box, 'a');
    QCOMPARE(box.text(), QStringLiteral("A"));
    QVERIFY(box.isModified());
}

void TestTextFunctions::nullBoxIgnored()
{
    // There is nothing to compare: the test passes if the call returns without a crash.
    UpperCaseInPlace(nullptr);
}

QTEST_MAIN(TestTextFunctions)
#include "tst_textfunctions.moc"
