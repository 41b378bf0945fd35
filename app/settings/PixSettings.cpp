#include "PixSettings.h"

#include "Pix.h"

namespace PixSettings {

PixReceiver load(Database& db)
{
    return PixStore(db).read();
}

std::optional<Notice> keyRefusal(const QString& typed)
{
    const QString why = Pix::keyRefusal(typed);
    if (why.isEmpty())
        return std::nullopt;
    return Notice{Notice::Kind::Information, why, QStringLiteral("Chave Pix")};
}

void save(Database& db, const PixReceiver& boxes)
{
    const std::optional<Pix::Key> key = Pix::parseKey(boxes.key);
    PixStore(db).write({key ? key->text : QString(), boxes.name.trimmed(), boxes.city.trimmed()});
}

} // namespace PixSettings
