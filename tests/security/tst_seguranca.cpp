#include "AppState.h"
#include "AuditStore.h"
#include "FakeMap.h"
#include "Format.h"
#include "Navigator.h"
#include "PasswordHash.h"
#include "PictureButton.h"
#include "Recordset.h"
#include "Rights.h"
#include "Screens.h"
#include "Snapshot.h"
#include "TestEnvironment.h"
#include "Typing.h"
#include "frmAlterarSenha.h"
#include "frmLogin.h"
#include "frmNovoUsuario.h"
#include "frmSeguranca.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// One stored hash for the whole run: hashing is slow on purpose.
const QString& hashOf(const QString& password)
{
    static QHash<QString, QString> stored;
    if (!stored.contains(password))
        stored.insert(password, PasswordHash::hash(password));
    return stored[password];
}

struct Row
{
    QString name, password, rights;
};

Row storedRow(int n)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Seguranca WHERE IdUsuario = ?;"), {Format::code(n, 2)}));
    if (rs.eof())
        return {QStringLiteral("<no row>"), {}, {}};
    return {rs.text(QStringLiteral("Usuario")), rs.text(QStringLiteral("Senha")),
            rs.text(QStringLiteral("Autorizacao"))};
}

// The window of that class on screen, made the active one as the window
// system would (the offscreen platform does not).
template <class W> W* shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) {
            if (window->isEnabled() && !window->isActiveWindow()) {
                QApplication::setActiveWindow(window);
                if (!QTest::qWaitForWindowActive(window))
                    return nullptr;
            }
            // Its opening handlers run before the keys typed into it.
            QCoreApplication::processEvents();
            return window;
        }
    return nullptr;
}

// A seeded database, the security screens registered and a map behind them.
class Fixture
{
public:
    TestEnvironment env;
    FakeMap map;

    Fixture()
    {
        env.start();
        registerSecurityScreens();
        map.show();
    }

    // The administrator GERENTE with the password 123456, logged in.
    void withAdministrator()
    {
        env.setUser(0, QStringLiteral("GERENTE"), hashOf(QStringLiteral("123456")), Right::AllGranted);
        login(0);
    }
    void withUser(int n, const QString& name, const QString& rights = Right::NewUser)
    {
        env.setUser(n, name, hashOf(QStringLiteral("222222")), rights);
        app().PasswordUserCount = Users::withPassword(app());
    }
    void login(int n)
    {
        app().PasswordUserCount = Users::withPassword(app());
        app().CurrentUser = n;
    }

    frmSeguranca* openSecurity()
    {
        map.setEnabled(false);
        Navigator::open(Screen::Seguranca, &map);
        return shown<frmSeguranca>();
    }

    QList<ScriptedDialogs::Shown> messages() const { return env.dialogs.messages(); }
};

template <class T = QLineEdit> T* child(QWidget* w, const QString& name)
{
    return w->findChild<T*>(name);
}

QLineEdit* nameBox(frmSeguranca* s, int row)
{
    return child(s, QStringLiteral("txtUsuario(%1)").arg(row));
}
QCheckBox* tick(frmSeguranca* s, int row, int p)
{
    return child<QCheckBox>(s, frmSeguranca::tickName(row, p));
}

// Types into the three boxes of a new-user or change-password screen, one
// after the other as a user would, and ends with Enter.
void fill(QWidget* w, const QStringList& boxes, const QStringList& texts)
{
    QLineEdit* b = nullptr;
    for (int i = 0; i < boxes.size(); ++i) {
        b = child(w, boxes[i]);
        if (QApplication::focusWidget() != b)
            b->setFocus();
        typeText(b, texts[i]);
    }
    QTest::keyClick(b, Qt::Key_Return);
}

const QStringList NewUserBoxes = {QStringLiteral("txtUsuario"), QStringLiteral("txtSenha"),
                                  QStringLiteral("txtConfirmar")};
const QStringList PasswordBoxes = {QStringLiteral("txtSenhaAtual"), QStringLiteral("txtNovaSenha"),
                                   QStringLiteral("txtConfirmar")};

} // namespace

