#include "MapPictures.h"

#include "PictureButton.h"

#include <QPainter>
#include <QPainterPath>

namespace MapPictures {

namespace {

void plate(QPainter& p, QPointF at, qreal r)
{
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(at, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, r * 0.6, r * 0.6);
}

} // namespace

QPixmap table(int set, bool open)
{
    QPixmap pixmap = PictureButton::blank(TableSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, TableSize.width(), TableSize.height());
    const QPointF c = r.center();
    const QColor chair(0x6b, 0x4a, 0x2b);
    if (set == 1) {
        const QColor top = open ? QColor(0xc6, 0x28, 0x28) : QColor(0x2e, 0x9d, 0x3e);
        p.setPen(Qt::NoPen);
        p.setBrush(chair);
        for (const QPointF& d : {QPointF(-24, 0), QPointF(24, 0), QPointF(0, -17), QPointF(0, 17)})
            p.drawEllipse(c + d, 6, 5);
        p.setPen(QPen(top.darker(140), 2));
        p.setBrush(top);
        p.drawEllipse(c, 18, 15);
        if (open) {
            plate(p, c + QPointF(-8, -3), 5);
            plate(p, c + QPointF(8, 3), 5);
        }
    } else {
        const QColor top = open ? QColor(0xe6, 0x8a, 0x00) : QColor(0x1f, 0x6f, 0xc5);
        p.setPen(Qt::NoPen);
        p.setBrush(chair);
        for (const QRectF& s :
             {QRectF(4, 14, 8, 16), QRectF(52, 14, 8, 16), QRectF(22, 1, 20, 6), QRectF(22, 37, 20, 6)})
            p.drawRoundedRect(s, 2, 2);
        p.setPen(QPen(top.darker(150), 2));
        p.setBrush(top);
        p.drawRect(QRectF(14, 9, 36, 26));
        if (open) {
            // A glass and a bottle on the table.
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(QColor(0xff, 0xff, 0xff, 150));
            p.drawRect(QRectF(20, 15, 7, 12));
            p.setBrush(QColor(0x2b, 0x5d, 0x2b));
            p.setPen(QPen(QColor(0x1b, 0x3b, 0x1b), 1));
            p.drawRoundedRect(QRectF(35, 13, 8, 17), 3, 3);
        }
    }
    return pixmap;
}

QPixmap button(int i)
{
    QPixmap pixmap = PictureButton::blank(ButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(2, 2, ButtonSize.width() - 4, ButtonSize.height() - 4);
    static const QColor colours[8] = {QColor(0x29, 0x79, 0xd6), QColor(0x6a, 0x3d, 0x9a),
                                      QColor(0x2e, 0x8b, 0x57), QColor(0xd2, 0x69, 0x1e),
                                      QColor(0x00, 0x80, 0x80), QColor(0x8b, 0x45, 0x13),
                                      QColor(0x55, 0x55, 0x55), QColor(0xb2, 0x22, 0x22)};
    p.setPen(QPen(colours[i].darker(150), 1.5));
    p.setBrush(colours[i]);
    p.drawRoundedRect(face, 8, 8);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = face.center();
    switch (i) {
    case 0: { // help
        QFont f = p.font();
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(face, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 1: // waiter: head, body and bow tie
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0, -9), 5, 5);
        p.drawPie(QRectF(c.x() - 11, c.y() - 1, 22, 22), 0, 180 * 16);
        p.setPen(QPen(colours[1], 2));
        p.drawLine(c + QPointF(-4, 3), c + QPointF(4, 7));
        p.drawLine(c + QPointF(-4, 7), c + QPointF(4, 3));
        break;
    case 2: // groups: three stacked trays
        for (int k = 0; k < 3; ++k)
            p.drawRoundedRect(QRectF(c.x() - 12 + k * 3, c.y() - 10 + k * 7, 20, 5), 2, 2);
        break;
    case 3: { // products: a bottle
        QPainterPath bottle;
        bottle.moveTo(c + QPointF(-3, -14));
        bottle.lineTo(c + QPointF(3, -14));
        bottle.lineTo(c + QPointF(3, -6));
        bottle.lineTo(c + QPointF(7, -1));
        bottle.lineTo(c + QPointF(7, 14));
        bottle.lineTo(c + QPointF(-7, 14));
        bottle.lineTo(c + QPointF(-7, -1));
        bottle.lineTo(c + QPointF(-3, -6));
        bottle.closeSubpath();
        p.drawPath(bottle);
        break;
    }
    case 4: // till: a drawer with coins
        p.drawRect(QRectF(c.x() - 13, c.y() - 2, 26, 13));
        p.drawRect(QRectF(c.x() - 9, c.y() - 13, 18, 8));
        p.drawLine(c + QPointF(-5, 5), c + QPointF(5, 5));
        break;
    case 5: // statistics: bars
        p.drawLine(c + QPointF(-13, 13), c + QPointF(13, 13));
        for (int k = 0; k < 4; ++k)
            p.drawLine(c + QPointF(-9 + k * 6, 10), c + QPointF(-9 + k * 6, 6 - k * 5));
        break;
    case 6: { // tools: a spanner
        p.drawLine(c + QPointF(-9, 9), c + QPointF(5, -5));
        p.drawArc(QRectF(c.x() + 1, c.y() - 14, 13, 13), -30 * 16, 240 * 16);
        break;
    }
    case 7: // exit: door and arrow
        p.drawRect(QRectF(c.x() - 12, c.y() - 14, 14, 28));
        p.drawLine(c + QPointF(-2, 0), c + QPointF(13, 0));
        p.drawLine(c + QPointF(8, -5), c + QPointF(13, 0));
        p.drawLine(c + QPointF(8, 5), c + QPointF(13, 0));
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace MapPictures
