// Recording on a table's order: the product chosen, the quantity or the
// price typed, the limits of its line, and a stored line taken away.
#include "OrderSession.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Format.h"
#include "Transaction.h"

#include <algorithm>

namespace {

const QString AgenteInterno = QStringLiteral("Agente Interno");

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

const QString AfterBill = QStringLiteral("nota já impressa");

// A take-back, or a price typed over the catalogue's, leaves a row of the
// audit trail; any other recording none.
std::optional<AuditEvent> recordingEvent(const CatalogueEntry& product, int quantity, Money unitPrice,
                                         Money totalBefore, Money totalAfter, bool printed)
{
    const QString flag = printed ? AfterBill : QString();
    if (quantity < 0)
        return AuditEvent{
            AuditAction::TakenBack, {}, {}, product.code, quantity, totalBefore, totalAfter, flag};
    if (unitPrice != product.price)
        return AuditEvent{AuditAction::TypedPrice, {},        {},  product.code, quantity,
                          product.price,           unitPrice, flag};
    return std::nullopt;
}

} // namespace

Outcome OrderSession::chooseProduct(const QString& code, int group)
{
    clearProduct();
    if (code.size() != 3)
        return Outcome::cleared();
    const CatalogueEntry* entry = m_catalogue.find(group, code);
    if (!entry)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Não há um produto cadastrado com o código ") + code +
                                    QStringLiteral("."),
                                QStringLiteral("Seleção de Produto"));
    m_product = *entry;
    m_unitPrice = entry->price;
    m_productLine = m_lines.find(code);
    return {};
}

void OrderSession::clearProduct()
{
    m_product.reset();
    m_productLine = 0;
    m_unitPrice = Money();
}

QString OrderSession::refusal(int quantity, Money unitPrice) const
{
    return OrderLines::refusal(productInOrder() ? &m_lines.line(m_productLine) : nullptr, quantity, unitPrice,
                               m_lines.count());
}

Outcome OrderSession::recordQuantity(const QString& text)
{
    if (!m_product)
        return Outcome::refused(Notice::Kind::Warning, QStringLiteral("Nenhum produto informado, Confira"),
                                AgenteInterno);
    if (text.isEmpty())
        return Outcome::nothing();
    if (text.contains(QLatin1String("--"))) {
        clearProduct();
        return Outcome::cleared();
    }
    if (text.count(QLatin1Char('-')) >= 2) {
        Outcome o{Outcome::Step::Refused, std::nullopt, QString()};
        return o;
    }
    int quantity = quantityValue(text);
    // "-", "-0" and the like are no quantity either.
    if (quantity == 0)
        return Outcome::refused(Notice::Kind::Warning, QStringLiteral("Quantidade não informada, Confira"),
                                AgenteInterno);
    Outcome o;
    if (productInOrder() && quantity + currentQuantity() < 0) {
        quantity = -currentQuantity();
        o.boxText = QString::number(quantity);
    }
    const QString refused = refusal(quantity, m_unitPrice);
    if (!refused.isEmpty()) {
        Outcome r = Outcome::refused(Notice::Kind::Warning, refused, AgenteInterno);
        r.boxText = o.boxText;
        return r;
    }
    Outcome r = record(quantity, m_unitPrice);
    if (!r.boxText)
        r.boxText = o.boxText;
    return r;
}

std::optional<Outcome> OrderSession::recordAsKnown(int quantity, Money unitPrice)
{
    // The check comes back with the commit: inside a caller's transaction it
    // would come back there.
    if (m_db.transactionDepth() > 0)
        return std::nullopt;
    const QString code = m_product->code;
    const Money price = linePrice(unitPrice);
    const int shown = m_lines.find(code);
    KnownOrder known;
    known.table = m_tableCode;
    known.row = m_row;
    known.lines = m_lines.count();
    known.lastLine = m_lines.lastLineNumber();
    Money storedPrice = price;
    if (shown > 0) {
        const OrderLine& l = m_lines.line(shown);
        known.line = StoredLine{l.lineNumber, code, QString(), l.quantity, l.unitPrice};
        storedPrice = l.unitPrice;
    }
    const QString responsible = m_responsibleTyped || !m_row.responsible ? m_responsible : *m_row.responsible;
    const Money total = m_row.total + storedPrice * quantity;
    const Money deduction = deductionFor(total, m_row.deduction);
    const QTime now = m_clock.now();
    try {
        Transaction transaction(m_db);
        m_tables.holdAsKnown(known, code, m_product->digit);
        m_products.sellUnread(code, m_product->digit, quantity, m_clock.today(), now);
        m_tables.addToLine(m_row.orderNumber, known.line, code, quantity, price, responsible);
        m_tables.writeFigures(m_row.orderNumber, total, deduction, now, responsible);
        if (auto e = recordingEvent(*m_product, quantity, unitPrice, m_row.total, total, m_row.printed))
            audit(*e);
        transaction.commit();
    } catch (const DbError& e) {
        if (e.number() != DbError::Unexpected)
            throw;
        return std::nullopt;
    }
    const bool removed = shown > 0 && known.line->quantity + quantity <= 0;
    showRecorded(shown, quantity, price, known.lastLine + 1);
    const Money deductionBefore = m_row.deduction;
    m_row.deduction = deduction;
    return recorded(m_product->digit, shown, removed, total, responsible, std::nullopt, deductionBefore);
}

