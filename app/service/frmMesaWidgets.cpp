#include "WidgetLook.h"
#include "frmMesa.h"

#include "Format.h"
#include "HeaderBar.h"
#include "KeyFilters.h"
#include "MesaLook.h"
#include "MesaPictures.h"
#include "PictureButton.h"
#include "TypingLimit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

// The controls of the table screen and where they sit. The window has a
// fixed size that fits a 1366 x 768 screen.
namespace {

using namespace MesaLook;

const QColor Background(0xee, 0xe8, 0xda);
const QColor Paper(0xff, 0xff, 0xff);
const QColor Bar(0x1f, 0x3a, 0x5f);

constexpr QSize WindowSize(1280, 680);
constexpr int PaperTop = 112;
constexpr int PaperHeight = 452;
constexpr int LinesTop = 142;
constexpr int LineHeight = 30;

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

QLabel* label(QWidget* parent, const QString& name, const QRect& at, const QString& text = {},
              int pointSize = 10, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setTextFormat(Qt::PlainText);
    l->setFont(makeFont(pointSize, bold));
    return l;
}

// A label that shows a value in a sunken white box.
QLabel* valueLabel(QWidget* parent, const QString& name, const QRect& at, int pointSize = 12,
                   bool bold = true)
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

} // namespace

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
        QLabel* strip = label(this, indexed("imgForm", i),
                              QRect(i == 3 ? 772 : 10, PaperTop, MesaPictures::StripWidth, PaperHeight));
        imgForm[size_t(i)] = strip;
        if (i < 2) {
            strip->setPixmap(MesaPictures::strip(i, PaperHeight));
            strip->hide();
        }
    }

    // Header of the table.
    auto caption = [this](int n, const QRect& at, const QString& text) {
        return label(this, indexed("lbl", n), at, text, 9);
    };
    caption(0, QRect(10, 4, 70, 16), QStringLiteral("N.º Mesa"));
    lblidMesa = valueLabel(this, QStringLiteral("lblidMesa"), QRect(10, 20, 70, 30), 16);
    lblidMesa->setAlignment(Qt::AlignCenter);
    caption(1, QRect(86, 4, 130, 16), QStringLiteral("Status"));
    lblStatus = valueLabel(this, QStringLiteral("lblStatus"), QRect(86, 20, 130, 30), 13);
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
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->setFont(makeFont(12, true));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        if (filter)
            setBoxFilter(b, filter);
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
    HeaderBar* linesHeader = bar(
        this, indexed("lblBarra", 6), QRect(28, 116, 744, 22),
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
    // Every box holds the widest amount an order can reach, sign included,
    // in its own font: 500 lines at their most with the highest charges, or
    // a total driven below zero by a large deduction and discount.
    constexpr int LeftCaption = 36, LeftBox = 166, LeftWidth = 200;
    constexpr int RightCaption = 380, RightBox = 496, RightWidth = 270;
    billCaption(13, QRect(LeftCaption, 372, LeftBox - LeftCaption - 6, 28), QStringLiteral("Itens"));
    lblItens = amount(QStringLiteral("lblItens"), QRect(LeftBox, 372, LeftWidth, 28));
    billCaption(12, QRect(LeftCaption, 406, LeftBox - LeftCaption - 6, 28), QStringLiteral("Sub-Total"));
    lblSubTotal = amount(QStringLiteral("lblSubTotal"), QRect(LeftBox, 406, LeftWidth, 28));
    lblService =
        billCaption(14, QRect(LeftCaption, 440, LeftBox - LeftCaption - 6, 28), QStringLiteral("Garçom "));
    lblValorGarcom = amount(QStringLiteral("lblValorGarcom"), QRect(LeftBox, 440, LeftWidth, 28));
    lblCover =
        billCaption(15, QRect(LeftCaption, 474, LeftBox - LeftCaption - 6, 28), QStringLiteral("Cover "));
    lblValorCover = amount(QStringLiteral("lblValorCover"), QRect(LeftBox, 474, LeftWidth, 28));
    lblDeduction = billCaption(16, QRect(RightCaption, 372, RightBox - RightCaption - 6, 28),
                               QStringLiteral("Abatimento"));
    lblAbatimento = amount(QStringLiteral("lblAbatimento"), QRect(RightBox, 372, RightWidth, 28));
    // Typed and shown as "##0.00", as long as the largest total to pay.
    txtAbatimento = box(QStringLiteral("txtAbatimento"), QRect(RightBox, 372, RightWidth, 28),
                        int(Format::pattern(Bill::largestTotal(), Format::PlainPattern).size()), KeyDecimal);
    txtAbatimento->setAlignment(Qt::AlignRight);
    txtAbatimento->hide();
    billCaption(17, QRect(RightCaption, 406, RightBox - RightCaption - 6, 28), QStringLiteral("Desconto:"));
    // Eight characters typed; the amount written back shows whole.
    txtDesconto = box(QStringLiteral("txtDesconto"), QRect(RightBox, 406, RightWidth, 28), 0, KeyAmount);
    m_discountLimit = new TypingLimit(DiscountTyped, txtDesconto);
    txtDesconto->setValidator(m_discountLimit);
    txtDesconto->setAlignment(Qt::AlignRight);
    constexpr int TotalBox = 460;
    QLabel* totalCaption =
        billCaption(18, QRect(TotalBox, 442, 766 - TotalBox, 24), QStringLiteral("Total Pagar"));
    totalCaption->setFont(makeFont(15, true));
    totalCaption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblTotalaPagar = amount(QStringLiteral("lblTotalaPagar"), QRect(TotalBox, 468, 766 - TotalBox, 46), 20);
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
        lblIdGrupo[size_t(n)] =
            label(this, indexed("lblIdGrupo", n), QRect(x, y, 30, 18), QString::number(n), 10, true);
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
        b->setGeometry(10 + 62 * i, 592, MesaPictures::ButtonSize.width() + 4,
                       MesaPictures::ButtonSize.height() + 4);
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }
    fraSetas = new QFrame(this);
    fraSetas->setObjectName(QStringLiteral("fraSetas"));
    fraSetas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fraSetas->resize(4 * (MesaPictures::ArrowSize.width() + 4) + 6, MesaPictures::ArrowSize.height() + 10);
    fraSetas->move(PadUnderBill);
    static const char* const arrowTips[4] = {"MOVER ENTRE REGISTROS", "MOVER ENTRE REGISTROS",
                                             "VER PÁGINA ANTERIOR", "VER PÁGINA POSTERIOR"};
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
