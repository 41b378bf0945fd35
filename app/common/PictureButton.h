#pragma once

#include <QLabel>

// A picture used as a button: shows a pixmap, a hand cursor and a tool tip,
// and reports clicks. Disabled with its window like any control.
class PictureButton : public QLabel
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // A transparent pixmap to paint a picture on.
    static QPixmap blank(QSize size);
    // The arrow key picture: a grey key with a triangle pointing up, turned
    // by turn degrees clockwise, in colour.
    static QPixmap arrow(QSize size, qreal turn, const QColor& colour);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
