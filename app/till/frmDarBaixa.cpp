/*
 * Puts up the small screen that marks commissions as paid or unpaid and starts their receipt. The
 * two radio groups pass a choice to m_model as soon as it changes, so the actions take no
 * arguments: they ask the model, show the notice it hands back and stop there on a failure. The
 * constructor builds the widgets; load() comes after it, because the fixed size is taken from the
 * finished layout. Buttons and keys lead to the same two methods.
 */
#include "frmDarBaixa.h"
#include "WidgetLook.h"

#include "AppState.h"
#include "PictureButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The painters below draw with fixed coordinates inside this square, so another size means
// redrawing the three pictures.
constexpr QSize PictureSize(48, 48);
// 3855 x 3975 twips.
constexpr QSize WindowSize(257, 265);

void pen(QPainter& p, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A pile of coins with a tick: the commissions are paid.
void paidCoins(QPainter& p)
{
    pen(p, QColor(0x8a, 0x6d, 0x00), 1.5);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    // Drawn from the bottom up, with tops at y = 30, 23 and 16: a coin is 10 high, so it covers 3
    // units of the one below.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(6, 30 - 7 * i, 26, 10));
    pen(p, QColor(0x1b, 0x7a, 0x2e), 4);
    // Without this drawPath() would fill the open tick with the coins' yellow.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(26, 24);
    tick.lineTo(32, 31);
    tick.lineTo(43, 13);
    p.drawPath(tick);
}

// A signed receipt.
void receipt(QPainter& p)
{
    pen(p, QColor(0x40, 0x40, 0x40), 1.5);
    p.setBrush(Qt::white);
    QPainterPath paper;
    paper.moveTo(11, 5);
    paper.lineTo(37, 5);
    paper.lineTo(37, 43);
    // The torn lower edge, from right to left: one tooth takes 4 units, such as (37, 43) to (35,
    // 40) to (33, 43).
    for (int x = 37; x > 11; x -= 4) {
        paper.lineTo(x - 2, 40);
        paper.lineTo(x - 4, 43);
    }
    paper.closeSubpath();
    p.drawPath(paper);
    pen(p, QColor(0x90, 0x90, 0x90), 1);
    for (int y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(15, y), QPointF(33, y));
    pen(p, QColor(0x1f, 0x4e, 0x9a), 1.5);
    p.setBrush(Qt::NoBrush);
    QPainterPath signature;
    signature.moveTo(15, 34);
    signature.cubicTo(18, 26, 21, 38, 24, 31);
    signature.cubicTo(26, 27, 28, 36, 33, 32);
    p.drawPath(signature);
}

// A cross: the screen closes.
void closing(QPainter& p)
{
    pen(p, QColor(0x7a, 0x10, 0x10), 1.5);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    p.drawEllipse(QRectF(6, 6, 36, 36));
    pen(p, Qt::white, 4.5);
    p.drawLine(QPointF(17, 17), QPointF(31, 31));
    p.drawLine(QPointF(31, 17), QPointF(17, 31));
}

QPixmap picture(int i)
{
    QPixmap pixmap = PictureButton::blank(PictureSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The index is that of imgBotao and of its tooltips, so the three must keep one order.
    if (i == 0)
        paidCoins(p);
    else if (i == 1)
        receipt(p);
    else
        closing(p);
    return pixmap;
}

} // namespace

frmDarBaixa::frmDarBaixa(QWidget* till, const TillSelection& selection, std::function<void()> repaint,
                         std::function<TillSelection()> relist)
    : Form(till), m_model(app().Database, selection, app().TillFilterClause, app(), app()),
      m_repaint(std::move(repaint)), m_relist(std::move(relist))
{
    setObjectName(QStringLiteral("frmDarBaixa"));
    buildWidgets();
}

void frmDarBaixa::buildWidgets()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    // A frame of options; choosing option i tells the model i.
    auto options = [this, column](const QString& title, const char* frame, const char* name,
                                  const QStringList& captions, std::function<void(int)> chosen) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(frame));
        auto* rows = new QVBoxLayout(box);
        QList<QRadioButton*> made;
        for (int i = 0; i < captions.size(); ++i) {
            // Radio buttons exclude one another among children of one parent, so having the box as
            // parent keeps the two groups independent.
            auto* o = new QRadioButton(captions[i], box);
            o->setObjectName(indexed(name, i));
            rows->addWidget(o);
            made << o;
            // toggled also fires for the button that goes off; the test lets through the one that
            // goes on, so a change reaches the model once. chosen is captured by value because the
            // parameter is gone by then.
            connect(o, &QRadioButton::toggled, this, [chosen, i](bool on) {
                if (on)
                    chosen(i);
            });
        }
        column->addWidget(box);
        return made;
    };
    // The position of a caption is cast to the enumeration, so the captions must stay in the order
    // of its values; the same holds for the types below.
    const QList<QRadioButton*> commissions =
        options(QStringLiteral("Dar Baixa"), "fraComissao", "optComissao",
                {QStringLiteral("Comissão do Garçom"), QStringLiteral("Comissão Cover Artístico")},
                [this](int i) { m_model.setCommission(Commission(i)); });
    const QList<QRadioButton*> types =
        options(QStringLiteral("Tipos de Baixa"), "fraTipo", "optTipo",
                {QStringLiteral("Não Pg -> Pg"), QStringLiteral("Pg -> Não Pg"),
                 QStringLiteral("Não Pg -> Pg / Pg -> Não Pg")},
                [this](int i) { m_model.setType(WriteOffType(i)); });
    // Checked after the connections exist, so that toggled carries option 0 of both groups to the
    // model and it starts out as the screen shows.
    commissions[0]->setChecked(true);
    types[0]->setChecked(true);

    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(18);
    buttons->addStretch();
    const QString tips[3] = {QStringLiteral("CONFIRMAR BAIXA DE COMISSÕES"),
                             QStringLiteral("IMPRIMIR RECIBO"), QStringLiteral("FECHAR TELA")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(picture(i));
        b->setToolTip(tips[i]);
        buttons->addWidget(b);
        imgBotao[size_t(i)] = b;
    }
    buttons->addStretch();
    column->addLayout(buttons);

    connect(imgBotao[0], &PictureButton::clicked, this, [this]() { WriteOffCommissions(); });
    connect(imgBotao[1], &PictureButton::clicked, this, [this]() { PrintCommissionReceipt(); });
    connect(imgBotao[2], &PictureButton::clicked, this, &QWidget::close);
}

