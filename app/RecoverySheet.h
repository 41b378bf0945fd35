#pragma once

#include "Config.h"

#include <optional>

// The owner's recovery sheet: a code kept on paper, with which a backup
// opens on a machine that never saw the data. The configuration keeps only
// the secrets wrapped with the code, so a sheet cannot be shown twice: a new
// one means a new code, and the backups made from then on carry it.
namespace RecoverySheet {

// A new code; its wrapped secrets are stored as RecoveryKey in the
// configuration file and in config. Returns the code, to be shown and
// forgotten. Raises ConfigError.
QString renew(Config& config);
// The configuration's secrets wrapped with a code the owner already keeps
// (the one that opened a restored backup), stored as renew() stores them.
void seal(Config& config, const QString& code);

// The secrets of a backup's wrapped key; nullopt when the code is wrong.
std::optional<Config::Secrets> open(const QString& code, const QString& wrapped);

// Whether the start shows a sheet first: the file has none yet. The data
// on a server is backed up there, with no sheet of ours.
inline bool dueAtStart(const Config& config)
{
    return !config.usesServer() && config.recoveryKey.isEmpty();
}

// What the sheet says, for the screen and the printer.
QString text(const QString& code, const Config& config);

} // namespace RecoverySheet
