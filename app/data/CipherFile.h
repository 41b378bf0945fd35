#pragma once

#include <QString>
#include <QStringList>

// How the encrypted file is laid out, set on every connection rather than
// left to the library: SQLCipher 4 changed its defaults, and a file written
// under SQLCipher 3's would no longer open after an upgrade of the system.
namespace CipherFile {

struct Settings
{
    int major; // the SQLCipher version these were the defaults of
    int pageSize;
    int kdfIterations;
    const char* hmac; // SQLCipher 4's names; 3 knows only these two
    const char* kdf;
};

// Every file written under SQLCipher 3.
const Settings& version3();
const Settings& version4();
// What this engine writes: its own major version's.
const Settings& written();
// The major version of the engine the program runs on.
int engineMajor();
// Whether files of an older format may be found: opened as version3(),
// then written anew.
bool readsOlderFormat();

// The statements that set s on one schema of a keyed connection, before
// its first read. SQLCipher 3 has SHA1 fixed and is not asked about it.
QStringList pragmas(const char* schema, const Settings& s);

// SQLCipher's x'<64 hex digits>': a raw 256-bit key, used as it is, where a
// passphrase goes through the key derivation at every open.
bool isRawKey(const QString& key);

// Loads the crypto library's configuration and the cipher's algorithms (a
// millisecond or two at their first use in a process) on a thread of its
// own, for a file opened shortly after. The first key set waits for it.
void loadAhead();
void awaitAhead();

} // namespace CipherFile