void OrderSession::showRecorded(int shown, int quantity, Money price, qint64 newLine)
{
    if (shown == 0)
        m_lines.append(OrderLine{m_product->code, m_product->description, quantity, price, newLine});
    else if (m_lines.line(shown).quantity + quantity <= 0)
        m_lines.remove(shown);
    else
        m_lines.setLine(shown, m_lines.line(shown).quantity + quantity, m_lines.line(shown).unitPrice);
}

Outcome OrderSession::recorded(int digit, int position, bool removed, Money total, const QString& responsible,
                               std::optional<QString> boxText, Money deductionBefore)
{
    const Money discountBefore = m_discount;
    m_row.total = total;
    m_row.responsible = responsible;
    m_deduction = m_row.deduction;
    m_responsible = responsible;
    m_recordedGroup = digit;
    m_lineRecorded = position;
    m_lineRemoved = removed;
    clearProduct();
    computeBill();
    Outcome o;
    o.boxText = std::move(boxText);
    o.notice = cutNotice(deductionBefore, discountBefore);
    return o;
}

Outcome OrderSession::record(int quantity, Money unitPrice)
{
    // Mostly the screen shows the order as stored; when it does not, the
    // recording works from the stored rows, read first.
    if (std::optional<Outcome> done = recordAsKnown(quantity, unitPrice))
        return *done;
    const QString code = m_product->code;
    const Money price = linePrice(unitPrice);
    const QDate today = m_clock.today();
    const QTime now = m_clock.now();
    // The line, the stock, the sales counter, the day's sales and the
    // table's figures land together or not at all, worked out from what is
    // stored while the table's row is held: another terminal's recording on
    // this table comes before or after this one, never in between.
    Transaction transaction(m_db);
    const QString order = m_row.orderNumber;
    // Only this product's line and a summary of the order are read: it may hold 500.
    const RecordingBasis basis = m_tables.holdForRecording(m_tableCode, order, code, today);
    const std::optional<TableRow>& held = basis.table;
    if (auto gone = goneElsewhere(held))
        return *gone;
    const std::optional<StoredLine>& stored = basis.line;
    // The limits hold on the stored order, whatever this screen still shows.
    std::optional<OrderLine> storedLine;
    if (stored)
        storedLine = OrderLine::of(*stored);
    const QString refused =
        OrderLines::refusal(storedLine ? &*storedLine : nullptr, quantity, price, stored ? 0 : basis.lines);
    if (!refused.isEmpty()) {
        // This screen was behind: it shows the order as stored, the entry kept.
        takeLines(storedLines(order));
        m_deduction = held->deduction;
        m_productLine = m_lines.find(code);
        computeBill();
        Outcome r = Outcome::refused(Notice::Kind::Warning, refused, AgenteInterno);
        r.reread = true;
        return r;
    }
    if (!basis.digit)
        throw DbError(DbError::BadValue,
                      QStringLiteral("O produto ") + code + QStringLiteral(" não existe mais"));
    std::optional<QString> boxText;
    if (stored && stored->quantity + quantity < 0) {
        quantity = -stored->quantity;
        boxText = QString::number(quantity);
    }

    m_products.sell(code, *basis.digit, quantity, today, now, basis.daySold);
    // A name typed here wins; else the one stored (another terminal's) stays.
    const QString responsible = m_responsibleTyped || !held->responsible ? m_responsible : *held->responsible;
    m_tables.addToLine(order, stored, code, quantity, price, responsible);
    // The stored total is the sum of the stored lines, held with the row; a
    // line already stored keeps its own price.
    const Money storedPrice = stored ? stored->unitPrice : price;
    const Money total = held->total + storedPrice * quantity;
    const Money deduction = deductionFor(total, held->deduction);
    m_tables.writeFigures(order, total, deduction, now, responsible);
    if (auto e = recordingEvent(*m_product, quantity, unitPrice, held->total, total, held->printed))
        audit(*e);
    const bool removed = stored && stored->quantity + quantity <= 0;
    // The line recorded on, counted from 1; 0 for a line new at the end.
    const int shown = m_lines.find(code);
    int position = stored ? shown : 0;
    // Other terminals may have changed the order since this screen read it:
    // it reads it again, in this transaction. Where the data has a version
    // (the file), nobody else wrote when it is the one the screen shows (its
    // own commits leave it as it is). Without one (a server) the lines are
    // read again unless the stored order ends on the line the screen ends
    // on, totals what the screen totals and holds this product's line as
    // shown. Otherwise the lines change by this recording alone.
    const bool current =
        m_db.capabilities().dataVersion ? m_db.dataVersion() == m_shownVersion : showsAsStored(basis);
    std::optional<std::vector<StoredLine>> reread;
    if (!current || bool(stored) != (shown > 0))
        reread = storedLines(order);
    transaction.commit();

    if (reread) {
        takeLines(*reread);
        if (stored && !removed)
            position = m_lines.find(code);
    } else {
        showRecorded(shown, quantity, price, basis.lastLine + 1);
    }
    m_row.deduction = deduction;
    return recorded(*basis.digit, position, removed, total, responsible, boxText, held->deduction);
}

