#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The owner's recovery code and the database key wrapped with it. A backup
// carries the wrapped key, never the key itself: on a new machine the code
// from the owner's sheet opens it, and the drive alone opens nothing.
namespace Recovery {

// Characters of a code, and how they are grouped on the sheet.
constexpr int CodeLength = 24;
constexpr int GroupLength = 4;

// A fresh code from the operating system's random source: 24 characters of
// a 32-letter alphabet (120 bits), as "7KQ2-M9XD-...".
QString newCode();
// What was typed, as the code is compared: spaces and dashes dropped, upper
// case, O read as zero and I or L as one. Empty when it cannot be a code.
QString normalized(const QString& typed);
// The code in its groups, as the sheet shows it.
QString grouped(const QString& code);

// The secrets sealed with a key derived from the code (PBKDF2-SHA256, then
// AES-256-GCM), as one line of text. Raises std::runtime_error only when
// the crypto library fails.
QString wrap(const QString& code, const QByteArray& secrets);
// The secrets again; nullopt for a wrong code or a damaged line.
std::optional<QByteArray> unwrap(const QString& code, const QString& wrapped);

} // namespace Recovery
