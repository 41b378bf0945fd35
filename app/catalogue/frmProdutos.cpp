#include "frmProdutos.h"

#include "AppState.h"
#include "CatalogueLook.h"
#include "CataloguePictures.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Replies.h"
#include "StockList.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CatalogueLook;

namespace {

constexpr int HalfRows = 25;
constexpr int RowTop = 92;
constexpr int RowHeight = 22;
constexpr int ColumnWidth = 476;

// Where each box of a row sits, from the left of its column.
struct Place
{
    int x;
    int width;
};
constexpr Place CodePlace{0, 36};
constexpr Place DescriptionPlace{38, 262};
constexpr Place PricePlace{302, 58};
constexpr Place StockPlace{362, 52};
constexpr Place SalesPlace{416, 56};

} // namespace

frmProdutos::frmProdutos(QWidget* opener) : Form(opener), m_register(app().Database, app(), app())
{
    setObjectName(QStringLiteral("frmProdutos"));
    setWindowFilter(KeyUpper);
    buildWidgets();
    for (int r = 0; r < Rows; ++r) {
        const std::pair<QLineEdit*, ProductRegister::Field> boxes[] = {
            {txtDescricao[size_t(r)], ProductRegister::Description},
            {txtPreco[size_t(r)], ProductRegister::Price},
            {txtEstoque[size_t(r)], ProductRegister::Stock},
            {txtVendas[size_t(r)], ProductRegister::Sales}};
        for (const auto& [b, field] : boxes) {
            connect(b, &QLineEdit::textEdited, this,
                    [this, b, r, field]() { m_register.type(r, field, b->text()); });
            onEnter(b, [this, r, field]() { m_register.enter(r, field); });
            onLeave(b, [this, r, field]() {
                Reply reply;
                if (run([&]() { reply = m_register.leave(r, field); }))
                    follow(reply);
            });
        }
    }
}