class TestSeguranca : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void noUsersGoesStraightToTheAdministrator();
    void newUserGetsTheFirstEmptySlot();
    void newUserRefusals_data();
    void newUserRefusals();
    void newUserNameBox();
    void onlyTheAdministratorAddsAndDeletes_data();
    void onlyTheAdministratorAddsAndDeletes();
    void noEmptySlot();

    void administratorNotDeletableBeforeTheOthers();
    void deletingTheLastTurnsSecurityOff();
    void deleteAnsweredNoChangesNothing();
    void deletingAnEmptyRow_data();
    void deletingAnEmptyRow();

    void untickedRightIsRefusedAfterwards();
    void ticksWithoutAUserAreNotKept();
    void ticksSurviveAddingAUser();

    void changePasswordWithoutUsers();
    void changePasswordRefusals_data();
    void changePasswordRefusals();
    void rightPasswordReplacesTheOld_data();
    void rightPasswordReplacesTheOld();
    void passwordBoxesMoveOnWhenFull();

    void eachChangeLeavesItsAuditRow_data();
    void eachChangeLeavesItsAuditRow();

    void looks();
};

void TestSeguranca::cleanup()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<Form*>(w)) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
    TableMap::setCurrent(nullptr);
}

void TestSeguranca::noUsersGoesStraightToTheAdministrator()
{
    Fixture f;
    QCOMPARE(app().PasswordUserCount, 0);
    QPointer<frmSeguranca> security = f.openSecurity();
    QVERIFY(security);
    QCOMPARE(security->windowTitle(), QStringLiteral("TAVOLARIA - Segurança"));
    QPointer<frmNovoUsuario> added = shown<frmNovoUsuario>();
    QVERIFY(added);
    QCOMPARE(added->windowTitle(), QStringLiteral("Cadastrar Administrador"));
    QCOMPARE(child<QLabel>(added, QStringLiteral("lblIdUsuario"))->text(), QStringLiteral("00"));
    QVERIFY(!security->isEnabled());
    QVERIFY(!f.map.isEnabled());

    fill(added, NewUserBoxes,
         {QStringLiteral("gerente"), QStringLiteral("135790"), QStringLiteral("135790")});
    QVERIFY(f.messages().isEmpty());
    QTRY_VERIFY(added.isNull() || !added->isVisible());
    const Row row = storedRow(0);
    QCOMPARE(row.name, QStringLiteral("GERENTE"));
    QVERIFY(PasswordHash::isHashed(row.password));
    QVERIFY(PasswordHash::verify(QStringLiteral("135790"), row.password));
    QCOMPARE(row.rights, QString::fromLatin1(Right::AllGranted));
    QCOMPARE(app().Users[0].password, row.password);
    QCOMPARE(app().PasswordUserCount, 1);
    QCOMPARE(app().CurrentUser, 0);
    QCOMPARE(f.map.names, QStringList{QStringLiteral("GERENTE")});
    QCOMPARE(f.map.administrator, QList<bool>{true});

    // Back on the security screen: the name in row 0, the tips of a system with users.
    QVERIFY(security->isEnabled());
    QCOMPARE(nameBox(security, 0)->text(), QStringLiteral("GERENTE"));
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(0)"))->toolTip(),
             QStringLiteral("CADASTRAR USUÁRIO"));
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(2)"))->toolTip(),
             QStringLiteral("EXCLUIR ADMINISTRADOR"));
    security->close();
    QVERIFY(f.map.isEnabled());

    // The next start asks for a login.
    f.env.start();
    QVERIFY(shown<frmLogin>());
}

