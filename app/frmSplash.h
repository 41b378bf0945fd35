#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The picture shown after the login: title, product name and version. It
// closes after 3500 ms, at a click or at any key, then the table map opens.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ShowMilliseconds = 3500;

    frmSplash();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    bool m_closed = false;
};
