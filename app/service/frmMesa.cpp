#include "frmMesa.h"

#include "AppState.h"
#include "EntryBox.h"
#include "Format.h"
#include "HeaderBar.h"
#include "KeyFilters.h"
#include "MesaPictures.h"
#include "Navigator.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Rights.h"
#include "TextFunctions.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace {

const QString Disponivel = QStringLiteral("DISPONÍVEL");
const QString Aberta = QStringLiteral("ABERTA");
const QString AgenteInterno = QStringLiteral("Agente Interno");
const QString WaiterHeader = QStringLiteral("                      NOME DO GARÇOM");
const QString ProductHeader = QStringLiteral("                DESCRIÇÃO DO PRODUTO");

const QColor Black(0, 0, 0);
const QColor Red(0xd0, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor DarkBlue(0, 0, 192);
const QColor Background(0xee, 0xe8, 0xda);
const QColor Paper(0xff, 0xff, 0xff);
const QColor Bar(0x1f, 0x3a, 0x5f);

constexpr QSize WindowSize(1280, 680);
constexpr int PaperTop = 112;
constexpr int PaperHeight = 452;
constexpr int LinesTop = 142;
constexpr int LineHeight = 30;
constexpr QPoint PadUnderBill(330, 596);
constexpr QPoint PadUnderList(1132, 632);

QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont makeFont(int pointSize, bool bold, const QString& family = {})
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QFont lineFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QRect& at, const QString& text = {}, int pointSize = 10,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setTextFormat(Qt::PlainText);
    l->setFont(makeFont(pointSize, bold));
    return l;
}

// A label that shows a value in a sunken white box.
QLabel* valueLabel(QWidget* parent, const QString& name, const QRect& at, int pointSize = 12, bool bold = true)
{
    QLabel* l = label(parent, name, at, {}, pointSize, bold);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(l, Paper);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

HeaderBar* bar(QWidget* parent, const QString& name, const QRect& at, const QString& text, const QFont& f)
{
    auto* l = new HeaderBar(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    setBackground(l, Bar);
    setTextColour(l, Qt::white);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The whole-unit value of a typed quantity: an optional minus, then the
// digits up to the first other character.
int quantityValue(const QString& text)
{
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i).isDigit() && value < 100000; ++i)
        value = value * 10 + text.at(i).digitValue();
    return int(negative ? -value : value);
}

} // namespace

const std::array<QColor, 4>& frmMesa::watermarkColours()
{
    static const std::array<QColor, 4> colours = {QColor(255, 255, 240), QColor(224, 255, 255), QColor(240, 255, 240),
                                                  QColor(255, 240, 240)};
    return colours;
}

frmMesa::frmMesa(int table, QWidget* opener)
    : Form(opener), m_table(table), m_tableCode(Format::code(table, 3)), m_store(app().Database)
{
    setObjectName(QStringLiteral("frmMesa"));
    buildWidgets();
}

