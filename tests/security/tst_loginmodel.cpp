/*
 * Runs login attempts against a freshly seeded user file and checks each one twice: by the
 * returned step, user and notice, and by what is then in the file. Data rows feed three of the
 * tests: failures within one run, the wait carried over from earlier runs, and the replacement of
 * plain passwords. The fixture rebuilds file, clock and model before each row, so no failure count
 * leaks from one row to the next. The model matches names against users it has already read, which
 * the last test shows by adding one behind its back.
 */
#include "AppState.h"
#include "LoginModel.h"
#include "PasswordHash.h"
#include "Seeding.h"
#include "TestEnvironment.h"
#include "UsersStore.h"

#include <QTest>

#include <memory>

// Lets Step travel through QVariant, which addColumn and QFETCH rely on. It has to stand at global
// scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(LoginModel::Attempt::Step)

namespace {

using Step = LoginModel::Attempt::Step;

const QString Wrong = QStringLiteral("Nome do Usuário ou Senha incorreto(s).\nDigite-o(s) novamente.");
const QString Ended = QStringLiteral("Você não está autorizado a utilizar este programa.");
const QString Right = QStringLiteral("123456");

QString waitFor(const QString& time)
{
    return QStringLiteral("Muitas tentativas incorretas.\nAguarde %1 para tentar novamente.").arg(time);
}

// One stored hash for the whole run: hashing is slow on purpose.
const QString& hashOfRight()
{
    static const QString stored = PasswordHash::hash(Right);
    return stored;
}

} // namespace

// The login's rules on a seeded file, the clock standing still unless a
// test moves it.
class TestLoginModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so that it is also destroyed before the database and clock it was built
    // on.
    std::unique_ptr<LoginModel> model;

    // A new store on each call, so the checks read the file and not what the model remembers.
    UsersStore users() { return UsersStore(env->db()); }
    // Moves the time but not the date, so a test must not step past midnight.
    void later(int seconds) { env->clock.time = env->clock.time.addSecs(seconds); }

