#include "AppState.h"
#include "AuditStore.h"
#include "AuditWatcher.h"
#include "DbError.h"
#include "Form.h"
#include "Format.h"
#include "MapKeys.h"
#include "Navigator.h"
#include "PictureButton.h"
#include "Recordset.h"
#include "Screens.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmAreaRestrita.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Stands in for the screens the map opens: records which, and the table.
struct ScreenSpy
{
    QList<Screen> screens;
    QList<int> tables;
    QPointer<Form> last;
    void watch(Screen s)
    {
        Navigator::registerScreen(s, [this, s](QWidget* opener) {
            screens << s;
            tables << app().CurrentTable;
            last = new Form(opener);
            last->showScreen();
            return last.data();
        });
    }
};

// A screen whose loading meets a database failure.
class FailingScreen : public Form
{
public:
    explicit FailingScreen(QWidget* opener) : Form(opener) { ++alive; }
    ~FailingScreen() override { --alive; }
    void load() { throw DbError(DbError::NotOpen, QStringLiteral("sem banco")); }
    static inline int alive = 0;
};

struct PaintCount : QObject
{
    int count = 0;
    QSet<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted.insert(watched);
        }
        return false;
    }
};

// A rights string with right n (1-15) set to present, every other one to absent.
QString rightsWith(int n, bool present)
{
    QString rights(15, present ? QLatin1Char('0') : QLatin1Char('1'));
    rights[n - 1] = present ? QLatin1Char('1') : QLatin1Char('0');
    return rights;
}

