#pragma once

#include <QPixmap>

// The map's pictures, painted here rather than loaded from files.
namespace MapPictures {

inline constexpr QSize TableSize(64, 44);
inline constexpr QSize ButtonSize(44, 44);

// A table of picture set 1 (round, green / red) or set 2 (square, blue / amber).
QPixmap table(int set, bool open);
// Toolbar button i (0 help ... 7 exit).
QPixmap button(int i);

} // namespace MapPictures
