#include "frmCaixa.h"
#include "WidgetLook.h"
#include "frmAuditoria.h"

#include "AppState.h"
#include "CommissionWriteOff.h"
#include "FittingDelegate.h"
#include "Format.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "PictureButton.h"
#include "Platform.h"
#include "TillReports.h"
#include "TillTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>

namespace {

constexpr int Width = 800;
// The payment totals take the band under the buttons.
constexpr int PaymentBand = 46;
constexpr int Height = 566 + PaymentBand;
constexpr QSize ButtonSize(44, 44);
const QColor Background(0xe8, 0xe4, 0xd8);
const QColor Blue(0, 0, 0xc0);
const QColor Red(0xd0, 0, 0);

QFont typeface(int points, bool bold = false)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QRect& at, const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setFont(typeface(9));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, const QRect& at, int length)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setMaxLength(length);
    b->setFont(typeface(9));
    b->setAlignment(Qt::AlignHCenter);
    return b;
}

QDateEdit* picker(QWidget* parent, const QString& name, const QRect& at, const QString& tip)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setGeometry(at);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setFont(typeface(9));
    d->setToolTip(tip);
    return d;
}

// The "Pesquisa" frame of a mode with its period: a start and an end date,
// each followed by its hour box.
struct PeriodFrame
{
    QGroupBox* frame;
    std::array<QDateEdit*, 2> dates;
    QLineEdit* startHour;
    QLineEdit* endHour;
};

PeriodFrame periodFrame(QWidget* parent, const QString& name, const char* pickers,
                        const QString& startHourName, const QString& endHourName, const QString& what)
{
    auto* frame = new QGroupBox(QStringLiteral("Pesquisa"), parent);
    frame->setObjectName(name);
    frame->setGeometry(8, 444, 616, 116);
    frame->setFont(typeface(9, true));
    label(frame, QRect(10, 24, 70, 24), QStringLiteral("Data Inicial:"));
    QDateEdit* start = picker(frame, indexed(pickers, 0), QRect(82, 22, 112, 26),
                              QStringLiteral("SELECIONAR DATA INICIAL P/") + what);
    label(frame, QRect(202, 24, 34, 24), QStringLiteral("Hora:"));
    QLineEdit* startHour = box(frame, startHourName, QRect(238, 22, 56, 26), 5);
    label(frame, QRect(314, 24, 66, 24), QStringLiteral("Data Final:"));
    QDateEdit* end = picker(frame, indexed(pickers, 1), QRect(382, 22, 112, 26),
                            QStringLiteral("SELECIONAR DATA FINAL P/") + what);
    label(frame, QRect(502, 24, 34, 24), QStringLiteral("Hora:"));
    QLineEdit* endHour = box(frame, endHourName, QRect(538, 22, 56, 26), 5);
    return {frame, {start, end}, startHour, endHour};
}

// The buttons' pictures: 0 the day, 1 the month, 2 the write-off, 3 print,
// 4 delete, 5 close.
QPixmap buttonPicture(int i)
{
    QPixmap pixmap = PictureButton::blank(ButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x40), 2));
    p.setBrush(QColor(0xf4, 0xee, 0xdc));
    p.drawRoundedRect(2, 2, 40, 40, 6, 6);
    QFont f = typeface(9, true);
    p.setFont(f);
    switch (i) {
    case 0:
    case 1: {
        // A calendar leaf: one day or a month of days.
        p.setBrush(Qt::white);
        p.drawRect(9, 10, 26, 25);
        p.setBrush(QColor(0xc0, 0x20, 0x20));
        p.drawRect(9, 10, 26, 7);
        if (i == 0) {
            p.drawText(QRect(9, 17, 26, 18), Qt::AlignCenter, QStringLiteral("1"));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x30, 0x30, 0x40));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    p.drawRect(12 + 6 * c, 20 + 5 * r, 3, 3);
        }
        break;
    }
    case 2:
        // Notes paid out, with a tick.
        p.setBrush(QColor(0x60, 0xb0, 0x60));
        p.drawRect(7, 14, 26, 16);
        p.drawText(QRect(7, 14, 26, 16), Qt::AlignCenter, QStringLiteral("$"));
        p.setPen(QPen(QColor(0x00, 0x60, 0x00), 3));
        p.drawLine(24, 30, 29, 35);
        p.drawLine(29, 35, 37, 24);
        break;
    case 3:
        // A printer with its sheet.
        p.setBrush(Qt::white);
        p.drawRect(14, 8, 16, 12);
        p.setBrush(QColor(0x70, 0x70, 0x80));
        p.drawRoundedRect(7, 18, 30, 13, 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(13, 27, 18, 9);
        break;
    case 4:
        // A red cross.
        p.setPen(QPen(QColor(0xc0, 0x10, 0x10), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(13, 13, 31, 31);
        p.drawLine(31, 13, 13, 31);
        break;
    default:
        // A door.
        p.setBrush(QColor(0x90, 0x60, 0x30));
        p.drawRect(13, 8, 18, 28);
        p.setBrush(QColor(0xf0, 0xd0, 0x40));
        p.drawEllipse(QPointF(26, 23), 2, 2);
        break;
    }
    return pixmap;
}

// The strip under a tab caption.
QPixmap tabStrip(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xfa, 0xf6, 0xe8));
    g.setColorAt(1, QColor(0xc8, 0xbc, 0x98));
    p.fillRect(pixmap.rect(), g);
    p.setPen(QColor(0x80, 0x70, 0x50));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QTableView* grid(QWidget* parent, const QString& name, const QRect& at, TillTable* table)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setGeometry(at);
    g->setModel(table);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the list for the next field; the arrows move within it.
    g->setTabKeyNavigation(false);
    g->setFont(typeface(8));
    g->horizontalHeader()->setFont(typeface(8));
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setHighlightSections(false);
    g->setWordWrap(false);
    return g;
}

} // namespace

