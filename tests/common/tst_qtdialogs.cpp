/*
 * Opens the boxes of QtDialogs and answers them while the call that opened them is still waiting.
 * Each case first queues a zero timer through typeIntoNextBox or readNextBox and then opens the
 * box; the timer's callback runs in the event loop, finds the box with shownBox and presses a key
 * or closes it. That order must be kept, since a box opened first would have nothing queued to
 * answer it. The callback hands its findings back through leftOpen and the caller's pointers.
 */
#include "QtDialogs.h"
#include "Windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set when a box did not answer its key and had to be closed.
bool leftOpen = false;

// Types a key into the box once it is up; returns at once. A box the key
// does not close is closed after a while and leftOpen is set.
void typeIntoNextBox(Qt::Key key, Qt::KeyboardModifiers modifiers, QString* shownDefault = nullptr)
{
    // Cleared for each box, so that an earlier timeout does not count against this one.
    leftOpen = false;
    // Captures by copy because this function has returned by the time the lambda runs.
    // shownDefault is copied as a pointer, so the caller's string must live until the box is
    // closed.
    QTimer::singleShot(0, [=]() {
        QTRY_VERIFY(shownBox() != nullptr);
        auto* box = qobject_cast<QMessageBox*>(shownBox());
        QVERIFY(box);
        // Read before the key is sent, while the box is certain to be there. The & marks the
        // shortcut letter and is taken out of a copy of the text, so the button keeps its
        // shortcut.
        if (shownDefault && box->defaultButton())
            *shownDefault = box->defaultButton()->text().remove(QLatin1Char('&'));
        // Through the window, as the system delivers keys: shortcuts are seen.
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QTest::keyClick(box->windowHandle(), key, modifiers);
        // With the box as context, the callback is dropped if the box is destroyed first, so a box
        // that was answered and is gone does not set leftOpen. One still open after 3 seconds is
        // closed, which lets the waiting call return.
        QTimer::singleShot(3000, box, [box]() {
            leftOpen = true;
            box->done(-1);
        });
    });
}

// Once the next box is up, keeps the text format and the text of the label
// that shows the given text, then closes the box.
void readNextBox(const QString& text, Qt::TextFormat* format, QString* shown)
{
    QTimer::singleShot(0, [=]() {
        QTRY_VERIFY(shownBox() != nullptr);
        // Cast to QDialog and not QMessageBox, as this also serves inputBox.
        auto* dialog = qobject_cast<QDialog*>(shownBox());
        QVERIFY(dialog);
        // A dialog may hold other labels, so the right one is picked by its text. If none matches,
        // the caller's variables stay as they were and its comparison of the text fails.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == text) {
                *format = label->textFormat();
                *shown = label->text();
            }
        dialog->done(QDialog::Rejected);
    });
}

} // namespace

// The Qt message boxes answered from the keyboard.
class TestQtDialogs : public QObject
{
    Q_OBJECT
private slots:
    void questionsAnswerFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("defaultYes");
        QTest::addColumn<bool>("answer");
        const int none = Qt::NoModifier;
        const int alt = Qt::AltModifier;
        // The letter and Esc rows make the opposite answer the default. S with Não as default must
        // still give true, so a key that merely pressed the default button would fail.
        QTest::newRow("S") << int(Qt::Key_S) << none << false << true;
        QTest::newRow("N") << int(Qt::Key_N) << none << true << false;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << false << true;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << true << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << true << false;
        // For the Enter keys the answer follows the default, which is why the last row turns it
        // round.
        QTest::newRow("Enter takes Sim by default") << int(Qt::Key_Return) << none << true << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << none << true << true;
        QTest::newRow("Enter takes Não when asked to") << int(Qt::Key_Return) << none << false << false;
    }
    void questionsAnswerFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, defaultYes);
        QFETCH(bool, answer);
        QtDialogs dialogs;
        typeIntoNextBox(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const bool got = dialogs.question(QStringLiteral("Deseja continuar?"), QStringLiteral("Pergunta"),
                                          defaultYes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        // Checked before the answer, because a box closed by the timeout also returns one, and it
        // could match by chance.
        QVERIFY2(!leftOpen, "the key did not answer the box");
        QCOMPARE(got, answer);
    }

    void theDefaultIsSimUnlessAskedOtherwise()
    {
        QtDialogs dialogs;
        QString shown;
        // Esc just closes the box here; what is tested is the default button's text, read before
        // the key is sent.
        typeIntoNextBox(Qt::Key_Escape, Qt::NoModifier, &shown);
        dialogs.question(QStringLiteral("Deseja continuar?"));
        QCOMPARE(shown, QStringLiteral("Sim"));
        typeIntoNextBox(Qt::Key_Escape, Qt::NoModifier, &shown);
        dialogs.question(QStringLiteral("Deseja continuar?"), {}, Dialogs::Answer::No);
        QCOMPARE(shown, QStringLiteral("Não"));
    }

    void boxesShowTheirTextAsTyped_data()
    {
        QTest::addColumn<QByteArray>("kind");
        for (const char* kind : {"information", "warning", "error", "message", "question", "inputBox"})
            QTest::newRow(kind) << QByteArray(kind);
    }
    void boxesShowTheirTextAsTyped()
    {
        QFETCH(QByteArray, kind);
        // QLabel::text() returns the tags even when the label draws them as formatting, so
        // comparing the text is not enough and the format must be PlainText too.
        const QString text = QStringLiteral("Excluir o Garçom <B>NEGRITO</B><BR><BIG>GRANDE</BIG>?");
        QtDialogs dialogs;
        // Starts at a value the test does not accept, so a label that was never found cannot pass.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        readNextBox(text, &format, &shown);
        if (kind == "information")
            dialogs.information(text);
        else if (kind == "warning")
            dialogs.warning(text);
        else if (kind == "error")
            dialogs.error(text);
        else if (kind == "message")
            dialogs.message(text);
        else if (kind == "question")
            dialogs.question(text);
        else
            dialogs.inputBox(text);
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }

    // After a box closes the window it covered is active again with its
    // focus where it was, and typing goes on there.
    void focusComesBackAfterABox()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() depends on the active window, so the window has to be active
        // before the focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The second field is used because a new window would tend to focus the first, and that
        // could pass for a restored focus.
        second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), second);
        QtDialogs dialogs;
        typeIntoNextBox(Qt::Key_Return, Qt::NoModifier);
        dialogs.information(QStringLiteral("Garçom não cadastrado."));
        // The window system may give activation back a little later, so this is polled; the focus
        // must then be right at once.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), second);
        // Typed into whichever widget has the focus, so the text in the second field shows that
        // typing really goes on there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00"));
        QCOMPARE(second->text(), QStringLiteral("00"));
        typeIntoNextBox(Qt::Key_N, Qt::NoModifier);
        QVERIFY(!dialogs.question(QStringLiteral("Deseja excluir?")));
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), second);
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
