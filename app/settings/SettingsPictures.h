#pragma once

#include <QPixmap>

// The picture buttons of the settings screens, painted here.
namespace SettingsPictures {

inline constexpr QSize ButtonSize(48, 48);

enum class Picture { Security, ChangePassword, Backup, Parameters, Close, Save, Restore };

QPixmap button(Picture picture);

} // namespace SettingsPictures
