#include "ProductRegister.h"

#include "Audit.h"
#include "Code.h"
#include "Format.h"
#include "Platform.h"
#include "ProductsStore.h"
#include "Rights.h"
#include "Transaction.h"
#include "WordOrder.h"

#include <QProcess>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString Emptied = QStringLiteral("x");
const QString NoPrice = QStringLiteral("0,00");
const QString NoUnits = QStringLiteral("0");

bool isProduct(const QString& description)
{
    return !description.isEmpty() && description != ProductsStore::FreeSlot && description != Emptied;
}

// A stock or sales figure as the boxes show it: whole units as they are,
// anything else with the decimal comma.
QString unitsText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A figure of a box read as a number; 0 when it is none.
double unitsValue(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0;
}

// A whole number: an optional sign, then digits only.
std::optional<qint64> wholeNumber(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 value = t.toLongLong();
    return negative ? -value : value;
}

QString priceText(Money price)
{
    return Format::pattern(price, Format::PlainPattern);
}

const QString FailedFigures = QStringLiteral("Ocorreram erros confira os dados informados\n\n");

} // namespace

void ProductRegister::open()
{
    m_salesUnlocked = m_user.administrator();
    m_groupPage = 1;
    m_half = 1;
    m_digit = 0;
    m_order = Order::Code;
    m_currentRow = 0;
    m_focused.reset();
    activate();
}

void ProductRegister::activate()
{
    m_groupNames = ProductsStore(m_db).groupNames();
    load();
    show();
}

QString ProductRegister::orderCaption() const
{
    switch (m_order) {
    case Order::Code:
        return QStringLiteral("CÓDIGO");
    case Order::Description:
        return QStringLiteral("DESCRIÇÃO");
    case Order::Price:
        return QStringLiteral("PREÇO");
    case Order::Stock:
        return QStringLiteral("ESTOQUE");
    case Order::Sales:
        return QStringLiteral("VENDAS");
    }
    return {};
}

QString ProductRegister::groupCaption() const
{
    const QString name = m_groupNames.value(m_digit);
    if (name.isEmpty())
        return QStringLiteral("GRUPO ") + QString::number(m_digit) + QStringLiteral(" NÃO CADASTRADO");
    return name;
}

QString ProductRegister::itemsCaption() const
{
    return QStringLiteral("ITENS: ") + QString::number(m_itemCount);
}

QString ProductRegister::pageCaption() const
{
    return QStringLiteral("PÁG.: ") + QString::number(m_groupPage) + QStringLiteral("/") +
           QString::number(m_half);
}

void ProductRegister::load()
{
    if (m_digit < 0)
        m_digit = Groups - 1;
    if (m_digit >= Groups)
        m_digit = 0;
    m_groupPage = m_digit + 1;
    m_dirty = false;
    m_pendingStock.reset();
    m_pendingDelete.reset();

    // Every code of the group has its slot; those the file lacks stay missing.
    struct Entry
    {
        Slot slot;
        ProductSlotRow stored;
        QString key;
    };
    std::vector<Entry> entries(Slots);
    for (int i = 0; i < Slots; ++i) {
        entries[size_t(i)].slot.code = zeroPadded(m_digit * Slots + i, 3);
        entries[size_t(i)].slot.missing = true;
    }
    for (const ProductSlotRow& p : ProductsStore(m_db).group(m_digit)) {
        bool numeric = false;
        const int i = p.code.toInt(&numeric) - m_digit * Slots;
        if (!numeric || p.code.size() != 3 || i < 0 || i >= Slots || !entries[size_t(i)].slot.missing)
            continue;
        Entry& e = entries[size_t(i)];
        e.stored = p;
        e.slot = {p.code, p.description, priceText(p.price), unitsText(p.stock), unitsText(p.sales), false};
        e.key = wordSortKey(p.description);
    }
    // Free slots sort with their stored values (the free mark, zeros); missing ones come last.
    auto before = [this](const Entry& a, const Entry& b) {
        if (a.slot.missing != b.slot.missing)
            return b.slot.missing;
        if (a.slot.missing)
            return false;
        switch (m_order) {
        case Order::Code:
            return false;
        case Order::Description:
            return a.key < b.key;
        case Order::Price:
            return a.stored.price != b.stored.price ? a.stored.price > b.stored.price : a.key < b.key;
        case Order::Stock:
            return a.stored.stock != b.stored.stock ? a.stored.stock > b.stored.stock : a.key < b.key;
        case Order::Sales:
            return a.stored.sales != b.stored.sales ? a.stored.sales > b.stored.sales : a.key < b.key;
        }
        return false;
    };
    if (m_order != Order::Code)
        std::stable_sort(entries.begin(), entries.end(), before);
    for (int i = 0; i < Slots; ++i)
        m_slots[size_t(i)] = std::move(entries[size_t(i)].slot);
    count();
}

