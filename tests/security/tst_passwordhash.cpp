#include "PasswordHash.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QByteArray FixedSalt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QString FixedStored = QStringLiteral(
    "pbkdf2-sha256$120000$AAECAwQFBgcICQoLDA0ODw==$jolpzq3YokNtH5OvKaaTwkTrbGWTkJMPxIMvhsqrMw4=");

} // namespace

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void storedFormUnderAFixedSalt();
    void storedFormShape();
    void twoHashesOfOnePasswordDiffer();
    void verify_data();
    void verify();
    void legacyPlain_data();
    void legacyPlain();
};

void TestPasswordHash::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");

    QTest::newRow("password/salt c=1")
        << QByteArray("password") << QByteArray("salt") << 1
        << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("password/salt c=2")
        << QByteArray("password") << QByteArray("salt") << 2
        << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("password/salt c=4096")
        << QByteArray("password") << QByteArray("salt") << 4096
        << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("RFC 7914 passwd/salt c=1 dkLen=64")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

void TestPasswordHash::publishedVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    const QByteArray derived =
        PasswordHash::pbkdf2Sha256(password, salt, iterations, int(expectedHex.size() / 2));
    QCOMPARE(derived.toHex(), expectedHex);
}

void TestPasswordHash::storedFormUnderAFixedSalt()
{
    QCOMPARE(PasswordHash::hash(QStringLiteral("123456"), FixedSalt, 120000), FixedStored);
    QVERIFY(PasswordHash::verify(QStringLiteral("123456"), FixedStored));
    QVERIFY(!PasswordHash::verify(QStringLiteral("123457"), FixedStored));
}

void TestPasswordHash::storedFormShape()
{
    const QString stored = PasswordHash::hash(QStringLiteral("654321"));
    static const QRegularExpression shape(
        QStringLiteral("^pbkdf2-sha256\\$(\\d+)\\$([A-Za-z0-9+/]{22}==)\\$([A-Za-z0-9+/]{43}=)$"));
    const QRegularExpressionMatch m = shape.match(stored);
    QVERIFY2(m.hasMatch(), "not in the stored form");
    QVERIFY(m.captured(1).toInt() >= 100000);
    QVERIFY(!stored.contains(QStringLiteral("654321")));
    QVERIFY(!PasswordHash::isLegacyPlain(stored));
    QVERIFY(PasswordHash::isHashed(stored));
}

void TestPasswordHash::twoHashesOfOnePasswordDiffer()
{
    const QString a = PasswordHash::hash(QStringLiteral("111111"));
    const QString b = PasswordHash::hash(QStringLiteral("111111"));
    QVERIFY(a != b);
    QVERIFY(a.section(QLatin1Char('$'), 2, 2) != b.section(QLatin1Char('$'), 2, 2));
    QVERIFY(PasswordHash::verify(QStringLiteral("111111"), a));
    QVERIFY(PasswordHash::verify(QStringLiteral("111111"), b));
}

void TestPasswordHash::verify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");

    const QString good = FixedStored;
    const QString salt = QStringLiteral("AAECAwQFBgcICQoLDA0ODw==");
    const QString hash = QStringLiteral("jolpzq3YokNtH5OvKaaTwkTrbGWTkJMPxIMvhsqrMw4=");
    auto form = [](const QString& a, const QString& b, const QString& c, const QString& d) {
        return a + QLatin1Char('$') + b + QLatin1Char('$') + c + QLatin1Char('$') + d;
    };

    QTest::newRow("hashed, right") << "123456" << good << true;
    QTest::newRow("hashed, wrong") << "123450" << good << false;
    QTest::newRow("hashed, empty typed") << "" << good << false;
    QTest::newRow("hashed, typed the stored text") << good << good << false;
    QTest::newRow("plain, right") << "123456"
                                  << "123456" << true;
    QTest::newRow("plain, wrong") << "123455"
                                  << "123456" << false;
    QTest::newRow("plain, typed shorter") << "12345"
                                          << "123456" << false;
    QTest::newRow("plain, leading zeros") << "000000"
                                          << "000000" << true;
    QTest::newRow("empty stored, empty typed") << ""
                                               << "" << false;
    QTest::newRow("empty stored, digits typed") << "123456"
                                                << "" << false;
    QTest::newRow("five digits stored, same typed") << "12345"
                                                    << "12345" << false;
    QTest::newRow("seven digits stored, same typed") << "1234567"
                                                     << "1234567" << false;
    QTest::newRow("letters stored, same typed") << "abcdef"
                                                << "abcdef" << false;
    QTest::newRow("digits with a space") << "12345 "
                                         << "12345 " << false;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢٣٤٥٦") << QString::fromUtf8("١٢٣٤٥٦") << false;
    QTest::newRow("other scheme") << "123456" << form("pbkdf2-sha1", "120000", salt, hash) << false;
    QTest::newRow("three parts") << "123456" << QString("pbkdf2-sha256$120000$" + salt) << false;
    QTest::newRow("five parts") << "123456" << QString(good + "$x") << false;
    QTest::newRow("iterations not a number")
        << "123456" << form("pbkdf2-sha256", "12a000", salt, hash) << false;
    QTest::newRow("iterations signed") << "123456" << form("pbkdf2-sha256", "+120000", salt, hash) << false;
    QTest::newRow("iterations zero") << "123456" << form("pbkdf2-sha256", "0", salt, hash) << false;
    QTest::newRow("iterations huge") << "123456" << form("pbkdf2-sha256", "4000000000", salt, hash) << false;
    QTest::newRow("iterations very long")
        << "123456" << form("pbkdf2-sha256", QString(40, '9'), salt, hash) << false;
    QTest::newRow("iterations differ") << "123456" << form("pbkdf2-sha256", "120001", salt, hash) << false;
    QTest::newRow("salt not base64") << "123456" << form("pbkdf2-sha256", "120000", "!!!!", hash) << false;
    QTest::newRow("salt empty") << "123456" << form("pbkdf2-sha256", "120000", "", hash) << false;
    QTest::newRow("salt too short") << "123456" << form("pbkdf2-sha256", "120000", "AAEC", hash) << false;
    QTest::newRow("hash truncated") << "123456" << form("pbkdf2-sha256", "120000", salt, hash.left(20))
                                    << false;
    QTest::newRow("hash not base64") << "123456" << form("pbkdf2-sha256", "120000", salt, "%%%") << false;
    QTest::newRow("hash empty") << "123456" << form("pbkdf2-sha256", "120000", salt, "") << false;
    QTest::newRow("dollars only") << "123456"
                                  << "$$$" << false;
    QTest::newRow("apostrophe") << "123456"
                                << "' OR ''='" << false;
}

void TestPasswordHash::verify()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QCOMPARE(PasswordHash::verify(typed, stored), matches);
}

void TestPasswordHash::legacyPlain_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("plain");
    QTest::newRow("six digits") << "123456" << true;
    QTest::newRow("zeros") << "000000" << true;
    QTest::newRow("five digits") << "12345" << false;
    QTest::newRow("seven digits") << "1234567" << false;
    QTest::newRow("letter among digits") << "12345a" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("hashed") << FixedStored << false;
}

void TestPasswordHash::legacyPlain()
{
    QFETCH(QString, stored);
    QFETCH(bool, plain);
    QCOMPARE(PasswordHash::isLegacyPlain(stored), plain);
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
