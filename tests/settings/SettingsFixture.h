#pragma once

#include "AppState.h"
#include "Form.h"
#include "Navigator.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmAreaRestrita.h"
#include "frmFerramentas.h"
#include "frmParametros.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

// Stands in for a screen the settings do not own: records that it opened.
struct ScreenSpy
{
    QList<Screen> opened;
    QPointer<Form> last;
    void watch(Screen s)
    {
        Navigator::registerScreen(s, [this, s](QWidget* opener) {
            opened << s;
            last = new Form(opener);
            last->showScreen();
            return last.data();
        });
    }
};

// A started program with the table map up and the settings' screens registered.
struct SettingsFixture
{
    std::unique_ptr<TestEnvironment> env = std::make_unique<TestEnvironment>();
    QPointer<frmPrincipal> map;

    SettingsFixture()
    {
        env->start();
        registerSecurityScreens();
        registerMapScreens();
        registerSettingsScreens();
    }
    ~SettingsFixture()
    {
        // A window may own another (a drop-down list's popup): held by
        // QPointer, one deleted with its owner is passed over.
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != map.data() && (qobject_cast<Form*>(w) || qobject_cast<frmAreaRestrita*>(w)))
                left << w;
        for (const QPointer<QWidget>& w : left)
            delete w.data();
        if (map) {
            // Leave without the shut-down path.
            map->setAttribute(Qt::WA_DeleteOnClose, false);
            delete map;
        }
        env.reset();
    }

    bool openMap()
    {
        map = qobject_cast<frmPrincipal*>(Navigator::open(Screen::Map));
        return map && QTest::qWaitForWindowExposed(map);
    }

    // The road a user takes to the parameters: F7 on the map, then F3 in the
    // tools window. Null when the screen did not come up active.
    frmParametros* openParameters()
    {
        QTest::keyClick(map, Qt::Key_F7);
        frmFerramentas* tools = shownWindow<frmFerramentas>();
        if (!tools)
            return nullptr;
        QTest::keyClick(tools, Qt::Key_F3);
        if (!QTest::qWaitFor([] { return shownWindow<frmParametros>() != nullptr; }))
            return nullptr;
        frmParametros* screen = shownWindow<frmParametros>();
        return QTest::qWaitForWindowActive(screen) ? screen : nullptr;
    }

    // Users 0 and 1 with passwords, so that security is on; user 1 gets rights.
    void securityOn(int currentUser, const QString& rightsOfUser1)
    {
        env->setUser(0, QStringLiteral("ADMIN"), QStringLiteral("111111"), QStringLiteral("111111111111111"));
        env->setUser(1, QStringLiteral("ANA"), QStringLiteral("222222"), rightsOfUser1);
        app().PasswordUserCount = 2;
        app().CurrentUser = currentUser;
    }
};

// All rights but right n.
inline QString rightsWithout(int n)
{
    QString rights(15, QLatin1Char('1'));
    rights[n - 1] = QLatin1Char('0');
    return rights;
}