void ProductRegister::show()
{
    for (int r = 0; r < Rows; ++r) {
        const Slot& s = m_slots[size_t(slotIndex(r))];
        Boxes& b = m_boxes[size_t(r)];
        b = s;
        if (!isProduct(s.description))
            b.description.clear();
    }
    count();
    refreshFocusValue();
}

void ProductRegister::count()
{
    m_itemCount = int(std::count_if(m_slots.begin(), m_slots.end(),
                                    [](const Slot& s) { return !s.missing && isProduct(s.description); }));
}

QString& ProductRegister::box(int r, Field field)
{
    Boxes& b = m_boxes[size_t(r)];
    switch (field) {
    case Description:
        return b.description;
    case Price:
        return b.price;
    case Stock:
        return b.stock;
    case Sales:
        break;
    }
    return b.sales;
}

void ProductRegister::refreshFocusValue()
{
    // The box keeping the focus across a new page starts from what it shows now.
    if (m_focused)
        m_focusValue = box(m_currentRow, *m_focused);
}

void ProductRegister::type(int r, Field field, const QString& text)
{
    if (!m_boxes[size_t(r)].missing)
        box(r, field) = text;
}

void ProductRegister::enter(int r, Field field)
{
    m_currentRow = r;
    m_focused = field;
    m_focusValue = box(r, field);
}

Reply ProductRegister::leave(int r, Field field)
{
    m_focused.reset();
    m_currentRow = r;
    if (m_boxes[size_t(r)].missing)
        return {};
    switch (field) {
    case Description:
        leaveDescription(r);
        break;
    case Price:
        if (m_boxes[size_t(r)].price != m_focusValue)
            normalisePrice(r);
        break;
    case Stock:
        return leaveStock(r);
    case Sales:
        leaveSales(r);
        break;
    }
    return {};
}

Reply ProductRegister::settle()
{
    if (!m_focused)
        return {};
    const Field field = *m_focused;
    Reply reply = leave(m_currentRow, field);
    m_focused = field;
    if (!reply.asks())
        refreshFocusValue();
    return reply;
}

void ProductRegister::leaveDescription(int r)
{
    QString& description = m_boxes[size_t(r)].description;
    if (!m_focusValue.isEmpty() && description.isEmpty()) {
        // A product is removed only by deleteProduct().
        description = m_focusValue;
        return;
    }
    if (!description.isEmpty() && description != m_focusValue)
        storeRow(r);
}

void ProductRegister::storeRow(int r)
{
    if (m_boxes[size_t(r)].missing)
        return;
    const QString& description = m_boxes[size_t(r)].description;
    slotOf(r).description = description.isEmpty() ? Emptied : description;
    // The stock reaches the slot only once confirmed, so a figure typed and
    // not yet confirmed cannot slip in with a page change.
    count();
    m_dirty = true;
}

void ProductRegister::normalisePrice(int r)
{
    Boxes& b = m_boxes[size_t(r)];
    if (b.missing)
        return;
    Slot& s = slotOf(r);
    // A product's slot keeps what its box shows; a row without one keeps its slot.
    auto showPrice = [&](const QString& shown) {
        b.price = shown;
        if (!b.description.isEmpty()) {
            s.price = shown;
            m_dirty = true;
        }
    };
    if (b.price.isEmpty() || b.description.isEmpty()) {
        showPrice(NoPrice);
        return;
    }
    const std::optional<Money> amount = Format::parseMoneyCommaOrPoint(b.price);
    if (!amount || *amount < Money()) {
        showPrice(NoPrice);
        return;
    }
    showPrice(priceText(std::min(*amount, MaxPrice)));
}