void openTable(int table, const QString& waiter, Money total, const QString& resp)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {Format::code(table, 3)}));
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
        registerMapScreens();
        mesa = ScreenSpy();
        mesa.watch(Screen::Mesa);
        openTable(3, QStringLiteral("5"), Money::fromRaw(12345000), QStringLiteral("JOÃO DA SILVA SAURO"));
        openTable(42, QStringLiteral("0"), Money::fromCents(1990), QString());
        map = qobject_cast<frmPrincipal*>(Navigator::open(Screen::Map));
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
    }
    void cleanup()
    {
        if (mesa.last)
            mesa.last->close();
        if (QWidget* notice = shownWindow<frmAreaRestrita>())
            delete notice;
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
        QCOMPARE(child(QStringLiteral("imgBotao(4)"))->toolTip(),
                 QStringLiteral("CONTROLE DO CAIXA / VENDAS DE PRODUTOS"));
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

    // The map under a screen keeps its frame (nothing of it is drawn again,
    // greyed or not) and shows what changed meanwhile once it is back.
    void mapKeepsItsFrameUnderAScreen()
    {
        QTRY_VERIFY(map->windowHandle()->isExposed());
        QCoreApplication::processEvents();
        PaintCount paints;
        for (QWidget* w : map->findChildren<QWidget*>())
            w->installEventFilter(&paints);
        map->installEventFilter(&paints);
        QTest::mouseClick(child(QStringLiteral("imgMesa(27)")), Qt::LeftButton);
        QCOMPARE(mesa.tables, QList<int>{27});
        map->ShowTableOpen(27);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        // Uncovered meanwhile (the screen moved), it paints at once.
        QExposeEvent uncovered(QRegion(0, 0, 200, 200));
        QCoreApplication::sendEvent(map->windowHandle(), &uncovered);
        QVERIFY(map->updatesEnabled());
        QTRY_VERIFY(paints.painted.contains(child(QStringLiteral("imgMesa(1)"))));
        mesa.last->close();
        QVERIFY(map->isEnabled());
        QVERIFY(map->updatesEnabled());
        QTRY_VERIFY(paints.count > 0);
        QVERIFY(paints.painted.contains(child(QStringLiteral("imgMesa(27)"))));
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

    // Showing a state the table already has counts nothing: the counters
    // come from the tables' states. Tables 3 and 42 are open at load.
    void countersCountTheTablesStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("open");
        QTest::newRow("opening a free table") << QStringList{"open 5"} << 3;
        QTest::newRow("opening it twice") << QStringList{"open 5", "open 5"} << 3;
        QTest::newRow("opening a table open at load") << QStringList{"open 3"} << 2;
        QTest::newRow("freeing a free table") << QStringList{"free 1"} << 2;
        QTest::newRow("freeing an open table") << QStringList{"free 3"} << 1;
        QTest::newRow("freeing it twice") << QStringList{"free 3", "free 3"} << 1;
        QTest::newRow("opening then freeing") << QStringList{"open 5", "free 5"} << 2;
        QTest::newRow("freeing a free table, then opening it") << QStringList{"free 7", "open 7"} << 3;
        QTest::newRow("places that name no table") << QStringList{"open 81", "free 0", "open 0"} << 2;
        QTest::newRow("every table") << [] {
            QStringList all;
            for (int n = 1; n <= 80; ++n)
                all << QStringLiteral("open %1").arg(n);
            return all;
        }() << 80;
    }
    void countersCountTheTablesStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, open);
        for (const QString& step : steps) {
            const int table = step.section(QLatin1Char(' '), 1).toInt();
            if (step.startsWith(QLatin1String("open")))
                map->ShowTableOpen(table);
            else
                map->ShowTableFree(table);
        }
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QString::number(open));
        QCOMPARE(child(QStringLiteral("lblDisponiveis"))->text(), QString::number(80 - open));
        int shownOpen = 0;
        for (int n = 1; n <= 80; ++n)
            shownOpen += map->isShownOpen(n) ? 1 : 0;
        QCOMPARE(shownOpen, open);
    }

    void countersNeverReadTheLabels()
    {
        child(QStringLiteral("lblAbertas"))->setText(QStringLiteral("40"));
        child(QStringLiteral("lblDisponiveis"))->setText(QStringLiteral("x"));
        map->ShowTableOpen(5);
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("3"));
        QCOMPARE(child(QStringLiteral("lblDisponiveis"))->text(), QStringLiteral("77"));
    }

    // Every entry of the map against a logged-in user who lacks exactly
    // its right, and one who has only that right.
    void rightsGuardEveryEntry_data()
    {
        QTest::addColumn<int>("button"); // -1: a table
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("granted");
        struct Entry
        {
            int button;
            int right;
            Screen screen;
        };
        const Entry entries[] = {
            {0, 1, Screen::Help},         {1, 2, Screen::Garcons}, {2, 3, Screen::Grupos},
            {3, 4, Screen::Produtos},     {4, 10, Screen::Caixa},  {5, 11, Screen::Estatisticas},
            {6, 12, Screen::Ferramentas}, {-1, 5, Screen::Mesa},
        };
        for (const Entry& e : entries)
            for (bool byKey : {false, true})
                for (bool granted : {false, true}) {
                    const QString entry = e.button < 0 ? (byKey ? QStringLiteral("typed table")
                                                                : QStringLiteral("clicked table"))
                                                       : (byKey ? QStringLiteral("F%1").arg(e.button + 1)
                                                                : QStringLiteral("button %1").arg(e.button));
                    const QString row = entry + (granted ? QStringLiteral(", right %1 present")
                                                         : QStringLiteral(", right %1 absent"))
                                                    .arg(e.right);
                    QTest::newRow(qPrintable(row))
                        << e.button << byKey << e.right << int(e.screen) << granted;
                }
    }
    void rightsGuardEveryEntry()
    {
        QFETCH(int, button);
        QFETCH(bool, byKey);
        QFETCH(int, right);
        QFETCH(int, screen);
        QFETCH(bool, granted);
        ScreenSpy opened;
        for (Screen s : {Screen::Help, Screen::Garcons, Screen::Grupos, Screen::Produtos, Screen::Caixa,
                         Screen::Estatisticas, Screen::Ferramentas, Screen::Mesa})
            opened.watch(s);
        env->setUser(3, QStringLiteral("PEDRO"), QStringLiteral("123456"), rightsWith(right, granted));
        app().PasswordUserCount = 1;
        app().CurrentUser = 3;

        if (button < 0 && byKey)
            type(QStringLiteral("007"));
        else if (button < 0)
            QTest::mouseClick(child(QStringLiteral("imgMesa(7)")), Qt::LeftButton);
        else if (byKey)
            QTest::keyClick(map, Qt::Key(Qt::Key_F1 + button));
        else
            QTest::mouseClick(child(QStringLiteral("imgBotao(%1)").arg(button)), Qt::LeftButton);

        QVERIFY(!map->isEnabled());
        if (granted) {
            QCOMPARE(opened.screens, QList<Screen>{Screen(screen)});
            QVERIFY(!shownWindow<frmAreaRestrita>());
            QCOMPARE(env->dialogs.beeps(), 0);
            opened.last->close();
        } else {
            QVERIFY(opened.screens.isEmpty());
            QPointer<frmAreaRestrita> notice = shownWindow<frmAreaRestrita>();
            QVERIFY(notice);
            QCOMPARE(env->dialogs.beeps(), 1);
            QCOMPARE(app().DeniedReturnWindow, DeniedReturn::TableMap);
            notice->close();
        }
        QVERIFY(map->isEnabled());
        QVERIFY(env->dialogs.messages().isEmpty());
    }

    void requestsOpenTheirScreens_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("screen");
        using T = ToolsChoice;
        QTest::newRow("security, nobody logged in")
            << int(T::Security) << 11 << false << int(Screen::Seguranca);
        QTest::newRow("security, administrator") << int(T::Security) << 0 << false << int(Screen::Seguranca);
        QTest::newRow("security, a user changes the password")
            << int(T::Security) << 4 << false << int(Screen::AlterarSenha);
        QTest::newRow("backup") << int(T::Backup) << 11 << false << int(Screen::BackUp);
        QTest::newRow("parameters") << int(T::Parameters) << 11 << false << int(Screen::Parametros);
        QTest::newRow("a tools choice before a transfer")
            << int(T::Backup) << 11 << true << int(Screen::BackUp);
        QTest::newRow("transfer") << int(T::None) << 11 << true << int(Screen::TransferirMesa);
    }
    void requestsOpenTheirScreens()
    {
        QFETCH(int, choice);
        QFETCH(int, user);
        QFETCH(bool, transfer);
        QFETCH(int, screen);
        ScreenSpy opened;
        for (Screen s : {Screen::Seguranca, Screen::AlterarSenha, Screen::BackUp, Screen::Parametros,
                         Screen::TransferirMesa})
            opened.watch(s);
        app().CurrentUser = user;
        app().Requests.toolsChoice = ToolsChoice(choice);
        if (transfer)
            app().Requests.transfer =
                TransferRequest{QStringLiteral("003"), QStringLiteral("5"), Money::fromCents(1234)};
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(opened.screens, QList<Screen>{Screen(screen)});
        QCOMPARE(app().Requests.toolsChoice, ToolsChoice::None);
        QVERIFY(!map->isEnabled());
        // The transfer screen ends the request when it closes.
        app().Requests.transfer.reset();
        opened.last->close();
        QCOMPARE(opened.screens.size(), 1);
    }

    // A map whose tables cannot be read does not open; the failure is shown.
    void failedLoadOpensNoMap()
    {
        map->setAttribute(Qt::WA_DeleteOnClose, false);
        delete map;
        env->dialogs.clear();
        app().Database.execute(Sql("DROP TABLE T_Abertas;"));
        QVERIFY(!Navigator::open(Screen::Map));
        QCOMPARE(env->dialogs.messages().size(), 1);
        QVERIFY(env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n")));
        QVERIFY(!TableMap::current());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmPrincipal*>(w));
    }

    void screenWhoseLoadFailsGivesTheMapBack()
    {
        registerForm<FailingScreen>(Screen::Garcons);
        QTest::keyClick(map, Qt::Key_F2);
        QCOMPARE(FailingScreen::alive, 0);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.lastText(),
                 QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n1001 - sem banco"));
        QVERIFY(map->isEnabled());
        QVERIFY(map->updatesEnabled());
    }

    void failedActivationShowsTheFailureAndKeepsTheMap()
    {
        app().Database.execute(Sql("DROP TABLE T_Abertas;"));
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QVERIFY(env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n")));
        QVERIFY(map->isVisible());
        QVERIFY(map->isEnabled());
        QCOMPARE(child(QStringLiteral("lblAbertas"))->text(), QStringLiteral("2"));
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
        app().Requests.refresh = true;
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(map->pictureSet(), 2);
        map->resize(1366, 768);
        snapshot(map, QStringLiteral("map-set2"));
        QVERIFY(child(QStringLiteral("imgMesa(3)"))->pixmap().toImage() != openBefore);
        QVERIFY(child(QStringLiteral("imgMesa(1)"))->pixmap().toImage() != freeBefore);
        QCOMPARE(child(QStringLiteral("imgMesa(3)"))->pixmap().toImage(),
                 child(QStringLiteral("imgMesaStatus(1)"))->pixmap().toImage());
        QVERIFY(!app().Requests.refresh);
    }

    void tableToSelectBecomesCurrent()
    {
        app().Requests.tableToSelect = 42;
        map->setEnabled(false);
        map->setEnabled(true);
        QCOMPARE(app().CurrentTable, 42);
        QVERIFY(!app().Requests.tableToSelect);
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
        QCOMPARE(app().DeniedReturnWindow, DeniedReturn::TableMap);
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

    // The cream background and the dark brown names, as drawn.
    void backgroundAndNamesKeepTheirColours()
    {
        map->resize(1366, 768);
        QCoreApplication::processEvents();
        const QImage shot = map->grab().toImage();
        QCOMPARE(shot.pixelColor(2, shot.height() - 2), QColor(0xf4, 0xef, 0xe6));
        const QLabel* name = child(QStringLiteral("l1(3)"));
        const QImage text = map->grab(QRect(name->mapTo(map, QPoint()), name->size())).toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                if (text.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = text.pixelColor(x, y);
        const QColor brown(0x3a, 0x2a, 0x1a);
        QVERIFY2(std::abs(darkest.red() - brown.red()) <= 12 &&
                     std::abs(darkest.green() - brown.green()) <= 12 &&
                     std::abs(darkest.blue() - brown.blue()) <= 12,
                 qPrintable(darkest.name()));
    }

    void helpOpensAndGivesTheMapBack()
    {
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

    // The chain is walked at start on a connection of its own; a row that
    // does not fit is shown on the map, an intact trail shows nothing.
    void aBrokenAuditTrailIsShownOnTheMap_data()
    {
        QTest::addColumn<bool>("tampered");
        QTest::newRow("intact") << false;
        QTest::newRow("a row changed") << true;
    }
    void aBrokenAuditTrailIsShownOnTheMap()
    {
        QFETCH(bool, tampered);
        map->setAttribute(Qt::WA_DeleteOnClose, false);
        delete map;
        for (int n = 1; n <= 3; ++n) {
            AuditRow r;
            r.date = r.utcDate = QDate(2026, 12, 31);
            r.action = QStringLiteral("Desconto");
            r.after = Money::fromCents(100 * n);
            AuditStore(app().Database).append(r);
        }
        if (tampered)
            app().Database.execute(Sql("UPDATE T_Auditoria SET ValorDepois = 1 WHERE Sequencia = 2;"));
        map = qobject_cast<frmPrincipal*>(Navigator::open(Screen::Map));
        QVERIFY(map);
        auto* watcher = map->findChild<AuditWatcher*>();
        QVERIFY(watcher);
        watcher->wait();
        QCoreApplication::processEvents();
        QLabel* warning = child(QStringLiteral("lblAuditoria"));
        QCOMPARE(warning->isVisible(), tampered);
        if (tampered) {
            QCOMPARE(warning->text(), QStringLiteral("ATENÇÃO: auditoria violada na linha 2"));
            QCOMPARE(warning->toolTip(),
                     QStringLiteral("Registro de auditoria violado na linha 2: o conteúdo não "
                                    "confere com a cadeia\nConfira com tavolaria-setup "
                                    "--verify-audit."));
        }
    }
};

QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