private slots:
    // Qt Test calls this before each data row, not just once per function. The users must be in
    // the file before readUsers, the last step, picks them up.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        Seeding::seedUsers(env->db());
        env->setUser(0, QStringLiteral("GERENTE"), hashOfRight(), QStringLiteral("111111111111111"));
        model = std::make_unique<LoginModel>(env->db(), env->clock, app());
        model->readUsers();
    }

    void cleanup()
    {
        model.reset();
        env.reset();
    }

    // Failures in a row before the attempt, this run's: the third wrong
    // entry ends the program; a right one logs in whatever came before.
    void failuresOfThisRun_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failures");
        // Rows give earlier failures, name, password, then the expected step, user, notice text
        // and failures(). User 11 stands for no user, as the check falls back to NobodyLoggedIn; 0
        // is a real user, GERENTE.
        QTest::newRow("right at once") << 0 << "GERENTE" << Right << Step::LoggedIn << 0 << "" << 0;
        QTest::newRow("first wrong password") << 0 << "GERENTE"
                                              << "654321" << Step::Refused << 11 << Wrong << 1;
        QTest::newRow("a name nobody has") << 0 << "NINGUEM" << Right << Step::Refused << 11 << Wrong << 1;
        QTest::newRow("an empty name") << 0 << "" << Right << Step::Refused << 11 << Wrong << 1;
        QTest::newRow("second wrong") << 1 << "GERENTE"
                                      << "654321" << Step::Refused << 11 << Wrong << 2;
        // The entry that ends the program leaves failures() at 2, yet the file goes to 3, since
        // before + 1 is expected there.
        QTest::newRow("third wrong ends") << 2 << "GERENTE"
                                          << "654321" << Step::Ended << 11 << Ended << 2;
        QTest::newRow("right after two wrong") << 2 << "GERENTE" << Right << Step::LoggedIn << 0 << "" << 2;
    }

    void failuresOfThisRun()
    {
        QFETCH(int, before);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(Step, step);
        QFETCH(int, user);
        QFETCH(QString, text);
        QFETCH(int, failures);
        // At most two rounds fit here: a third would return Ended and fail the comparison.
        for (int n = 0; n < before; ++n)
            QCOMPARE(model->attempt(QStringLiteral("GERENTE"), QStringLiteral("000000")).step, Step::Refused);
        const LoginModel::Attempt attempt = model->attempt(name, password);
        QCOMPARE(attempt.step, step);
        QCOMPARE(attempt.user.value_or(AppState::NobodyLoggedIn), user);
        QCOMPARE(attempt.notice ? attempt.notice->text : QString(), text);
        if (attempt.notice) {
            QCOMPARE(attempt.notice->kind, Notice::Kind::Error);
            QCOMPARE(attempt.notice->title, QStringLiteral("Acesso Negado"));
        }
        QCOMPARE(model->failures(), failures);
        // Every wrong entry is kept for the next start; a right one clears them.
        QCOMPARE(users().failedLogins().count, step == Step::LoggedIn ? 0 : before + 1);
    }

    // Failures kept from earlier starts: from the third on, an attempt
    // before its wait has run is refused unchecked and counts as nothing.
    void waitAfterEarlierFailures_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("two: no wait") << 2 << 0 << Step::LoggedIn << "";
        // The wait grows with the stored count: 15 seconds for three, 30 for four (10 gone leaves
        // 20), 120 for six. It is over at exactly the full time, so 14 seconds still refuses and
        // 15 logs in.
        QTest::newRow("three, at once") << 3 << 0 << Step::Refused << waitFor(QStringLiteral("15 segundos"));
        QTest::newRow("three, a second short")
            << 3 << 14 << Step::Refused << waitFor(QStringLiteral("1 segundo"));
        QTest::newRow("three, waited") << 3 << 15 << Step::LoggedIn << "";
        QTest::newRow("four, partly waited")
            << 4 << 10 << Step::Refused << waitFor(QStringLiteral("20 segundos"));
        QTest::newRow("six, at once") << 6 << 0 << Step::Refused << waitFor(QStringLiteral("2 minutos"));
        QTest::newRow("six, waited") << 6 << 120 << Step::LoggedIn << "";
    }

    void waitAfterEarlierFailures()
    {
        QFETCH(int, stored);
        QFETCH(int, secondsLater);
        QFETCH(Step, step);
        QFETCH(QString, text);
        // Stored with the clock's present time before the clock moves, so secondsLater is exactly
        // the time since the last failure.
        users().storeFailedLogins({stored, env->clock.date, env->clock.time});
        later(secondsLater);
        // The password is right in every row, so a refusal can only come from the wait.
        const LoginModel::Attempt attempt = model->attempt(QStringLiteral("GERENTE"), Right);
        QCOMPARE(attempt.step, step);
        QCOMPARE(attempt.notice ? attempt.notice->text : QString(), text);
        // Failures kept in the file do not count towards the three that end this run.
        QCOMPARE(model->failures(), 0);
        QCOMPARE(users().failedLogins().count, step == Step::LoggedIn ? 0 : stored);
    }

    // A password kept as six digits matches, and once typed right it is
    // replaced by its hash, in the file and in the state; nothing else is
    // written.
    void plainPasswordIsReplacedByItsHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("upgraded");
        // The leading zero matters: the digits are compared as text and would not survive a trip
        // through a number.
        QTest::newRow("plain, typed right") << "024680"
                                            << "024680" << Step::LoggedIn << true;
        QTest::newRow("plain, typed wrong") << "024680"
                                            << "024681" << Step::Refused << false;
        QTest::newRow("hashed already") << hashOfRight() << Right << Step::LoggedIn << false;
    }

    void plainPasswordIsReplacedByItsHash()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(Step, step);
        QFETCH(bool, upgraded);
        // No readUsers follows, yet the attempt is expected to find JOSE, unlike a user written
        // straight through UsersStore as in the last test.
        env->setUser(7, QStringLiteral("JOSE"), stored);
        const LoginModel::Attempt attempt = model->attempt(QStringLiteral("JOSE"), typed);
        QCOMPARE(attempt.step, step);
        QCOMPARE(attempt.user, step == Step::LoggedIn ? std::optional<int>(7) : std::nullopt);
        const QString now = users().read().at(7).password;
        QCOMPARE(now != stored, upgraded);
        if (upgraded) {
            QVERIFY(PasswordHash::isHashed(now));
            QVERIFY(PasswordHash::verify(typed, now));
        }
        // Holds in all rows: file and state must agree whether or not the password was replaced.
        QCOMPARE(app().Users[7].password, now);
        QCOMPARE(users().read().at(0).password, hashOfRight());
    }

    // Users added since the state was read log in once read again.
    void readUsersTakesTheFileAsItIsNow()
    {
        // Key "08" in the file becomes user 8 in the state. Writing through the store leaves the
        // model's users as they were.
        UsersStore(env->db()).storeUser(QStringLiteral("08"),
                                        {QStringLiteral("NOVO"), QStringLiteral("314159"), {}});
        // This refusal counts as one failure, too few for a wait, so the next attempt is checked
        // at once with the clock unmoved.
        QCOMPARE(model->attempt(QStringLiteral("NOVO"), QStringLiteral("314159")).step, Step::Refused);
        model->readUsers();
        QCOMPARE(model->attempt(QStringLiteral("NOVO"), QStringLiteral("314159")).user,
                 std::optional<int>(8));
    }
};

// Supplies main. The moc output is included below because the Q_OBJECT class is defined in this
// source file, and it must come after the class.
QTEST_MAIN(TestLoginModel)
#include "tst_loginmodel.moc"
