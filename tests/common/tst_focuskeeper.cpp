#include "Form.h"
#include "Platform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with two boxes.
class Screen final : public Form
{
public:
    explicit Screen(QWidget* opener) : Form(opener)
    {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    QLineEdit* first;
    QLineEdit* second;
};

} // namespace

// Without a window manager nobody hands the keyboard back when a screen
// closes; the focus keeper does, to the window that opened it.
class TestFocusKeeper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Platform::keepKeyboardFocus(); }

    void closingAScreenGivesItsOpenerTheKeyboard_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("closed by Esc") << true;
        QTest::newRow("closed by the program") << false;
    }
    void closingAScreenGivesItsOpenerTheKeyboard()
    {
        QFETCH(bool, byKey);
        auto* opener = new Screen(nullptr);
        QPointer<Screen> guardOpener(opener);
        opener->showScreen();
        QVERIFY(QTest::qWaitForWindowActive(opener));

        QPointer<Screen> screen(new Screen(opener));
        screen->showScreen();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QVERIFY(!opener->isEnabled());
        if (byKey)
            QTest::keyClick(screen->windowHandle(), Qt::Key_Escape);
        else
            screen->close();
        QTRY_VERIFY(screen.isNull());
        QVERIFY(opener->isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), opener);
        // Typing goes on in the opener, through the window as the system types.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box == opener->first || box == opener->second);
        QTest::keyClick(opener->windowHandle(), Qt::Key_0, Qt::NoModifier);
        QTest::keyClick(opener->windowHandle(), Qt::Key_0, Qt::NoModifier);
        QCOMPARE(box->text(), QStringLiteral("00"));
        opener->close();
        QTRY_VERIFY(guardOpener.isNull());
    }
};

QTEST_MAIN(TestFocusKeeper)
#include "tst_focuskeeper.moc"