void TestSeguranca::newUserGetsTheFirstEmptySlot()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(1, QStringLiteral("ANA"));
    frmSeguranca* security = f.openSecurity();
    QVERIFY(!shown<frmNovoUsuario>());
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(0)"))->toolTip(),
             QStringLiteral("CADASTRAR USUÁRIO"));
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(2)"))->toolTip(),
             QStringLiteral("EXCLUIR USUÁRIO"));
    QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
    QPointer<frmNovoUsuario> added = shown<frmNovoUsuario>();
    QVERIFY(added);
    QCOMPARE(added->windowTitle(), QStringLiteral("Cadastrar Usuário"));
    QCOMPARE(child<QLabel>(added, QStringLiteral("lblIdUsuario"))->text(), QStringLiteral("02"));
    fill(added, NewUserBoxes, {QStringLiteral("maria"), QStringLiteral("246802"), QStringLiteral("246802")});
    QCOMPARE(storedRow(2).name, QStringLiteral("MARIA"));
    QCOMPARE(storedRow(2).rights, QStringLiteral("100010100001110"));
    QCOMPARE(app().PasswordUserCount, 3);
    QCOMPARE(app().CurrentUser, 0);
    QVERIFY(f.map.names.isEmpty());
    QCOMPARE(nameBox(security, 2)->text(), QStringLiteral("MARIA"));
    for (int p = 1; p <= Right::Count; ++p)
        QCOMPARE(tick(security, 2, p)->isChecked(), QString::fromLatin1(Right::NewUser).at(p - 1) == u'1');

    // The new user opens tables and prints bills but does not close them.
    app().CurrentUser = 2;
    QVERIFY(RightAllowed(Right::AbrirMesa));
    QVERIFY(RightAllowed(Right::ImprimirNota));
    QVERIFY(!RightAllowed(Right::EncerrarMesa));
}

void TestSeguranca::newUserRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << ""
                                << "123456"
                                << "123456"
                                << "Digite um nome válido." << QStringList() << "";
    QTest::newRow("duplicate name") << "ana"
                                    << "123456"
                                    << "123456"
                                    << "O Usuário ANA já foi cadastrado." << QStringList{"txtUsuario"}
                                    << "txtUsuario";
    QTest::newRow("short password") << "bia"
                                    << "12345"
                                    << "12345"
                                    << "A Senha deve ter 6 (Seis) dígitos númericos." << QStringList() << "";
    QTest::newRow("confirmation differs")
        << "bia"
        << "123456"
        << "123465"
        << "As Senhas não conferem." << QStringList{"txtSenha", "txtConfirmar"} << "txtSenha";
}

void TestSeguranca::newUserRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QStringList, emptied);
    QFETCH(QString, focus);
    Fixture f;
    f.withAdministrator();
    f.withUser(4, QStringLiteral("ANA"));
    frmSeguranca* security = f.openSecurity();
    QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
    frmNovoUsuario* added = shown<frmNovoUsuario>();
    QVERIFY(added);
    QCOMPARE(added->entry().slot(), 1);
    const QStringList texts = {name, password, confirmation};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* b = child(added, NewUserBoxes[i]);
        b->setFocus();
        typeText(b, texts[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(f.messages().last().text, message);
    QCOMPARE(f.messages().last().title, QStringLiteral("Impossível Cadastrar"));
    QVERIFY(added->isVisible());
    for (const QString& b : NewUserBoxes)
        QCOMPARE(child(added, b)->text().isEmpty(), emptied.contains(b) || child(added, b)->text().isEmpty());
    for (const QString& b : emptied)
        QVERIFY(child(added, b)->text().isEmpty());
    if (!focus.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget(), child(added, focus));
    QVERIFY(storedRow(1).name.isEmpty());
    QVERIFY(app().Users[1].name.isEmpty());
    QCOMPARE(app().PasswordUserCount, 2);
}

void TestSeguranca::newUserNameBox()
{
    Fixture f;
    f.withAdministrator();
    f.openSecurity();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    frmNovoUsuario* added = shown<frmNovoUsuario>();
    QVERIFY(added);
    QLineEdit* name = child(added, QStringLiteral("txtUsuario"));
    name->setFocus();
    typeText(name, QStringLiteral("jo'ão3 da silva"));
    QCOMPARE(name->text(), QStringLiteral("JOÃO* DA S"));
    QLineEdit* password = child(added, QStringLiteral("txtSenha"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setFocus();
    typeText(password, QStringLiteral("1a2b3"));
    QCOMPARE(password->text(), QStringLiteral("123"));
    // Enter with a box still empty moves on instead of saving.
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child(added, QStringLiteral("txtConfirmar")));
    QVERIFY(f.messages().isEmpty());
}

void TestSeguranca::onlyTheAdministratorAddsAndDeletes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("F1 add") << int(Qt::Key_F1) << "Somente o Administrador Cadastrar Novos Usuários."
                            << "Cadastrar Usuário";
    QTest::newRow("F7 delete") << int(Qt::Key_F7) << "Somente o Administrador pode Excluir Usuários."
                               << "Excluir Usuário";
}

void TestSeguranca::onlyTheAdministratorAddsAndDeletes()
{
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Fixture f;
    f.withAdministrator();
    f.withUser(3, QStringLiteral("PEDRO"));
    f.login(3);
    frmSeguranca* security = f.openSecurity();
    nameBox(security, 3)->setFocus();
    QTRY_COMPARE(security->board().selected(), 3);
    f.env.dialogs.answers = {true};
    QTest::keyClick(nameBox(security, 3), Qt::Key(key));
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, message);
    QCOMPARE(f.messages().last().title, title);
    QVERIFY(!shown<frmNovoUsuario>());
    QCOMPARE(storedRow(3).name, QStringLiteral("PEDRO"));
}

