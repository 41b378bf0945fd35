#include "frmMesa.h"

#include "AppState.h"
#include "EntryBox.h"
#include "Format.h"
#include "KeyFilters.h"
#include "MesaLook.h"
#include "Navigator.h"
#include "Platform.h"
#include "Rights.h"
#include "TextFunctions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

using namespace MesaLook;

const QString AgenteInterno = QStringLiteral("Agente Interno");
const QString WaiterHeader = QStringLiteral("                      NOME DO GARÇOM");
const QString ProductHeader = QStringLiteral("                DESCRIÇÃO DO PRODUTO");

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

void frmMesa::watchFocus(EntryBox* box)
{
    connect(box, &EntryBox::focusEntered, this, [this, box](Qt::FocusReason) {
        if (m_closing || m_focused == box)
            return;
        m_focused = box;
        gotFocus(box);
    });
    connect(box, &EntryBox::focusLeft, this, [this, box](Qt::FocusReason reason) {
        // Another window taking the focus leaves the box where it was.
        if (m_closing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_focused != box)
            return;
        m_focused = nullptr;
        if (m_refocusing == 0)
            lostFocus(box);
    });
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
