#include "frmTransferirMesa.h"

#include "AppState.h"
#include "Format.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "MesaPictures.h"
#include "PictureButton.h"
#include "Platform.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace {

const QString Red = QStringLiteral("color: #d00000;");
const QString Blue = QStringLiteral("color: #0030c0;");

QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QPixmap arrowPicture()
{
    QPixmap pixmap = PictureButton::blank(QSize(40, 30));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x60, 0xa0));
    p.drawRect(2, 11, 22, 8);
    const QPointF head[3] = {{22, 3}, {38, 15}, {22, 27}};
    p.drawPolygon(head, 3);
    return pixmap;
}

// The map hands over its request; a copy keeps the screen whole even when
// the request is cleared under it.
TransferRequest takeRequest()
{
    return app().Requests.transfer.value_or(TransferRequest{});
}

} // namespace

frmTransferirMesa::frmTransferirMesa(QWidget* opener)
    : Form(opener), m_model(app().Database, takeRequest(), app().ServicePercent, app().Requests,
                            Audit(app().Database, Platform::clock(), app()))
{
    setObjectName(QStringLiteral("frmTransferirMesa"));
    // Cleared at once: a screen that fails to load must not come back at
    // every activation of the map.
    app().Requests.transfer.reset();
    setWindowFilter(KeyUpper);
    buildWidgets();
}

void frmTransferirMesa::buildWidgets()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return l;
    };
    auto value = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(70);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(12);
        f.setBold(true);
        l->setFont(f);
        return l;
    };

    grid->addWidget(caption(QStringLiteral("Mesa")), 0, 0);
    grid->addWidget(caption(QStringLiteral("Mesa")), 0, 2);
    lblidMesa = value(QStringLiteral("lblidMesa"));
    grid->addWidget(lblidMesa, 1, 0);
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("imgSeta"));
    arrow->setPixmap(arrowPicture());
    grid->addWidget(arrow, 1, 1, 5, 1, Qt::AlignCenter);
    txtidMesa = new QLineEdit(this);
    txtidMesa->setObjectName(QStringLiteral("txtidMesa"));
    txtidMesa->setMaxLength(3);
    txtidMesa->setAlignment(Qt::AlignCenter);
    txtidMesa->setStyleSheet(Red + QStringLiteral(" font-weight: bold; font-size: 12pt;"));
    setBoxFilter(txtidMesa, KeyDigits);
    grid->addWidget(txtidMesa, 1, 2);

    grid->addWidget(caption(QStringLiteral("Garçom")), 2, 0);
    grid->addWidget(caption(QStringLiteral("Garçom")), 2, 2);
    for (int i = 0; i < 2; ++i) {
        lblIdGarcom[size_t(i)] = value(indexed("lblIdGarcom", i));
        optGarcom[size_t(i)] = new QRadioButton(this);
        optGarcom[size_t(i)]->setObjectName(indexed("optGarcom", i));
        optGarcom[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        optGarcom[size_t(i)]->hide();
        auto* row = new QHBoxLayout;
        row->addWidget(lblIdGarcom[size_t(i)], 1);
        row->addWidget(optGarcom[size_t(i)]);
        grid->addLayout(row, 3, i * 2);
        connect(optGarcom[size_t(i)], &QRadioButton::clicked, this, [this, i]() {
            m_model.choose(TransferModel::Side(i));
            drawChoice();
        });
    }
    optGarcom[0]->setChecked(true);

    grid->addWidget(caption(QStringLiteral("Comissão")), 4, 0);
    grid->addWidget(caption(QStringLiteral("Comissão")), 4, 2);
    for (int i = 0; i < 2; ++i) {
        lblComissao[size_t(i)] = value(indexed("lblComissao", i));
        lblComissao[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(lblComissao[size_t(i)], 5, i * 2);
    }

    const QString tips[2] = {QStringLiteral("CONFIRMAR TRANSFERÊNCIA DE MESA"),
                             QStringLiteral("FECHAR TELA")};
    const int pictures[2] = {4, 2};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        imgBotao[size_t(i)] = new PictureButton(this);
        imgBotao[size_t(i)]->setObjectName(indexed("imgBotao", i));
        imgBotao[size_t(i)]->setPixmap(MesaPictures::button(pictures[i]));
        imgBotao[size_t(i)]->setToolTip(tips[i]);
        buttons->addWidget(imgBotao[size_t(i)]);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 3);
    connect(imgBotao[0], &PictureButton::clicked, this, [this]() { ConfirmTransfer(); });
    connect(imgBotao[1], &PictureButton::clicked, this, &QWidget::close);

    connect(txtidMesa, &QLineEdit::textEdited, this, &frmTransferirMesa::targetEdited);
    onLeave(txtidMesa, [this]() { targetLeft(); });
}

