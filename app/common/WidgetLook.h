#pragma once

#include <QColor>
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
