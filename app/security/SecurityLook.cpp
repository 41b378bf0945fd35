#include "SecurityLook.h"

#include "PictureButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace SecurityLook {

QLabel* label(QWidget* parent, const QString& name, const QRect& at, const QString& text, bool bold,
              Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    QFont f = l->font();
    f.setPointSize(9);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QLabel* heading(QWidget* parent, const QRect& at, const QString& text)
{
    QLabel* l = label(parent, QString(), at, text, true, Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(8);
    l->setFont(f);
    setBackground(l, Bar);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, const QRect& at, int maxLength)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setMaxLength(maxLength);
    b->setTextMargins(1, 0, 1, 0);
    return b;
}

QLineEdit* passwordBox(QWidget* parent, const QString& name, const QRect& at)
{
    QLineEdit* b = box(parent, name, at, 6);
    b->setEchoMode(QLineEdit::Password);
    b->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return b;
}

PictureButton* button(QWidget* parent, int i, const QPixmap& picture, const QString& tip, const QPoint& at)
{
    auto* b = new PictureButton(parent);
    b->setObjectName(indexed("imgBotao", i));
    b->setPixmap(picture);
    b->setToolTip(tip);
    b->setGeometry(QRect(at, ButtonSize));
    return b;
}

namespace Pictures {
namespace {

// A round plate in the button's colour, to paint a sign on.
class Plate
{
public:
    explicit Plate(const QColor& colour) : m_pixmap(PictureButton::blank(ButtonSize)), m_painter(&m_pixmap)
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient light(QPointF(16, 14), 30);
        light.setColorAt(0, colour.lighter(150));
        light.setColorAt(1, colour.darker(120));
        m_painter.setPen(QPen(colour.darker(180), 1.5));
        m_painter.setBrush(light);
        m_painter.drawEllipse(QRectF(2, 2, ButtonSize.width() - 4, ButtonSize.height() - 4));
    }
    QPainter* operator->() { return &m_painter; }
    QPainter& painter() { return m_painter; }
    QPixmap done()
    {
        m_painter.end();
        return m_pixmap;
    }

private:
    QPixmap m_pixmap;
    QPainter m_painter;
};

// A person's head and shoulders, a little left of the middle.
void person(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    p.setBrush(QColor(0xf6, 0xe7, 0xd2));
    p.drawEllipse(QPointF(18, 15), 5.5, 5.5);
    QPainterPath body;
    body.moveTo(8, 34);
    body.cubicTo(8, 22, 28, 22, 28, 34);
    body.closeSubpath();
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    p.drawPath(body);
}

} // namespace

namespace {

// A person with a white sign beside: a cross (plus) or a saltire (times).
QPixmap personWith(const QColor& colour, qreal turn)
{
    Plate p(colour);
    person(p.painter());
    p->setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p->translate(31, 28);
    p->rotate(turn);
    p->drawLine(QPointF(0, -6), QPointF(0, 6));
    p->drawLine(QPointF(-6, 0), QPointF(6, 0));
    return p.done();
}

} // namespace

QPixmap addUser()
{
    return personWith(QColor(0x2e, 0x7d, 0x32), 0);
}

QPixmap removeUser()
{
    return personWith(QColor(0xa3, 0x1d, 0x1d), 45);
}

QPixmap changePassword()
{
    Plate p(QColor(0xb0, 0x80, 0x10));
    p->setPen(QPen(QColor(0x40, 0x30, 0x00), 1.2));
    p->setBrush(QColor(0xff, 0xd7, 0x40));
    p->drawEllipse(QPointF(15, 22), 7, 7);
    p->drawRect(QRectF(21, 20, 15, 4));
    p->drawRect(QRectF(30, 24, 3, 5));
    p->drawRect(QRectF(25, 24, 3, 4));
    p->setBrush(QColor(0xb0, 0x80, 0x10));
    p->drawEllipse(QPointF(14, 22), 2.2, 2.2);
    return p.done();
}

QPixmap confirm()
{
    Plate p(QColor(0x1f, 0x5f, 0xa8));
    p->setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(12, 23);
    tick.lineTo(19, 30);
    tick.lineTo(32, 14);
    p->drawPath(tick);
    return p.done();
}

QPixmap closeScreen()
{
    Plate p(QColor(0x6d, 0x1f, 0x1f));
    p->setPen(QPen(QColor(0x30, 0x20, 0x10), 1.2));
    p->setBrush(QColor(0x8b, 0x5a, 0x2b));
    p->drawRect(QRectF(12, 10, 14, 25));
    p->setBrush(QColor(0xff, 0xd7, 0x00));
    p->drawEllipse(QPointF(23, 23), 1.4, 1.4);
    p->setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawLine(QPointF(25, 22), QPointF(35, 22));
    p->drawLine(QPointF(31, 18), QPointF(35, 22));
    p->drawLine(QPointF(31, 26), QPointF(35, 22));
    return p.done();
}

} // namespace Pictures

} // namespace SecurityLook
