#include "frmMesa.h"

#include "AppState.h"
#include "BillReceipt.h"
#include "Format.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "MesaLook.h"
#include "Navigator.h"
#include "Platform.h"
#include "Preparation.h"
#include "Rights.h"
#include "TextFunctions.h"
#include "TypingLimit.h"
#include "frmPagamento.h"
#include "printer/PreparationSender.h"
#include "printer/Printers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace {

using namespace MesaLook;

void setChangedText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

const QString WaiterHeader = QStringLiteral("                      NOME DO GARÇOM");
const QString ProductHeader = QStringLiteral("                DESCRIÇÃO DO PRODUTO");

} // namespace

const std::array<QColor, 4>& frmMesa::watermarkColours()
{
    static const std::array<QColor, 4> colours = {QColor(255, 255, 240), QColor(224, 255, 255),
                                                  QColor(240, 255, 240), QColor(255, 240, 240)};
    return colours;
}

frmMesa::frmMesa(int table, QWidget* opener)
    : Form(opener), m_table(table), m_session(app().Database, Platform::clock(), table, app(), app())
{
    setObjectName(QStringLiteral("frmMesa"));
    buildWidgets();
    onEnter(txtIdGarcom, [this]() { showWaiterList(); });
    onLeave(txtIdGarcom, [this]() { waiterLeft(); });
    onEnter(txtIdProduto, [this]() { productGotFocus(); });
    onLeave(txtIdProduto, [this]() { productLeft(); });
    onLeave(txtQtde, [this]() { quantityLeft(); });
    onLeave(Text2, [this]() { valueLeft(); });
    onLeave(txtDesconto, [this]() { discountLeft(); });
    onLeave(txtAbatimento, [this]() { deductionLeft(); });
    // A whole code moves on by itself, and the next key lands in the next box.
    setAutoAdvance(txtIdProduto);
    m_watcher = new ChangeWatcher(app().Database, QString::fromLatin1(TablesStore::Channel), this);
    connect(m_watcher, &ChangeWatcher::changed, this, &frmMesa::otherTerminalChanged);
}

void frmMesa::otherTerminalChanged()
{
    if (m_closing || m_loading || m_session.hasProduct() || m_session.deductionEntry())
        return;
    Outcome outcome;
    if (!guardedIdle([&]() { outcome = m_session.followStored(); }))
        return;
    followElsewhere(outcome);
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
    if (first)
        m_session.load();
    else
        m_session.reload();
    setCaptionSuffix(QStringLiteral(" - Controle da Mesa n.º ") + m_session.tableCode());
    lblidMesa->setText(m_session.tableCode());

    blankList();
    for (int n = 0; n < 10; ++n)
        lblGrupo[size_t(n)]->setText(m_session.groupNames().value(n));

    imgForm[2]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
    imgForm[3]->setPixmap(imgForm[size_t(m_strip)]->pixmap());

    if (!first) {
        // The lines are read afresh: a product checked before may sit on another line now.
        txtIdProduto->clear();
        txtQtde->clear();
        Text2->clear();
        showDescription({});
        m_highlight = false;
    }
    setTextColour(lblDeduction, Black);
    txtAbatimento->hide();
    lblAbatimento->show();

    drawTable();
    if (m_session.needsResponsible())
        m_session.setResponsible(Platform::dialogs().inputBox(
            QStringLiteral("Digite o nome do responsável pela mesa ?"), QStringLiteral("Responsavel")));
    Text1->setText(m_session.responsible());
    drawBill();
    m_first = 1;
    MostrarLinhas();

    lblService->setText(QStringLiteral("Garçom ") + QString::number(app().ServicePercent) +
                        QStringLiteral("%"));
    lblCover->setText(QStringLiteral("Cover "));
    app().Requests.transfer.reset();

    for (int i = 0; i < 3; ++i) {
        lblIdMesaG[size_t(i)]->setText(m_session.tableCode().mid(i, 1));
        if (first)
            setTextColour(lblIdMesaG[size_t(i)], m_watermark);
    }
    // The screen's first frame shows the order whole.
    drawPending();
    m_loading = false;
}

