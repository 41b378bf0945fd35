#include "AppState.h"
#include "FakeMap.h"
#include "Navigator.h"
#include "Rights.h"
#include "Screens.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmAreaRestrita.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

constexpr int GenerousMs = 10000;

} // namespace

class TestRights : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void rightAllowed_data();
    void rightAllowed();
    void administratorAllowed_data();
    void administratorAllowed();
    void labels_data();
    void labels();

    void refusalReturnsToTheRefusingWindow_data();
    void refusalReturnsToTheRefusingWindow();
    void allowedRightShowsNoNotice();
    void noticeLooks();
};

void TestRights::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmAreaRestrita*>(w))
            delete w;
    TableMap::setCurrent(nullptr);
    app().reset();
}

void TestRights::rightAllowed_data()
{
    QTest::addColumn<int>("passwordUsers");
    QTest::addColumn<int>("currentUser");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("allowed");

    const QString onlyFifth = QStringLiteral("000010000000000");
    const QString allButFifth = QStringLiteral("111101111111111");

    QTest::newRow("security off, nobody, no rights") << 0 << 11 << Right::NoneGranted << 5 << true;
    QTest::newRow("security off, user without the right") << 0 << 3 << allButFifth << 5 << true;
    QTest::newRow("administrator, rights string all zero") << 2 << 0 << Right::NoneGranted << 5 << true;
    QTest::newRow("user with only right 5, asks 5") << 2 << 3 << onlyFifth << 5 << true;
    QTest::newRow("user with only right 5, asks 4") << 2 << 3 << onlyFifth << 4 << false;
    QTest::newRow("user with only right 5, asks 6") << 2 << 3 << onlyFifth << 6 << false;
    QTest::newRow("user without right 5") << 1 << 3 << allButFifth << 5 << false;
    QTest::newRow("first right") << 1 << 1 << QStringLiteral("100000000000000") << 1 << true;
    QTest::newRow("first right refused") << 1 << 1 << QStringLiteral("011111111111111") << 1 << false;
    QTest::newRow("last right") << 1 << 10 << QStringLiteral("000000000000001") << 15 << true;
    QTest::newRow("last right refused") << 1 << 10 << QStringLiteral("111111111111110") << 15 << false;
    QTest::newRow("new user's rights, 13") << 1 << 4 << Right::NewUser << 13 << true;
    QTest::newRow("new user's rights, 12") << 1 << 4 << Right::NewUser << 12 << true;
    QTest::newRow("new user's rights, 10") << 1 << 4 << Right::NewUser << 10 << false;
    QTest::newRow("only \"0\" refuses") << 1 << 2 << QStringLiteral("0X00000000000000") << 2 << true;
    QTest::newRow("empty rights string refuses") << 1 << 2 << QString() << 7 << false;
    QTest::newRow("short rights string refuses what it lacks")
        << 1 << 2 << QStringLiteral("1111111") << 8 << false;
    QTest::newRow("security on, nobody logged in") << 1 << 11 << Right::AllGranted << 5 << false;
    QTest::newRow("security on, user number out of range") << 1 << 12 << Right::AllGranted << 5 << false;
    QTest::newRow("security on, negative user number") << 1 << -1 << Right::AllGranted << 5 << false;
}

void TestRights::rightAllowed()
{
    QFETCH(int, passwordUsers);
    QFETCH(int, currentUser);
    QFETCH(QString, rights);
    QFETCH(int, right);
    QFETCH(bool, allowed);

    AppState& s = app();
    s.reset();
    s.PasswordUserCount = passwordUsers;
    s.CurrentUser = currentUser;
    for (UserSlot& user : s.Users)
        user.rights = QString::fromLatin1(Right::AllGranted);
    if (currentUser >= 0 && currentUser < AppState::UserSlots)
        s.Users[size_t(currentUser)].rights = rights;
    QCOMPARE(RightAllowed(right), allowed);
}

void TestRights::administratorAllowed_data()
{
    QTest::addColumn<int>("passwordUsers");
    QTest::addColumn<int>("currentUser");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("security off, nobody") << 0 << 11 << true;
    QTest::newRow("security off, a user") << 0 << 4 << true;
    QTest::newRow("administrator") << 3 << 0 << true;
    QTest::newRow("ordinary user with every right") << 3 << 1 << false;
    QTest::newRow("security on, nobody") << 1 << 11 << false;
}