frmCaixa::frmCaixa(QWidget* opener) : Form(opener), m_model(app().Database, Platform::clock(), app())
{
    setObjectName(QStringLiteral("frmCaixa"));
    buildWidgets();
    connectInputs();
}

void frmCaixa::buildWidgets()
{
    setFixedSize(Width, Height);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Background);
    setPalette(palette);
    setAutoFillBackground(true);

    // The two tab captions, each over its strip; a click on the strip picks the mode.
    const QString captions[2] = {QStringLiteral("Controle do Caixa"), QStringLiteral("Vendas de Produtos")};
    for (int i = 0; i < 2; ++i) {
        const QRect at(8 + 330 * i, 6, 321, 40);
        imgAba[size_t(i)] = new PictureButton(this);
        imgAba[size_t(i)]->setObjectName(indexed("imgAba", i));
        imgAba[size_t(i)]->setGeometry(at);
        imgAba[size_t(i)]->setPixmap(tabStrip(at.size()));
        lblAba[size_t(i)] = new QLabel(captions[i], this);
        lblAba[size_t(i)]->setObjectName(indexed("lblAba", i));
        lblAba[size_t(i)]->setGeometry(at);
        lblAba[size_t(i)]->setAlignment(Qt::AlignCenter);
        lblAba[size_t(i)]->setFont(typeface(18, true));
        lblAba[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = lblAba[size_t(i)]->palette();
        p.setColor(QPalette::Active, QPalette::WindowText, Blue);
        p.setColor(QPalette::Inactive, QPalette::WindowText, Blue);
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x98, 0x98, 0x98));
        lblAba[size_t(i)]->setPalette(p);
    }
    connect(imgAba[0], &PictureButton::clicked, this, &frmCaixa::ShowTillMode);
    connect(imgAba[1], &PictureButton::clicked, this, &frmCaixa::ShowProductSalesMode);

    // The grid's caption bar, as a data grid has one.
    const QRect captionAt(8, 50, Width - 16, 22);
    const QRect gridAt(8, 72, Width - 16, 338);
    for (QLabel** caption : {&lblTituloCaixa, &lblTituloProdutos}) {
        *caption = new QLabel(this);
        (*caption)->setGeometry(captionAt);
        (*caption)->setAlignment(Qt::AlignCenter);
        (*caption)->setFont(typeface(10, true));
        (*caption)->setAutoFillBackground(true);
        QPalette p = (*caption)->palette();
        p.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
        p.setColor(QPalette::WindowText, Qt::white);
        (*caption)->setPalette(p);
    }
    lblTituloCaixa->setObjectName(QStringLiteral("lblTituloCaixa"));
    lblTituloProdutos->setObjectName(QStringLiteral("lblTituloProdutos"));
    datCaixa = new TillTable(m_model, TillTable::List::Cash, this);
    datCaixa->setObjectName(QStringLiteral("datCaixa"));
    datProdutos = new TillTable(m_model, TillTable::List::Products, this);
    datProdutos->setObjectName(QStringLiteral("datProdutos"));
    dbgCaixa = grid(this, QStringLiteral("dbgCaixa"), gridAt, datCaixa);
    dbgProdutos = grid(this, QStringLiteral("dbgProdutos"), gridAt, datProdutos);
    const int cashWidths[13] = {54, 40, 50, 52, 76, 72, 26, 64, 26, 82, 72, 82, 72};
    for (int c = 0; c < 13; ++c)
        dbgCaixa->setColumnWidth(c, cashWidths[c]);
    dbgProdutos->setColumnWidth(0, 70);
    dbgProdutos->setColumnWidth(1, 560);
    dbgProdutos->horizontalHeader()->setStretchLastSection(true);
    for (QTableView* g : {dbgCaixa, dbgProdutos})
        g->setItemDelegate(new FittingDelegate(g));

    buildCashFilters();
    buildPaymentTotals();
    buildProductFilters();

    const char* const tips[6] = {"VER MOVIMENTAÇÃO DO CAIXA DO DIA",
                                 "VER MOVIMENTAÇÃO DO CAIXA DO MÊS",
                                 "DAR BAIXA NAS COMISSÕES",
                                 "",
                                 "",
                                 "FECHAR TELA"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(buttonPicture(i));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setGeometry(634 + 54 * (i % 3), i < 3 ? 448 : 506, ButtonSize.width(), ButtonSize.height());
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }
}