void frmMesa::buildWidgets()
{
    setFixedSize(WindowSize);
    setBackground(this, Background);

    // The large table number behind the bill, made first so that it stays beneath.
    auto* paper = new QFrame(this);
    paper->setObjectName(QStringLiteral("fraPapel"));
    paper->setGeometry(28, PaperTop, 744, PaperHeight);
    setBackground(paper, Paper);
    QFont huge(QStringLiteral("Arial Black"));
    huge.setStyleHint(QFont::SansSerif);
    huge.setWeight(QFont::Black);
    huge.setPointSize(170);
    for (int i = 0; i < 3; ++i) {
        QLabel* digit = label(this, indexed("lblIdMesaG", i + 1), QRect(130 + 180 * i, 350, 180, 214));
        digit->setFont(huge);
        digit->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        lblIdMesaG[size_t(i)] = digit;
    }
    for (int i = 0; i < 4; ++i) {
        QLabel* strip = label(this, indexed("imgForm", i), QRect(i == 3 ? 772 : 10, PaperTop, MesaPictures::StripWidth, PaperHeight));
        imgForm[size_t(i)] = strip;
        if (i < 2) {
            strip->setPixmap(MesaPictures::strip(i, PaperHeight));
            strip->hide();
        }
    }

    // Header of the table.
    auto caption = [this](int n, const QRect& at, const QString& text) { return label(this, indexed("lbl", n), at, text, 9); };
    caption(0, QRect(10, 4, 70, 16), QStringLiteral("N.º Mesa"));
    lblidMesa = valueLabel(this, QStringLiteral("lblidMesa"), QRect(10, 20, 70, 30), 16);
    lblidMesa->setAlignment(Qt::AlignCenter);
    caption(1, QRect(86, 4, 130, 16), QStringLiteral("Status"));
    lblStatus = valueLabel(this, QStringLiteral("lblStatus"), QRect(86, 20, 130, 30), 14);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setText(Disponivel);
    setTextColour(lblStatus, Green);
    caption(2, QRect(222, 4, 110, 16), QStringLiteral("Data"));
    lblDataAbertura = valueLabel(this, QStringLiteral("lblDataAbertura"), QRect(222, 20, 110, 30));
    caption(3, QRect(338, 4, 90, 16), QStringLiteral("Hora"));
    lblHoraAbertura = valueLabel(this, QStringLiteral("lblHoraAbertura"), QRect(338, 20, 90, 30));
    caption(4, QRect(434, 4, 100, 16), QStringLiteral("N.º Pedido"));
    lblIdPedido = valueLabel(this, QStringLiteral("lblIdPedido"), QRect(434, 20, 100, 30));
    caption(5, QRect(540, 4, 46, 16), QStringLiteral("Cód."));
    lblIdGarcom = valueLabel(this, QStringLiteral("lblIdGarcom"), QRect(540, 20, 46, 30));
    caption(6, QRect(592, 4, 198, 16), QStringLiteral("Nome do Garçom"));
    lblGarcom = valueLabel(this, QStringLiteral("lblGarcom"), QRect(592, 20, 198, 30));

    auto box = [this](const QString& name, const QRect& at, int maxLength, CharFilter filter) {
        auto* b = new EntryBox(this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->setFont(makeFont(12, true));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        if (filter)
            setBoxFilter(b, filter);
        connect(b, &EntryBox::focusEntered, this, [this, b](Qt::FocusReason) {
            if (m_closing || m_focused == b)
                return;
            m_focused = b;
            gotFocus(b);
        });
        connect(b, &EntryBox::focusLeft, this, [this, b](Qt::FocusReason reason) {
            // Another window taking the focus leaves the box where it was.
            if (m_closing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_focused != b)
                return;
            m_focused = nullptr;
            if (m_refocusing == 0)
                lostFocus(b);
        });
        return b;
    };
    txtIdGarcom = box(QStringLiteral("txtIdGarcom"), QRect(540, 20, 46, 30), 2, KeyDigits);
    txtIdGarcom->setToolTip(QStringLiteral("DIGITE O CÓDIGO DO GARÇOM (00= CASA)"));
    connect(txtIdGarcom, &QLineEdit::textChanged, this, [this]() { waiterChanged(); });

    caption(8, QRect(10, 56, 60, 16), QStringLiteral("Produto"));
    txtIdProduto = box(QStringLiteral("txtIdProduto"), QRect(10, 72, 60, 30), 3, KeyDigits);
    connect(txtIdProduto, &QLineEdit::textChanged, this, [this]() { productChanged(); });
    caption(9, QRect(76, 56, 330, 16), QStringLiteral("Descrição"));
    lblDescricao = valueLabel(this, QStringLiteral("lblDescricao"), QRect(76, 72, 330, 30));
    caption(10, QRect(412, 56, 60, 16), QStringLiteral("Qtde."));
    txtQtde = box(QStringLiteral("txtQtde"), QRect(412, 72, 60, 30), 4, KeyQuantity);
    caption(11, QRect(478, 56, 90, 16), QStringLiteral("Valor:"));
    Text2 = box(QStringLiteral("Text2"), QRect(478, 72, 90, 30), 7, KeyAmount);
    caption(7, QRect(574, 56, 216, 16), QStringLiteral("Responsável pela mesa"));
    Text1 = box(QStringLiteral("Text1"), QRect(574, 72, 216, 30), 0, nullptr);
    connect(Text1, &QLineEdit::textChanged, this, [this]() { responsibleChanged(); });

    // The seven order lines on the paper.
    HeaderBar* linesHeader =
        bar(this, indexed("lblBarra", 6), QRect(28, 116, 744, 22),
            QStringLiteral(" Cód.    Descrição                    Qtde.     Vl. Unit.                     Total"),
            makeFont(10, true));
    {
        // Over the code, the description, and the ends of quantity, price and total.
        const int w = QFontMetrics(lineFont()).horizontalAdvance(QLatin1Char('0'));
        const int text1 = 36 - 28;
        const int text2 = 508 - 28;
        linesHeader->setStops({{text1, Qt::AlignLeft},
                               {text1 + 5 * w, Qt::AlignLeft},
                               {text2 + 3 * w, Qt::AlignRight},
                               {text2 + 12 * w, Qt::AlignRight},
                               {text2 + 25 * w, Qt::AlignRight}});
    }
    for (int i = 0; i < OrderLines::Visible; ++i) {
        const int y = LinesTop + LineHeight * i;
        lblLinha1[size_t(i)] = label(this, indexed("lblLinha1", i), QRect(36, y, 462, LineHeight - 2));
        lblLinha2[size_t(i)] = label(this, indexed("lblLinha2", i), QRect(508, y, 258, LineHeight - 2));
        for (QLabel* l : {lblLinha1[size_t(i)], lblLinha2[size_t(i)]})
            l->setFont(lineFont());
    }
    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("linConta"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    rule->setGeometry(36, 360, 728, 2);

    // The bill.
    auto billCaption = [this](int n, const QRect& at, const QString& text) {
        QLabel* l = label(this, indexed("lbl", n), at, text, 12, true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto amount = [this](const QString& name, const QRect& at, int pointSize = 13) {
        QLabel* l = valueLabel(this, name, at, pointSize);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    billCaption(13, QRect(50, 372, 130, 28), QStringLiteral("Itens"));
    lblItens = amount(QStringLiteral("lblItens"), QRect(190, 372, 150, 28));
    billCaption(12, QRect(50, 406, 130, 28), QStringLiteral("Sub-Total"));
    lblSubTotal = amount(QStringLiteral("lblSubTotal"), QRect(190, 406, 150, 28));
    lblService = billCaption(14, QRect(50, 440, 130, 28), QStringLiteral("Garçom "));
    lblValorGarcom = amount(QStringLiteral("lblValorGarcom"), QRect(190, 440, 150, 28));
    lblCover = billCaption(15, QRect(50, 474, 130, 28), QStringLiteral("Cover "));
    lblValorCover = amount(QStringLiteral("lblValorCover"), QRect(190, 474, 150, 28));
    lblDeduction = billCaption(16, QRect(420, 372, 150, 28), QStringLiteral("Abatimento"));
    lblAbatimento = amount(QStringLiteral("lblAbatimento"), QRect(580, 372, 170, 28));
    txtAbatimento = box(QStringLiteral("txtAbatimento"), QRect(580, 372, 170, 28), 6, KeyDecimal);
    txtAbatimento->setAlignment(Qt::AlignRight);
    txtAbatimento->hide();
    billCaption(17, QRect(420, 406, 150, 28), QStringLiteral("Desconto:"));
    txtDesconto = box(QStringLiteral("txtDesconto"), QRect(580, 406, 170, 28), 8, KeyAmount);
    txtDesconto->setAlignment(Qt::AlignRight);
    billCaption(18, QRect(380, 462, 172, 40), QStringLiteral("Total Pagar"))->setFont(makeFont(15, true));
    lblTotalaPagar = amount(QStringLiteral("lblTotalaPagar"), QRect(560, 458, 190, 46), 20);
    setTextColour(lblTotalaPagar, DarkBlue);
    for (QLabel* l : lblIdMesaG)
        l->lower();
    paper->lower();

    // The list of waiters or of one page of products, and the groups.
    lblListHeader = bar(this, indexed("lblBarra", 1), QRect(805, 4, 465, 22), QString(), makeFont(10, true));
    for (int i = 0; i < ListRows; ++i) {
        const int y = 28 + 18 * i;
        lblIdItem[size_t(i)] = label(this, indexed("lblIdItem", i), QRect(809, y, 40, 18), {}, 10, true);
        lblItem[size_t(i)] = label(this, indexed("lblItem", i), QRect(852, y, 418, 18), {}, 10);
    }
    auto* listFrame = new QFrame(this);
    listFrame->setObjectName(QStringLiteral("fraLista"));
    listFrame->setGeometry(805, 26, 465, 18 * ListRows + 4);
    listFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(listFrame, Paper);
    listFrame->lower();
    lblPagina = label(this, QStringLiteral("lblPagina"), QRect(1070, 482, 200, 20), {}, 10, true);
    lblPagina->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar(this, indexed("lblBarra", 3), QRect(805, 506, 465, 22),
        QStringLiteral("DÍG.            GRUPO                DÍG.            GRUPO"), makeFont(10, true))
        ->setStops({{809 + 15 - 805, Qt::AlignHCenter},
                    {849 - 805, Qt::AlignLeft},
                    {1042 + 15 - 805, Qt::AlignHCenter},
                    {1082 - 805, Qt::AlignLeft}});
    for (int n = 0; n < 10; ++n) {
        const int x = n < 5 ? 809 : 1042;
        const int y = 530 + 18 * (n % 5);
        lblIdGrupo[size_t(n)] = label(this, indexed("lblIdGrupo", n), QRect(x, y, 30, 18), QString::number(n), 10, true);
        lblIdGrupo[size_t(n)]->setAlignment(Qt::AlignCenter);
        lblGrupo[size_t(n)] = label(this, indexed("lblGrupo", n), QRect(x + 40, y, 186, 18), {}, 10);
    }

    // Action buttons and the arrow pad.
    static const char* const tips[5] = {"ENCERRAR MESA", "IMPRIMIR NOTA", "FECHAR TELA", "ABATER CONTA",
                                        "TRANSFERIR MESA"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(MesaPictures::button(i));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setGeometry(10 + 62 * i, 592, MesaPictures::ButtonSize.width() + 4, MesaPictures::ButtonSize.height() + 4);
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }
    fraSetas = new QFrame(this);
    fraSetas->setObjectName(QStringLiteral("fraSetas"));
    fraSetas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fraSetas->resize(4 * (MesaPictures::ArrowSize.width() + 4) + 6, MesaPictures::ArrowSize.height() + 10);
    fraSetas->move(PadUnderBill);
    static const char* const arrowTips[4] = {"MOVER ENTRE REGISTROS", "MOVER ENTRE REGISTROS", "VER PÁGINA ANTERIOR",
                                             "VER PÁGINA POSTERIOR"};
    for (int i = 0; i < 4; ++i) {
        auto* a = new PictureButton(fraSetas);
        a->setObjectName(indexed("imgSeta", i));
        a->setPixmap(MesaPictures::arrow(i));
        a->setToolTip(QString::fromUtf8(arrowTips[i]));
        a->setGeometry(5 + (MesaPictures::ArrowSize.width() + 4) * i, 5, MesaPictures::ArrowSize.width(),
                       MesaPictures::ArrowSize.height());
        connect(a, &PictureButton::clicked, this, [this, i]() { arrow(i); });
        imgSeta[size_t(i)] = a;
    }

    setTabOrder(txtIdGarcom, txtIdProduto);
    setTabOrder(txtIdProduto, txtQtde);
    setTabOrder(txtQtde, Text2);
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, txtDesconto);
    setTabOrder(txtDesconto, txtAbatimento);
}

// ---- Loading ----------------------------------------------------------

void frmMesa::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    const int pick = int(app().Random.bounded(4));
    m_watermark = watermarkColours()[size_t(pick)];
    loadTable(true);
}

void frmMesa::loadTable(bool first)
{
    m_loading = true;
    setCaptionSuffix(QStringLiteral(" - Controle da Mesa n.º ") + m_tableCode);
    lblidMesa->setText(m_tableCode);

    for (int i = 0; i < OrderLines::Visible; ++i) {
        lblLinha1[size_t(i)]->clear();
        lblLinha2[size_t(i)]->clear();
    }
    blankList();
    const QStringList groups = m_store.groupNames();
    for (int n = 0; n < 10; ++n)
        lblGrupo[size_t(n)]->setText(groups.value(n));

    imgForm[2]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
    imgForm[3]->setPixmap(imgForm[size_t(m_strip)]->pixmap());

    if (!first) {
        // The lines are read afresh: a product checked before may sit on another line now.
        txtIdProduto->clear();
        txtQtde->clear();
        Text2->clear();
        lblDescricao->clear();
        m_inOrder = false;
        m_foundLine = 0;
        m_currentQuantity = 0;
    }
    m_deduction = Money();
    m_deductionEntry = false;
    setTextColour(lblDeduction, Black);
    txtAbatimento->hide();
    lblAbatimento->show();
    txtDesconto->setText(QStringLiteral("0"));

    CarregarGarcons();
    CarregarProdutos();
    CarregarMesa();
    m_askedName = false;
    CarregarItens();
    CalcularConta();

    lblService->setText(QStringLiteral("Garçom ") + QString::number(app().ServicePercent) + QStringLiteral("%"));
    lblCover->setText(QStringLiteral("Cover "));

    // Loading fills the responsible box, which is no change; a name typed
    // into the input box is one, and is stored on closing.
    m_changed = m_askedName;
    app().TransferPending = false;

    for (int i = 0; i < 3; ++i) {
        lblIdMesaG[size_t(i)]->setText(m_tableCode.mid(i, 1));
        if (first)
            setTextColour(lblIdMesaG[size_t(i)], m_watermark);
    }
    m_loading = false;
}

void frmMesa::CarregarGarcons() { m_waiters = m_store.waiters(); }

void frmMesa::CarregarProdutos() { m_catalogue.load(app().Database); }

void frmMesa::CarregarMesa()
{
    const TableRow row = m_store.table(m_tableCode);
    m_open = row.open;
    if (!row.open) {
        m_orderNumber.clear();
        txtIdProduto->setReadOnly(true);
        txtQtde->setReadOnly(true);
        CalcularConta();
        return;
    }
    bool numeric = false;
    const qint64 waiter = row.waiter.toLongLong(&numeric);
    const QString code = QStringLiteral(" ") + (numeric ? Format::code(waiter, 2) : row.waiter);
    txtIdGarcom->setText(code);
    txtIdGarcom->hide();
    lblIdGarcom->setText(code);
    lblStatus->setText(Aberta);
    setTextColour(lblStatus, Red);
    lblDataAbertura->setText(Format::date(row.openedOn));
    lblHoraAbertura->setText(Format::time(row.openedAt));
    m_orderNumber = row.orderNumber;
    lblIdPedido->setText(row.orderNumber);
    txtIdProduto->setReadOnly(false);
    txtQtde->setReadOnly(false);
    // A slot emptied since the table was opened leaves the name blank.
    const QString name = numeric ? m_store.waiterName(waiter) : QString();
    lblGarcom->setText(name.isEmpty() ? QString() : QStringLiteral(" ") + name);
    CalcularConta();
}

void frmMesa::CarregarItens()
{
    m_lines.clear();
    if (!m_open)
        return;
    const StoredOrder stored = m_store.order(m_orderNumber);
    m_lines = stored.lines;
    // The deduction and the name are read even before the first line, so a
    // name given to a table without items is not lost on the next visit.
    m_deduction = stored.deduction;
    lblAbatimento->setText(Format::money(m_deduction));
    txtAbatimento->setText(lblAbatimento->text());
    if (!m_lines.isEmpty() && !stored.responsible) {
        const QString name = Platform::dialogs().inputBox(QStringLiteral("Digite o nome do responsável pela mesa ?"),
                                                          QStringLiteral("Responsavel"));
        Text1->setText(name);
        m_askedName = !name.isEmpty();
    } else {
        Text1->setText(stored.responsible.value_or(QString()));
    }
    CalcularConta();
    m_first = 1;
    MostrarLinhas();
}

void frmMesa::CalcularConta()
{
    bool numeric = false;
    const int waiter = lblIdGarcom->text().trimmed().toInt(&numeric);
    // A discount that is no number counts as none, so the bill keeps working.
    const Money discount = Format::parseMoney(txtDesconto->text()).value_or(Money());
    m_bill = Bill::compute(m_lines.count(), m_lines.subTotal(), numeric ? waiter : 0, app().ServicePercent,
                           app().CoverAmount, m_deduction, discount);
    lblItens->setText(QString::number(m_bill.items));
    lblSubTotal->setText(Format::money(m_bill.subTotal));
    lblValorGarcom->setText(Format::money(m_bill.service));
    lblValorCover->setText(Format::money(m_bill.cover));
    lblAbatimento->setText(Format::money(m_bill.deduction));
    txtDesconto->setText(Format::money(m_bill.discount));
    txtAbatimento->setText(lblAbatimento->text());
    lblTotalaPagar->setText(Format::money(m_bill.total));
}

// ---- Focus ------------------------------------------------------------

void frmMesa::refocus(QWidget* box)
{
    ++m_refocusing;
    box->setFocus(Qt::OtherFocusReason);
    --m_refocusing;
}

void frmMesa::gotFocus(QWidget* box)
{
    if (box == txtIdGarcom)
        showWaiterList();
    else if (box == txtIdProduto)
        productGotFocus();
}

void frmMesa::lostFocus(QWidget* box)
{
    if (box == txtIdGarcom)
        waiterLeft();
    else if (box == txtIdProduto)
        productLeft();
    else if (box == txtQtde)
        quantityLeft();
    else if (box == Text2)
        valueLeft();
    else if (box == txtDesconto)
        discountLeft();
    else if (box == txtAbatimento)
        deductionLeft();
}

// ---- Waiter and opening -----------------------------------------------

void frmMesa::showWaiterList()
{
    if (m_open)
        return;
    lblListHeader->setText(WaiterHeader);
    blankList();
    lblIdItem[0]->setText(QStringLiteral("00"));
    lblItem[0]->setText(QStringLiteral("CASA"));
    setTextColour(lblItem[0], Red);
    int row = 1;
    for (const Waiter& w : m_waiters) {
        if (w.code == QLatin1String("00") || row >= ListRows)
            continue;
        lblIdItem[size_t(row)]->setText(w.code);
        lblItem[size_t(row)]->setText(w.name);
        ++row;
    }
}

void frmMesa::waiterChanged()
{
    const QString text = txtIdGarcom->text();
    QString name;
    if (text.size() == 2)
        for (int i = 0; i < ListRows; ++i)
            if (lblIdItem[size_t(i)]->text() == text) {
                name = QStringLiteral(" ") + lblItem[size_t(i)]->text();
                break;
            }
    lblGarcom->setText(name);
}

void frmMesa::waiterLeft()
{
    const QString typed = txtIdGarcom->text();
    if (typed.isEmpty()) {
        blankList();
        return;
    }
    const QString code = Format::code(typed.toLongLong(), 2);
    txtIdGarcom->setText(code);
    if (lblGarcom->text().isEmpty()) {
        Platform::dialogs().information(QStringLiteral("Não há um garçom cadastrado com o código ") + code +
                                            QStringLiteral("."),
                                        QStringLiteral("Seleção de Garçom"));
        txtIdGarcom->clear();
        refocus(txtIdGarcom);
        return;
    }
    if (m_open)
        return;

    const QDate today = Platform::clock().today();
    const QTime now = Platform::clock().now();
    QString orderNumber;
    try {
        orderNumber = m_store.openTable(m_tableCode, code.toLongLong(), today, now);
    } catch (const DbError& error) {
        showDbError(error);
        txtIdGarcom->clear();
        refocus(txtIdGarcom);
        return;
    }
    blankList();
    txtIdProduto->setReadOnly(false);
    txtQtde->setReadOnly(false);
    if (TableMap* map = TableMap::current())
        map->ShowTableOpen(m_table);
    m_open = true;
    m_orderNumber = orderNumber;
    lblStatus->setText(Aberta);
    setTextColour(lblStatus, Red);
    lblIdGarcom->setText(QStringLiteral(" ") + code);
    txtIdGarcom->hide();
    lblDataAbertura->setText(Format::date(today));
    lblHoraAbertura->setText(Format::time(now));
    lblItens->setText(QStringLiteral("0"));
    lblSubTotal->setText(QStringLiteral("0,00 "));
    lblIdPedido->setText(orderNumber);
}

// ---- Product code, quantity and value ---------------------------------

void frmMesa::productGotFocus()
{
    if (txtIdGarcom->text().isEmpty()) {
        refocus(txtIdGarcom);
        return;
    }
    m_awaitingDigit = true;
    lblListHeader->setText(ProductHeader);
    setTextColour(lblLinha1[0], Black);
    setTextColour(lblLinha2[0], Black);
}

void frmMesa::productChanged()
{
    const QString text = txtIdProduto->text();
    if (text.size() < 3)
        lblDescricao->clear();
    if (text.size() == 3) {
        // A whole code moves on by itself, once the key that completed it is done.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                if (txtIdProduto->hasFocus() && txtIdProduto->text().size() == 3)
                    focusNextChild();
            },
            Qt::QueuedConnection);
        return;
    }
    if (text.isEmpty() && !m_awaitingDigit) {
        m_awaitingDigit = true;
        lblPagina->clear();
        setPageMode(false);
        blankList();
    }
    if (text.size() == 1 && m_awaitingDigit) {
        m_group = text.at(0).digitValue();
        m_page = 1;
        lblPagina->setText(QStringLiteral("Pág. 1 de ") + QString::number(m_catalogue.pageCount(m_group)));
        m_awaitingDigit = false;
        setPageMode(true);
        MostrarPaginaProdutos();
    }
}

void frmMesa::productLeft()
{
    const QString code = txtIdProduto->text();
    if (code.size() != 3) {
        txtIdProduto->clear();
        return;
    }
    const CatalogueEntry* entry = m_catalogue.find(m_group, code);
    if (!entry) {
        Platform::dialogs().information(QStringLiteral("Não há um produto cadastrado com o código ") + code +
                                            QStringLiteral("."),
                                        QStringLiteral("Seleção de Produto"));
        txtIdProduto->clear();
        refocus(txtIdProduto);
        return;
    }
    lblDescricao->setText(QStringLiteral(" ") + entry->description);
    m_unitPrice = entry->price;
    m_inOrder = false;
    m_foundLine = m_lines.find(code);
    m_currentQuantity = 0;
    if (m_foundLine > 0) {
        m_inOrder = true;
        m_first = m_foundLine;
        m_currentQuantity = m_lines.line(m_foundLine).quantity;
        MostrarLinhas();
    }
    setTextColour(lblDescricao, m_inOrder ? Red : DarkBlue);
}

QString frmMesa::refusal(int quantity, Money unitPrice) const
{
    if (linePrice(unitPrice) > OrderLines::MaxUnitPrice)
        return QStringLiteral("O valor unitário não pode passar de 999,99, Confira");
    if (!m_inOrder && quantity < 0)
        return QStringLiteral("Este produto não está na mesa, não há o que devolver");
    if (m_inOrder && quantity + m_currentQuantity > OrderLines::MaxQuantity)
        return QStringLiteral("Uma linha aceita no máximo 999 unidades; a mesa já tem ") +
               QString::number(m_currentQuantity) + QStringLiteral(", Confira");
    if (m_inOrder && quantity > 0 && linePrice(unitPrice) != m_lines.line(m_foundLine).unitPrice)
        return QStringLiteral("Este produto já está na mesa com o preço ") +
               Format::money(m_lines.line(m_foundLine).unitPrice) + QStringLiteral(", Confira");
    if (!m_inOrder && m_lines.count() >= OrderLines::MaxLines)
        return QStringLiteral("A mesa já tem 500 produtos, não cabe mais nenhum");
    return {};
}

bool frmMesa::quantityLeft()
{
    if (lblDescricao->text().isEmpty()) {
        Platform::dialogs().warning(QStringLiteral("Nenhum produto informado, Confira"), AgenteInterno);
        refocus(txtIdProduto);
        return false;
    }
    const QString text = txtQtde->text();
    if (text.isEmpty())
        return false;
    if (text.contains(QLatin1String("--"))) {
        txtIdProduto->clear();
        lblDescricao->clear();
        txtQtde->clear();
        return false;
    }
    if (text.count(QLatin1Char('-')) >= 2) {
        txtQtde->clear();
        refocus(txtQtde);
        return false;
    }
    int quantity = quantityValue(text);
    // "-", "-0" and the like are no quantity either.
    if (quantity == 0) {
        Platform::dialogs().warning(QStringLiteral("Quantidade não informada, Confira"), AgenteInterno);
        refocus(txtQtde);
        return false;
    }
    if (m_inOrder && quantity + m_currentQuantity < 0) {
        quantity = -m_currentQuantity;
        txtQtde->setText(QString::number(quantity));
    }
    if (quantity > OrderLines::MaxQuantity) {
        quantity = OrderLines::MaxQuantity;
        txtQtde->setText(QString::number(quantity));
    }
    const QString refused = refusal(quantity, m_unitPrice);
    if (!refused.isEmpty()) {
        Platform::dialogs().warning(refused, AgenteInterno);
        refocus(txtQtde);
        return false;
    }
    return LancarItem(quantity);
}

void frmMesa::valueLeft()
{
    const std::optional<Money> typed = Format::parseMoney(Text2->text());
    if (!typed) {
        Text2->setText(QStringLiteral("0"));
        return;
    }
    bool found = false;
    try {
        found = m_store.productExists(txtIdProduto->text());
    } catch (const DbError& error) {
        showDbError(error);
        return;
    }
    if (!found)
        return;
    if (!lblDescricao->text().isEmpty()) {
        const QString refused = refusal(1, *typed);
        if (!refused.isEmpty()) {
            Platform::dialogs().warning(refused, AgenteInterno);
            refocus(Text2);
            return;
        }
    }
    const Money catalogue = m_unitPrice;
    m_unitPrice = *typed;
    txtQtde->setText(QStringLiteral("1"));
    if (!quantityLeft())
        m_unitPrice = catalogue;
    Text2->clear();
}

// ---- Recording ----------------------------------------------------------

OrderSnapshot frmMesa::snapshot(const OrderLines& lines) const
{
    OrderSnapshot s;
    s.orderNumber = m_orderNumber;
    s.lines = &lines;
    s.responsible = Text1->text();
    s.deduction = m_deduction;
    s.now = Platform::clock().now();
    return s;
}

bool frmMesa::LancarItem(int quantity)
{
    const QString code = txtIdProduto->text();
    const Money price = linePrice(m_unitPrice);
    OrderLines after = m_lines;
    const int line = m_inOrder ? m_foundLine : 0;
    const bool removed = line > 0 && quantity + m_currentQuantity <= 0;
    if (line > 0)
        after.setLine(line, quantity + m_currentQuantity, price);
    else
        after.append(OrderLine{code, lblDescricao->text().mid(1), quantity, price});

    // The line, the stock, the sales counter and the day's sales land together.
    try {
        m_group = m_store.record(code, quantity, Platform::clock().today(), Platform::clock().now(), snapshot(after));
    } catch (const DbError& error) {
        showDbError(error);
        refocus(txtQtde);
        return false;
    }
    m_lines = after;
    m_changed = false;

    CalcularConta();
    if (removed)
        m_first = OrderLines::firstAfterRemoving(m_lines.count());
    else if (line == 0)
        m_first = OrderLines::firstAfterAdding(m_lines.count());
    MostrarLinhas();
    txtIdProduto->clear();
    txtQtde->clear();
    lblDescricao->clear();
    refocus(txtIdProduto);
    return true;
}

void frmMesa::MostrarLinhas()
{
    const QColor first = m_inOrder ? Red : Black;
    setTextColour(lblLinha1[0], first);
    setTextColour(lblLinha2[0], first);
    showLineTexts();
}

void frmMesa::showLineTexts()
{
    for (int i = 0; i < OrderLines::Visible; ++i) {
        const int n = m_first + i;
        const bool shown = n >= 1 && n <= m_lines.count();
        lblLinha1[size_t(i)]->setText(shown ? m_lines.line(n).text1() : QString());
        lblLinha2[size_t(i)]->setText(shown ? m_lines.line(n).text2() : QString());
    }
}

// ---- Product pages and scrolling ----------------------------------------

void frmMesa::MostrarPaginaProdutos()
{
    const QList<CatalogueEntry> page = m_catalogue.page(m_group, m_page);
    for (int i = 0; i < ListRows; ++i) {
        lblIdItem[size_t(i)]->setText(page[i].code);
        lblItem[size_t(i)]->setText(page[i].description);
    }
    setTextColour(lblItem[0], Black);
}

void frmMesa::MudarPagina(bool next)
{
    const int pages = m_catalogue.pageCount(m_group);
    if (next)
        m_page = m_page >= pages ? 1 : m_page + 1;
    else
        m_page = m_page <= 1 ? pages : m_page - 1;
    MostrarPaginaProdutos();
    lblPagina->setText(QStringLiteral("Pág. ") + QString::number(m_page) + QStringLiteral(" de ") +
                       QString::number(pages));
}

void frmMesa::RolarLinhas(Direction direction, int by)
{
    if (lblItens->text() == QLatin1String("0"))
        return;
    const int before = m_first;
    if (direction == Direction::Up)
        m_first = qMax(1, m_first - by);
    else
        m_first = qMax(m_first, qMin(m_lines.count(), m_first + by));
    if (m_first == before)
        return;
    showLineTexts();
    switchStrips();
}

void frmMesa::arrow(int i)
{
    // In page mode the pad turns the product pages (Up is the next page),
    // otherwise it scrolls the lines: by one, or by a window of seven.
    if (m_pageMode) {
        MudarPagina(i == 0 || i == 3);
        return;
    }
    switch (i) {
    case 0:
        RolarLinhas(Direction::Up);
        break;
    case 1:
        RolarLinhas(Direction::Down);
        break;
    case 2:
        RolarLinhas(Direction::Up, OrderLines::Visible);
        break;
    default:
        RolarLinhas(Direction::Down, OrderLines::Visible);
        break;
    }
}

void frmMesa::setPageMode(bool on)
{
    m_pageMode = on;
    fraSetas->move(on ? PadUnderList : PadUnderBill);
}

void frmMesa::switchStrips()
{
    m_strip = 1 - m_strip;
    imgForm[2]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
    imgForm[3]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
}

void frmMesa::blankList()
{
    for (int i = 0; i < ListRows; ++i) {
        lblIdItem[size_t(i)]->clear();
        lblItem[size_t(i)]->clear();
    }
}

// ---- Removing a stored line ---------------------------------------------

void frmMesa::removeLine(int screenLine)
{
    const QString code = lblLinha1[size_t(screenLine)]->text().left(3);
    // What this visit changed is stored first, so the reload keeps it.
    GravarPedido();
    std::optional<int> stored;
    try {
        stored = m_store.storedQuantity(m_orderNumber, code);
    } catch (const DbError& error) {
        showDbError(error);
        return;
    }
    if (Platform::dialogs().question(QStringLiteral("Deseja excluir o Item: ") + code)) {
        if (!stored) {
            Platform::dialogs().message(QStringLiteral("Não foi possível excluir"));
            return;
        }
        try {
            m_store.removeStored(m_orderNumber, code, Platform::clock().today(), Platform::clock().now());
        } catch (const DbError& error) {
            showDbError(error);
        }
    }
    try {
        loadTable(false);
    } catch (const DbError& error) {
        showDbError(error);
    }
}

void frmMesa::GravarPedido()
{
    // A free table has no order: its empty number would match every free row.
    if (!m_changed || !m_open || m_orderNumber.isEmpty())
        return;
    try {
        m_store.store(snapshot(m_lines));
        m_changed = false;
    } catch (const DbError& error) {
        showDbError(error);
    }
}

void frmMesa::responsibleChanged()
{
    UpperCaseInPlace(Text1);
    if (!m_loading)
        m_changed = true;
}

// ---- Bill entries -------------------------------------------------------

void frmMesa::discountLeft()
{
    const QString text = txtDesconto->text();
    if (text.isEmpty() || text == QLatin1String(","))
        txtDesconto->setText(QStringLiteral("0"));
    else if (!Format::parseMoney(text)) {
        Platform::dialogs().information(QStringLiteral("Ocorreram erros confira os dados digitados\n\n13 - Tipos incompatíveis"),
                                        QStringLiteral("Aviso"));
        txtDesconto->setText(QStringLiteral("0"));
    }
    CalcularConta();
}

void frmMesa::AbaterConta()
{
    if (lblTotalaPagar->text() == QLatin1String("0,00")) {
        Platform::dialogs().information(QStringLiteral("Não há o que Abater, o Total a Pagar é igual a 0,00."),
                                        QStringLiteral("Abater Conta"));
        return;
    }
    if (!CheckRight(Right::AbaterConta, DeniedReturn::TableScreen, this))
        return;
    m_changed = true;
    m_deductionEntry = true;
    setTextColour(lblDeduction, DarkBlue);
    lblAbatimento->hide();
    if (lblAbatimento->text() == QLatin1String("0,00"))
        txtAbatimento->clear();
    txtAbatimento->show();
    txtAbatimento->setFocus(Qt::OtherFocusReason);
}

void frmMesa::deductionLeft()
{
    QString text = txtAbatimento->text();
    if (text.isEmpty()) {
        txtAbatimento->setText(QStringLiteral("0,00"));
        return;
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    const Money typed = Format::parseMoney(text).value_or(Money()).rounded(2);
    txtAbatimento->setText(Format::pattern(typed, Format::PlainPattern));
    m_deductionEntry = false;
    setTextColour(lblDeduction, Black);
    m_deduction = typed;
    if (m_bill.total < m_deduction) {
        Platform::dialogs().information(QStringLiteral("O Valor a abater não pode ser superior ao valor Total da Conta."),
                                        QStringLiteral("Abater Conta"));
        m_deduction = Money();
    }
    m_changed = true;
    lblAbatimento->show();
    txtAbatimento->hide();
    refocus(txtIdProduto);
    CalcularConta();
}

// ---- Keys, buttons and closing ------------------------------------------

bool frmMesa::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        EncerrarMesa();
        return true;
    case Qt::Key_F2:
        ImprimirNota();
        return true;
    case Qt::Key_F3:
        AbaterConta();
        return true;
    case Qt::Key_F4:
        TransferirMesa();
        return true;
    case Qt::Key_Up:
        arrow(0);
        return true;
    case Qt::Key_Down:
        arrow(1);
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmMesa::button(int i)
{
    if (i == 2) {
        close();
        return;
    }
    // While a deduction is typed only closing works; the keys still do.
    if (m_deductionEntry)
        return;
    switch (i) {
    case 0:
        EncerrarMesa();
        break;
    case 1:
        ImprimirNota();
        break;
    case 3:
        AbaterConta();
        break;
    case 4:
        TransferirMesa();
        break;
    default:
        break;
    }
}

void frmMesa::EncerrarMesa()
{
    // Closing into the cash record is not built yet.
}

void frmMesa::ImprimirNota()
{
    // Printing the bill is not built yet.
}

void frmMesa::TransferirMesa()
{
    if (!m_open) {
        Platform::dialogs().information(QStringLiteral("Uma mesa Disponível não pode ser Transferida."),
                                        QStringLiteral("Impossível Transferir Mesa"));
        return;
    }
    if (!CheckRight(Right::TransferirMesa, DeniedReturn::TableScreen, this))
        return;
    if (!Platform::dialogs().question(QStringLiteral("Deseja realmente Transferir a Mesa ") + lblidMesa->text() +
                                          QStringLiteral("?"),
                                      QStringLiteral("Transferir Mesa")))
        return;
    AppState& s = app();
    s.TransferSourceTable = lblidMesa->text();
    s.TransferSourceWaiter = lblIdGarcom->text();
    s.TransferSourceCommission = Format::parseMoney(lblValorGarcom->text()).value_or(Money());
    s.TransferPending = true;
    close();
}

bool frmMesa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < OrderLines::Visible; ++i)
            if (watched == lblLinha1[size_t(i)]) {
                removeLine(i);
                return true;
            }
    }
    return Form::eventFilter(watched, event);
}

void frmMesa::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        GravarPedido();
    }
    Form::closeEvent(event);
}

void frmMesa::showDbError(const DbError& error)
{
    Platform::dialogs().information(QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n") + error.numbered());
}