void frmDarBaixa::load()
{
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setWindowTitle(DarBaixaModel::title());
    // Takes the larger of each dimension: a hint of 300 x 240 gives 300 x 265, so wide captions
    // are not cut off.
    setFixedSize(WindowSize.expandedTo(sizeHint()));
}

void frmDarBaixa::WriteOffCommissions()
{
    // Asked before the question, so the user never confirms a write-off with nothing in it.
    if (const std::optional<Notice> nothing = m_model.nothingToWriteOff()) {
        tell(*nothing);
        return;
    }
    if (!tell(DarBaixaModel::question()))
        return;
    if (const std::optional<Notice> failed = m_model.WriteOffCommissions()) {
        tell(*failed);
        // The list is read again just for failures that ask for it, and relist may be left out:
        // calling an empty std::function would throw.
        if (failed->relist && m_relist)
            m_model.setSelection(m_relist());
        return;
    }
    // Reached after a successful write-off alone; the failures above leave the till's list as
    // drawn.
    if (m_repaint)
        m_repaint();
}

void frmDarBaixa::PrintCommissionReceipt()
{
    if (const std::optional<Notice> failed = m_model.PrintCommissionReceipt())
        tell(*failed);
}

bool frmDarBaixa::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        WriteOffCommissions();
        return true;
    case Qt::Key_F5:
        PrintCommissionReceipt();
        return true;
    default:
        return Form::handleKey(event);
    }
}
