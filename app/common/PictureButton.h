#pragma once

#include <QLabel>

// A picture used as a button: shows a pixmap, a hand cursor and a tool tip,
// and reports clicks. Disabled with its window like any control.
class PictureButton : public QLabel
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
