#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The access-denied notice: a borderless picture that beeps, stays 1500 ms,
// then enables the window DeniedReturnWindow names and closes. The window
// that asked for it is remembered as the table screen.
class frmAreaRestrita : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ShowMilliseconds = 1500;

    explicit frmAreaRestrita(QWidget* tableScreen = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* returnWindow() const;

    QPointer<QWidget> m_tableScreen;
    QTimer m_timer;
    bool m_closed = false;
};
