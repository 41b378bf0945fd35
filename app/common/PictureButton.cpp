#include "PictureButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

QPixmap PictureButton::blank(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap PictureButton::arrow(QSize size, qreal turn, const QColor& colour)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, QColor(0xfa, 0xfa, 0xfa));
    shade.setColorAt(1, QColor(0xc8, 0xc8, 0xc8));
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(shade);
    p.drawRoundedRect(r, 5, 5);
    QPolygonF head;
    head << QPointF(0, -8) << QPointF(8, 5) << QPointF(-8, 5);
    p.translate(r.center());
    p.rotate(turn);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    return pixmap;
}
