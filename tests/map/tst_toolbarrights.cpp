#include "AppState.h"
#include "Navigator.h"
#include "Rights.h"
#include "Screens.h"
#include "Seeding.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmAreaRestrita.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

// The toolbar tests the right before anything else: a user without it sees
// the notice whether or not the screen behind the button could open.
class TestToolbarRights : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QPointer<frmPrincipal> map;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->start();
        registerMapScreens();
        map = qobject_cast<frmPrincipal*>(Navigator::open(Screen::Map));
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        // From here on no screen behind the toolbar can open; only the notice.
        Navigator::clear();
        registerSecurityScreens();
    }
    void cleanup()
    {
        if (QWidget* notice = shownWindow<frmAreaRestrita>())
            delete notice;
        if (map) {
            map->setAttribute(Qt::WA_DeleteOnClose, false);
            delete map;
        }
        env.reset();
    }

    void unregisteredScreens_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("granted");
        const int rights[7] = {
            Right::Ajuda,           Right::CadastrarGarcons, Right::CadastrarGrupos, Right::CadastrarProdutos,
            Right::ControleDoCaixa, Right::Estatisticas,     Right::Ferramentas};
        for (int i = 0; i < 7; ++i)
            for (bool granted : {false, true})
                QTest::newRow(
                    qPrintable(QStringLiteral("F%1, right %2 %3")
                                   .arg(i + 1)
                                   .arg(rights[i])
                                   .arg(granted ? QStringLiteral("present") : QStringLiteral("absent"))))
                    << i << rights[i] << granted;
    }
    void unregisteredScreens()
    {
        QFETCH(int, button);
        QFETCH(int, right);
        QFETCH(bool, granted);
        QString rights(15, QLatin1Char('1'));
        rights[right - 1] = granted ? QLatin1Char('1') : QLatin1Char('0');
        Seeding::seedUsers(env->db());
        env->setUser(3, QStringLiteral("PEDRO"), QStringLiteral("123456"), rights);
        app().PasswordUserCount = 1;
        app().CurrentUser = 3;

        QTest::keyClick(map, Qt::Key(Qt::Key_F1 + button));
        QPointer<frmAreaRestrita> notice = shownWindow<frmAreaRestrita>();
        if (granted) {
            QVERIFY(!notice);
            QCOMPARE(env->dialogs.beeps(), 0);
            QVERIFY(map->isEnabled());
            return;
        }
        QVERIFY(notice);
        QCOMPARE(env->dialogs.beeps(), 1);
        QCOMPARE(app().DeniedReturnWindow, DeniedReturn::TableMap);
        QVERIFY(!map->isEnabled());
        notice->close();
        QVERIFY(map->isEnabled());
    }
};

QTEST_MAIN(TestToolbarRights)
#include "tst_toolbarrights.moc"
