#include "AppState.h"
#include "AuditStore.h"
#include "Format.h"
#include "LoginThrottle.h"
#include "Navigator.h"
#include "PasswordHash.h"
#include "Platform.h"
#include "QtDialogs.h"
#include "Query.h"
#include "Recordset.h"
#include "Screens.h"
#include "Seeding.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "Typing.h"
#include "Windows.h"
#include "frmLogin.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString Wrong = QStringLiteral("Nome do Usuário ou Senha incorreto(s).\nDigite-o(s) novamente.");
const QString Ended = QStringLiteral("Você não está autorizado a utilizar este programa.");
QString waitFor(const char* time)
{
    return QStringLiteral("Muitas tentativas incorretas.\nAguarde %1 para tentar novamente.")
        .arg(QString::fromUtf8(time));
}

// T_FalhasLogin as the file holds it: count and time, or nothing.
QString failuresStored()
{
    const Query rows(app().Database, Sql("SELECT Falhas, DataFalha, HoraFalha FROM T_FalhasLogin;"));
    if (rows.isEmpty())
        return QStringLiteral("none");
    return QStringLiteral("%1 at %2 %3")
        .arg(rows[0].integer(QStringLiteral("Falhas")))
        .arg(rows[0].date(QStringLiteral("DataFalha")).toString(Qt::ISODate),
             rows[0].time(QStringLiteral("HoraFalha")).toString(Qt::ISODate));
}

// One stored hash for the whole run: hashing is slow on purpose.
const QString& hashOf123456()
{
    static const QString stored = PasswordHash::hash(QStringLiteral("123456"));
    return stored;
}

QString storedPassword(int n)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Seguranca WHERE IdUsuario = ?;"), {Format::code(n, 2)}));
    return rs.eof() ? QStringLiteral("<no row>") : rs.text(QStringLiteral("Senha"));
}

// A seeded database with users, the security screens registered, a splash
// that only counts, and the login opened by the real start-up.
class Fixture
{
public:
    TestEnvironment env;
    int splashes = 0;
    QPointer<frmLogin> login;

    Fixture()
    {
        registerSecurityScreens();
        Navigator::registerScreen(Screen::Splash, [this](QWidget*) {
            ++splashes;
            return nullptr;
        });
        Seeding::seedUsers(env.db());
        env.setUser(0, QStringLiteral("GERENTE"), hashOf123456(), QStringLiteral("111111111111111"));
    }

    // Start-up as the program does it; the login is the window it opened.
    bool start()
    {
        delete login;
        env.start();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible())
                login = l;
        if (!login)
            return false;
        QApplication::setActiveWindow(login);
        return QTest::qWaitForWindowActive(login);
    }

    QLineEdit* name() const { return login->findChild<QLineEdit*>(QStringLiteral("txtUsuario")); }
    QLineEdit* password() const { return login->findChild<QLineEdit*>(QStringLiteral("txtSenha")); }
    QPushButton* button(const char* objectName) const
    {
        return login->findChild<QPushButton*>(QString::fromLatin1(objectName));
    }

    // The name typed, the digits put in the password box as they are: a
    // sixth digit typed would already be an attempt, and each test chooses
    // how its attempt is made.
    void type(const QString& user, const QString& digits)
    {
        name()->setFocus();
        typeText(name(), user);
        password()->setFocus();
        password()->setText(digits);
    }

    // The program started again on the same file, as after an end.
    bool restart()
    {
        const Config config = app().config;
        app().reset();
        app().config = config;
        return start();
    }

    // The whole entry typed, so the sixth digit makes the attempt.
    void attempt(const QString& user, const QString& digits)
    {
        name()->setFocus();
        typeText(name(), user);
        password()->setFocus();
        typeText(password(), digits);
    }

    void later(int seconds) { env.clock.time = env.clock.time.addSecs(seconds); }

    QList<ScriptedDialogs::Shown> messages() const { return env.dialogs.messages(); }
};

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void startupShowsTheLoginWhenAUserHasAPassword();
    void nameBox_data();
    void nameBox();
    void passwordBoxTakesDigitsOnly();
    void pastesAreFiltered();
    void enterMovesOnUntilBothBoxesAreFilled();

    void loginSucceeds_data();
    void loginSucceeds();
    void shortPasswordClearsBothBoxesOnLeaving();
    void shortPasswordIsRefusedByConfirma();
    void wrongLoginsAreCountedAndTheThirdEnds();
    void twoFailuresThenASuccess();
    void refusalsAndTheLockoutAreAudited();
    void legacyPlainPasswordIsReplacedByItsHash();
    void storedValueThatNeverMatches_data();
    void storedValueThatNeverMatches();
    void emptyNameNeverLogsIn();
    void onlyTheFirstElevenRowsAreUsers();
    void laterMatchWins();

    void cancelling_data();
    void cancelling();
    void oneEntryIsOneAttempt_data();
    void oneEntryIsOneAttempt();
    void realMessageBoxDuringAnAttempt_data();
    void realMessageBoxDuringAnAttempt();
    void anotherWindowTakingTheFocusIsNotLeavingTheBox();
    void successfulLoginClosesWithoutAnotherAttempt();
    void usersAreReadAgainWhenActive();

    void sixthDigitAttempts_data();
    void sixthDigitAttempts();
    void waits_data();
    void waits();
    void failuresSlowTheNextStart_data();
    void failuresSlowTheNextStart();
    void waitsDoubleUpToTwoMinutes();
    void successClearsTheCount();
    void clockSetBackRestartsTheWait();

    void looks();
};

