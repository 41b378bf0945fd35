#pragma once

#include "Config.h"

class Database;
class QDateTime;

// The database file brought up to date as it opens: a passphrase key of an
// earlier version replaced by a raw one (no key derivation at every open),
// and a file of SQLCipher 3 opened by SQLCipher 4 written in its format.
// Either is done once, on a new file with the original kept beside the
// restored copies, and the configuration learns the new key before the new
// file takes the old one's name.
namespace FileUpgrade {

// Opens config's file in db, up to date. Returns the copy kept of the file
// as it was, empty when nothing had to change. Raises DbError or ConfigError;
// a failure leaves the file as it was (or up to date, with its key in the
// configuration) and db closed.
QString open(Database& db, Config& config, const QDateTime& now);

} // namespace FileUpgrade