void frmCaixa::buildPaymentTotals()
{
    fraPagamentos = new QWidget(this);
    fraPagamentos->setObjectName(QStringLiteral("fraPagamentos"));
    fraPagamentos->setGeometry(8, Height - PaymentBand, Width - 16, PaymentBand - 4);
    const int n = int(lblPagamento.size());
    const int step = (Width - 16) / n;
    for (int i = 0; i < n; ++i) {
        auto* caption = label(fraPagamentos, QRect(i * step, 0, step - 6, 18), QString(), Qt::AlignRight);
        caption->setObjectName(indexed("lblFormaPagamento", i));
        auto* value =
            label(fraPagamentos, QRect(i * step, 18, step - 6, 22), QStringLiteral("0,00"), Qt::AlignRight);
        value->setObjectName(indexed("lblPagamento", i));
        value->setFont(typeface(10, true));
        value->setAutoFillBackground(true);
        QPalette p = value->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, i + 1 == n ? Red : QColor(Qt::black));
        value->setPalette(p);
        value->setContentsMargins(0, 0, 4, 0);
        lblFormaPagamento[size_t(i)] = caption;
        lblPagamento[size_t(i)] = value;
    }
}

void frmCaixa::drawPaymentTotals()
{
    const std::vector<TillModel::PaymentLine> lines = m_model.paymentLines();
    for (size_t i = 0; i < lblPagamento.size() && i < lines.size(); ++i) {
        // The long caption of the drawer in short: the band has room for seven.
        lblFormaPagamento[i]->setText(i + 1 == lines.size() ? QStringLiteral("Em caixa") : lines[i].caption);
        lblPagamento[i]->setText(Format::money(lines[i].amount));
        fitText(lblFormaPagamento[i], typeface(9));
        fitText(lblPagamento[i], typeface(10, true));
    }
}

