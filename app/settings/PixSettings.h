#pragma once

#include "Notice.h"
#include "PixStore.h"

#include <optional>

class Database;

// The rules of the parameters screen's Pix frame, without its widgets.
namespace PixSettings {

inline constexpr int KeyLength = 77;

// The stored receiver as its boxes show it.
PixReceiver load(Database& db);
// Said when the key box holds something that is no Pix key; nullopt when it
// is one, or empty (no code on the bill).
std::optional<Notice> keyRefusal(const QString& typed);
// The boxes as stored: the key in the form the code carries it, the name
// and city as typed. The key must pass keyRefusal().
void save(Database& db, const PixReceiver& boxes);

} // namespace PixSettings