void TestSeguranca::noEmptySlot()
{
    Fixture f;
    f.withAdministrator();
    for (int n = 1; n <= 10; ++n)
        f.withUser(n, QStringLiteral("U%1").arg(QChar(u'A' + n)));
    frmSeguranca* security = f.openSecurity();
    QTest::mouseClick(child<PictureButton>(security, QStringLiteral("imgBotao(0)")), Qt::LeftButton);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, QStringLiteral("Não há registro vazio para cadastrar Novo Usuário."));
    QCOMPARE(f.messages().last().title, QStringLiteral("Impossível Cadastrar Usuário"));
    QVERIFY(!shown<frmNovoUsuario>());
    QVERIFY(security->isEnabled());
}

void TestSeguranca::administratorNotDeletableBeforeTheOthers()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(5, QStringLiteral("JOAO"));
    frmSeguranca* security = f.openSecurity();
    QCOMPARE(security->board().selected(), 0);
    f.env.dialogs.answers = {true};
    QTest::mouseClick(child<PictureButton>(security, QStringLiteral("imgBotao(2)")), Qt::LeftButton);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(f.messages().last().text,
             QStringLiteral("Não é permitido excluir o Administrador antes dos outros "
                            "usuários.\nExclua antes os outros usuários."));
    QCOMPARE(f.messages().last().title, QStringLiteral("Excluir Administrador"));
    QCOMPARE(storedRow(0).name, QStringLiteral("GERENTE"));
    QCOMPARE(app().PasswordUserCount, 2);
    QCOMPARE(nameBox(security, 0)->text(), QStringLiteral("GERENTE"));
}

