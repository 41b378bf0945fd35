// Hidden controls (a direction override, a zero-width space) typed or pasted
// into any box of any screen never reach its text: the screens' boxes, one
// table of cases.
#include "Navigator.h"
#include "Screens.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "Windows.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Screen)

class TestHiddenControls : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        env = std::make_unique<TestEnvironment>();
        registerAllScreens();
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Running);
        deleteLeftScreens();
    }
    void cleanup() { deleteLeftScreens(); }
    void cleanupTestCase()
    {
        deleteLeftScreens();
        env.reset();
    }

    void noBoxKeepsThem_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("way");
        const QList<std::pair<const char*, Screen>> screens{
            {"waiters", Screen::Garcons},
            {"groups", Screen::Grupos},
            {"products", Screen::Produtos},
            {"till", Screen::Caixa},
            {"parameters", Screen::Parametros},
            {"supplier", Screen::Zentrim},
            {"new user", Screen::NovoUsuario},
            {"password change", Screen::AlterarSenha},
            {"table", Screen::Mesa},
        };
        for (const auto& [name, screen] : screens)
            for (const char* way : {"typed", "pasted"})
                QTest::addRow("%s, %s", name, way) << screen << QString::fromLatin1(way);
    }
    void noBoxKeepsThem()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, way);
        QPointer<QWidget> window = Navigator::open(screen);
        if (!window)
            QSKIP("the screen does not open on its own");
        QTRY_VERIFY(window->isVisible());
        const QList<QLineEdit*> boxes = window->findChildren<QLineEdit*>();
        int tried = 0;
        for (QLineEdit* box : boxes) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            ++tried;
            box->clear();
            for (QChar hidden : {QChar(0x202E), QChar(0x200B)}) {
                if (way == QLatin1String("typed")) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(hidden));
                    QApplication::sendEvent(box, &press);
                } else {
                    QApplication::clipboard()->setText(QString(hidden));
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                }
                QVERIFY2(
                    !box->text().contains(hidden),
                    qPrintable(
                        QStringLiteral("%1 kept U+%2").arg(box->objectName()).arg(hidden.unicode(), 4, 16)));
            }
        }
        QVERIFY2(tried > 0, "no box to type into");
    }
};

QTEST_MAIN(TestHiddenControls)
#include "tst_hiddencontrols.moc"
