#pragma once

#include <QPixmap>

class PictureButton;
class QWidget;

// The picture buttons of the settings screens, painted here.
namespace SettingsPictures {

inline constexpr QSize ButtonSize(48, 48);

enum class Picture
{
    Security,
    ChangePassword,
    Backup,
    Parameters,
    Close,
    Save,
    Restore,
    Sheet,
    Print
};

QPixmap button(Picture picture);

// The picture button imgBotao(index) of a settings screen, with its tool tip.
PictureButton* pictureButton(QWidget* parent, int index, Picture picture, const QString& tip);

} // namespace SettingsPictures
