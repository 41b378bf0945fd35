#pragma once

#include <QByteArray>
#include <QString>

// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt>$<hash>",
// salt and hash in Base64. Older versions kept the six digits themselves;
// such a value still matches and is replaced at the user's next login.
namespace PasswordHash {

inline constexpr int Iterations = 120000;
inline constexpr int SaltBytes = 16;
inline constexpr int HashBytes = 32;
inline constexpr const char* Scheme = "pbkdf2-sha256";

// The stored form of a password under a fresh random salt. Raises
// std::runtime_error when the system cannot give random bytes.
QString hash(const QString& password);
// The stored form under a given salt and iteration count.
QString hash(const QString& password, const QByteArray& salt, int iterations);

// True when the typed password matches the stored value. An empty or
// malformed stored value never matches.
bool verify(const QString& password, const QString& stored);

// Exactly six ASCII digits: a password kept in plain form.
bool isLegacyPlain(const QString& stored);
// A well-formed value of our scheme (it may still be the wrong password).
bool isHashed(const QString& stored);

// PBKDF2 with HMAC-SHA-256; empty when the library fails.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace PasswordHash
