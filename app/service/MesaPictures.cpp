#include "MesaPictures.h"

#include "PictureButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <functional>

namespace MesaPictures {

namespace {

void face(QPainter& p, const QRectF& r, const QColor& colour)
{
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(shade);
    p.drawRoundedRect(r, 9, 9);
}

// A cash drawer with a tick: the order goes into the till.
void closeTable(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(QRectF(11, 27, 30, 13));
    p.drawRect(QRectF(15, 15, 22, 10));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(22, 32, 8, 3));
    p.setPen(QPen(QColor(0xff, 0xe0, 0x40), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(30, 12);
    tick.lineTo(35, 18);
    tick.lineTo(45, 6);
    p.drawPath(tick);
}

// A printer with a bill coming out.
void printBill(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(17, 8, 18, 14));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRoundedRect(QRectF(9, 20, 34, 15), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(16, 31, 20, 14));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int y = 35; y <= 42; y += 3)
        p.drawLine(QPointF(19, y), QPointF(33, y));
}

// A door with the arrow out.
void closeScreen(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(QColor(0x8b, 0x5a, 0x2b));
    p.drawRect(QRectF(12, 9, 19, 34));
    p.setBrush(QColor(0xff, 0xd7, 0x00));
    p.drawEllipse(QPointF(27, 27), 1.8, 1.8);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(30, 26), QPointF(43, 26));
    p.drawLine(QPointF(38, 20), QPointF(44, 26));
    p.drawLine(QPointF(38, 32), QPointF(44, 26));
}

// A coin with a minus sign.
void deduct(QPainter& p)
{
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x00), 2));
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.drawEllipse(QPointF(26, 26), 15, 15);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(26, 26), 11, 11);
    p.setPen(QPen(QColor(0xb0, 0x10, 0x10), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 26), QPointF(32, 26));
}

// Two tables and the arrow from one to the other.
void transfer(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawEllipse(QPointF(15, 34), 8, 6);
    p.setBrush(QColor(0x2e, 0x9d, 0x3e));
    p.drawEllipse(QPointF(37, 34), 8, 6);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(15, 24);
    arc.cubicTo(17, 8, 35, 8, 37, 22);
    p.drawPath(arc);
    p.drawLine(QPointF(37, 23), QPointF(32, 17));
    p.drawLine(QPointF(37, 23), QPointF(41, 16));
}

// Painted once per process: every table screen shows the same pictures.
QPixmap cached(const QString& key, const std::function<QPixmap()>& paint)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = paint();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QPixmap paintButton(int k)
{
    QPixmap pixmap = PictureButton::blank(ButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[5] = {QColor(0x2e, 0x7d, 0x32), QColor(0x29, 0x62, 0xa8),
                                      QColor(0x9e, 0x1b, 0x1b), QColor(0xb2, 0x6a, 0x00),
                                      QColor(0x4a, 0x35, 0x8c)};
    face(p, QRectF(1.5, 1.5, ButtonSize.width() - 3, ButtonSize.height() - 3), colours[k]);
    switch (k) {
    case 0:
        closeTable(p);
        break;
    case 1:
        printBill(p);
        break;
    case 2:
        closeScreen(p);
        break;
    case 3:
        deduct(p);
        break;
    default:
        transfer(p);
        break;
    }
    return pixmap;
}

QPixmap paintStrip(int picture, int height)
{
    QPixmap pixmap(QSize(StripWidth, qMax(1, height)));
    pixmap.fill(QColor(0xfb, 0xfb, 0xf4));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The perforation between the strip and the page.
    p.setPen(QPen(QColor(0xb8, 0xb8, 0xb0), 1, Qt::DotLine));
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, height));
    p.drawLine(QPointF(StripWidth - 0.5, 0), QPointF(StripWidth - 0.5, height));
    constexpr qreal Step = 16;
    const qreal start = picture == 0 ? Step / 2 : Step;
    p.setPen(QPen(QColor(0xa0, 0xa0, 0x98), 1));
    p.setBrush(QColor(0xd8, 0xd8, 0xd0));
    for (qreal y = start; y < height; y += Step)
        p.drawEllipse(QPointF(StripWidth / 2.0, y), 4, 4);
    return pixmap;
}

} // namespace

QPixmap button(int i)
{
    const int k = qBound(0, i, 4);
    return cached(QStringLiteral("MesaPictures::button/%1").arg(k), [k]() { return paintButton(k); });
}

QPixmap arrow(int i)
{
    const int k = qBound(0, i, 3);
    return cached(QStringLiteral("MesaPictures::arrow/%1").arg(k), [k]() {
        // Pointing up, then turned for the other three.
        static const qreal turns[4] = {0, 180, 270, 90};
        return PictureButton::arrow(ArrowSize, turns[k],
                                    k < 2 ? QColor(0x1f, 0x4e, 0x9a) : QColor(0x2e, 0x7d, 0x32));
    });
}

QPixmap strip(int picture, int height)
{
    return cached(QStringLiteral("MesaPictures::strip/%1/%2").arg(picture).arg(height),
                  [picture, height]() { return paintStrip(picture, height); });
}

} // namespace MesaPictures