void frmCaixa::buildCashFilters()
{
    fraTotais = new QWidget(this);
    fraTotais->setObjectName(QStringLiteral("fraTotais"));
    fraTotais->setGeometry(8, 414, Width - 16, 26);
    auto totalLabel = [this](int i, const QRect& at) {
        auto* l = new QLabel(QStringLiteral("0,00"), fraTotais);
        l->setObjectName(indexed("lblTotal", i));
        l->setGeometry(at);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(typeface(10, true));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Red);
        l->setPalette(p);
        l->setContentsMargins(0, 0, 4, 0);
        lblTotal[size_t(i)] = l;
    };
    auto* totais = label(fraTotais, QRect(0, 2, 70, 22), QStringLiteral("TOTAIS"), Qt::AlignRight);
    totais->setFont(typeface(10, true));
    // Wide enough for a year of business.
    totalLabel(0, QRect(78, 2, 124, 22));
    totalLabel(1, QRect(208, 2, 112, 22));
    totalLabel(2, QRect(326, 2, 104, 22));
    auto* registros =
        label(fraTotais, QRect(500, 2, 160, 22), QStringLiteral("N.º de Registros"), Qt::AlignRight);
    registros->setFont(typeface(10, true));
    totalLabel(3, QRect(666, 2, 110, 22));
    lblTotal[3]->setText(QStringLiteral("0"));

    const PeriodFrame cash =
        periodFrame(this, QStringLiteral("fraPesquisa"), "cboData", QStringLiteral("Text1"),
                    QStringLiteral("Text2"), QStringLiteral("MOVIMENTAÇÃO DE CAIXA"));
    fraPesquisa = cash.frame;
    cboData = cash.dates;
    Text1 = cash.startHour;
    Text2 = cash.endHour;

    label(fraPesquisa, QRect(10, 66, 44, 24), QStringLiteral("Pedido"));
    txtIdPedido = box(fraPesquisa, QStringLiteral("txtIdPedido"), QRect(56, 64, 64, 26), 6);
    label(fraPesquisa, QRect(128, 66, 34, 24), QStringLiteral("Mesa"));
    txtIdMesa = box(fraPesquisa, QStringLiteral("txtIdMesa"), QRect(164, 64, 40, 26), 3);
    label(fraPesquisa, QRect(212, 66, 46, 24), QStringLiteral("Garçom"));
    txtIdGarcom = box(fraPesquisa, QStringLiteral("txtIdGarcom"), QRect(260, 64, 32, 26), 2);
    label(fraPesquisa, QRect(300, 66, 50, 24), QStringLiteral("Usuário"));
    txtIdUsuario = box(fraPesquisa, QStringLiteral("txtIdUsuario"), QRect(352, 64, 32, 26), 2);
    for (QLineEdit* b : {txtIdPedido, txtIdMesa, txtIdGarcom, txtIdUsuario}) {
        setBoxFilter(b, KeyDigits);
        setAutoAdvance(b);
    }

    auto* status = new QGroupBox(QStringLiteral("Status Garçom"), fraPesquisa);
    status->setObjectName(QStringLiteral("fraStatusGarcom"));
    status->setGeometry(392, 52, 218, 56);
    const QString options[3] = {QStringLiteral("Todas"), QStringLiteral("Pagas"),
                                QStringLiteral("Não Pagas")};
    const int x[3] = {6, 66, 126};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optGarcom[size_t(i)] = new QRadioButton(options[i], status);
        optGarcom[size_t(i)]->setObjectName(indexed("optGarcom", i));
        optGarcom[size_t(i)]->setGeometry(x[i], 24, i == 2 ? 90 : 58, 24);
        optGarcom[size_t(i)]->setFont(typeface(9));
        group->addButton(optGarcom[size_t(i)], i);
    }
    optGarcom[0]->setChecked(true);
}

