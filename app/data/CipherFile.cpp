#include "CipherFile.h"

#include "AsideWork.h"

#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <sqlite3.h>

namespace CipherFile {

namespace {

AsideWork& loader()
{
    static AsideWork l;
    return l;
}

// What SQLCipher fetches to open a file: its key derivation, the HMAC of
// each page and the page cipher. Fetched once, the library keeps them.
void loadAlgorithms()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    for (const char* digest : {"SHA512", "SHA1"})
        EVP_MD_free(EVP_MD_fetch(nullptr, digest, nullptr));
    EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    EVP_KDF_free(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
    EVP_MAC_free(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
}

} // namespace

void loadAhead()
{
    loader().start(loadAlgorithms);
}

void awaitAhead()
{
    loader().wait();
}

const Settings& version3()
{
    static const Settings s{3, 1024, 64000, "HMAC_SHA1", "PBKDF2_HMAC_SHA1"};
    return s;
}

const Settings& version4()
{
    static const Settings s{4, 4096, 256000, "HMAC_SHA512", "PBKDF2_HMAC_SHA512"};
    return s;
}

int engineMajor()
{
    static const int major = []() {
        int found = 0;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA cipher_version;", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                            .section(QLatin1Char('.'), 0, 0)
                            .toInt();
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return found;
    }();
    return major;
}

const Settings& written()
{
    return engineMajor() >= 4 ? version4() : version3();
}

bool readsOlderFormat()
{
    return written().major > version3().major;
}

QStringList pragmas(const char* schema, const Settings& s)
{
    const QString on = QString::fromLatin1(schema) + QLatin1Char('.');
    QStringList list{on + QStringLiteral("cipher_page_size = %1;").arg(s.pageSize),
                     on + QStringLiteral("kdf_iter = %1;").arg(s.kdfIterations)};
    if (engineMajor() >= 4)
        list << on + QStringLiteral("cipher_hmac_algorithm = %1;").arg(QString::fromLatin1(s.hmac))
             << on + QStringLiteral("cipher_kdf_algorithm = %1;").arg(QString::fromLatin1(s.kdf));
    for (QString& p : list)
        p.prepend(QStringLiteral("PRAGMA "));
    return list;
}

bool isRawKey(const QString& key)
{
    static const QRegularExpression raw(QStringLiteral("^x'[0-9A-Fa-f]{64}'$"));
    return raw.match(key).hasMatch();
}

} // namespace CipherFile