Reply ProductRegister::leaveStock(int r)
{
    Boxes& b = m_boxes[size_t(r)];
    if (b.stock == m_focusValue)
        return {};
    if (b.description.isEmpty()) {
        b.stock = NoUnits;
        return {};
    }
    if (b.stock.isEmpty())
        b.stock = NoUnits;
    if (b.stock == m_focusValue)
        return {};
    if (unitsValue(b.stock) < unitsValue(m_focusValue) && !m_user.administrator()) {
        b.stock = m_focusValue;
        return Reply::refused(QStringLiteral("O Estoque só pode ser diminuido através de vendas."),
                              QStringLiteral("Aviso"));
    }
    m_pendingStock = PendingStock{r, m_focusValue};
    return Reply::ask(QStringLiteral("Confirma o estoque de ") + b.description + QStringLiteral(" de ") +
                          b.stock + QStringLiteral(" unidades?"),
                      QStringLiteral("Atualizar Estoque"));
}

void ProductRegister::leaveSales(int r)
{
    if (!m_salesUnlocked)
        return;
    Boxes& b = m_boxes[size_t(r)];
    if (b.sales == m_focusValue)
        return;
    if (b.description.isEmpty()) {
        b.sales = NoUnits;
        return;
    }
    if (b.sales.isEmpty())
        b.sales = NoUnits;
    slotOf(r).sales = b.sales;
    m_dirty = true;
}

Reply ProductRegister::answer(bool yes)
{
    if (const std::optional<PendingStock> pending = std::exchange(m_pendingStock, std::nullopt)) {
        Boxes& b = m_boxes[size_t(pending->row)];
        if (!yes) {
            b.stock = pending->before;
        } else {
            slotOf(pending->row).stock = b.stock;
            m_dirty = true;
            storeRow(pending->row);
            save();
        }
        refreshFocusValue();
        return {};
    }
    if (const std::optional<int> pending = std::exchange(m_pendingDelete, std::nullopt)) {
        if (!yes)
            return {};
        const int r = *pending;
        Boxes& b = m_boxes[size_t(r)];
        Slot& s = slotOf(r);
        m_focusValue.clear();
        b.description.clear();
        b.price = s.price = NoPrice;
        b.stock = s.stock = NoUnits;
        b.sales = s.sales = NoUnits;
        s.description = Emptied;
        count();
        m_dirty = true;
        Reply reply;
        reply.focus = BoxRef{r, Description};
        return reply;
    }
    return {};
}

void ProductRegister::sortBy(Order order)
{
    m_order = order;
    load();
    show();
}

void ProductRegister::nextPage()
{
    storeRow(m_currentRow);
    save();
    m_focusValue.clear();
    if (++m_half > 2) {
        ++m_digit;
        m_half = 1;
        load();
    }
    show();
}

void ProductRegister::previousPage()
{
    storeRow(m_currentRow);
    save();
    m_focusValue.clear();
    if (--m_half < 1) {
        --m_digit;
        m_half = 2;
        load();
    }
    show();
}

Reply ProductRegister::adjustStock(int r, QChar sign, const QString& quantity)
{
    Boxes& b = m_boxes[size_t(r)];
    const QString typed = quantity.trimmed();
    if (b.missing || typed.isEmpty() || typed == NoUnits)
        return {};
    const std::optional<qint64> amount = wholeNumber(typed);
    const std::optional<qint64> current = b.stock.isEmpty() ? std::optional<qint64>(0) : wholeNumber(b.stock);
    if (!amount || !current)
        return Reply::refused(FailedFigures + QStringLiteral("13 - Tipos incompatíveis"));
    const qint64 result = sign == QLatin1Char('-') ? *current - *amount : *current + *amount;
    const QString text = QString::number(result);
    if (text.size() > StockWidth)
        return Reply::refused(FailedFigures + QStringLiteral("6 - Estouro"));
    b.stock = text;
    // The focus passes on to the description, so the stock's leaving rules decide.
    Reply reply = leave(r, Stock);
    storeRow(r);
    reply.focus = BoxRef{r, Description};
    return reply;
}

