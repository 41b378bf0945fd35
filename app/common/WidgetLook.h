#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

// Repeated controls are named as arrays indexed from 0: "imgBotao(3)".
inline QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// A background of its own, painted under the widget's children.
inline void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Gives the label the base font, made smaller as far as its whole text
// needs to fit the label's width: a rare long amount shows every digit.
inline void fitText(QLabel* label, const QFont& base)
{
    QFont font = base;
    const qreal room = label->contentsRect().width() - 2;
    while (font.pointSizeF() > 5 && QFontMetricsF(font).horizontalAdvance(label->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}