void TestSeguranca::deletingTheLastTurnsSecurityOff()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(4, QStringLiteral("JOAO"), QStringLiteral("111111111111111"));
    frmSeguranca* security = f.openSecurity();

    nameBox(security, 4)->setFocus();
    QTRY_COMPARE(security->board().selected(), 4);
    f.env.dialogs.answers = {true};
    QTest::keyClick(nameBox(security, 4), Qt::Key_F7);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(f.messages().last().text, QStringLiteral("Deseja realmente excluir o Usuário JOAO?"));
    QCOMPARE(f.messages().last().title, QStringLiteral("Excluir Usuário"));
    // Emptied and unticked at once, before the screen closes.
    QVERIFY(nameBox(security, 4)->text().isEmpty());
    for (int p = 1; p <= Right::Count; ++p)
        QVERIFY(!tick(security, 4, p)->isChecked());
    QCOMPARE(storedRow(4).name, QString());
    QCOMPARE(storedRow(4).password, QString());
    QCOMPARE(storedRow(4).rights, QString::fromLatin1(Right::NoneGranted));
    QCOMPARE(app().Users[4].rights, QString::fromLatin1(Right::NoneGranted));
    QCOMPARE(app().PasswordUserCount, 1);
    QVERIFY(f.map.names.isEmpty());
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(2)"))->toolTip(),
             QStringLiteral("EXCLUIR ADMINISTRADOR"));

    // A click on a button brings the focus back to the selected row first.
    nameBox(security, 0)->setFocus();
    QTRY_COMPARE(security->board().selected(), 0);
    f.env.dialogs.answers = {true};
    QTest::mouseClick(child<PictureButton>(security, QStringLiteral("imgBotao(2)")), Qt::LeftButton);
    QCOMPARE(f.messages().last().text, QStringLiteral("Deseja realmente excluir o Administrador GERENTE?"));
    QCOMPARE(f.messages().last().title, QStringLiteral("Excluir Administrador"));
    QCOMPARE(app().PasswordUserCount, 0);
    QCOMPARE(app().CurrentUser, 11);
    QCOMPARE(f.map.names, QStringList{QString()});
    QCOMPARE(storedRow(0).name, QString());
    QCOMPARE(storedRow(0).password, QString());
    // The file is back as a file without users holds it.
    QCOMPARE(storedRow(0).rights, QString::fromLatin1(Right::AllGranted));
    QCOMPARE(child<PictureButton>(security, QStringLiteral("imgBotao(0)"))->toolTip(),
             QStringLiteral("CADASTRAR ADMINISTRADOR"));
    QVERIFY(RightAllowed(Right::EncerrarMesa));
    security->close();

    // The next start has no login.
    f.env.start();
    QVERIFY(!shown<frmLogin>());
    QCOMPARE(app().PasswordUserCount, 0);
}

void TestSeguranca::deleteAnsweredNoChangesNothing()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(6, QStringLiteral("JOAO"));
    frmSeguranca* security = f.openSecurity();
    nameBox(security, 6)->setFocus();
    QTRY_COMPARE(security->board().selected(), 6);
    f.env.dialogs.answers = {false};
    QTest::keyClick(nameBox(security, 6), Qt::Key_F7);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(nameBox(security, 6)->text(), QStringLiteral("JOAO"));
    QCOMPARE(storedRow(6).name, QStringLiteral("JOAO"));
    QCOMPARE(app().PasswordUserCount, 2);
    QVERIFY(tick(security, 6, 1)->isChecked());
}

void TestSeguranca::deletingAnEmptyRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("a user row") << 7 << "Não há usuário selecionado a ser excluído."
                                << "Excluir Usuário";
    QTest::newRow("the administrator row") << 0 << "Não há Administrador selecionado a ser excluído."
                                           << "Excluir Administrador";
}

void TestSeguranca::deletingAnEmptyRow()
{
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Fixture f;
    if (row != 0)
        f.withAdministrator();
    frmSeguranca* security = f.openSecurity();
    if (QWidget* added = shown<frmNovoUsuario>())
        added->close();
    nameBox(security, row)->setFocus();
    QTRY_COMPARE(security->board().selected(), row);
    f.env.dialogs.clear();
    QTest::keyClick(nameBox(security, row), Qt::Key_F7);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, message);
    QCOMPARE(f.messages().last().title, title);
}

void TestSeguranca::untickedRightIsRefusedAfterwards()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(3, QStringLiteral("PEDRO"), QStringLiteral("111111111111111"));
    frmSeguranca* security = f.openSecurity();
    QVERIFY(tick(security, 3, Right::EncerrarMesa)->isChecked());
    QVERIFY(!tick(security, 0, Right::EncerrarMesa)->isEnabled());
    QTest::mouseClick(tick(security, 3, Right::EncerrarMesa), Qt::LeftButton);
    QVERIFY(!tick(security, 3, Right::EncerrarMesa)->isChecked());
    QTest::keyClick(nameBox(security, 0), Qt::Key_Escape);
    QVERIFY(f.map.isEnabled());
    QCOMPARE(storedRow(3).rights, QStringLiteral("111110111111111"));
    QCOMPARE(app().Users[3].rights, QStringLiteral("111110111111111"));
    QCOMPARE(storedRow(0).rights, QString::fromLatin1(Right::AllGranted));
    app().CurrentUser = 3;
    QVERIFY(!RightAllowed(Right::EncerrarMesa));
    QVERIFY(RightAllowed(Right::ImprimirNota));
}