void TestLogin::cleanup()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<frmLogin*>(w))
            delete w;
}

void TestLogin::startupShowsTheLoginWhenAUserHasAPassword()
{
    Fixture f;
    QVERIFY(f.start());
    QCOMPARE(f.login->windowTitle(), QStringLiteral("Sistema de segurança"));
    QCOMPARE(f.login->objectName(), QStringLiteral("frmLogin"));
    QCOMPARE(f.name()->maxLength(), 10);
    QCOMPARE(f.password()->maxLength(), 6);
    QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
    QVERIFY(f.name()->text().isEmpty());
    QVERIFY(f.password()->text().isEmpty());
    QCOMPARE(f.button("cmdConfirma")->text(), QStringLiteral("Confirma"));
    QCOMPARE(f.button("cmdCancela")->text(), QStringLiteral("Cancela"));
    QCOMPARE(f.login->findChild<QLabel*>(QStringLiteral("lblUsuario"))->text(),
             QStringLiteral("Nome do Usuário"));
    QCOMPARE(f.login->findChild<QLabel*>(QStringLiteral("lblSenha"))->text(), QStringLiteral("Senha"));
    QCOMPARE(app().PasswordUserCount, 1);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.splashes, 0);
}

void TestLogin::nameBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digit becomes star") << "jo3"
                                        << "JO*";
    QTest::newRow("only digits") << "123"
                                 << "***";
    QTest::newRow("apostrophe dropped") << "d'avila"
                                        << "DAVILA";
    QTest::newRow("accents upper-cased") << QString::fromUtf8("joão") << QString::fromUtf8("JOÃO");
    QTest::newRow("at most ten") << "abcdefghijkl"
                                 << "ABCDEFGHIJ";
}

void TestLogin::nameBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    QVERIFY(f.start());
    typeText(f.name(), typed);
    QCOMPARE(f.name()->text(), shown);
}

void TestLogin::passwordBoxTakesDigitsOnly()
{
    Fixture f;
    QVERIFY(f.start());
    f.password()->setFocus();
    typeText(f.password(), QStringLiteral("1a2-3 ,4B5"));
    QCOMPARE(f.password()->text(), QStringLiteral("12345"));
    QTest::keyClick(f.password(), Qt::Key_Backspace);
    QCOMPARE(f.password()->text(), QStringLiteral("1234"));
    QVERIFY(f.messages().isEmpty());
}

void TestLogin::pastesAreFiltered()
{
    Fixture f;
    QVERIFY(f.start());
    f.name()->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("o'brien1234567890 ' OR ''='"));
    QTest::keyClick(f.name(), Qt::Key_V, Qt::ControlModifier);
    // Filtered first, then cut to ten: the same name as typing it would give.
    QCOMPARE(f.name()->text(), QStringLiteral("OBRIEN****"));

    f.password()->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12ab34"));
    f.password()->paste(); // as from the context menu
    QCOMPARE(f.password()->text(), QStringLiteral("1234"));

    QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, Wrong);
}

