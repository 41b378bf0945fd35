#include "SettingsPictures.h"

#include "PictureButton.h"

#include <QPainter>
#include <QPainterPath>

namespace SettingsPictures {

namespace {

void floppy(QPainter& p)
{
    p.setPen(QPen(QColor(0x20, 0x30, 0x50), 1.5));
    p.setBrush(QColor(0x30, 0x50, 0x90));
    p.drawRoundedRect(QRectF(11, 10, 26, 28), 2, 2);
    p.setBrush(QColor(0xe0, 0xe4, 0xea));
    p.drawRect(QRectF(16, 10, 16, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(15, 25, 18, 13));
}

void arrow(QPainter& p, bool down)
{
    QPainterPath path;
    const qreal x = 36, tip = down ? 40 : 20, base = down ? 30 : 30;
    path.moveTo(x, tip);
    path.lineTo(x - 7, base);
    path.lineTo(x + 7, base);
    path.closeSubpath();
    p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
    p.setBrush(QColor(0x30, 0xa0, 0x30));
    p.drawRect(QRectF(x - 3, down ? 20 : 30, 6, 10));
    p.drawPath(path);
}

} // namespace

QPixmap button(Picture picture)
{
    QPixmap pixmap = PictureButton::blank(ButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 2));
    p.setBrush(QColor(0xf4, 0xe8, 0xc8));
    p.drawRoundedRect(2, 2, 44, 44, 6, 6);
    switch (picture) {
    case Picture::Security: {
        QPainterPath shield;
        shield.moveTo(24, 9);
        shield.lineTo(36, 14);
        shield.cubicTo(36, 28, 31, 35, 24, 40);
        shield.cubicTo(17, 35, 12, 28, 12, 14);
        shield.closeSubpath();
        p.setPen(QPen(QColor(0x20, 0x40, 0x70), 2));
        p.setBrush(QColor(0x40, 0x70, 0xc0));
        p.drawPath(shield);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(18, 24), QPointF(23, 29), QPointF(31, 19)}));
        break;
    }
    case Picture::ChangePassword:
        p.setPen(QPen(QColor(0x70, 0x50, 0x00), 2));
        p.setBrush(QColor(0xe0, 0xb0, 0x20));
        p.drawEllipse(QPointF(17, 24), 7, 7);
        p.drawRect(QRectF(24, 22, 15, 4));
        p.drawRect(QRectF(32, 26, 3, 5));
        p.drawRect(QRectF(36, 26, 3, 4));
        p.setBrush(QColor(0xf4, 0xe8, 0xc8));
        p.drawEllipse(QPointF(16, 24), 2.5, 2.5);
        break;
    case Picture::Backup:
        floppy(p);
        break;
    case Picture::Parameters: {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        QPainterPath gear;
        const QPointF c(24, 24);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45.0);
            p.drawRect(QRectF(-3, -15, 6, 6));
            p.restore();
        }
        p.drawEllipse(c, 11, 11);
        p.setBrush(QColor(0xf4, 0xe8, 0xc8));
        p.drawEllipse(c, 4, 4);
        break;
    }
    case Picture::Close:
        p.setPen(QPen(QColor(0x40, 0x30, 0x20), 2));
        p.setBrush(QColor(0x90, 0x60, 0x30));
        p.drawRect(15, 9, 18, 30);
        p.setBrush(QColor(0xf0, 0xd0, 0x40));
        p.drawEllipse(QPointF(28, 25), 2, 2);
        break;
    case Picture::Save:
        floppy(p);
        arrow(p, true);
        break;
    case Picture::Restore:
        floppy(p);
        arrow(p, false);
        break;
    case Picture::Sheet:
    case Picture::Print:
        // A page with its lines; the printer's tray under it.
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(15, 8, 18, picture == Picture::Print ? 20 : 30));
        for (qreal y = 14; y < (picture == Picture::Print ? 26 : 36); y += 4)
            p.drawLine(QPointF(18, y), QPointF(30, y));
        if (picture == Picture::Print) {
            p.setBrush(QColor(0x70, 0x70, 0x78));
            p.drawRoundedRect(QRectF(9, 26, 30, 13), 2, 2);
            p.setBrush(QColor(0x40, 0xc0, 0x40));
            p.drawEllipse(QPointF(34, 32), 1.5, 1.5);
        }
        break;
    }
    return pixmap;
}

PictureButton* pictureButton(QWidget* parent, int index, Picture picture, const QString& tip)
{
    auto* b = new PictureButton(parent);
    b->setObjectName(QStringLiteral("imgBotao(%1)").arg(index));
    b->setPixmap(button(picture));
    b->setToolTip(tip);
    b->setFixedSize(ButtonSize);
    return b;
}

} // namespace SettingsPictures