void frmProdutos::buildWidgets()
{
    setFixedSize(24 + 2 * ColumnWidth + 16, 720);
    setBackground(this, Background);

    label(this, QStringLiteral("lblDigitoCaption"), QRect(12, 8, 60, 16), QStringLiteral("GRUPO"), 8, true);
    lblDigito = label(this, QStringLiteral("lblDigito"), QRect(12, 24, 40, 36), {}, 20, true);
    lblDigito->setAlignment(Qt::AlignCenter);
    lblDigito->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(lblDigito, Paper);
    setColours(lblDigito, Blue);
    lblGrupo = label(this, QStringLiteral("lblGrupo"), QRect(60, 24, 380, 36), {}, 14, true);
    lblGrupo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblCadastrados = label(this, QStringLiteral("lblCadastrados"), QRect(450, 24, 130, 36), {}, 11, true);
    lblPagina = label(this, QStringLiteral("lblPagina"), QRect(590, 24, 130, 36), {}, 11, true);
    label(this, QStringLiteral("lblOrdemCaption"), QRect(730, 8, 120, 16), QStringLiteral("ORDENADO POR"), 8,
          true);
    lblOrdem =
        label(this, QStringLiteral("lblOrdem"), QRect(730, 24, 180, 36), QStringLiteral("CÓDIGO"), 11, true);
    setColours(lblOrdem, Blue);

    for (int column = 0; column < 2; ++column) {
        const int left = 12 + column * (ColumnWidth + 16);
        const int y = RowTop - 24;
        heading(this, QRect(left + CodePlace.x, y, CodePlace.width, 22), QStringLiteral("CÓD."));
        heading(this, QRect(left + DescriptionPlace.x, y, DescriptionPlace.width, 22),
                QStringLiteral(" DESCRIÇÃO"), Qt::AlignLeft);
        heading(this, QRect(left + PricePlace.x, y, PricePlace.width, 22), QStringLiteral("PREÇO"));
        heading(this, QRect(left + StockPlace.x, y, StockPlace.width, 22), QStringLiteral("ESTOQ."));
        heading(this, QRect(left + SalesPlace.x, y, SalesPlace.width, 22), QStringLiteral("VENDAS"));
    }
    for (int r = 0; r < Rows; ++r) {
        const int left = 12 + (r / HalfRows) * (ColumnWidth + 16);
        const int y = RowTop + RowHeight * (r % HalfRows);
        auto at = [&](const Place& p) { return QRect(left + p.x, y, p.width, RowHeight - 1); };
        txtIdProduto[size_t(r)] = lockedBox(this, indexed("txtIdProduto", r), at(CodePlace), 3);
        txtDescricao[size_t(r)] = box(this, indexed("txtDescricao", r), at(DescriptionPlace), 35);
        txtPreco[size_t(r)] = box(this, indexed("txtPreco", r), at(PricePlace), 6, Qt::AlignRight);
        setBoxFilter(txtPreco[size_t(r)], KeyDecimal);
        txtEstoque[size_t(r)] =
            box(this, indexed("txtEstoque", r), at(StockPlace), ProductRegister::StockWidth, Qt::AlignRight);
        setBoxFilter(txtEstoque[size_t(r)], KeyDigits);
        QLineEdit* sales = box(this, indexed("txtVendas", r), at(SalesPlace), 6, Qt::AlignRight);
        sales->setFont(typeface(9, true));
        setBoxFilter(sales, KeyDigits);
        txtVendas[size_t(r)] = sales;
    }

    static const char* const tips[8] = {
        "ORDENAR POR CÓDIGO", "ORDENAR POR DESCRIÇÃO", "ORDENAR POR PREÇO", "ORDENAR POR ESTOQUE",
        "ORDENAR POR VENDAS", "ABRIR CALCULADORA",     "EXCLUIR PRODUTO",   "FECHAR TELA"};
    static const char* const sortCaptions[5] = {"CÓD", "ABC", "R$", "EST", "VND"};
    const int buttonsTop = RowTop + RowHeight * HalfRows + 14;
    for (int i = 0; i < 8; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setToolTip(QString::fromUtf8(tips[i]));
        if (i < 5)
            b->setPixmap(CataloguePictures::sort(QString::fromUtf8(sortCaptions[i])));
        else if (i == 5)
            b->setPixmap(CataloguePictures::calculator());
        else if (i == 6)
            b->setPixmap(CataloguePictures::remove());
        else
            b->setPixmap(CataloguePictures::closeScreen());
        b->setGeometry(12 + 52 * i + (i >= 5 ? 20 : 0) + (i == 7 ? 20 : 0), buttonsTop,
                       CataloguePictures::ButtonSize.width(), CataloguePictures::ButtonSize.height());
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }
    for (int i = 0; i < 4; ++i) {
        auto* a = new PictureButton(this);
        a->setObjectName(indexed("imgSeta", i));
        a->setPixmap(i < 2 ? CataloguePictures::arrow(i == 0) : CataloguePictures::idleArrow(i == 2));
        if (i < 2)
            a->setToolTip(QStringLiteral("MOVER ENTRE PÁGINAS"));
        a->setGeometry(520 + 36 * i, buttonsTop + 7, CataloguePictures::ArrowSize.width(),
                       CataloguePictures::ArrowSize.height());
        if (i < 2)
            connect(a, &PictureButton::clicked, this, [this, i]() { turnPage(i == 0); });
        imgSeta[size_t(i)] = a;
    }
    Command1 = new QPushButton(QStringLiteral("Imprimir Estoque"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(width() - 12 - 160, buttonsTop + 6, 160, 32);
    // Clicking it leaves the box being typed in where it is; Tab after the
    // last box reaches it, and F9 presses it from anywhere.
    Command1->setFocusPolicy(Qt::TabFocus);
    Command1->setToolTip(QStringLiteral("F9"));
    connect(Command1, &QPushButton::clicked, this, [this]() { PrintStock(); });
}

void frmProdutos::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Cadastro de Produtos"));
    m_register.open();
    // The sales counters are typed into only where they are unlocked, and
    // only then are they stops of the Tab order.
    QWidget* previous = nullptr;
    for (int r = 0; r < Rows; ++r) {
        QLineEdit* sales = txtVendas[size_t(r)];
        sales->setReadOnly(!m_register.salesUnlocked());
        sales->setFocusPolicy(m_register.salesUnlocked() ? Qt::StrongFocus : Qt::ClickFocus);
        for (QLineEdit* b : {txtDescricao[size_t(r)], txtPreco[size_t(r)], txtEstoque[size_t(r)], sales}) {
            if (b == sales && !m_register.salesUnlocked())
                continue;
            if (previous)
                setTabOrder(previous, b);
            previous = b;
        }
    }
    setTabOrder(previous, Command1);
    draw();
}

void frmProdutos::draw()
{
    for (int r = 0; r < Rows; ++r) {
        const ProductRegister::Boxes& row = m_register.row(r);
        putText(txtIdProduto[size_t(r)], row.code);
        putText(txtDescricao[size_t(r)], row.description);
        putText(txtPreco[size_t(r)], row.price);
        putText(txtEstoque[size_t(r)], row.stock);
        putText(txtVendas[size_t(r)], row.sales);
        // A code the file lacks is shown, and nothing of it can be typed.
        for (QLineEdit* b : {txtDescricao[size_t(r)], txtPreco[size_t(r)], txtEstoque[size_t(r)]}) {
            b->setReadOnly(row.missing);
            setColours(b, Black, row.missing ? Locked : Paper);
        }
        txtVendas[size_t(r)]->setReadOnly(row.missing || !m_register.salesUnlocked());
        setColours(txtVendas[size_t(r)], Blue, row.missing || !m_register.salesUnlocked() ? Locked : Paper);
    }
    putText(lblDigito, QString::number(m_register.digit()));
    putText(lblGrupo, m_register.groupCaption());
    putText(lblCadastrados, m_register.itemsCaption());
    putText(lblPagina, m_register.pageCaption());
    putText(lblOrdem, m_register.orderCaption());
}

QLineEdit* frmProdutos::boxAt(const BoxRef& ref) const
{
    if (ref.row < 0 || ref.row >= Rows)
        return nullptr;
    switch (ref.field) {
    case ProductRegister::Description:
        return txtDescricao[size_t(ref.row)];
    case ProductRegister::Price:
        return txtPreco[size_t(ref.row)];
    case ProductRegister::Stock:
        return txtEstoque[size_t(ref.row)];
    default:
        return txtVendas[size_t(ref.row)];
    }
}

int frmProdutos::stockRowOf(const QWidget* w) const
{
    for (int r = 0; r < Rows; ++r)
        if (w == txtEstoque[size_t(r)])
            return r;
    return -1;
}

bool frmProdutos::run(const std::function<void()>& work)
{
    const bool ran = guarded(work);
    if (!ran)
        draw();
    return ran;
}

void frmProdutos::follow(const Reply& reply)
{
    const Reply last = converse(reply, [this](bool yes) { return m_register.answer(yes); });
    draw();
    if (last.focus)
        refocus(boxAt(*last.focus));
}

bool frmProdutos::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        sortBy(ProductRegister::Order::Code);
        return true;
    case Qt::Key_F2:
        sortBy(ProductRegister::Order::Description);
        return true;
    case Qt::Key_F3:
        sortBy(ProductRegister::Order::Price);
        return true;
    case Qt::Key_F4:
        sortBy(ProductRegister::Order::Stock);
        return true;
    case Qt::Key_F5:
        sortBy(ProductRegister::Order::Sales);
        return true;
    case Qt::Key_F6:
        OpenCalculator();
        return true;
    case Qt::Key_F7:
        DeleteProduct();
        return true;
    case Qt::Key_F9:
        PrintStock();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == Command1) {
            PrintStock();
            return true;
        }
        // Enter walks the boxes only: after the last comes the first.
        focusNextChild();
        if (focusWidget() == Command1)
            focusNextChild();
        return true;
    case Qt::Key_Up:
        turnPage(true);
        return true;
    case Qt::Key_Down:
        turnPage(false);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    const int row = stockRowOf(focusWidget());
    if ((text == QLatin1String("+") || text == QLatin1String("-")) && row >= 0) {
        // The sign never reaches the box: it asks for the quantity instead.
        adjustStock(row, text.at(0));
        return true;
    }
    return Form::handleKey(event);
}