void TestLogin::enterMovesOnUntilBothBoxesAreFilled()
{
    Fixture f;
    QVERIFY(f.start());
    f.name()->setFocus();
    QTest::keyClick(f.name(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.password());
    QVERIFY(f.messages().isEmpty());

    f.password()->setText(QStringLiteral("123456"));
    f.name()->setFocus(); // a complete password left: that is an attempt
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, Wrong);
    QCOMPARE(f.login->failures(), 1);
}

void TestLogin::loginSucceeds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("F1") << "f1";
    QTest::newRow("Confirma") << "confirma";
    QTest::newRow("leaving the password box") << "tab";
    QTest::newRow("Enter in the name box") << "enter-name";
}

void TestLogin::loginSucceeds()
{
    QFETCH(QString, how);
    Fixture f;
    f.env.setUser(4, QStringLiteral("MARIA"), hashOf123456(), QStringLiteral("000010000000000"));
    QVERIFY(f.start());
    QCOMPARE(app().PasswordUserCount, 2);
    f.type(QStringLiteral("maria"), QStringLiteral("123456"));
    if (how == u"enter")
        QTest::keyClick(f.password(), Qt::Key_Return);
    else if (how == u"f1")
        QTest::keyClick(f.password(), Qt::Key_F1);
    else if (how == u"confirma")
        QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    else if (how == u"tab")
        QTest::keyClick(f.password(), Qt::Key_Tab);
    else {
        f.name()->setFocus();
        QTest::keyClick(f.name(), Qt::Key_Return);
    }
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(app().CurrentUser, 4);
    QCOMPARE(f.splashes, 1);
    QVERIFY(!app().ProgramEnded);
    QTRY_VERIFY(f.login.isNull());
}

void TestLogin::shortPasswordClearsBothBoxesOnLeaving()
{
    Fixture f;
    QVERIFY(f.start());
    f.type(QStringLiteral("gerente"), QStringLiteral("12345"));
    QTest::keyClick(f.password(), Qt::Key_Tab);
    QVERIFY(f.name()->text().isEmpty());
    QVERIFY(f.password()->text().isEmpty());
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.login->failures(), 0);
    QCOMPARE(app().CurrentUser, 11);
    QVERIFY(f.login->isVisible());
}

void TestLogin::shortPasswordIsRefusedByConfirma()
{
    Fixture f;
    QVERIFY(f.start());
    f.type(QStringLiteral("gerente"), QStringLiteral("12345"));
    QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.messages().last().text, Wrong);
    QCOMPARE(f.messages().last().title, QStringLiteral("Acesso Negado"));
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.splashes, 0);
    QVERIFY(f.name()->text().isEmpty());
    QVERIFY(f.password()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.name());
}

void TestLogin::wrongLoginsAreCountedAndTheThirdEnds()
{
    Fixture f;
    QVERIFY(f.start());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        f.type(QStringLiteral("gerente"), QStringLiteral("654321"));
        QTest::keyClick(f.password(), Qt::Key_Return);
        QCOMPARE(f.messages().size(), attempt);
        if (attempt < 3) {
            QCOMPARE(f.login->failures(), attempt);
            QVERIFY(!app().ProgramEnded);
        }
    }
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.messages().last().text, Ended);
    QCOMPARE(f.messages().last().title, QStringLiteral("Acesso Negado"));
    QVERIFY(app().ProgramEnded);
    QVERIFY(!app().Database.isOpen());
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.splashes, 0);
}

void TestLogin::refusalsAndTheLockoutAreAudited()
{
    Fixture f;
    QVERIFY(f.start());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        f.type(QStringLiteral("gerente"), QStringLiteral("654321"));
        QTest::keyClick(f.password(), Qt::Key_Return);
    }
    QVERIFY(app().ProgramEnded);
    Database db;
    f.env.openOther(db);
    QStringList rows;
    AuditStore(db).each([&](const AuditRow& r) {
        rows << r.action + QLatin1Char(' ') + r.userCode + QLatin1Char(' ') + r.userName.toUpper() +
                    QLatin1Char(' ') + r.text;
    });
    QCOMPARE(rows,
             (QStringList{"Login recusado -- GERENTE ", "Login recusado -- GERENTE ",
                          "Login recusado -- GERENTE ", "Login bloqueado -- GERENTE programa encerrado"}));
    QVERIFY(AuditStore(db).verify().intact);
}