void TestSeguranca::ticksWithoutAUserAreNotKept()
{
    Fixture f;
    f.withAdministrator();
    frmSeguranca* security = f.openSecurity();
    QTest::mouseClick(tick(security, 7, 2), Qt::LeftButton);
    QVERIFY(tick(security, 7, 2)->isChecked());
    QTest::keyClick(nameBox(security, 0), Qt::Key_F8);
    QCOMPARE(storedRow(7).rights, QString::fromLatin1(Right::NoneGranted));
    QCOMPARE(app().Users[7].rights, QString::fromLatin1(Right::NoneGranted));
}

void TestSeguranca::ticksSurviveAddingAUser()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(1, QStringLiteral("ANA"), QStringLiteral("111111111111111"));
    frmSeguranca* security = f.openSecurity();
    QTest::mouseClick(tick(security, 1, 4), Qt::LeftButton);
    QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
    frmNovoUsuario* added = shown<frmNovoUsuario>();
    QVERIFY(added);
    fill(added, NewUserBoxes, {QStringLiteral("bia"), QStringLiteral("111111"), QStringLiteral("111111")});
    QCOMPARE(nameBox(security, 2)->text(), QStringLiteral("BIA"));
    QVERIFY(!tick(security, 1, 4)->isChecked());
    security->close();
    QCOMPARE(storedRow(1).rights, QStringLiteral("111011111111111"));
    QCOMPARE(storedRow(2).rights, QString::fromLatin1(Right::NewUser));
}

void TestSeguranca::changePasswordWithoutUsers()
{
    Fixture f;
    frmSeguranca* security = f.openSecurity();
    shown<frmNovoUsuario>()->close();
    QVERIFY(security->isEnabled());
    QTest::keyClick(nameBox(security, 0), Qt::Key_F2);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, QStringLiteral("Não há usuários cadastrados."));
    QCOMPARE(f.messages().last().title, QStringLiteral("Impossível Alterar Senha"));
    QVERIFY(!shown<frmAlterarSenha>());
}

void TestSeguranca::changePasswordRefusals_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("emptied");
    QTest::newRow("short current") << "12345"
                                   << ""
                                   << ""
                                   << "A Senha Atual deve ter 6 (Seis) dígitos númericos."
                                   << "Impossível Alterar Senha" << QStringList();
    QTest::newRow("wrong current") << "123457"
                                   << "654321"
                                   << "654321"
                                   << "A Senha Atual não confere."
                                   << "Impossível Alterar Senha" << QStringList();
    QTest::newRow("short new") << "123456"
                               << "65432"
                               << "65432"
                               << "A Nova Senha deve ter 6 (Seis) dígitos númericos."
                               << "Impossível Alterar Senha" << QStringList();
    QTest::newRow("confirmation differs")
        << "123456"
        << "654321"
        << "654320"
        << "As Senhas não conferem."
        << "Impossível Cadastrar" << QStringList{"txtNovaSenha", "txtConfirmar"};
}

void TestSeguranca::changePasswordRefusals()
{
    QFETCH(QString, current);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, emptied);
    Fixture f;
    f.withAdministrator();
    frmSeguranca* security = f.openSecurity();
    QTest::keyClick(nameBox(security, 0), Qt::Key_F2);
    QPointer<frmAlterarSenha> change = shown<frmAlterarSenha>();
    QVERIFY(change);
    const QString before = storedRow(0).password;
    const QStringList texts = {current, password, confirmation};
    for (int i = 0; i < 3; ++i)
        child(change, PasswordBoxes[i])->setText(texts[i]);
    QTest::keyClick(child(change, PasswordBoxes[2]), Qt::Key_F1);
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(f.messages().last().text, message);
    QCOMPARE(f.messages().last().title, title);
    QVERIFY(change->isVisible());
    QCOMPARE(storedRow(0).password, before);
    QCOMPARE(app().Users[0].password, before);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(child(change, PasswordBoxes[i])->text(),
                 emptied.contains(PasswordBoxes[i]) ? QString() : texts[i]);
    if (!emptied.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget(), child(change, QStringLiteral("txtNovaSenha")));
}

