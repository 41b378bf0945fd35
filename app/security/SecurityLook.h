#pragma once

#include "WidgetLook.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;
class PictureButton;

// What the user-management screens share: colours, boxes and their painted
// picture buttons.
namespace SecurityLook {

inline const QColor Background(0xe9, 0xec, 0xf2);
inline const QColor Bar(0x2b, 0x3e, 0x63);
inline const QColor Red(0xd0, 0x00, 0x00);
inline const QColor Blue(0x00, 0x30, 0xc0);
inline constexpr QSize ButtonSize(44, 44);

using ::indexed;
using ::setBackground;

QLabel* label(QWidget* parent, const QString& name, const QRect& at, const QString& text, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A white caption on a bar, over a column or a group.
QLabel* heading(QWidget* parent, const QRect& at, const QString& text);
QLineEdit* box(QWidget* parent, const QString& name, const QRect& at, int maxLength);
// A six-digit password box, shown as "*".
QLineEdit* passwordBox(QWidget* parent, const QString& name, const QRect& at);
PictureButton* button(QWidget* parent, int i, const QPixmap& picture, const QString& tip, const QPoint& at);

namespace Pictures {
QPixmap addUser();
QPixmap changePassword();
QPixmap removeUser();
QPixmap confirm();
QPixmap closeScreen();
} // namespace Pictures

} // namespace SecurityLook
