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

// The base font, made smaller as far as the whole text needs to fit the
// width: a rare long amount shows every digit.
inline QFont fittedFont(const QFont& base, const QString& text, qreal width)
{
    QFont font = base;
    while (font.pointSizeF() > 5 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

inline void fitText(QLabel* label, const QFont& base)
{
    label->setFont(fittedFont(base, label->text(), label->contentsRect().width() - 2));
}