void frmCaixa::buildProductFilters()
{
    const PeriodFrame sales =
        periodFrame(this, QStringLiteral("fraPesquisaProdutos"), "cboDataProdutos", QStringLiteral("Text4"),
                    QStringLiteral("Text3"), QStringLiteral("VENDA DE PRODUTOS"));
    fraPesquisaProdutos = sales.frame;
    cboDataProdutos = sales.dates;
    Text4 = sales.startHour;
    Text3 = sales.endHour;

    chkOrdenar = new QCheckBox(QStringLiteral("ORDENAR POR GRUPO"), fraPesquisaProdutos);
    chkOrdenar->setObjectName(QStringLiteral("chkOrdenar"));
    chkOrdenar->setGeometry(10, 70, 200, 24);
    chkOrdenar->setFont(typeface(9, true));
    chkOrdenar->setChecked(true);
    auto* registros = label(fraPesquisaProdutos, QRect(300, 66, 170, 34), QStringLiteral("N.º de Registros"),
                            Qt::AlignRight);
    registros->setFont(typeface(12, true));
    lblTotal[4] = new QLabel(QStringLiteral("0"), fraPesquisaProdutos);
    lblTotal[4]->setObjectName(indexed("lblTotal", 4));
    lblTotal[4]->setGeometry(480, 62, 110, 40);
    lblTotal[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal[4]->setFont(typeface(18, true));
    QPalette p = lblTotal[4]->palette();
    p.setColor(QPalette::WindowText, Red);
    lblTotal[4]->setPalette(p);
    fraPesquisaProdutos->hide();
}

void frmCaixa::connectInputs()
{
    for (int i = 0; i < 2; ++i) {
        connect(cboData[size_t(i)], &QDateEdit::dateChanged, this, [this, i](QDate d) {
            if (m_putting)
                return;
            tell(m_model.setCashDate(i, d));
            drawCash();
        });
        connect(cboDataProdutos[size_t(i)], &QDateEdit::dateChanged, this, [this, i](QDate d) {
            if (m_putting)
                return;
            tell(m_model.setProductDate(i, d));
            drawProducts();
        });
    }
    const std::pair<QLineEdit*, TillModel::Hour> hours[4] = {{Text1, TillModel::Hour::CashStart},
                                                             {Text2, TillModel::Hour::CashEnd},
                                                             {Text3, TillModel::Hour::ProductEnd},
                                                             {Text4, TillModel::Hour::ProductStart}};
    for (const auto& [b, hour] : hours)
        connect(b, &QLineEdit::textEdited, this, [this, hour](const QString& text) {
            const TillModel::Notices notices = m_model.typeHour(hour, text);
            if (hour == TillModel::Hour::CashStart || hour == TillModel::Hour::CashEnd)
                drawCash();
            else
                drawProducts();
            tell(notices);
        });
    const std::pair<QLineEdit*, TillModel::Box> boxes[4] = {{txtIdPedido, TillModel::Box::Order},
                                                            {txtIdMesa, TillModel::Box::Table},
                                                            {txtIdGarcom, TillModel::Box::Waiter},
                                                            {txtIdUsuario, TillModel::Box::User}};
    for (const auto& [b, which] : boxes)
        connect(b, &QLineEdit::textEdited, this, [this, b, which]() { typed(b, which); });
    for (int i = 0; i < 3; ++i)
        connect(optGarcom[size_t(i)], &QRadioButton::clicked, this, [this, i]() {
            tell(m_model.setStatus(static_cast<WaiterStatus>(i)));
            drawCash();
        });
    connect(chkOrdenar, &QCheckBox::clicked, this, [this](bool checked) {
        tell(m_model.setByGroup(checked));
        drawProducts();
    });

    // After the final date comes the order box; the end hour is reached by
    // a click or by Tab from the start hour.
    setTabOrder(cboData[0], Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, cboData[1]);
    setTabOrder(cboData[1], txtIdPedido);
    setTabOrder(txtIdPedido, txtIdMesa);
    setTabOrder(txtIdMesa, txtIdGarcom);
    setTabOrder(txtIdGarcom, txtIdUsuario);
    setTabOrder(txtIdUsuario, optGarcom[0]);
    setTabOrder(cboDataProdutos[0], Text4);
    setTabOrder(Text4, cboDataProdutos[1]);
    setTabOrder(cboDataProdutos[1], Text3);
    setTabOrder(Text3, chkOrdenar);
}

void frmCaixa::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Controle do Caixa / Vendas de Produtos"));
    const TillModel::Notices notices = m_model.open();
    putInputs();
    drawCash();
    drawProducts();
    ShowTillMode();
    tell(notices);
}

void frmCaixa::putInputs()
{
    m_putting = true;
    const TillModel::CashInputs& cash = m_model.cashInputs();
    cboData[0]->setDate(cash.from);
    cboData[1]->setDate(cash.to);
    Text1->setText(cash.startHour);
    Text2->setText(cash.endHour);
    txtIdPedido->setText(cash.order);
    txtIdMesa->setText(cash.table);
    txtIdGarcom->setText(cash.waiter);
    txtIdUsuario->setText(cash.user);
    optGarcom[size_t(static_cast<int>(cash.status))]->setChecked(true);
    const TillModel::ProductInputs& products = m_model.productInputs();
    cboDataProdutos[0]->setDate(products.from);
    cboDataProdutos[1]->setDate(products.to);
    Text4->setText(products.startHour);
    Text3->setText(products.endHour);
    chkOrdenar->setChecked(products.byGroup);
    m_putting = false;
}

void frmCaixa::drawCash()
{
    // The write-off works on what the list shows.
    app().TillFilterClause = m_model.cashCondition();
    lblTituloCaixa->setText(m_model.cashCaption());
    for (int i = 0; i < 4; ++i) {
        lblTotal[size_t(i)]->setText(m_model.totalText(i));
        // Years of business may pass what the box was drawn for.
        fitText(lblTotal[size_t(i)], typeface(10, true));
    }
    drawPaymentTotals();
    datCaixa->reload();
}

void frmCaixa::drawProducts()
{
    lblTituloProdutos->setText(m_model.productCaption());
    lblTotal[4]->setText(QString::number(m_model.productCount()));
    datProdutos->reload();
}