Reply ProductRegister::deleteProduct()
{
    const int r = m_currentRow;
    const Boxes& b = m_boxes[size_t(r)];
    if (b.missing)
        return {};
    const Slot& s = slotOf(r);
    const QString name = !b.description.isEmpty()   ? b.description
                         : isProduct(s.description) ? s.description
                                                    : QString();
    // A free row has nothing to delete.
    if (name.isEmpty())
        return {};
    const int lines = ProductsStore(m_db).openOrderLines(b.code);
    const QString prefix = QStringLiteral("Impossível excluir o Produto n.º ") + b.code;
    if (lines == 1)
        return Reply::refused(prefix + QStringLiteral(", ele está sendo servido em 1 mesa,\n"
                                                      "aguarde o fechamento da mesa e tente novamente."),
                              QStringLiteral("Excluir Produto"));
    if (lines > 1)
        return Reply::refused(
            prefix + QStringLiteral(", ele está sendo servido em ") + QString::number(lines) +
                QStringLiteral(" mesas,\naguarde o fechamento das mesas e tente novamente."),
            QStringLiteral("Excluir Produto"));
    m_pendingDelete = r;
    return Reply::ask(QStringLiteral("Deseja realmente excluir o Produto ") + name + QStringLiteral("?"),
                      QStringLiteral("Excluir Produto"));
}

Reply ProductRegister::openCalculator()
{
    const QStringList command = QProcess::splitCommand(m_house.configuration().calculatorCommand);
    if (command.isEmpty() || !Platform::shell().start(command.first(), command.mid(1)))
        return Reply::refused(QStringLiteral("Não foi possível abrir a calculadora do Windows."),
                              QStringLiteral("Abrir Calculadora"));
    return {};
}

void ProductRegister::close()
{
    normalisePrice(m_currentRow);
    storeRow(m_currentRow);
    save();
}

void ProductRegister::auditChanges(const std::vector<ProductSlotRow>& stored,
                                   const std::vector<ProductSlotRow>& written) const
{
    const Audit audit(m_db, Platform::clock(), m_user);
    // Stock is counted in units with decimals: the trail keeps it as fixed point.
    auto units = [](double v) { return Money::fromRaw(qRound64(v * double(Money::Scale))); };
    for (const ProductSlotRow& w : written) {
        const auto s = std::find_if(stored.begin(), stored.end(),
                                    [&](const ProductSlotRow& r) { return r.code == w.code; });
        if (s == stored.end() || s->description == ProductsStore::FreeSlot)
            continue;
        if (s->price != w.price)
            audit.record({AuditAction::Price, {}, {}, w.code, 0, s->price, w.price, w.description});
        if (units(s->stock) != units(w.stock))
            audit.record({AuditAction::Stock,
                          {},
                          {},
                          w.code,
                          qRound64(w.stock - s->stock),
                          units(s->stock),
                          units(w.stock),
                          w.description});
    }
}

void ProductRegister::save()
{
    if (!m_dirty)
        return;
    std::vector<ProductSlotRow> rows;
    for (const Slot& s : m_slots) {
        if (s.missing || s.description == ProductsStore::FreeSlot)
            continue;
        rows.push_back({s.code, s.description == Emptied ? ProductsStore::FreeSlot : s.description,
                        Format::parseMoney(s.price).value_or(Money()), unitsValue(s.stock),
                        unitsValue(s.sales)});
    }
    ProductsStore store(m_db);
    Transaction transaction(m_db);
    auditChanges(store.group(m_digit), rows);
    store.writeSlots(rows);
    transaction.commit();
    // Written: the slots emptied this visit are free again.
    for (Slot& s : m_slots)
        if (s.description == Emptied)
            s.description = ProductsStore::FreeSlot;
    m_dirty = false;
}
