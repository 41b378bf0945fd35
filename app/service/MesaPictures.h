#pragma once

#include <QPixmap>

// The table screen's pictures, painted here rather than loaded from files.
namespace MesaPictures {

inline constexpr QSize ButtonSize(52, 52);
inline constexpr QSize ArrowSize(30, 30);
inline constexpr int StripWidth = 18;

// Action button i: 0 close the table, 1 print the bill, 2 close the screen,
// 3 deduct from the bill, 4 transfer the table.
QPixmap button(int i);
// Arrow i of the pad: 0 up, 1 down, 2 previous page, 3 next page.
QPixmap arrow(int i);
// A strip of continuous paper with its feed holes; picture 1 has the holes
// half a step further on, so switching between the two makes the paper
// seem to move.
QPixmap strip(int picture, int height);

} // namespace MesaPictures
