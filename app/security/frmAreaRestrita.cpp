/*
 * Shows the access-denied notice and gives the refusing window back when it goes. The constructor
 * beeps and starts a single-shot timer whose timeout calls close(); closeEvent() then finds the
 * window through returnWindow() and releases it. DeniedReturnWindow is read at closing, not at
 * opening, so it has to keep its value while the notice is up.
 */
#include "frmAreaRestrita.h"

#include "AppState.h"
#include "Form.h"
#include "Navigator.h"
#include "Platform.h"
#include "Rights.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

frmAreaRestrita::frmAreaRestrita(QWidget* tableScreen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_tableScreen(tableScreen)
{
    setObjectName(QStringLiteral("frmAreaRestrita"));
    // The notice deletes itself once closed, so it must be created with new and not be kept in a
    // plain pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 230);
    centreOnScreen(this);

    m_timer.setObjectName(QStringLiteral("tmrAreaRestrita"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(ShowMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    m_timer.start();

    Platform::dialogs().beep();
}

// Null when there is no window to release: the table screen was not given or has been destroyed
// since, which the QPointer notices; the current table map is missing or is no widget; or no
// window is named.
QWidget* frmAreaRestrita::returnWindow() const
{
    switch (app().DeniedReturnWindow) {
    case DeniedReturn::TableScreen:
        return m_tableScreen;
    case DeniedReturn::TableMap:
        return dynamic_cast<QWidget*>(TableMap::current());
    case DeniedReturn::None:
        break;
    }
    return nullptr;
}

void frmAreaRestrita::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A further close event stops here, so the window is released only once, even if it has been
    // disabled again for another reason.
    if (m_closed)
        return;
    m_closed = true;
    m_timer.stop();
    // However it goes, the refusing window must not stay disabled.
    if (QWidget* window = returnWindow())
        releaseHeld(window);
}

void frmAreaRestrita::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x3a, 0x3f, 0x47));
    back.setColorAt(1, QColor(0x1e, 0x21, 0x26));
    p.fillRect(rect(), back);
    p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, width() - 4, height() - 4));

    // A padlock inside a red no-entry ring.
    const QPointF centre(width() / 2.0, 92);
    const qreal ring = 66;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf1, 0xea));
    p.drawEllipse(centre, ring, ring);

    const QRectF body(centre.x() - 28, centre.y() - 8, 56, 44);
    p.setPen(QPen(QColor(0x55, 0x5b, 0x63), 9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF shackle(centre.x() - 18, centre.y() - 40, 36, 52);
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half. The arc ends at y
    // = 78 and the body starts at y = 84; the two lines bridge those 6 pixels.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));

    QLinearGradient gold(body.topLeft(), body.bottomRight());
    gold.setColorAt(0, QColor(0xf2, 0xc1, 0x4e));
    gold.setColorAt(1, QColor(0xb8, 0x83, 0x1f));
    p.setPen(QPen(QColor(0x8a, 0x5f, 0x12), 2));
    p.setBrush(gold);
    p.drawRoundedRect(body, 6, 6);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(body.center().x(), body.top() + 17), 5.5, 5.5);
    keyhole.addRect(QRectF(body.center().x() - 2.5, body.top() + 19, 5, 14));
    // The circle and the bar overlap. The default odd-even rule would leave a hole where they do.
    keyhole.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x2a, 0x10));
    p.drawPath(keyhole.simplified());

    const QColor red(0xd3, 0x2f, 0x2f);
    p.setPen(QPen(red, 11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, ring - 5.5, ring - 5.5);
    // 0.7071 is the cosine of 45 degrees, so the bar reaches 58 from the centre. The ring's stroke
    // covers 55 to 66, which hides the flat ends of the bar.
    const qreal d = (ring - 8) * 0.7071;
    p.setPen(QPen(red, 11, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(centre.x() - d, centre.y() - d), QPointF(centre.x() + d, centre.y() + d));

    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 168, width(), 44), Qt::AlignCenter, QStringLiteral("ACESSO RESTRITO"));
}