Outcome OrderSession::recordAtPrice(const QString& valueText, const QString& productBoxText)
{
    const std::optional<Money> typed = Format::parseMoney(valueText);
    if (!typed) {
        Outcome o = Outcome::nothing();
        o.boxText = QStringLiteral("0");
        return o;
    }
    if (!m_products.exists(productBoxText))
        return Outcome::nothing();
    if (m_product) {
        const QString refused = refusal(1, *typed);
        if (!refused.isEmpty())
            return Outcome::refused(Notice::Kind::Warning, refused, AgenteInterno);
    }
    const Money catalogue = m_unitPrice;
    m_unitPrice = *typed;
    Outcome o = recordQuantity(QStringLiteral("1"));
    if (!o.done())
        m_unitPrice = catalogue;
    return o;
}

void OrderSession::storeBeforeRemoval()
{
    store();
}

bool OrderSession::hasStoredLine(const QString& code)
{
    return m_row.open && m_tables.line(m_row.orderNumber, code).has_value();
}

Notice OrderSession::removalQuestion(const QString& code) const
{
    return {Notice::Kind::Question, QStringLiteral("Deseja excluir o Item: ") + code};
}

Outcome OrderSession::removeStoredLine(const QString& code)
{
    if (!m_row.open)
        return Outcome::refused(Notice::Kind::Plain, QStringLiteral("Não foi possível excluir"));
    Transaction transaction(m_db);
    const std::optional<TableRow> held = m_tables.holdTable(m_tableCode);
    if (auto gone = goneElsewhere(held))
        return *gone;
    const QString order = m_row.orderNumber;
    const std::vector<StoredLine> before = storedLines(order);
    const auto stored =
        std::find_if(before.begin(), before.end(), [&](const StoredLine& l) { return l.code == code; });
    if (stored == before.end())
        return Outcome::refused(Notice::Kind::Plain, QStringLiteral("Não foi possível excluir"));
    // Units given back are the stored ones; a line changed elsewhere since
    // it was shown is not taken away unseen.
    if (!showsStored(before, held->deduction))
        return changedElsewhere(QString());
    m_products.sell(code, -stored->quantity, m_clock.today(), m_clock.now());
    m_tables.deleteLine(order, code);
    // The order's consumption follows the line out, so the map never shows a stale total.
    const Money total = m_tables.storedTotal(order);
    m_tables.writeTotal(order, total);
    const Money deduction = deductionFor(total, held->deduction);
    if (deduction != held->deduction)
        m_tables.writeDeduction(order, deduction);
    audit({AuditAction::LineRemoved,
           {},
           {},
           code,
           -stored->quantity,
           held->total,
           total,
           held->printed ? AfterBill : QString()});
    const std::vector<StoredLine> after = storedLines(order);
    transaction.commit();
    takeLines(after);
    const Money discountBefore = m_discount;
    m_deduction = m_row.deduction = deduction;
    computeBill();
    Outcome o;
    o.notice = cutNotice(held->deduction, discountBefore);
    return o;
}
