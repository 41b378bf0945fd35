#include "HeaderBar.h"

#include <QPainter>
#include <QRegularExpression>

void HeaderBar::setStops(const QList<Stop>& stops)
{
    m_stops = stops;
    update();
}

void HeaderBar::paintEvent(QPaintEvent* event)
{
    if (m_stops.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    static const QRegularExpression gaps(QStringLiteral("\\s{2,}"));
    const QStringList words = text().trimmed().split(gaps, Qt::SkipEmptyParts);
    const QFontMetrics metrics(font());
    for (int i = 0; i < words.size() && i < m_stops.size(); ++i) {
        const Stop& s = m_stops[i];
        const int width = metrics.horizontalAdvance(words[i]);
        int x = s.x;
        if (s.align & Qt::AlignRight)
            x -= width;
        else if (s.align & Qt::AlignHCenter)
            x -= width / 2;
        p.drawText(QRect(x, 0, width + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, words[i]);
    }
}