void TestLogin::twoFailuresThenASuccess()
{
    Fixture f;
    QVERIFY(f.start());
    f.type(QStringLiteral("gerente"), QStringLiteral("000000"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    f.type(QStringLiteral("gerent"), QStringLiteral("123456"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(f.login->failures(), 2);
    f.type(QStringLiteral("gerente"), QStringLiteral("123456"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(f.messages().size(), 2);
    QCOMPARE(app().CurrentUser, 0);
    QCOMPARE(f.splashes, 1);
    QVERIFY(!app().ProgramEnded);
}

void TestLogin::legacyPlainPasswordIsReplacedByItsHash()
{
    Fixture f;
    f.env.setUser(7, QStringLiteral("JOSE"), QStringLiteral("024680"));
    QVERIFY(f.start());
    f.type(QStringLiteral("jose"), QStringLiteral("024680"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(app().CurrentUser, 7);
    const QString stored = storedPassword(7);
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(PasswordHash::verify(QStringLiteral("024680"), stored));
    QVERIFY(!PasswordHash::verify(QStringLiteral("024681"), stored));
    QCOMPARE(app().Users[7].password, stored);
    QCOMPARE(storedPassword(0), hashOf123456()); // others untouched
}

void TestLogin::storedValueThatNeverMatches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty password slot") << ""
                                         << "123456";
    QTest::newRow("five digits stored") << "12345"
                                        << "12345";
    QTest::newRow("seven digits stored") << "1234567"
                                         << "123456";
    QTest::newRow("letters stored") << "abcdef"
                                    << "123456";
    QTest::newRow("broken hash") << "pbkdf2-sha256$120000$AAAA$BBBB"
                                 << "123456";
    QTest::newRow("huge iteration count") << "pbkdf2-sha256$999999999$AAECAwQFBgcICQoLDA0ODw==$AAAA"
                                          << "123456";
    QTest::newRow("only dollars") << "$$$"
                                  << "123456";
}

void TestLogin::storedValueThatNeverMatches()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    Fixture f;
    f.env.setUser(3, QStringLiteral("ANA"), stored);
    QVERIFY(f.start());
    f.type(QStringLiteral("ana"), typed);
    QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, Wrong);
    QCOMPARE(f.splashes, 0);
    QCOMPARE(storedPassword(3), stored);
}

void TestLogin::emptyNameNeverLogsIn()
{
    Fixture f;
    f.env.setUser(5, QString(), hashOf123456());
    QVERIFY(f.start());
    f.password()->setFocus();
    f.password()->setText(QStringLiteral("123456"));
    QTest::keyClick(f.password(), Qt::Key_F1);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.splashes, 0);
}

void TestLogin::onlyTheFirstElevenRowsAreUsers()
{
    Fixture f;
    {
        Recordset rs = f.env.db().openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
        for (const char* id : {"11", "12"}) {
            rs.addNew();
            rs.set(QStringLiteral("IdUsuario"), QString::fromLatin1(id));
            rs.set(QStringLiteral("Usuario"), QStringLiteral("INTRUSO"));
            rs.set(QStringLiteral("Senha"), QStringLiteral("111111"));
            rs.set(QStringLiteral("Autorizacao"), QStringLiteral("111111111111111"));
            rs.update();
        }
    }
    f.env.setUser(10, QStringLiteral("ULTIMO"), QStringLiteral("222222"));
    QVERIFY(f.start());
    QCOMPARE(app().PasswordUserCount, 2);

    f.type(QStringLiteral("intruso"), QStringLiteral("111111"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.messages().size(), 1);

    f.type(QStringLiteral("ultimo"), QStringLiteral("222222"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(app().CurrentUser, 10);
    QCOMPARE(f.splashes, 1);
}

void TestLogin::laterMatchWins()
{
    Fixture f;
    f.env.setUser(2, QStringLiteral("CAIXA"), QStringLiteral("135790"));
    f.env.setUser(6, QStringLiteral("CAIXA"), QStringLiteral("135790"));
    QVERIFY(f.start());
    f.type(QStringLiteral("caixa"), QStringLiteral("135790"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(app().CurrentUser, 6);
    QVERIFY(PasswordHash::isHashed(storedPassword(6)));
    QCOMPARE(storedPassword(2), QStringLiteral("135790"));
}

void TestLogin::cancelling_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("F8") << "f8";
    QTest::newRow("Cancela") << "cancela";
    QTest::newRow("close box") << "close";
}

void TestLogin::cancelling()
{
    QFETCH(QString, how);
    Fixture f;
    QVERIFY(f.start());
    // A complete, right entry is still not a login when the user cancels.
    f.type(QStringLiteral("gerente"), QStringLiteral("123456"));
    if (how == u"esc")
        QTest::keyClick(f.password(), Qt::Key_Escape);
    else if (how == u"f8")
        QTest::keyClick(f.password(), Qt::Key_F8);
    else if (how == u"cancela")
        QTest::mouseClick(f.button("cmdCancela"), Qt::LeftButton);
    else
        f.login->close();
    QVERIFY(app().ProgramEnded);
    QVERIFY(!app().Database.isOpen());
    QCOMPARE(app().CurrentUser, 11);
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.splashes, 0);
}

void TestLogin::oneEntryIsOneAttempt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("reason");
    QTest::newRow("Enter, message takes the window") << "enter" << int(Qt::ActiveWindowFocusReason);
    QTest::newRow("Enter, focus moved meanwhile") << "enter" << int(Qt::OtherFocusReason);
    QTest::newRow("Confirma, message takes the window") << "confirma" << int(Qt::ActiveWindowFocusReason);
    QTest::newRow("leaving the box, focus moved meanwhile") << "tab" << int(Qt::TabFocusReason);
}

void TestLogin::oneEntryIsOneAttempt()
{
    QFETCH(QString, how);
    QFETCH(int, reason);
    Fixture f;
    QVERIFY(f.start());
    // While the message is up the password box loses the focus again.
    f.env.dialogs.onShow = [&](const ScriptedDialogs::Shown&) {
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(f.password(), &out);
    };
    f.type(QStringLiteral("gerente"), QStringLiteral("999999"));
    if (how == u"enter")
        QTest::keyClick(f.password(), Qt::Key_Return);
    else if (how == u"confirma")
        QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    else
        QTest::keyClick(f.password(), Qt::Key_Tab);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.login->failures(), 1);
    QVERIFY(!app().ProgramEnded);
}

void TestLogin::realMessageBoxDuringAnAttempt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Confirma") << "confirma";
    QTest::newRow("leaving the password box") << "tab";
}

// The message box runs its own event loop, inside the focus change when the
// attempt came from leaving the box; the window loses and regains the focus.
void TestLogin::realMessageBoxDuringAnAttempt()
{
    QFETCH(QString, how);
    Fixture f;
    QVERIFY(f.start());
    Platform::setDialogs(std::make_unique<QtDialogs>());
    QStringList shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&]() {
        if (auto* box = qobject_cast<QMessageBox*>(shownBox())) {
            shown << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(20);

    f.type(QStringLiteral("gerente"), QStringLiteral("999999"));
    if (how == u"enter")
        QTest::keyClick(f.password(), Qt::Key_Return);
    else if (how == u"confirma")
        QTest::mouseClick(f.button("cmdConfirma"), Qt::LeftButton);
    else
        QTest::keyClick(f.password(), Qt::Key_Tab);
    QTest::qWait(200); // let any stray focus event arrive
    installScriptedDialogs();

    QCOMPARE(shown, QStringList{Wrong});
    QCOMPARE(f.login->failures(), 1);
    QVERIFY(f.name()->text().isEmpty());
    QVERIFY(f.password()->text().isEmpty());
    QVERIFY(!app().ProgramEnded);
}

void TestLogin::anotherWindowTakingTheFocusIsNotLeavingTheBox()
{
    Fixture f;
    QVERIFY(f.start());
    f.type(QStringLiteral("gerente"), QStringLiteral("123"));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.password(), &out);
    QCOMPARE(f.name()->text(), QStringLiteral("GERENTE"));
    QCOMPARE(f.password()->text(), QStringLiteral("123"));
    f.password()->setText(QStringLiteral("123456"));
    QApplication::sendEvent(f.password(), &out);
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(app().CurrentUser, 11);
    QVERIFY(f.login->isVisible());
}

void TestLogin::successfulLoginClosesWithoutAnotherAttempt()
{
    Fixture f;
    QVERIFY(f.start());
    f.type(QStringLiteral("gerente"), QStringLiteral("123456"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(f.splashes, 1);
    // Whatever focus event reaches the closed window, nothing runs again.
    if (f.login) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.password(), &out);
        f.login->close();
    }
    QCOMPARE(f.splashes, 1);
    QVERIFY(f.messages().isEmpty());
    QVERIFY(!app().ProgramEnded);
    QCOMPARE(app().CurrentUser, 0);
}

void TestLogin::usersAreReadAgainWhenActive()
{
    Fixture f;
    QVERIFY(f.start());
    // Another screen changes the users while the login waits disabled.
    {
        Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Seguranca WHERE IdUsuario = '08';"));
        rs.edit();
        rs.set(QStringLiteral("Usuario"), QStringLiteral("NOVO"));
        rs.set(QStringLiteral("Senha"), QStringLiteral("314159"));
        rs.update();
    }
    QVERIFY(app().Users[8].name.isEmpty());
    f.login->setEnabled(false);
    f.login->setEnabled(true);
    QCOMPARE(app().Users[8].name, QStringLiteral("NOVO"));
    QCOMPARE(app().PasswordUserCount, 2);

    QApplication::setActiveWindow(f.login);
    f.type(QStringLiteral("novo"), QStringLiteral("314159"));
    QTest::keyClick(f.password(), Qt::Key_Return);
    QCOMPARE(app().CurrentUser, 8);
}

void TestLogin::sixthDigitAttempts_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("shown");
    QTest::newRow("right password") << "123456" << 0 << 0;
    QTest::newRow("wrong password") << "123457" << 11 << 1;
    QTest::newRow("five digits wait for more") << "12345" << 11 << 0;
}

void TestLogin::sixthDigitAttempts()
{
    QFETCH(QString, digits);
    QFETCH(int, user);
    QFETCH(int, shown);
    Fixture f;
    QVERIFY(f.start());
    f.attempt(QStringLiteral("gerente"), digits);
    QCOMPARE(app().CurrentUser, user);
    QCOMPARE(f.messages().size(), shown);
    QCOMPARE(f.splashes, user == 0 ? 1 : 0);
    if (shown) {
        QCOMPARE(f.messages().last().text, Wrong);
        QCOMPARE(f.login->failures(), 1);
        QVERIFY(f.password()->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f.name());
        // The key after the sixth starts the next entry, not another attempt.
        typeText(f.name(), QStringLiteral("x"));
        QCOMPARE(f.name()->text(), QStringLiteral("X"));
        QCOMPARE(f.messages().size(), 1);
    } else if (user == 11) {
        QCOMPARE(f.password()->text(), digits);
        QCOMPARE(QApplication::focusWidget(), f.password());
    }
}

void TestLogin::waits_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << 0 << 0 << QString();
    QTest::newRow("two") << 2 << 0 << QString();
    QTest::newRow("three") << 3 << 15 << "15 segundos";
    QTest::newRow("four") << 4 << 30 << "30 segundos";
    QTest::newRow("five") << 5 << 60 << "1 minuto";
    QTest::newRow("six") << 6 << 120 << "2 minutos";
    QTest::newRow("seven, capped") << 7 << 120 << "2 minutos";
    QTest::newRow("a thousand, capped") << 1000 << 120 << "2 minutos";
}

void TestLogin::waits()
{
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QFETCH(QString, said);
    QCOMPARE(LoginThrottle::waitAfter(failures), seconds);
    if (seconds)
        QCOMPARE(LoginThrottle::waitMessage(seconds), waitFor(said.toUtf8().constData()));
    QCOMPARE(LoginThrottle::waitMessage(1), waitFor("1 segundo"));
    QCOMPARE(LoginThrottle::waitMessage(61), waitFor("1 minuto e 1 segundo"));
    QCOMPARE(LoginThrottle::waitMessage(105), waitFor("1 minuto e 45 segundos"));
}

void TestLogin::failuresSlowTheNextStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a user's name") << "gerente";
    QTest::newRow("a name nobody has") << "ninguem";
}

// Three failures end the program; started again at once, the next attempt,
// even with the right entry, is refused until 15 seconds have passed.
void TestLogin::failuresSlowTheNextStart()
{
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.start());
    for (int n = 0; n < 3; ++n)
        f.attempt(name, QStringLiteral("654321"));
    QVERIFY(app().ProgramEnded);
    QCOMPARE(f.messages().last().text, Ended);

    QVERIFY(f.restart());
    QCOMPARE(failuresStored(), QStringLiteral("3 at 2026-12-31 20:15:00"));
    f.env.dialogs.clear();
    f.later(5);
    f.attempt(QStringLiteral("gerente"), QStringLiteral("123456"));
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.messages().last().title, QStringLiteral("Acesso Negado"));
    QCOMPARE(f.messages().last().text, waitFor("10 segundos"));
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.splashes, 0);
    QVERIFY(f.name()->text().isEmpty());
    QVERIFY(f.password()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.name());
    // A refusal to wait is no failure: neither counted nor ending the program.
    QCOMPARE(f.login->failures(), 0);
    QCOMPARE(failuresStored(), QStringLiteral("3 at 2026-12-31 20:15:00"));

    f.later(10);
    f.attempt(QStringLiteral("gerente"), QStringLiteral("123456"));
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(app().CurrentUser, 0);
    QCOMPARE(f.splashes, 1);
}

