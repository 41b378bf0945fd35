#include "AppState.h"
#include "Form.h"
#include "MapKeys.h"
#include "Navigator.h"
#include "PictureButton.h"
#include "Recordset.h"
#include "Screens.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "frmPrincipal.h"

#include <QLabel>
#include <QTest>

namespace {

// Stands in for a screen the map opens: records the table it was opened for.
struct ScreenSpy
{
    QList<int> tables;
    QPointer<Form> last;
    void watch(Screen s)
    {
        Navigator::registerScreen(s, [this](QWidget* opener) {
            tables << app().CurrentTable;
            last = new Form(opener);
            last->showScreen();
            return last.data();
        });
    }
};

void openTable(int table, const QString& waiter, Money total, const QString& resp)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {QString::number(table).rightJustified(3, QLatin1Char('0'))}));
    rs.edit();
    rs.set(QStringLiteral("IdGarcom"), waiter);
    rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
    rs.set(QStringLiteral("Total"), total);
    rs.set(QStringLiteral("resp"), resp);
    rs.update();
}

} // namespace

class TestPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QPointer<frmPrincipal> map;
    ScreenSpy mesa;

    QLabel* child(const QString& name) { return map->findChild<QLabel*>(name); }
    void type(const QString& keys) { QTest::keyClicks(map, keys); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->start();
        registerSecurityScreens();
        mesa = ScreenSpy();
        mesa.watch(Screen::Mesa);
        openTable(3, QStringLiteral("5"), Money::fromRaw(12345000), QStringLiteral("JOÃO DA SILVA SAURO"));
        openTable(42, QStringLiteral("0"), Money::fromCents(1990), QString());
        map = new frmPrincipal;
        map->load();
        QVERIFY(QTest::qWaitForWindowExposed(map));
    }
    void cleanup()
    {
        if (mesa.last)
            mesa.last->close();
        if (map) {
            // Leave without the shut-down path's side effects on the next test.
            map->setAttribute(Qt::WA_DeleteOnClose, false);
            delete map;
        }
        env.reset();
    }

    void loadsCountersTipsAndNames()
    {
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("2"));
        QCOMPARE(child(QStringLiteral("lblDisponiveis"))->text(), QStringLiteral("78"));
        QCOMPARE(child(QStringLiteral("imgMesa(3)"))->toolTip(), QStringLiteral("CONSUMO R$ 1.234,50"));
        QCOMPARE(child(QStringLiteral("imgMesa(1)"))->toolTip(), QStringLiteral("CONSUMO R$ 0,00"));
        QCOMPARE(child(QStringLiteral("l1(3)"))->text(), QStringLiteral("JOÃO DA SILVA "));
        QCOMPARE(child(QStringLiteral("l1(42)"))->text(), QString());
        QCOMPARE(child(QStringLiteral("imgBotao(4)"))->toolTip(), QStringLiteral("CONTROLE DO CAIXA / VENDAS DE PRODUTOS"));
        QVERIFY(map->isShownOpen(3));
        QVERIFY(map->isShownOpen(42));
        QVERIFY(!map->isShownOpen(1));
        map->resize(1366, 768);
        snapshot(map, QStringLiteral("map"));
        QCOMPARE(map->windowTitle(), QStringLiteral("TAVOLARIA - Versão 2014 - Olvaris"));
        QCOMPARE(app().CurrentTable, 1);
        QCOMPARE(child(QStringLiteral("lblUsuario"))->text(), QString());
    }

    void typedDigitsOpenATable_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("opened");
        QTest::newRow("042 opens 42") << QStringLiteral("042") << QList<int>{42};
        QTest::newRow("081 opens nothing") << QStringLiteral("081") << QList<int>{};
        QTest::newRow("000 opens nothing") << QStringLiteral("000") << QList<int>{};
        QTest::newRow("081 then 007 opens 7") << QStringLiteral("081007") << QList<int>{7};
        QTest::newRow("080 opens 80") << QStringLiteral("080") << QList<int>{80};
    }
    void typedDigitsOpenATable()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, opened);
        type(keys);
        QCOMPARE(mesa.tables, opened);
        QCOMPARE(map->typed().digits(), QString());
        QCOMPARE(map->isEnabled(), opened.isEmpty());
    }

    void deleteRestartsTheEntry()
    {
        type(QStringLiteral("04"));
        QTest::keyClick(map, Qt::Key_Delete);
        QCOMPARE(map->typed().digits(), QString());
        type(QStringLiteral("012"));
        QCOMPARE(mesa.tables, QList<int>{12});
    }

    void supplierCodeOpensTheSupplierForm()
    {
        ScreenSpy supplier;
        supplier.watch(Screen::Zentrim);
        app().config.supplierAccessCode = QStringLiteral("QWERTYUIO");
        type(QStringLiteral("qwertyuiX"));
        QVERIFY(supplier.tables.isEmpty());
        QCOMPARE(map->typed().letters(), QString());
        type(QStringLiteral("qwertyui"));
        QVERIFY(supplier.tables.isEmpty());
        type(QStringLiteral("o"));
        QCOMPARE(supplier.tables.size(), 1);
        QVERIFY(!map->isEnabled());
        supplier.last->close();
    }

    void movesWrapOnTheVirtualGrid_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("to");
        using M = MapKeys::Move;
        QTest::newRow("tab") << 5 << int(M::Tab) << 6;
        QTest::newRow("tab after 200") << 200 << int(M::Tab) << 1;
        QTest::newRow("left") << 5 << int(M::Left) << 4;
        QTest::newRow("left from first column") << 1 << int(M::Left) << 10;
        QTest::newRow("left from 11") << 11 << int(M::Left) << 20;
        QTest::newRow("right") << 5 << int(M::Right) << 6;
        QTest::newRow("right from last column") << 10 << int(M::Right) << 1;
        QTest::newRow("right from 200") << 200 << int(M::Right) << 191;
        QTest::newRow("up") << 42 << int(M::Up) << 32;
        QTest::newRow("up from first row") << 5 << int(M::Up) << 195;
        QTest::newRow("down") << 42 << int(M::Down) << 52;
        QTest::newRow("down from last row") << 195 << int(M::Down) << 5;
        QTest::newRow("down from 190") << 190 << int(M::Down) << 200;
    }
    void movesWrapOnTheVirtualGrid()
    {
        QFETCH(int, from);
        QFETCH(int, move);
        QFETCH(int, to);
        QCOMPARE(MapKeys::moved(from, MapKeys::Move(move)), to);
    }

    void arrowsThenEnterOpenTheCurrentTable()
    {
        QTest::keyClick(map, Qt::Key_Down);
        QTest::keyClick(map, Qt::Key_Right);
        QTest::keyClick(map, Qt::Key_Tab);
        QCOMPARE(app().CurrentTable, 13);
        QTest::keyClick(map, Qt::Key_Return);
        QCOMPARE(mesa.tables, QList<int>{13});
    }

    void enterOnAPlaceThatNamesNoTableOnlyBeeps()
    {
        QTest::keyClick(map, Qt::Key_Up); // 1 -> 191
        QCOMPARE(app().CurrentTable, 191);
        QTest::keyClick(map, Qt::Key_Return);
        QVERIFY(mesa.tables.isEmpty());
        QCOMPARE(env->dialogs.beeps(), 1);
        QVERIFY(map->isEnabled());
    }

    void clickingATableOpensIt()
    {
        QTest::mouseClick(child(QStringLiteral("imgMesa(27)")), Qt::LeftButton);
        QCOMPARE(mesa.tables, QList<int>{27});
        QVERIFY(!map->isEnabled());
        mesa.last->close();
        QVERIFY(map->isEnabled());
    }

    void countersFollowTheTableScreen()
    {
        map->ShowTableOpen(5);
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("3"));
        QCOMPARE(child(QStringLiteral("lblDisponiveis"))->text(), QStringLiteral("77"));
        QVERIFY(map->isShownOpen(5));
        QCOMPARE(child(QStringLiteral("imgMesa(5)"))->pixmap().toImage(),
                 child(QStringLiteral("imgMesaStatus(1)"))->pixmap().toImage());
        map->ShowTableFree(3);
        map->ShowTableFree(5);
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("1"));
        QCOMPARE(child(QStringLiteral("lblDisponiveis"))->text(), QStringLiteral("79"));
        QCOMPARE(child(QStringLiteral("imgMesa(5)"))->pixmap().toImage(),
                 child(QStringLiteral("imgMesaStatus(0)"))->pixmap().toImage());
    }

    void pictureSetFollowsTheParameters()
    {
        QCOMPARE(map->pictureSet(), 1);
        const QImage openBefore = child(QStringLiteral("imgMesa(3)"))->pixmap().toImage();
        const QImage freeBefore = child(QStringLiteral("imgMesa(1)"))->pixmap().toImage();
        Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Parametros;"));
        rs.edit();
        rs.set(QStringLiteral("MesaStatus"), qint64(1));
        rs.update();
        app().MapRefreshPending = true;
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(map->pictureSet(), 2);
        map->resize(1366, 768);
        snapshot(map, QStringLiteral("map-set2"));
        QVERIFY(child(QStringLiteral("imgMesa(3)"))->pixmap().toImage() != openBefore);
        QVERIFY(child(QStringLiteral("imgMesa(1)"))->pixmap().toImage() != freeBefore);
        QCOMPARE(child(QStringLiteral("imgMesa(3)"))->pixmap().toImage(),
                 child(QStringLiteral("imgMesaStatus(1)"))->pixmap().toImage());
        QVERIFY(!app().MapRefreshPending);
    }

    void tableToSelectBecomesCurrent()
    {
        app().TableToSelect = 42;
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(app().CurrentTable, 42);
        QCOMPARE(app().TableToSelect, 0);
        QTest::keyClick(map, Qt::Key_Return);
        QCOMPARE(mesa.tables, QList<int>{42});
    }

    void activationRereadsTipsAndNames()
    {
        openTable(9, QStringLiteral("2"), Money::fromUnits(7), QStringLiteral("ANA"));
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(child(QStringLiteral("imgMesa(9)"))->toolTip(), QStringLiteral("CONSUMO R$ 7,00"));
        QCOMPARE(child(QStringLiteral("l1(9)"))->text(), QStringLiteral("ANA"));
    }

    void userWithoutRightFiveGetsTheNotice()
    {
        env->setUser(3, QStringLiteral("PEDRO"), QStringLiteral("123456"), QStringLiteral("111101111111111"));
        app().PasswordUserCount = 1;
        app().CurrentUser = 3;
        QTest::mouseClick(child(QStringLiteral("imgMesa(7)")), Qt::LeftButton);
        QVERIFY(mesa.tables.isEmpty());
        QCOMPARE(app().DeniedReturnWindow, 2);
        QVERIFY(!map->isEnabled());
        QCOMPARE(env->dialogs.beeps(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(map->isEnabled(), 5000);
        QVERIFY(mesa.tables.isEmpty());
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("2"));
        QVERIFY(!map->isShownOpen(7));
    }

    void userNameColours()
    {
        map->ShowUserName(QStringLiteral("ADMIN"), true);
        QCOMPARE(child(QStringLiteral("lblUsuario"))->text(), QStringLiteral("ADMIN"));
        QVERIFY(child(QStringLiteral("lblUsuario"))->styleSheet().contains(QStringLiteral("#d00000")));
        map->ShowUserName(QStringLiteral("PEDRO"), false);
        QVERIFY(child(QStringLiteral("lblUsuario"))->styleSheet().contains(QStringLiteral("#0030c0")));
    }

    void helpOpensAndGivesTheMapBack()
    {
        registerMapScreens();
        QTest::keyClick(map, Qt::Key_F1);
        QVERIFY(!map->isEnabled());
        QWidget* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAjuda") && w->isVisible())
                help = w;
        QVERIFY(help);
        snapshot(help, QStringLiteral("help"));
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(map->isEnabled());
    }

    void buttonsWithoutAScreenDoNothing()
    {
        QTest::keyClick(map, Qt::Key_F2);
        QTest::mouseClick(child(QStringLiteral("imgBotao(5)")), Qt::LeftButton);
        QVERIFY(map->isEnabled());
        QVERIFY(env->dialogs.messages().isEmpty());
    }

    void exitEndsWithSecurityOff()
    {
        QTest::keyClick(map, Qt::Key_F8);
        QTRY_VERIFY(map.isNull());
        QVERIFY(app().ProgramEnded);
    }
};

QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