void frmCaixa::typed(QLineEdit* box, TillModel::Box which)
{
    const TillModel::Notices notices = m_model.typeBox(which, box->text());
    const TillModel::CashInputs& in = m_model.cashInputs();
    const QString shown = which == TillModel::Box::Order    ? in.order
                          : which == TillModel::Box::Table  ? in.table
                          : which == TillModel::Box::Waiter ? in.waiter
                                                            : in.user;
    if (box->text() != shown)
        box->setText(shown);
    drawCash();
    tell(notices);
}

void frmCaixa::ShowTillMode()
{
    m_model.showTill();
    showMode(true);
    imgBotao[3]->setToolTip(QStringLiteral("IMPRIMIR RELATÓRIO CONTROLE DO CAIXA"));
    imgBotao[4]->setToolTip(QStringLiteral("EXCLUIR MOVIMENTO(S) DO CAIXA"));
    refocus(txtIdPedido);
}

void frmCaixa::ShowProductSalesMode()
{
    m_model.showProducts();
    showMode(false);
    imgBotao[3]->setToolTip(QStringLiteral("IMPRIMIR RELATÓRIO VENDAS DE PRODUTOS"));
    imgBotao[4]->setToolTip(QStringLiteral("EXCLUIR VENDA(S) DE PRODUTO(S)"));
}

void frmCaixa::showMode(bool cash)
{
    for (QWidget* w : std::initializer_list<QWidget*>{fraPesquisa, fraTotais, fraPagamentos, imgBotao[0],
                                                      imgBotao[1], imgBotao[2], dbgCaixa, lblTituloCaixa})
        w->setVisible(cash);
    for (QWidget* w : std::initializer_list<QWidget*>{fraPesquisaProdutos, dbgProdutos, lblTituloProdutos})
        w->setVisible(!cash);
    lblAba[0]->setEnabled(cash);
    lblAba[1]->setEnabled(!cash);
}

void frmCaixa::activated()
{
    ShowTillMode();
}

void frmCaixa::button(int i)
{
    const bool cash = m_model.mode() == TillModel::Mode::Cash;
    switch (i) {
    case 0:
    case 1:
        if (!cash)
            return;
        tell(i == 0 ? m_model.dayView() : m_model.monthView());
        putInputs();
        drawCash();
        break;
    case 2:
        if (cash)
            writeOff();
        break;
    case 3:
        print();
        break;
    case 4:
        deleteRecords();
        break;
    default:
        close();
        break;
    }
}

void frmCaixa::writeOff()
{
    QPointer<frmCaixa> self(this);
    OpenCommissionWriteOff(
        m_model.selection(),
        [self]() {
            if (!self)
                return;
            if (guarded([&]() { self->m_model.reloadStatuses(); }))
                self->datCaixa->repaint();
        },
        this,
        [self]() {
            if (!self)
                return TillSelection{};
            const TillModel::Notices notices = self->m_model.refreshCashMovement();
            self->drawCash();
            self->tell(notices);
            return self->m_model.selection();
        });
}

void frmCaixa::print()
{
    const bool cash = m_model.mode() == TillModel::Mode::Cash;
    const TillModel::Notices notices =
        cash ? PrintCashMovementReport(m_model, app()) : PrintProductSalesReport(m_model, app());
    if (cash)
        drawCash();
    else
        drawProducts();
    tell(notices);
}

void frmCaixa::deleteRecords()
{
    const Notice prompt = m_model.askDelete();
    if (!tell(prompt) || !prompt.asks())
        return;
    const TillModel::Notices notices = m_model.confirmDelete();
    drawCash();
    drawProducts();
    tell(notices);
}

bool frmCaixa::handleKey(QKeyEvent* event)
{
    static const QHash<int, int> buttons = {
        {Qt::Key_F1, 0}, {Qt::Key_F2, 1}, {Qt::Key_F3, 2}, {Qt::Key_F6, 3}, {Qt::Key_F7, 4}};
    const auto found = buttons.constFind(event->key());
    if (found != buttons.constEnd()) {
        button(*found);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_F4:
        ShowTillMode();
        return true;
    case Qt::Key_F5:
        ShowProductSalesMode();
        return true;
    case Qt::Key_F9:
        OpenAuditTrail(this);
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmCaixa::closeEvent(QCloseEvent* event)
{
    // The scratch list is the screen's own: nothing of it outlives the screen.
    guarded([this]() { m_model.close(); });
    Form::closeEvent(event);
}
