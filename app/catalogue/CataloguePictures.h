#pragma once

#include <QPixmap>
#include <QString>

// The register screens' pictures, painted here rather than loaded from files.
namespace CataloguePictures {

inline constexpr QSize ButtonSize(44, 44);
inline constexpr QSize ArrowSize(30, 30);

// A sort order: bars of falling length and the order's short name.
QPixmap sort(const QString& caption);
QPixmap calculator();
QPixmap remove();
QPixmap closeScreen();
QPixmap printMenu();
// Turning the pages: up or down.
QPixmap arrow(bool up);
// The arrows that do nothing, drawn greyed.
QPixmap idleArrow(bool left);

} // namespace CataloguePictures
