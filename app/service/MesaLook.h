#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

// What the table screen's controls and its behaviour share of its look.
namespace MesaLook {

inline const QString Disponivel = QStringLiteral("DISPONÍVEL");
inline const QString Aberta = QStringLiteral("ABERTA");

inline const QColor Black(0, 0, 0);
inline const QColor Red(0xd0, 0x00, 0x00);
inline const QColor Green(0x00, 0x80, 0x00);
inline const QColor DarkBlue(0, 0, 192);

// The arrow pad's two places: under the bill for the lines, under the list for the pages.
inline constexpr QPoint PadUnderBill(330, 596);
inline constexpr QPoint PadUnderList(1132, 632);

inline void setTextColour(QWidget* w, const QColor& colour)
{
    // The same colour again would draw the widget again.
    if (w->palette().color(QPalette::WindowText) == colour && w->palette().color(QPalette::Text) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

} // namespace MesaLook
