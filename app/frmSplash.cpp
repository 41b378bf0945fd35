#include "frmSplash.h"

#include "AppState.h"
#include "Form.h"
#include "Navigator.h"
#include "TypeAhead.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(520, 300);
    setFocusPolicy(Qt::StrongFocus);

    auto* title = new QLabel(app().title(), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    auto* product = new QLabel(QStringLiteral("Tavolaria"), this);
    product->setObjectName(QStringLiteral("lblProduto"));
    auto* version = new QLabel(QStringLiteral("Versão ") + AppState::versionText(), this);
    version->setObjectName(QStringLiteral("lblVersao"));

    QFont big = font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    QFont mid = font();
    mid.setPointSize(16);
    mid.setItalic(true);
    product->setFont(mid);
    // A palette, not a style sheet: the sheet's style would be built and
    // parsed before the first frame. Labels fill no background of their own.
    QPalette white = palette();
    white.setColor(QPalette::WindowText, Qt::white);
    for (QLabel* l : {title, product, version}) {
        l->setAlignment(Qt::AlignCenter);
        l->setPalette(white);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 110, 24, 24);
    layout->addWidget(title);
    layout->addWidget(product);
    layout->addStretch();
    layout->addWidget(version);

    centreOnScreen(this);

    m_timer.setSingleShot(true);
    m_timer.setInterval(ShowMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    m_timer.start();
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

void frmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Keys come here even without a window manager to hand out the focus.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        m_timer.stop();
        Navigator::open(Screen::Map);
    }
    // Up until the map has the keyboard: the keys typed after the one that
    // closed it are meant for the map.
    if (TypeAhead::instance().deferClose(this, event))
        return;
    QWidget::closeEvent(event);
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x7a, 0x1f, 0x1f));
    sky.setColorAt(1, QColor(0x2b, 0x0b, 0x0b));
    p.fillRect(rect(), sky);

    // A laid table seen from above: plate, cutlery and a glass.
    const QPointF centre(width() / 2.0, 62);
    p.setPen(QPen(QColor(0xf2, 0xe6, 0xd0), 3));
    p.setBrush(QColor(0xf7, 0xf1, 0xe3));
    p.drawEllipse(centre, 38, 38);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 26, 26);
    p.setPen(QPen(QColor(0xd9, 0xb8, 0x6a), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x() - 56, 34), QPointF(centre.x() - 56, 92));
    p.drawLine(QPointF(centre.x() + 56, 34), QPointF(centre.x() + 56, 92));
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(centre.x() - 56 + i * 5, 30), QPointF(centre.x() - 56 + i * 5, 46));
    p.setPen(QPen(QColor(0xd9, 0xb8, 0x6a), 2));
    p.drawRect(QRectF(4, 4, width() - 8, height() - 8));
}