void frmProdutos::button(int i)
{
    switch (i) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        sortBy(ProductRegister::Order(i));
        break;
    case 5:
        OpenCalculator();
        break;
    case 6:
        DeleteProduct();
        break;
    default:
        close();
        break;
    }
}

void frmProdutos::sortBy(ProductRegister::Order order)
{
    run([&]() { m_register.sortBy(order); });
    draw();
}

void frmProdutos::turnPage(bool next)
{
    // The box being typed in counts as left first, so nothing typed slips past its rules.
    Reply settled;
    if (!run([&]() { settled = m_register.settle(); }))
        return;
    follow(settled);
    run([&]() {
        if (next)
            m_register.nextPage();
        else
            m_register.previousPage();
    });
    draw();
}

void frmProdutos::adjustStock(int row, QChar sign)
{
    const QString quantity = Platform::dialogs().inputBox(
        QStringLiteral("Digite a quantidade a ser adicionada ou removida do estoque"),
        QStringLiteral("Controle de estoque"));
    Reply reply;
    if (run([&]() { reply = m_register.adjustStock(row, sign, quantity); }))
        follow(reply);
}

void frmProdutos::DeleteProduct()
{
    Reply reply;
    if (run([&]() { reply = m_register.deleteProduct(); }))
        follow(reply);
}

void frmProdutos::OpenCalculator()
{
    follow(m_register.openCalculator());
}

void frmProdutos::PrintStock()
{
    tell(PrintStockList(app().Database, app()));
}

void frmProdutos::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        Reply settled;
        if (run([&]() { settled = m_register.settle(); }))
            follow(settled);
        run([this]() { m_register.close(); });
    }
    Form::closeEvent(event);
}
