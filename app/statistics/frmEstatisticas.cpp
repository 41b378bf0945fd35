#include "frmEstatisticas.h"
#include "WidgetLook.h"

#include "AppState.h"
#include "PictureButton.h"
#include "Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Red = QStringLiteral("color: #d00000;");
const QString LightGrey = QStringLiteral("color: rgb(224, 224, 224);");

// Button pictures: 0 a bar chart, 1 a clock, 2 a door.
QPixmap buttonPicture(int i)
{
    QPixmap pixmap = PictureButton::blank(QSize(48, 48));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 2));
    p.setBrush(QColor(0xf4, 0xe8, 0xc8));
    p.drawRoundedRect(2, 2, 44, 44, 6, 6);
    switch (i) {
    case 0:
        p.setBrush(QColor(0xd0, 0x30, 0x30));
        p.drawRect(10, 26, 7, 12);
        p.drawRect(20, 16, 7, 22);
        p.drawRect(30, 21, 7, 17);
        break;
    case 1:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 24), 14, 14);
        p.drawLine(QPointF(24, 24), QPointF(24, 14));
        p.drawLine(QPointF(24, 24), QPointF(31, 28));
        break;
    default:
        p.setBrush(QColor(0x90, 0x60, 0x30));
        p.drawRect(15, 9, 18, 30);
        p.setBrush(QColor(0xf0, 0xd0, 0x40));
        p.drawEllipse(QPointF(28, 25), 2, 2);
        break;
    }
    return pixmap;
}

// The headings above the ten columns of one view.
QWidget* heading(QWidget* parent, const QString& name, const QString& valueHeading)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("background: #3a2a1a; color: white; font-weight: bold;"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(6);
    for (int c = 0; c < Statistics::Columns; ++c) {
        auto* mesa = new QLabel(QStringLiteral("MESA"), bar);
        auto* value = new QLabel(valueHeading, bar);
        mesa->setFixedWidth(42);
        value->setFixedWidth(74);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(mesa);
        row->addWidget(value);
    }
    return bar;
}

} // namespace

frmEstatisticas::frmEstatisticas(QWidget* opener) : Form(opener), m_model(app().Database, Platform::clock())
{
    setObjectName(QStringLiteral("frmEstatisticas"));
    buildWidgets();
}

void frmEstatisticas::buildWidgets()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitulo->font();
    titleFont.setPointSize(13);
    titleFont.setBold(true);
    lblTitulo->setFont(titleFont);
    root->addWidget(lblTitulo);

    imgBarra[0] = heading(this, QStringLiteral("imgBarra(0)"), QStringLiteral("CONSUMO"));
    imgBarra[1] = heading(this, QStringLiteral("imgBarra(1)"), QStringLiteral("TEMPO"));
    imgBarra[1]->hide();
    root->addWidget(imgBarra[0]);
    root->addWidget(imgBarra[1]);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    QFont valueFont = font();
    valueFont.setBold(true);
    m_valueFont = valueFont;
    for (int n = 1; n <= Statistics::Ranks; ++n) {
        auto* mesa = new QLabel(QStringLiteral("0"), this);
        mesa->setObjectName(indexed("lblMesa", n));
        mesa->setFixedWidth(42);
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(indexed("lblValor", n));
        value->setFixedWidth(74);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFont(valueFont);
        value->setStyleSheet(LightGrey);
        const int line = (n - 1) / Statistics::Columns;
        const int column = (n - 1) % Statistics::Columns;
        grid->addWidget(mesa, line, column * 2);
        grid->addWidget(value, line, column * 2 + 1);
        lblMesa[size_t(n)] = mesa;
        lblValor[size_t(n)] = value;
    }
    root->addLayout(grid);

    const QString tips[3] = {QStringLiteral("CONSUMO DAS MESAS ABERTAS"),
                             QStringLiteral("TEMPO DO ÚLTIMO PEDIDO"), QStringLiteral("FECHAR TELA")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        imgBotao[size_t(i)] = new PictureButton(this);
        imgBotao[size_t(i)]->setObjectName(indexed("imgBotao", i));
        imgBotao[size_t(i)]->setPixmap(buttonPicture(i));
        imgBotao[size_t(i)]->setToolTip(tips[i]);
        buttons->addWidget(imgBotao[size_t(i)]);
    }
    buttons->addStretch();
    root->addLayout(buttons);
    connect(imgBotao[0], &PictureButton::clicked, this, &frmEstatisticas::ShowConsumption);
    connect(imgBotao[1], &PictureButton::clicked, this, &frmEstatisticas::ShowWaitTimes);
    connect(imgBotao[2], &PictureButton::clicked, this, &QWidget::close);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmEstatisticas::minuteWatch);
}

void frmEstatisticas::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Estatistícas"));
    for (int n = 1; n <= Statistics::Ranks; ++n) {
        const QString tip = QStringLiteral(" %1º ").arg(n);
        lblMesa[size_t(n)]->clear();
        lblValor[size_t(n)]->clear();
        lblMesa[size_t(n)]->setToolTip(tip);
        lblValor[size_t(n)]->setToolTip(tip);
    }
    m_model.open();
    draw();
    setFixedSize(sizeHint());
    Timer1->start();
}

void frmEstatisticas::ShowConsumption()
{
    m_model.showConsumption();
    draw();
}

void frmEstatisticas::ShowWaitTimes()
{
    m_model.showWaitTimes();
    draw();
}

void frmEstatisticas::minuteWatch()
{
    if (m_model.tick())
        draw();
}

void frmEstatisticas::draw()
{
    const bool time = m_model.timeViewShown();
    lblTitulo->setText(m_model.title());
    imgBarra[0]->setVisible(!time);
    imgBarra[1]->setVisible(time);
    const std::vector<Rank>& ranks = m_model.ranks();
    // Ranks past the rows read keep what they showed.
    for (size_t i = 0; i < ranks.size() && i < size_t(Statistics::Ranks); ++i) {
        lblMesa[i + 1]->setText(ranks[i].table);
        lblValor[i + 1]->setText(ranks[i].value);
        fitText(lblValor[i + 1], m_valueFont);
        lblValor[i + 1]->setStyleSheet(ranks[i].zero ? LightGrey : Red);
    }
}

bool frmEstatisticas::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowConsumption();
        return true;
    case Qt::Key_F2:
        ShowWaitTimes();
        return true;
    default:
        return Form::handleKey(event);
    }
}
