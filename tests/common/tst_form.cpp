#include "Form.h"
#include "KeyFilters.h"
#include "Platform.h"

#include <QKeyEvent>
#include "Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

class SampleForm : public Form
{
public:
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
    int activations = 0;
    int enters = 0;

protected:
    bool handleKey(QKeyEvent* e) override
    {
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            windowKeys += e->text();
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

} // namespace

class TestForm : public QObject
{
    Q_OBJECT
private slots:
    void init() { Platform::setDefaultTitle([] { return QStringLiteral("BAR DO ZÉ"); }); }

    void windowFilterRunsBeforeTheWindowThenTheBoxFilter()
    {
        SampleForm form(nullptr);
        form.setWindowFilter(KeyUpper);
        form.setBoxFilter(form.second, KeyDigits);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.first->setFocus();
        typeText(form.first, QStringLiteral("ação d'água 1"));
        QCOMPARE(form.first->text(), QStringLiteral("AÇÃO DÁGUA 1"));
        QCOMPARE(form.windowKeys, QStringLiteral("AÇÃO DÁGUA 1"));
        form.second->setFocus();
        QTest::keyClicks(form.second, QStringLiteral("1a-2,3 "));
        QCOMPARE(form.second->text(), QStringLiteral("123"));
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
        plain.activateWindow();
        plain.first->setFocus();
        QTest::keyClick(plain.first, Qt::Key_Return);
        QVERIFY(plain.second->hasFocus());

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
        QPointer<SampleForm> form(new SampleForm(nullptr));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::keyClick(form->first, Qt::Key(key));
        QTRY_VERIFY(form.isNull());
    }

    void openerIsDisabledWhileTheScreenIsUpAndBecomesActiveAfter()
    {
        SampleForm opener(nullptr);
        opener.show();
        QPointer<SampleForm> screen(new SampleForm(&opener));
        screen->setCaptionSuffix(QStringLiteral(" - Cadastro de Produtos"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("BAR DO ZÉ - Cadastro de Produtos"));
        screen->showScreen();
        QVERIFY(!opener.isEnabled());
        // Keys typed while disabled reach nothing of the opener's.
        QTest::keyClicks(opener.first, QStringLiteral("x"));
        QCOMPARE(opener.first->text(), QString());
        screen->close();
        QTRY_VERIFY(screen.isNull());
        QVERIFY(opener.isEnabled());
        QCOMPARE(opener.activations, 1);
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