void TestLogin::waitsDoubleUpToTwoMinutes()
{
    Fixture f;
    QVERIFY(f.start());
    const struct
    {
        int wait;
        const char* said;
    } steps[] = {
        {15, "15 segundos"}, {30, "30 segundos"}, {60, "1 minuto"}, {120, "2 minutos"}, {120, "2 minutos"}};
    for (int n = 0; n < 3; ++n)
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
    for (const auto& step : steps) {
        if (app().ProgramEnded)
            QVERIFY(f.restart());
        f.env.dialogs.clear();
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().last().text, waitFor(step.said));
        f.later(step.wait - 1);
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
        QCOMPARE(f.messages().last().text, waitFor("1 segundo"));
        f.later(1);
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
        QCOMPARE(f.messages().size(), 3);
        QVERIFY(f.messages().last().text == Wrong || f.messages().last().text == Ended);
    }
    QCOMPARE(failuresStored().section(QLatin1Char(' '), 0, 0), QStringLiteral("8"));
}

void TestLogin::successClearsTheCount()
{
    Fixture f;
    QVERIFY(f.start());
    for (int n = 0; n < 3; ++n)
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
    QVERIFY(f.restart());
    f.later(15);
    f.attempt(QStringLiteral("gerente"), QStringLiteral("123456"));
    QCOMPARE(app().CurrentUser, 0);
    QCOMPARE(failuresStored(), QStringLiteral("none"));

    // Started again: three more failures before any wait.
    QVERIFY(f.restart());
    f.env.dialogs.clear();
    f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
    f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
    QCOMPARE(f.messages().size(), 2);
    QCOMPARE(f.messages().last().text, Wrong);
    QCOMPARE(failuresStored(), QStringLiteral("2 at 2026-12-31 20:15:15"));
}

void TestLogin::clockSetBackRestartsTheWait()
{
    Fixture f;
    QVERIFY(f.start());
    for (int n = 0; n < 3; ++n)
        f.attempt(QStringLiteral("gerente"), QStringLiteral("000000"));
    QVERIFY(f.restart());
    f.env.dialogs.clear();
    f.env.clock.date = f.env.clock.date.addDays(-1);
    f.attempt(QStringLiteral("gerente"), QStringLiteral("123456"));
    QCOMPARE(f.messages().last().text, waitFor("15 segundos"));
    // The wait runs from the clock's new time, not from a time a day away.
    f.later(15);
    f.attempt(QStringLiteral("gerente"), QStringLiteral("123456"));
    QCOMPARE(app().CurrentUser, 0);
}

void TestLogin::looks()
{
    Fixture f;
    QVERIFY(f.start());
    f.name()->setFocus();
    typeText(f.name(), QStringLiteral("gerente"));
    typeText(f.password(), QStringLiteral("1234"));
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    QVERIFY(f.login->grab().save(pictures.filePath(QStringLiteral("frmLogin.png"))));
    snapshot(f.login, QStringLiteral("login"));
    QVERIFY(f.login->width() >= f.login->minimumSizeHint().width());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