void TestRights::administratorAllowed()
{
    QFETCH(int, passwordUsers);
    QFETCH(int, currentUser);
    QFETCH(bool, allowed);
    app().PasswordUserCount = passwordUsers;
    app().CurrentUser = currentUser;
    for (UserSlot& user : app().Users)
        user.rights = QString::fromLatin1(Right::AllGranted);
    QCOMPARE(AdministratorAllowed(), allowed);
}

void TestRights::labels_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << int(Right::Ajuda) << QStringLiteral("AJUDA");
    QTest::newRow("2") << int(Right::CadastrarGarcons) << QStringLiteral("CADASTRAR GARÇONS");
    QTest::newRow("5") << int(Right::AbrirMesa) << QStringLiteral("ABRIR MESA");
    QTest::newRow("11") << int(Right::Estatisticas) << QStringLiteral("ESTATÍSTICAS");
    QTest::newRow("14") << int(Right::CopiaSeguranca) << QStringLiteral("CÓPIA SEGURANÇA");
    QTest::newRow("15") << int(Right::Parametros) << QStringLiteral("PARAMETROS");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("16") << 16 << QString();
}

void TestRights::labels()
{
    QFETCH(int, right);
    QFETCH(QString, label);
    QCOMPARE(Right::label(right), label);
}

void TestRights::refusalReturnsToTheRefusingWindow_data()
{
    QTest::addColumn<DeniedReturn>("returnTo");
    QTest::newRow("table screen") << DeniedReturn::TableScreen;
    QTest::newRow("table map") << DeniedReturn::TableMap;
}

void TestRights::refusalReturnsToTheRefusingWindow()
{
    QFETCH(DeniedReturn, returnTo);
    TestEnvironment env;
    registerSecurityScreens();
    app().PasswordUserCount = 1;
    app().CurrentUser = 2;
    app().Users[2].rights = QStringLiteral("111111110111111"); // no right 9

    FakeMap map;
    map.show();
    QWidget table;
    table.show();
    const DeniedReturn to = returnTo;
    QWidget* refusing = to == DeniedReturn::TableMap ? static_cast<QWidget*>(&map) : &table;
    QWidget* other = refusing == &map ? &table : static_cast<QWidget*>(&map);
    other->setEnabled(false); // the map waits behind the table screen

    QVERIFY(!CheckRight(Right::TransferirMesa, to, &table));

    QCOMPARE(app().DeniedReturnWindow, returnTo);
    QVERIFY(!refusing->isEnabled());
    QCOMPARE(env.dialogs.beeps(), 1);
    QVERIFY(env.dialogs.messages().isEmpty());
    QPointer<frmAreaRestrita> notice = shownWindow<frmAreaRestrita>();
    QVERIFY(notice);
    QVERIFY(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(notice->windowType(), Qt::Tool);

    QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), GenerousMs);
    QVERIFY(refusing->isEnabled());
    QVERIFY(!other->isEnabled());
}

void TestRights::allowedRightShowsNoNotice()
{
    TestEnvironment env;
    registerSecurityScreens();
    app().PasswordUserCount = 1;
    app().CurrentUser = 2;
    app().Users[2].rights = QStringLiteral("000010000000000");
    FakeMap map;
    map.show();
    QVERIFY(CheckRight(Right::AbrirMesa, DeniedReturn::TableMap));
    QVERIFY(map.isEnabled());
    QCOMPARE(env.dialogs.beeps(), 0);
    QVERIFY(!shownWindow<frmAreaRestrita>());
}

void TestRights::noticeLooks()
{
    TestEnvironment env;
    app().DeniedReturnWindow = DeniedReturn::TableMap;
    frmAreaRestrita notice;
    notice.setAttribute(Qt::WA_DeleteOnClose, false);
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    const QImage picture = notice.grab().toImage();
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    QVERIFY(picture.save(pictures.filePath(QStringLiteral("frmAreaRestrita.png"))));
    snapshot(&notice, QStringLiteral("access-denied"));
    // The picture is painted, not left blank.
    QVERIFY(picture.pixelColor(picture.width() / 2, 30) != picture.pixelColor(10, 10));
}

QTEST_MAIN(TestRights)
#include "tst_rights.moc"
