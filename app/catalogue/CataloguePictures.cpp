#include "CataloguePictures.h"

#include "PictureButton.h"

#include <QPainter>
#include <QPainterPath>

namespace CataloguePictures {

namespace {

const QColor Ink(0x30, 0x30, 0x30);

// The button's face in its colour; the picture is drawn on it afterwards.
QPixmap face(const QColor& colour)
{
    QPixmap pixmap = PictureButton::blank(ButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 1.5, ButtonSize.width() - 3, ButtonSize.height() - 3);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(shade);
    p.drawRoundedRect(r, 8, 8);
    return pixmap;
}

} // namespace

QPixmap sort(const QString& caption)
{
    QPixmap pixmap = face(QColor(0x29, 0x62, 0xa8));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(8, 7 + 5 * i, 28 - 6 * i, 3), 1, 1);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xe0, 0x40));
    p.drawText(QRectF(2, 27, ButtonSize.width() - 4, 14), Qt::AlignCenter, caption);
    return pixmap;
}

QPixmap calculator()
{
    QPixmap pixmap = face(QColor(0x55, 0x6b, 0x2f));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(0xf0, 0xf0, 0xe8));
    p.drawRoundedRect(QRectF(11, 6, 22, 32), 3, 3);
    p.setBrush(QColor(0x9a, 0xc0, 0x8a));
    p.drawRect(QRectF(14, 9, 16, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(14.5 + 5.5 * col, 19 + 5.5 * row, 4, 4));
    return pixmap;
}

QPixmap remove()
{
    QPixmap pixmap = face(QColor(0x9e, 0x1b, 0x1b));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(QRectF(13, 13, 18, 23));
    p.drawRect(QRectF(10, 9, 24, 4));
    p.drawRect(QRectF(18, 6, 8, 3));
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
    for (int x = 17; x <= 27; x += 5)
        p.drawLine(QPointF(x, 16), QPointF(x, 33));
    return pixmap;
}

QPixmap closeScreen()
{
    QPixmap pixmap = face(QColor(0x7a, 0x1f, 0x1f));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(0x8b, 0x5a, 0x2b));
    p.drawRect(QRectF(10, 8, 16, 29));
    p.setBrush(QColor(0xff, 0xd7, 0x00));
    p.drawEllipse(QPointF(23, 23), 1.6, 1.6);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(25, 22), QPointF(37, 22));
    p.drawLine(QPointF(32, 17), QPointF(37, 22));
    p.drawLine(QPointF(32, 27), QPointF(37, 22));
    return pixmap;
}

QPixmap printMenu()
{
    QPixmap pixmap = face(QColor(0x2e, 0x7d, 0x32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 6, 16, 12));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRoundedRect(QRectF(8, 16, 28, 13), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 25, 18, 14));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int y = 29; y <= 36; y += 3)
        p.drawLine(QPointF(16, y), QPointF(28, y));
    return pixmap;
}

namespace {

QPixmap arrowPicture(qreal turn, const QColor& colour)
{
    return PictureButton::arrow(ArrowSize, turn, colour);
}

} // namespace

QPixmap arrow(bool up)
{
    return arrowPicture(up ? 0 : 180, QColor(0x1f, 0x4e, 0x9a));
}

QPixmap idleArrow(bool left)
{
    return arrowPicture(left ? 270 : 90, QColor(0xb0, 0xb0, 0xb0));
}

} // namespace CataloguePictures
