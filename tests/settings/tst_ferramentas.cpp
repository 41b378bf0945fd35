#include "Rights.h"
#include "SettingsFixture.h"
#include "Snapshot.h"
#include "frmFerramentas.h"

#include <QTest>

Q_DECLARE_METATYPE(Screen)

class TestFerramentas : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFixture> f;
    ScreenSpy spy;

    frmFerramentas* openTools()
    {
        QTest::keyClick(f->map, Qt::Key_F7);
        return shownWindow<frmFerramentas>();
    }
    QWidget* button(frmFerramentas* tools, int i)
    {
        return tools->findChild<QWidget*>(QStringLiteral("imgBotao(%1)").arg(i));
    }

private slots:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        spy = ScreenSpy();
        for (Screen s : {Screen::AlterarSenha, Screen::Seguranca, Screen::BackUp, Screen::Parametros,
                         Screen::FolhaRecuperacao})
            spy.watch(s);
    }
    void cleanup() { f.reset(); }

    void buttonsFollowTheUser_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("security");
        QTest::addColumn<int>("shownButton");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<Screen>("opens");
        QTest::newRow("ordinary user")
            << 1 << true << 4 << QStringLiteral("ALTERAR SENHA") << Screen::AlterarSenha;
        QTest::newRow("administrator") << 0 << true << 0 << QStringLiteral("SEGURANÇA") << Screen::Seguranca;
        QTest::newRow("nobody logged in")
            << 11 << false << 0 << QStringLiteral("SEGURANÇA") << Screen::Seguranca;
    }
    void buttonsFollowTheUser()
    {
        QFETCH(int, user);
        QFETCH(bool, security);
        QFETCH(int, shownButton);
        QFETCH(QString, tip);
        QFETCH(Screen, opens);
        if (security)
            f->securityOn(user, QStringLiteral("000000000001100"));
        QVERIFY(f->openMap());
        frmFerramentas* tools = openTools();
        QVERIFY(tools);
        QCOMPARE(tools->windowTitle(), QStringLiteral("TAVOLARIA - Ferramentas"));
        QVERIFY(!f->map->isEnabled());
        QVERIFY(button(tools, shownButton)->isVisible());
        QVERIFY(!button(tools, 4 - shownButton)->isVisible());
        QCOMPARE(button(tools, shownButton)->toolTip(), tip);
        QCOMPARE(button(tools, 1)->toolTip(), QStringLiteral("CÓPIA DE SEGURANÇA"));
        QCOMPARE(button(tools, 2)->toolTip(), QStringLiteral("PARÂMETROS"));
        QCOMPARE(button(tools, 3)->toolTip(), QStringLiteral("FECHAR TELA"));
        snapshot(tools, QStringLiteral("ferramentas-") + QString::number(user));

        QTest::mouseClick(button(tools, shownButton), Qt::LeftButton);
        QTRY_VERIFY(!shownWindow<frmFerramentas>());
        QCOMPARE(spy.opened, QList<Screen>{opens});
        QCOMPARE(app().Requests.toolsChoice, ToolsChoice::None);
        QVERIFY(!f->map->isEnabled());
    }

    void keysChooseAsTheButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Screen>("opens");
        QTest::newRow("F1") << int(Qt::Key_F1) << Screen::AlterarSenha;
        QTest::newRow("F2") << int(Qt::Key_F2) << Screen::BackUp;
        QTest::newRow("F3") << int(Qt::Key_F3) << Screen::Parametros;
        QTest::newRow("F4") << int(Qt::Key_F4) << Screen::FolhaRecuperacao;
    }
    void keysChooseAsTheButtons()
    {
        QFETCH(int, key);
        QFETCH(Screen, opens);
        // Rights 12 to 15 only.
        f->securityOn(1, QStringLiteral("000000000001111"));
        QVERIFY(f->openMap());
        frmFerramentas* tools = openTools();
        QVERIFY(tools);
        QTest::keyClick(tools, Qt::Key(key));
        QTRY_VERIFY(!shownWindow<frmFerramentas>());
        QCOMPARE(spy.opened, QList<Screen>{opens});
    }

    void aRightMissingGivesTheNotice_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("buttonIndex");
        QTest::newRow("F1 without 13") << 13 << int(Qt::Key_F1) << -1;
        QTest::newRow("F2 without 14") << 14 << int(Qt::Key_F2) << -1;
        QTest::newRow("button 1 without 14") << 14 << 0 << 1;
        QTest::newRow("F3 without 15") << 15 << int(Qt::Key_F3) << -1;
        QTest::newRow("F4 without 14") << 14 << int(Qt::Key_F4) << -1;
        QTest::newRow("button 5 without 14") << 14 << 0 << 5;
        QTest::newRow("button 4 without 13") << 13 << 0 << 4;
    }
    void aRightMissingGivesTheNotice()
    {
        QFETCH(int, right);
        QFETCH(int, key);
        QFETCH(int, buttonIndex);
        f->securityOn(1, rightsWithout(right));
        QVERIFY(f->openMap());
        frmFerramentas* tools = openTools();
        QVERIFY(tools);
        if (buttonIndex >= 0)
            QTest::mouseClick(button(tools, buttonIndex), Qt::LeftButton);
        else
            QTest::keyClick(tools, Qt::Key(key));
        frmAreaRestrita* notice = shownWindow<frmAreaRestrita>();
        QVERIFY(notice);
        QCOMPARE(f->env->dialogs.beeps(), 1);
        QCOMPARE(app().Requests.toolsChoice, ToolsChoice::None);
        QCOMPARE(shownWindow<frmFerramentas>(), tools);
        QVERIFY(!tools->isEnabled());
        QVERIFY(!f->map->isEnabled());

        // The notice goes by itself and gives the keyboard back to the tools window only.
        QTRY_VERIFY_WITH_TIMEOUT(!shownWindow<frmAreaRestrita>(), 5000);
        QVERIFY(tools->isEnabled());
        QVERIFY(!f->map->isEnabled());
        QVERIFY(spy.opened.isEmpty());
        QTest::keyClick(tools, Qt::Key_Escape);
        QTRY_VERIFY(f->map->isEnabled());
        QVERIFY(spy.opened.isEmpty());
    }

    void closingChoosesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("F8") << int(Qt::Key_F8);
        QTest::newRow("button 3") << 0;
    }
    void closingChoosesNothing()
    {
        QFETCH(int, key);
        QVERIFY(f->openMap());
        app().Requests.toolsChoice = ToolsChoice::Backup;
        frmFerramentas* tools = openTools();
        QVERIFY(tools);
        QCOMPARE(app().Requests.toolsChoice, ToolsChoice::None);
        if (key)
            QTest::keyClick(tools, Qt::Key(key));
        else
            QTest::mouseClick(button(tools, 3), Qt::LeftButton);
        QTRY_VERIFY(!shownWindow<frmFerramentas>());
        QVERIFY(f->map->isEnabled());
        QVERIFY(spy.opened.isEmpty());
    }
};

QTEST_MAIN(TestFerramentas)
#include "tst_ferramentas.moc"