void TestSeguranca::rightPasswordReplacesTheOld_data()
{
    QTest::addColumn<int>("user");
    QTest::newRow("the administrator, from the security screen") << 0;
    QTest::newRow("a user, from the map") << 4;
}

void TestSeguranca::rightPasswordReplacesTheOld()
{
    QFETCH(int, user);
    Fixture f;
    f.withAdministrator();
    f.env.setUser(4, QStringLiteral("JOAO"), hashOf(QStringLiteral("123456")), Right::NewUser);
    f.login(user);
    QPointer<frmSeguranca> security;
    if (user == 0) {
        security = f.openSecurity();
        QTest::mouseClick(child<PictureButton>(security, QStringLiteral("imgBotao(1)")), Qt::LeftButton);
        QVERIFY(!security->isEnabled());
    } else {
        f.map.setEnabled(false);
        Navigator::open(Screen::AlterarSenha, &f.map);
    }
    QPointer<frmAlterarSenha> change = shown<frmAlterarSenha>();
    QVERIFY(change);
    QCOMPARE(change->windowTitle(), QStringLiteral("Alterar Senha"));
    QCOMPARE(child<QLabel>(change, QStringLiteral("lblIdUsuario"))->text(), Format::code(user, 2));
    QCOMPARE(child<QLabel>(change, QStringLiteral("lblUsuario"))->text(),
             user == 0 ? QStringLiteral("GERENTE") : QStringLiteral("JOAO"));

    fill(change, PasswordBoxes,
         {QStringLiteral("123456"), QStringLiteral("975310"), QStringLiteral("975310")});
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, QStringLiteral("Alteração de Senha realizada com sucesso."));
    QCOMPARE(f.messages().last().title, QStringLiteral("Alterar Senha"));
    QTRY_VERIFY(change.isNull() || !change->isVisible());
    const QString stored = storedRow(user).password;
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(PasswordHash::verify(QStringLiteral("975310"), stored));
    QVERIFY(!PasswordHash::verify(QStringLiteral("123456"), stored));
    QCOMPARE(app().Users[size_t(user)].password, stored);
    QCOMPARE(storedRow(user == 0 ? 4 : 0).password, hashOf(QStringLiteral("123456")));
    // Back where it came from: the security screen, or the map.
    if (user == 0) {
        QVERIFY(security->isEnabled());
        QVERIFY(!f.map.isEnabled());
    } else {
        QVERIFY(f.map.isEnabled());
    }
}

void TestSeguranca::passwordBoxesMoveOnWhenFull()
{
    Fixture f;
    f.withAdministrator();
    Navigator::open(Screen::AlterarSenha, &f.map);
    frmAlterarSenha* change = shown<frmAlterarSenha>();
    QVERIFY(change);
    QLineEdit* current = child(change, PasswordBoxes[0]);
    QCOMPARE(QApplication::focusWidget(), current);
    typeText(current, QStringLiteral("12345"));
    QCOMPARE(QApplication::focusWidget(), current);
    typeText(current, QStringLiteral("6"));
    QCOMPARE(QApplication::focusWidget(), child(change, PasswordBoxes[1]));
    typeText(QApplication::focusWidget(), QStringLiteral("654321"));
    QCOMPARE(QApplication::focusWidget(), child(change, PasswordBoxes[2]));
    // The confirmation does not move on: Enter saves.
    typeText(QApplication::focusWidget(), QStringLiteral("654321"));
    QCOMPARE(QApplication::focusWidget(), child(change, PasswordBoxes[2]));
    QVERIFY(f.messages().isEmpty());

    frmSeguranca* security = f.openSecurity();
    QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
    frmNovoUsuario* added = shown<frmNovoUsuario>();
    QVERIFY(added);
    child(added, NewUserBoxes[1])->setFocus();
    typeText(child(added, NewUserBoxes[1]), QStringLiteral("123456"));
    QCOMPARE(QApplication::focusWidget(), child(added, NewUserBoxes[2]));
}