void frmTransferirMesa::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Transferir Mesa"));
    lblidMesa->setText(m_model.sourceTable());
    lblIdGarcom[0]->setText(m_model.sourceWaiter());
    lblComissao[0]->setText(m_model.sourceCommissionText());
    drawTarget();
    setFixedSize(sizeHint());
}

bool frmTransferirMesa::settle(const Outcome& outcome)
{
    tell(outcome.notice);
    if (outcome.boxText)
        txtidMesa->setText(*outcome.boxText);
    return outcome.done();
}

void frmTransferirMesa::targetEdited(const QString& text)
{
    if (text.size() >= 3) {
        showTarget();
        return;
    }
    m_model.targetShortened();
    drawTarget();
}

void frmTransferirMesa::targetLeft()
{
    if (!txtidMesa->text().isEmpty())
        showTarget();
}

void frmTransferirMesa::showTarget()
{
    bool refused = false;
    guarded([&]() { refused = !settle(m_model.showTarget(txtidMesa->text())); });
    drawTarget();
    if (refused)
        refocus(txtidMesa);
}

void frmTransferirMesa::drawTarget()
{
    lblIdGarcom[1]->setText(m_model.targetWaiterText());
    lblComissao[1]->setText(m_model.targetCommissionText());
    const bool options = m_model.optionsShown();
    optGarcom[0]->setVisible(options);
    optGarcom[1]->setVisible(options);
    drawChoice();
}

void frmTransferirMesa::drawChoice()
{
    const bool source = m_model.chosen() == TransferModel::Side::Source;
    optGarcom[source ? 0 : 1]->setChecked(true);
    if (m_model.sameWaiter()) {
        lblIdGarcom[0]->setStyleSheet(Blue);
        lblIdGarcom[1]->setStyleSheet(Blue);
        return;
    }
    lblIdGarcom[0]->setStyleSheet(source ? Red : Blue);
    lblIdGarcom[1]->setStyleSheet(source ? Blue : Red);
}

void frmTransferirMesa::ConfirmTransfer()
{
    bool ready = false;
    guarded([&]() { ready = settle(m_model.checkConfirm(txtidMesa->text())); });
    drawTarget();
    if (!ready) {
        refocus(txtidMesa);
        return;
    }
    for (;;) {
        if (!tell(m_model.question()))
            return;
        Outcome done;
        if (!guarded([&]() { done = m_model.transfer(); }))
            return;
        settle(done);
        if (!m_model.targetReread())
            break;
        // The target changed elsewhere: shown as it is now, asked again.
        drawTarget();
    }
    // Refused: the order changed elsewhere; the map shows it as it is now.
    close();
}

bool frmTransferirMesa::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ConfirmTransfer();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The waiter of a merge: the left table's or the right one's.
        if (m_model.optionsShown()) {
            m_model.choose(event->key() == Qt::Key_Left ? TransferModel::Side::Source
                                                        : TransferModel::Side::Target);
            drawChoice();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (event->key() != Qt::Key_Tab && txtidMesa->text().size() == 3) {
            ConfirmTransfer();
            return true;
        }
        // The box is most often the only field the focus could go to, so a
        // key that would leave it does what leaving it does.
        if (focusWidget() == txtidMesa && !txtidMesa->text().isEmpty()) {
            showTarget();
            return true;
        }
        break;
    default:
        break;
    }
    return Form::handleKey(event);
}

void frmTransferirMesa::closeEvent(QCloseEvent* event)
{
    app().Requests.transfer.reset();
    Form::closeEvent(event);
}
