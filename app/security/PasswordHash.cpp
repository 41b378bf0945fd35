#include "PasswordHash.h"

#include <QList>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace PasswordHash {

namespace {

// A stored value naming more work than this is damaged, not slow: refusing it
// keeps a bad row from freezing the login.
constexpr qint64 MaxIterations = 10'000'000;
constexpr qsizetype MaxSaltBytes = 64;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool allAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool decodeBase64(QStringView text, QByteArray& out)
{
    if (text.isEmpty())
        return false;
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

bool parse(const QString& stored, Parsed& parsed)
{
    const QList<QStringView> parts = QStringView(stored).split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(Scheme))
        return false;
    // Digits only: no sign, no spaces, no leading "+".
    if (!allAsciiDigits(parts[1]) || parts[1].size() > 9)
        return false;
    const qint64 iterations = parts[1].toLongLong();
    if (iterations < 1 || iterations > MaxIterations)
        return false;
    if (!decodeBase64(parts[2], parsed.salt) || !decodeBase64(parts[3], parsed.hash))
        return false;
    if (parsed.salt.size() < SaltBytes || parsed.salt.size() > MaxSaltBytes ||
        parsed.hash.size() != HashBytes)
        return false;
    parsed.iterations = int(iterations);
    return true;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return {};
    QByteArray out(length, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(
        password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
        int(salt.size()), iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data()));
    return ok == 1 ? out : QByteArray();
}

QString hash(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray derived = pbkdf2Sha256(password.toUtf8(), salt, iterations, HashBytes);
    if (derived.isEmpty())
        throw std::runtime_error("password hashing failed");
    return QLatin1String(Scheme) + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(derived.toBase64());
}

QString hash(const QString& password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw std::runtime_error("no random bytes for a salt");
    return hash(password, salt, Iterations);
}

bool isLegacyPlain(const QString& stored)
{
    return stored.size() == 6 && allAsciiDigits(stored);
}

bool isHashed(const QString& stored)
{
    Parsed parsed;
    return parse(stored, parsed);
}

bool verify(const QString& password, const QString& stored)
{
    if (stored.isEmpty())
        return false;
    if (isLegacyPlain(stored))
        return equalInConstantTime(password.toUtf8(), stored.toUtf8());
    Parsed parsed;
    if (!parse(stored, parsed))
        return false;
    const QByteArray derived = pbkdf2Sha256(password.toUtf8(), parsed.salt, parsed.iterations, HashBytes);
    return !derived.isEmpty() && equalInConstantTime(derived, parsed.hash);
}

} // namespace PasswordHash