void TestSeguranca::looks()
{
    Fixture f;
    f.withAdministrator();
    f.withUser(3, QStringLiteral("PEDRO"));
    f.withUser(10, QStringLiteral("ABCDEFGHIJ"), QStringLiteral("101010101010101"));
    frmSeguranca* security = f.openSecurity();
    snapshot(security, QStringLiteral("seguranca"));
    QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
    frmNovoUsuario* added = shown<frmNovoUsuario>();
    typeText(child(added, NewUserBoxes[0]), QStringLiteral("joana"));
    snapshot(added, QStringLiteral("novousuario"));
    added->close();
    QTest::keyClick(nameBox(security, 0), Qt::Key_F2);
    frmAlterarSenha* change = shown<frmAlterarSenha>();
    typeText(child(change, PasswordBoxes[0]), QStringLiteral("12"));
    snapshot(change, QStringLiteral("alterarsenha"));
}

void TestSeguranca::eachChangeLeavesItsAuditRow_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("user created") << 0 << "Usuário criado"
                                  << "02 MARIA, direitos 100010100001110";
    QTest::newRow("user deleted") << 1 << "Usuário excluído"
                                  << "04 JOAO";
    QTest::newRow("rights changed") << 2 << "Direitos alterados"
                                    << "04 JOAO: 111111111111111 → 111110111111111";
    QTest::newRow("password changed") << 3 << "Senha alterada"
                                      << "GERENTE";
}

void TestSeguranca::eachChangeLeavesItsAuditRow()
{
    QFETCH(int, step);
    QFETCH(QString, action);
    QFETCH(QString, text);
    Fixture f;
    f.withAdministrator();
    f.withUser(1, QStringLiteral("ANA"));
    f.withUser(4, QStringLiteral("JOAO"), QStringLiteral("111111111111111"));
    frmSeguranca* security = f.openSecurity();
    switch (step) {
    case 0: {
        QTest::keyClick(nameBox(security, 0), Qt::Key_F1);
        QPointer<frmNovoUsuario> added = shown<frmNovoUsuario>();
        QVERIFY(added);
        fill(added, NewUserBoxes,
             {QStringLiteral("maria"), QStringLiteral("246802"), QStringLiteral("246802")});
        break;
    }
    case 1:
        nameBox(security, 4)->setFocus();
        QTRY_COMPARE(security->board().selected(), 4);
        f.env.dialogs.answers = {true};
        QTest::keyClick(nameBox(security, 4), Qt::Key_F7);
        break;
    case 2:
        QTest::mouseClick(tick(security, 4, Right::EncerrarMesa), Qt::LeftButton);
        QTest::keyClick(nameBox(security, 0), Qt::Key_Escape);
        break;
    case 3: {
        QTest::mouseClick(child<PictureButton>(security, QStringLiteral("imgBotao(1)")), Qt::LeftButton);
        QPointer<frmAlterarSenha> change = shown<frmAlterarSenha>();
        QVERIFY(change);
        fill(change, PasswordBoxes,
             {QStringLiteral("123456"), QStringLiteral("975310"), QStringLiteral("975310")});
        break;
    }
    }
    std::vector<AuditRow> rows;
    AuditStore(app().Database).each([&](const AuditRow& r) { rows.push_back(r); });
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].action, action);
    QCOMPARE(rows[0].userCode, QStringLiteral("00"));
    QCOMPARE(rows[0].userName, QStringLiteral("GERENTE"));
    QCOMPARE(rows[0].text, text);
    QVERIFY(AuditStore(app().Database).verify().intact);
}

QTEST_MAIN(TestSeguranca)
#include "tst_seguranca.moc"
