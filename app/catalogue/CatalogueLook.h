#pragma once

#include "WidgetLook.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// What the three register screens share of their look.
namespace CatalogueLook {

inline const QColor Background(0xee, 0xe8, 0xda);
inline const QColor Paper(0xff, 0xff, 0xff);
inline const QColor Bar(0x1f, 0x3a, 0x5f);
inline const QColor Locked(0xe4, 0xe4, 0xe4);
inline const QColor Blue(0, 0, 192);
inline const QColor Red(0xd0, 0x00, 0x00);
inline const QColor Black(0, 0, 0);

using ::indexed;
using ::setBackground;

inline void setColours(QWidget* w, const QColor& text, const QColor& base = Paper)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    w->setPalette(p);
}

inline QFont typeface(int pointSize, bool bold = false)
{
    QFont f;
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

inline QLabel* label(QWidget* parent, const QString& name, const QRect& at, const QString& text = {},
                     int pointSize = 9, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setTextFormat(Qt::PlainText);
    l->setFont(typeface(pointSize, bold));
    return l;
}

// A white heading bar over a column.
inline QLabel* heading(QWidget* parent, const QRect& at, const QString& text,
                       Qt::Alignment align = Qt::AlignCenter)
{
    QLabel* l = label(parent, QString(), at, text, 8, true);
    setBackground(l, Bar);
    setColours(l, Qt::white, Bar);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

inline QLineEdit* box(QWidget* parent, const QString& name, const QRect& at, int maxLength,
                      Qt::Alignment align = Qt::AlignLeft)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setFont(typeface(9));
    b->setMaxLength(maxLength);
    b->setAlignment(align | Qt::AlignVCenter);
    b->setTextMargins(1, 0, 1, 0);
    return b;
}

// A box the user never types into: locked, out of the Tab order.
inline QLineEdit* lockedBox(QWidget* parent, const QString& name, const QRect& at, int maxLength,
                            Qt::Alignment align = Qt::AlignHCenter, bool bold = true,
                            const QColor& colour = Blue)
{
    QLineEdit* b = box(parent, name, at, maxLength, align);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(typeface(9, bold));
    setColours(b, colour, Locked);
    return b;
}

// Sets the text only when it differs, so a box being typed in keeps its
// caret. A box's length limits typing only: a stored figure wider than the
// box is shown whole, not cut.
inline void putText(QLineEdit* box, const QString& text)
{
    const char* const designed = "designedLength";
    if (!box->property(designed).isValid())
        box->setProperty(designed, box->maxLength());
    const int length = box->property(designed).toInt();
    if (text.size() > length) {
        box->setMaxLength(int(text.size()));
        if (box->text() != text)
            box->setText(text);
        return;
    }
    if (box->text() != text)
        box->setText(text);
    box->setMaxLength(length);
}

inline void putText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace CatalogueLook
