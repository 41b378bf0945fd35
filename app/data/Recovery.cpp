#include "Recovery.h"

#include <QList>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

namespace Recovery {

namespace {

// Crockford's alphabet: no I, L, O or U to misread.
const char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
const char Scheme[] = "tavolaria-chave-1";
// The code is random, not chosen by a person: the stretching only has to
// make each guess cost something, and a restore must not keep the owner
// waiting on an old machine.
constexpr int Iterations = 200'000;
constexpr int SaltBytes = 16;
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;
constexpr int KeyBytes = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("no random bytes from the crypto library");
    return bytes;
}

// Wiped when it goes: a derived key must not linger in freed memory.
struct SecretBytes
{
    QByteArray bytes;
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), size_t(bytes.size())); }
};

std::optional<QByteArray> deriveKey(const QString& code, const QByteArray& salt, int iterations)
{
    const QByteArray text = normalized(code).toLatin1();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), KeyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return std::nullopt;
    return key;
}

struct Cipher
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Cipher() { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<QByteArray> fromBase64(QStringView text)
{
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.isEmpty())
        return std::nullopt;
    return *result;
}

} // namespace

QString newCode()
{
    const QByteArray random = randomBytes(CodeLength);
    QString code;
    // 256 is a multiple of 32: taking the low five bits keeps every letter equally likely.
    for (char byte : random)
        code += QLatin1Char(Alphabet[static_cast<unsigned char>(byte) % 32]);
    return code;
}

QString normalized(const QString& typed)
{
    QString code;
    for (QChar c : typed.toUpper()) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t'))
            continue;
        if (c == QLatin1Char('O'))
            c = QLatin1Char('0');
        else if (c == QLatin1Char('I') || c == QLatin1Char('L'))
            c = QLatin1Char('1');
        if (c.unicode() > 127 || !std::strchr(Alphabet, char(c.unicode())))
            return {};
        code += c;
    }
    return code.size() == CodeLength ? code : QString();
}

QString grouped(const QString& code)
{
    QStringList groups;
    for (qsizetype i = 0; i < code.size(); i += GroupLength)
        groups << code.mid(i, GroupLength);
    return groups.join(QLatin1Char('-'));
}

QString wrap(const QString& code, const QByteArray& secrets)
{
    if (normalized(code).isEmpty())
        throw std::runtime_error("not a recovery code");
    const QByteArray salt = randomBytes(SaltBytes);
    const QByteArray nonce = randomBytes(NonceBytes);
    const std::optional<QByteArray> derived = deriveKey(code, salt, Iterations);
    if (!derived)
        throw std::runtime_error("the key could not be derived");
    const SecretBytes key{*derived};
    Cipher c;
    QByteArray sealed(secrets.size() + TagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    int written = 0;
    int last = 0;
    const QByteArray aad(Scheme);
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr,
                           reinterpret_cast<const unsigned char*>(key.bytes.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &written, reinterpret_cast<const unsigned char*>(aad.constData()),
                          int(aad.size())) != 1 ||
        EVP_EncryptUpdate(c.ctx, out, &written, reinterpret_cast<const unsigned char*>(secrets.constData()),
                          int(secrets.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, out + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TagBytes, out + secrets.size()) != 1)
        throw std::runtime_error("the key could not be wrapped");
    return QStringList{QLatin1String(Scheme), QString::number(Iterations),
                       QString::fromLatin1(salt.toBase64()), QString::fromLatin1(nonce.toBase64()),
                       QString::fromLatin1(sealed.toBase64())}
        .join(QLatin1Char('$'));
}

std::optional<QByteArray> unwrap(const QString& code, const QString& wrapped)
{
    const QList<QStringView> parts = QStringView(wrapped).trimmed().split(QLatin1Char('$'));
    if (parts.size() != 5 || parts[0] != QLatin1String(Scheme) || normalized(code).isEmpty())
        return std::nullopt;
    bool number = false;
    const int iterations = parts[1].toInt(&number);
    // More than this is a damaged line, and would only keep the owner waiting.
    if (!number || iterations < 1 || iterations > 10'000'000)
        return std::nullopt;
    const auto salt = fromBase64(parts[2]);
    const auto nonce = fromBase64(parts[3]);
    const auto sealed = fromBase64(parts[4]);
    if (!salt || !nonce || !sealed || nonce->size() != NonceBytes || sealed->size() < TagBytes)
        return std::nullopt;
    const std::optional<QByteArray> derived = deriveKey(code, *salt, iterations);
    if (!derived)
        return std::nullopt;
    const SecretBytes key{*derived};
    const qsizetype length = sealed->size() - TagBytes;
    QByteArray secrets(length, '\0');
    QByteArray tag = sealed->right(TagBytes);
    auto* out = reinterpret_cast<unsigned char*>(secrets.data());
    int written = 0;
    int last = 0;
    const QByteArray aad(Scheme);
    Cipher c;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr,
                           reinterpret_cast<const unsigned char*>(key.bytes.constData()),
                           reinterpret_cast<const unsigned char*>(nonce->constData())) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &written, reinterpret_cast<const unsigned char*>(aad.constData()),
                          int(aad.size())) != 1 ||
        EVP_DecryptUpdate(c.ctx, out, &written, reinterpret_cast<const unsigned char*>(sealed->constData()),
                          int(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, out + written, &last) != 1) {
        OPENSSL_cleanse(secrets.data(), size_t(secrets.size()));
        return std::nullopt;
    }
    return secrets;
}

} // namespace Recovery