void frmMesa::drawTable()
{
    const bool open = m_session.isOpen();
    txtIdProduto->setReadOnly(!open);
    txtQtde->setReadOnly(!open);
    if (!open)
        return;
    const QString code = QStringLiteral(" ") + m_session.waiterCode();
    txtIdGarcom->setText(code);
    txtIdGarcom->hide();
    lblIdGarcom->setText(code);
    lblStatus->setText(Aberta);
    setTextColour(lblStatus, Red);
    lblDataAbertura->setText(Format::date(m_session.openedOn()));
    lblHoraAbertura->setText(Format::time(m_session.openedAt()));
    lblIdPedido->setText(m_session.orderNumber());
    const QString name = m_session.waiterName();
    lblGarcom->setText(name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void frmMesa::drawBill()
{
    const Bill& b = m_session.bill();
    lblItens->setText(QString::number(b.items));
    lblSubTotal->setText(Format::money(b.subTotal));
    lblValorGarcom->setText(Format::money(b.service));
    lblValorCover->setText(Format::money(b.cover));
    lblAbatimento->setText(Format::money(b.deduction));
    m_discountShown = Format::money(b.discount);
    m_discountLimit->allow(m_discountShown);
    txtDesconto->setText(m_discountShown);
    // The form the deduction entry reads back: "1000,00", never "1.000,00".
    txtAbatimento->setText(Format::pattern(b.deduction, Format::PlainPattern));
    lblTotalaPagar->setText(Format::money(b.total));
}

bool frmMesa::settle(const Outcome& outcome)
{
    tell(outcome.notice);
    if (outcome.step == Outcome::Step::Denied)
        ShowAccessDenied(DeniedReturn::TableScreen, this);
    return outcome.done();
}

bool frmMesa::followElsewhere(const Outcome& outcome)
{
    if (outcome.step == Outcome::Step::Gone) {
        settle(outcome);
        // The map shows the table as the other terminal left it.
        app().Requests.refresh = true;
        close();
        return true;
    }
    if (outcome.reread) {
        drawTable();
        drawBill();
        m_first = OrderLines::firstAfterAdding(lines().count());
        MostrarLinhas();
    }
    return false;
}

// ---- Waiter and opening -----------------------------------------------

void frmMesa::showWaiterList()
{
    if (m_session.isOpen())
        return;
    lblListHeader->setText(WaiterHeader);
    m_listShows = ListShows::Waiters;
    drawLater(ListPart);
}

void frmMesa::waiterChanged()
{
    if (m_session.isOpen())
        return;
    const QString name = m_session.waiterNameFor(txtIdGarcom->text());
    lblGarcom->setText(name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void frmMesa::waiterLeft()
{
    Outcome outcome;
    const QString typed = txtIdGarcom->text();
    if (!guarded([&]() { outcome = m_session.openWithWaiter(typed); })) {
        txtIdGarcom->clear();
        refocus(txtIdGarcom);
        return;
    }
    if (outcome.boxText)
        txtIdGarcom->setText(*outcome.boxText);
    if (outcome.step == Outcome::Step::Nothing) {
        if (typed.trimmed().isEmpty())
            blankList();
        return;
    }
    if (!settle(outcome)) {
        if (m_session.isOpen()) {
            // Opened meanwhile elsewhere: show it as it is.
            blankList();
            drawTable();
            drawBill();
            MostrarLinhas();
            return;
        }
        txtIdGarcom->clear();
        refocus(txtIdGarcom);
        return;
    }
    blankList();
    if (TableMap* map = TableMap::current())
        map->ShowTableOpen(m_table);
    drawTable();
    drawBill();
    // Just opened: the sub-total keeps the blank of a fresh order.
    lblSubTotal->setText(QStringLiteral("0,00 "));
}

// ---- Product code, quantity and value ---------------------------------

void frmMesa::productGotFocus()
{
    if (!m_session.isOpen()) {
        refocus(txtIdGarcom);
        return;
    }
    m_entry.awaitDigit();
    lblListHeader->setText(ProductHeader);
    m_firstRed = false;
    drawLater(LinesPart);
}

void frmMesa::productChanged()
{
    const ProductEntry::Typed typed = m_entry.typed(txtIdProduto->text());
    if (typed.dropsProduct) {
        showDescription({});
        m_session.clearProduct();
    }
    switch (typed.list) {
    case ProductEntry::List::Unchanged:
        return;
    case ProductEntry::List::Lines:
        blankList();
        break;
    case ProductEntry::List::Page:
        MostrarPaginaProdutos();
        break;
    }
    drawLater(PadPart);
}

void frmMesa::productLeft()
{
    const Outcome outcome = m_session.chooseProduct(txtIdProduto->text(), m_entry.group());
    if (outcome.step == Outcome::Step::Cleared) {
        txtIdProduto->clear();
        return;
    }
    if (!settle(outcome)) {
        txtIdProduto->clear();
        refocus(txtIdProduto);
        return;
    }
    m_highlight = m_session.productInOrder();
    if (m_highlight) {
        m_first = m_session.productLine();
        MostrarLinhas();
    }
    showDescription(QStringLiteral(" ") + m_session.product()->description, m_highlight ? Red : DarkBlue);
}

void frmMesa::quantityLeft()
{
    Outcome outcome;
    const bool hadProduct = m_session.hasProduct();
    if (!guarded([&]() { outcome = m_session.recordQuantity(txtQtde->text()); })) {
        refocus(txtQtde);
        return;
    }
    if (outcome.boxText)
        txtQtde->setText(*outcome.boxText);
    if (followElsewhere(outcome))
        return;
    switch (outcome.step) {
    case Outcome::Step::Done:
        afterRecording();
        // What the smaller order cut of the deduction or discount.
        settle(outcome);
        return;
    case Outcome::Step::Nothing:
        return;
    case Outcome::Step::Cleared:
        txtIdProduto->clear();
        showDescription({});
        txtQtde->clear();
        return;
    default:
        settle(outcome);
        refocus(hadProduct ? txtQtde : txtIdProduto);
        // The refused entry stays to be read, and typing corrects it whole.
        if (hadProduct)
            txtQtde->selectAll();
        return;
    }
}

void frmMesa::valueLeft()
{
    Outcome outcome;
    const bool hadProduct = m_session.hasProduct();
    if (!guarded([&]() { outcome = m_session.recordAtPrice(Text2->text(), txtIdProduto->text()); })) {
        refocus(Text2);
        return;
    }
    if (followElsewhere(outcome))
        return;
    if (outcome.boxText) {
        Text2->setText(*outcome.boxText);
        return;
    }
    if (outcome.step == Outcome::Step::Nothing)
        return;
    if (outcome.done()) {
        afterRecording();
        settle(outcome);
    } else {
        settle(outcome);
        if (hadProduct) {
            refocus(Text2);
            return;
        }
        refocus(txtIdProduto);
    }
    Text2->clear();
}

// ---- Recording ----------------------------------------------------------

void frmMesa::afterRecording()
{
    m_entry.setGroup(m_session.recordedGroup());
    drawBill();
    if (m_session.lineRemoved())
        m_first = OrderLines::firstAfterRemoving(lines().count());
    else if (m_session.lineRecorded() == 0)
        m_first = OrderLines::firstAfterAdding(lines().count());
    MostrarLinhas();
    txtIdProduto->clear();
    txtQtde->clear();
    showDescription({});
    refocus(txtIdProduto);
}

void frmMesa::MostrarLinhas()
{
    m_firstRed = m_highlight;
    drawLater(LinesPart);
}

void frmMesa::drawLines()
{
    const QColor first = m_firstRed ? Red : Black;
    setTextColour(lblLinha1[0], first);
    setTextColour(lblLinha2[0], first);
    for (int i = 0; i < OrderLines::Visible; ++i) {
        const int n = m_first + i;
        const bool shown = n >= 1 && n <= lines().count();
        setChangedText(lblLinha1[size_t(i)], shown ? lines().line(n).text1() : QString());
        setChangedText(lblLinha2[size_t(i)], shown ? lines().line(n).text2() : QString());
    }
}

void frmMesa::drawLater(int parts)
{
    m_pendingParts |= parts;
    frameLater();
}

void frmMesa::drawPending()
{
    const int parts = std::exchange(m_pendingParts, 0);
    if (parts & ListPart)
        drawList();
    if (parts & LinesPart)
        drawLines();
    if (parts & PadPart) {
        lblPagina->setText(m_entry.pageCaption());
        fraSetas->move(m_entry.pageMode() ? PadUnderList : PadUnderBill);
    }
    if (parts & DescriptionPart) {
        lblDescricao->setText(m_description);
        if (!m_description.isEmpty())
            setTextColour(lblDescricao, m_descriptionColour);
    }
}

void frmMesa::showDescription(const QString& text, const QColor& colour)
{
    m_description = text;
    m_descriptionColour = colour;
    drawLater(DescriptionPart);
}

void frmMesa::drawList()
{
    QList<CatalogueEntry> page;
    QList<Waiter> waiters;
    if (m_listShows == ListShows::Page)
        page = m_session.catalogue().page(m_entry.group(), m_entry.page());
    else if (m_listShows == ListShows::Waiters)
        waiters = m_session.waiterList();
    for (int row = 0; row < ListRows; ++row) {
        QString code, text;
        if (row < page.size()) {
            code = page[row].code;
            text = page[row].description;
        } else if (row < waiters.size()) {
            code = waiters[row].code;
            text = waiters[row].name;
        }
        setChangedText(lblIdItem[size_t(row)], code);
        setChangedText(lblItem[size_t(row)], text);
    }
    if (m_listShows != ListShows::Blank)
        setTextColour(lblItem[0], m_listShows == ListShows::Waiters ? Red : Black);
}

// ---- Product pages and scrolling ----------------------------------------

void frmMesa::MostrarPaginaProdutos()
{
    m_listShows = ListShows::Page;
    drawLater(ListPart);
}

void frmMesa::MudarPagina(bool next)
{
    m_entry.turn(next);
    MostrarPaginaProdutos();
    drawLater(PadPart);
}

void frmMesa::RolarLinhas(Direction direction, int by)
{
    if (lines().isEmpty())
        return;
    const int before = m_first;
    if (direction == Direction::Up)
        m_first = qMax(1, m_first - by);
    else
        m_first = qMax(m_first, qMin(lines().count(), m_first + by));
    if (m_first == before)
        return;
    drawLater(LinesPart);
    switchStrips();
}

void frmMesa::arrow(int i)
{
    // In page mode the pad turns the product pages (Up is the next page),
    // otherwise it scrolls the lines: by one, or by a window of seven.
    if (m_entry.pageMode()) {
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

void frmMesa::switchStrips()
{
    m_strip = 1 - m_strip;
    imgForm[2]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
    imgForm[3]->setPixmap(imgForm[size_t(m_strip)]->pixmap());
}

void frmMesa::blankList()
{
    m_listShows = ListShows::Blank;
    drawLater(ListPart);
}

// ---- Removing a stored line ---------------------------------------------

void frmMesa::removeLine(int screenLine)
{
    const int n = m_first + screenLine;
    const QString code = n >= 1 && n <= lines().count() ? lines().line(n).code : QString();
    // What this visit changed is stored first, so the reload keeps it.
    if (!guarded([this]() { m_session.storeBeforeRemoval(); }))
        return;
    if (tell(m_session.removalQuestion(code))) {
        Outcome outcome;
        if (!guarded([&]() { outcome = m_session.removeStoredLine(code); }))
            return;
        if (followElsewhere(outcome))
            return;
        if (!outcome.done()) {
            settle(outcome);
            return;
        }
        guarded([this]() { loadTable(false); });
        settle(outcome);
        return;
    }
    guarded([this]() { loadTable(false); });
}

void frmMesa::responsibleChanged()
{
    UpperCaseInPlace(Text1);
    if (!m_loading)
        m_session.setResponsible(Text1->text());
}

// ---- Bill entries -------------------------------------------------------

void frmMesa::discountLeft()
{
    // Left as it was shown: the discount in force stays, never read back from its display.
    if (txtDesconto->text() != m_discountShown)
        settle(m_session.enterDiscount(txtDesconto->text()));
    drawBill();
}

void frmMesa::AbaterConta()
{
    if (!settle(m_session.beginDeduction()))
        return;
    setTextColour(lblDeduction, DarkBlue);
    lblAbatimento->hide();
    if (m_session.deduction().rounded(2).isZero())
        txtAbatimento->clear();
    txtAbatimento->show();
    txtAbatimento->setFocus(Qt::OtherFocusReason);
}

void frmMesa::deductionLeft()
{
    Outcome outcome;
    if (!guarded([&]() { outcome = m_session.enterDeduction(txtAbatimento->text()); })) {
        refocus(txtAbatimento);
        return;
    }
    if (outcome.step == Outcome::Step::Nothing) {
        // An empty box keeps the entry open until it is left with a value.
        txtAbatimento->setText(outcome.boxText.value_or(QStringLiteral("0,00")));
        return;
    }
    if (outcome.boxText)
        txtAbatimento->setText(*outcome.boxText);
    setTextColour(lblDeduction, Black);
    settle(outcome);
    lblAbatimento->show();
    txtAbatimento->hide();
    refocus(txtIdProduto);
    drawBill();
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
    case Qt::Key_F5:
        EnviarPedido();
        return true;
    case Qt::Key_F6:
        Reimprimir();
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
    if (m_session.deductionEntry())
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
    if (!settle(m_session.checkClose()))
        return;
    if (!tell(m_session.closeQuestion()))
        return;
    const Money due = m_session.amountDue();
    if (due.isZero()) {
        closeTable({});
        return;
    }
    auto* step = new frmPagamento(
        m_session.tableCode(), due, [this](const std::vector<Payment>& payments) { closeTable(payments); },
        this);
    step->showScreen();
}

void frmMesa::closeTable(const std::vector<Payment>& payments)
{
    // The stations hear of the last changes before the lines go.
    EnviarPedido();
    Outcome outcome;
    if (!guarded([&]() { outcome = m_session.close(payments); }))
        return;
    if (followElsewhere(outcome))
        return;
    if (outcome.reread) {
        // Changed elsewhere: the current order is shown, to be closed again.
        settle(outcome);
        return;
    }
    if (settle(outcome)) {
        if (TableMap* map = TableMap::current())
            map->ShowTableFree(m_table);
        // A closing paid in cash opens the drawer, when the printer has one.
        const bool cash = std::any_of(payments.begin(), payments.end(),
                                      [](const Payment& p) { return p.type == PaymentType::Cash; });
        QString why;
        if (cash && !BillReceipt::openDrawer(app().config, why))
            tell(Notice{Notice::Kind::Information,
                        Printers::explained(QStringLiteral("A gaveta do caixa não abriu."), why),
                        QStringLiteral("Encerrar Mesa")});
    } else if (m_session.isOpen()) {
        // Refused with the order still here (not paid in full): it stays to be closed again.
        return;
    }
    // Closed, here or by another screen meanwhile: either way nothing is left to do here.
    close();
}

void frmMesa::ImprimirNota()
{
    if (!settle(m_session.checkPrint()))
        return;
    if (!tell(m_session.printQuestion()))
        return;
    Outcome outcome;
    {
        WaitCursor wait;
        outcome = m_session.printBill();
    }
    settle(outcome);
}

void frmMesa::TransferirMesa()
{
    if (!settle(m_session.checkTransfer()))
        return;
    if (!tell(m_session.transferQuestion()))
        return;
    app().Requests.transfer = m_session.transferRequest();
    close();
}

void frmMesa::EnviarPedido()
{
    if (!m_session.isOpen())
        return;
    int queued = 0;
    if (guarded(
            [&]() { queued = Preparation(app().Database, Platform::clock()).send(m_session.tableCode()); }) &&
        queued > 0)
        PreparationSender::wakeCurrent();
}

void frmMesa::Reimprimir()
{
    int queued = 0;
    if (!guarded([&]() {
            queued = Preparation(app().Database, Platform::clock()).reprint(m_session.tableCode());
        }))
        return;
    if (queued == 0) {
        tell(Notice{Notice::Kind::Information,
                    QStringLiteral("Nenhum pedido desta mesa foi enviado ao preparo."),
                    QStringLiteral("Reimprimir")});
        return;
    }
    PreparationSender::wakeCurrent();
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
        guarded([this]() { m_session.store(); });
        EnviarPedido();
    }
    Form::closeEvent(event);
}
