#pragma once

#include <QLabel>
#include <QList>

// A column header: its text keeps the words as written, separated by runs
// of blanks, and each word is drawn at its column's stop so the header
// lines up with the columns beneath whatever the font.
class HeaderBar : public QLabel
{
public:
    struct Stop
    {
        int x; // left edge, or right edge for Qt::AlignRight, or centre for Qt::AlignHCenter
        Qt::Alignment align;
    };

    using QLabel::QLabel;
    void setStops(const QList<Stop>& stops);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Stop> m_stops;
};
