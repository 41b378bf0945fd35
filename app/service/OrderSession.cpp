#include "OrderSession.h"

#include "AppState.h"
#include "Clock.h"
#include "Code.h"
#include "Database.h"
#include "DbError.h"
#include "Format.h"
#include "NotaStore.h"
#include "Rights.h"
#include "TextFunctions.h"
#include "Transaction.h"
#include "WaitersStore.h"
#include "printer/Printers.h"

#include <algorithm>

namespace {

const QString AgenteInterno = QStringLiteral("Agente Interno");
const QString AbaterTitle = QStringLiteral("Abater Conta");
const QString EncerrarTitle = QStringLiteral("Encerrar Mesa");
const QString ImprimirTitle = QStringLiteral("Imprimir Nota");

Outcome printFailure(const QString& why = {})
{
    return Outcome::refused(
        Notice::Kind::Information,
        Printers::explained(QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada"), why),
        QStringLiteral("Impossível Imprimir Nota"));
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

OrderSession::OrderSession(Database& db, const Clock& clock, int table, const UserContext& user,
                           const HouseSettings& house)
    : m_db(db), m_clock(clock), m_user(user), m_house(house), m_tables(db), m_products(db), m_table(table),
      m_tableCode(zeroPadded(table, 3))
{
}

void OrderSession::load()
{
    m_waiters.clear();
    for (const WaiterRow& w : WaitersStore(m_db).named())
        m_waiters.append({zeroPadded(w.number, 2), w.name == QLatin1String("00") ? QStringLiteral("CASA") : w.name});
    m_groups = m_products.groupNames();
    m_catalogue.load(m_products.named());
    m_discount = Money();
    m_deductionEntry = false;
    readTable();
}

void OrderSession::reload()
{
    m_discount = Money();
    m_deductionEntry = false;
    readTable();
}

Outcome OrderSession::followStored()
{
    const std::optional<TableRow> row = m_tables.table(m_tableCode);
    if (!m_row.open) {
        Outcome o;
        if (row && row->open) {
            readTable();
            o.reread = true;
        }
        return o;
    }
    if (!row || !row->open || row->orderNumber != m_row.orderNumber)
        return *goneElsewhere(row);
    const std::vector<StoredLine> stored = storedLines(m_row.orderNumber);
    Outcome o;
    if (showsStored(stored, row->deduction) && row->waiter == m_row.waiter) {
        m_shownVersion = m_readVersion;
        return o;
    }
    const QString responsible = m_responsible;
    const bool typed = m_responsibleTyped;
    const bool changed = m_changed;
    const Money discount = m_discount;
    readTable();
    if (typed) {
        m_responsible = responsible;
        m_responsibleTyped = true;
        m_changed = changed;
    }
    m_discount = discount;
    computeBill();
    o.reread = true;
    return o;
}

void OrderSession::readTable()
{
    m_row = m_tables.table(m_tableCode).value_or(TableRow{});
    m_waiterCode.clear();
    m_waiterName.clear();
    m_lines.clear();
    m_deduction = Money();
    m_responsible.clear();
    m_needsResponsible = false;
    m_justOpened = false;
    m_changed = false;
    m_responsibleTyped = false;
    clearProduct();
    if (m_row.open) {
        bool numeric = false;
        const qint64 waiter = m_row.waiter.toLongLong(&numeric);
        m_waiterCode = numeric ? zeroPadded(waiter, 2) : m_row.waiter;
        // A slot emptied since the table was opened leaves the name blank.
        m_waiterName = numeric ? WaitersStore(m_db).name(waiter) : QString();
        takeLines(storedLines(m_row.orderNumber));
        // Read even before the first line, so a name given to a table
        // without items is not lost on the next visit.
        m_deduction = m_row.deduction;
        m_responsible = m_row.responsible.value_or(QString());
        m_needsResponsible = !m_lines.isEmpty() && !m_row.responsible;
    }
    computeBill();
}

std::vector<StoredLine> OrderSession::storedLines(const QString& order)
{
    m_readVersion = m_tables.fileVersion();
    return m_tables.lines(order);
}

void OrderSession::takeLines(const std::vector<StoredLine>& stored)
{
    m_shownVersion = m_readVersion;
    m_lines.clear();
    for (const StoredLine& l : stored)
        m_lines.append(OrderLine{l.code, l.description, l.quantity, linePrice(l.unitPrice), l.lineNumber});
}

ShownOrder OrderSession::shownOrder() const
{
    ShownOrder shown{m_row.open ? m_row.orderNumber : QString(), {}, m_deduction};
    shown.lines.reserve(size_t(m_lines.count()));
    for (int n = 1; n <= m_lines.count(); ++n) {
        const OrderLine& l = m_lines.line(n);
        StoredLine s;
        s.code = l.code;
        s.description = l.description;
        s.quantity = l.quantity;
        s.unitPrice = l.unitPrice;
        shown.lines.push_back(s);
    }
    return shown;
}

bool OrderSession::showsAsStored(const RecordingBasis& basis) const
{
    const qint64 last = m_lines.lastLineNumber();
    // The stored total is the sum of the stored lines: a line changed or
    // taken away elsewhere changes it.
    if (last != basis.lastLine || !basis.table || m_lines.subTotal() != basis.table->total)
        return false;
    if (!basis.line)
        return true;
    const int shown = m_lines.find(basis.line->code);
    if (shown == 0)
        return false;
    const OrderLine& l = m_lines.line(shown);
    return l.quantity == basis.line->quantity && l.unitPrice == linePrice(basis.line->unitPrice) &&
           l.lineNumber == basis.line->lineNumber;
}

bool OrderSession::showsStored(const std::vector<StoredLine>& stored, Money deduction) const
{
    return shownOrder().shows(stored, deduction);
}

std::optional<Outcome> OrderSession::goneElsewhere(const std::optional<TableRow>& held)
{
    if (held && held->open && m_row.open && held->orderNumber == m_row.orderNumber)
        return std::nullopt;
    readTable();
    return Outcome::gone(QStringLiteral("A mesa ") + m_tableCode +
                             QStringLiteral(" foi encerrada ou transferida em outro terminal."),
                         QStringLiteral("Mesa Alterada"));
}

Outcome OrderSession::changedElsewhere(const QString& title)
{
    const QString number = m_row.orderNumber;
    readTable();
    Outcome o = Outcome::refused(Notice::Kind::Information,
                                 QStringLiteral("O pedido ") + number +
                                     QStringLiteral(" foi alterado em outro terminal. A mesa mostra agora o pedido "
                                                    "como ele está; confira e repita a operação."),
                                 title);
    o.reread = true;
    return o;
}

void OrderSession::computeBill()
{
    const Bill::TakenOff fit = Bill::fitted(billWith(Money(), Money()).total, m_deduction, m_discount);
    m_deduction = fit.deduction;
    m_discount = fit.discount;
    m_bill = billWith(m_deduction, m_discount);
}

Bill OrderSession::billWith(Money discount) const { return billWith(m_deduction, discount); }

Bill OrderSession::billWith(Money deduction, Money discount, std::optional<Money> subTotal) const
{
    bool numeric = false;
    const int waiter = m_waiterCode.toInt(&numeric);
    return Bill::compute(m_lines.count(), subTotal.value_or(m_lines.subTotal()), numeric ? waiter : 0,
                         m_house.servicePercent(), m_house.cover(), deduction, discount);
}

Money OrderSession::deductionFor(Money subTotal, Money deduction) const
{
    return Bill::fitted(billWith(Money(), Money(), subTotal).total, deduction, Money()).deduction;
}

std::optional<Notice> OrderSession::cutNotice(Money deductionBefore, Money discountBefore) const
{
    QStringList cut;
    QString title;
    if (m_deduction.rounded(2) < deductionBefore.rounded(2)) {
        cut << QStringLiteral("O Valor a abater foi reduzido para ") + Format::money(m_deduction) +
                   QStringLiteral(": não pode ser superior ao valor Total da Conta.");
        title = AbaterTitle;
    }
    if (m_discount.rounded(2) < discountBefore.rounded(2)) {
        cut << QStringLiteral("O Desconto foi reduzido para ") + Format::money(m_discount) +
                   QStringLiteral(": não pode ser superior ao valor Total da Conta.");
        if (title.isEmpty())
            title = QStringLiteral("Desconto");
    }
    if (cut.isEmpty())
        return std::nullopt;
    return Notice{Notice::Kind::Information, cut.join(QLatin1Char('\n')), title};
}

QList<Waiter> OrderSession::waiterList() const
{
    QList<Waiter> list{{QStringLiteral("00"), QStringLiteral("CASA")}};
    for (const Waiter& w : m_waiters)
        if (w.code != QLatin1String("00") && list.size() < ListedWaiters)
            list.append(w);
    return list;
}

QString OrderSession::waiterNameFor(const QString& code) const
{
    if (code.size() != 2)
        return {};
    for (const Waiter& w : waiterList())
        if (w.code == code)
            return w.name;
    return {};
}

Outcome OrderSession::openWithWaiter(const QString& typed)
{
    m_justOpened = false;
    if (typed.trimmed().isEmpty())
        return Outcome::nothing();
    const QString code = zeroPadded(typed.trimmed().toLongLong(), 2);
    const QString name = waiterNameFor(code);
    if (name.isEmpty()) {
        Outcome o = Outcome::refused(Notice::Kind::Information,
                                     QStringLiteral("Não há um garçom cadastrado com o código ") + code +
                                         QStringLiteral("."),
                                     QStringLiteral("Seleção de Garçom"));
        o.boxText = QString();
        return o;
    }
    if (m_row.open) {
        Outcome o = Outcome::nothing();
        o.boxText = code;
        return o;
    }
    const QDate today = m_clock.today();
    const QTime now = m_clock.now();
    const std::optional<QString> number = m_tables.openTable(m_tableCode, code.toLongLong(), today, now);
    if (!number) {
        // Opened meanwhile by another screen: show it as it is now.
        readTable();
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("A mesa ") + m_tableCode + QStringLiteral(" já está aberta."),
                                QStringLiteral("Seleção de Garçom"));
    }
    m_row.open = true;
    m_row.orderNumber = *number;
    m_row.waiter = QString::number(code.toLongLong());
    m_row.openedOn = today;
    m_row.openedAt = now;
    m_waiterCode = code;
    m_waiterName = name;
    m_lines.clear();
    m_justOpened = true;
    computeBill();
    Outcome o;
    o.boxText = code;
    return o;
}

void OrderSession::setResponsible(const QString& typed)
{
    m_needsResponsible = false;
    const QString name = UpperCase(typed);
    if (name == m_responsible)
        return;
    m_responsible = name;
    m_changed = true;
    m_responsibleTyped = true;
}

Outcome OrderSession::chooseProduct(const QString& code, int group)
{
    clearProduct();
    if (code.size() != 3)
        return Outcome::cleared();
    const CatalogueEntry* entry = m_catalogue.find(group, code);
    if (!entry)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Não há um produto cadastrado com o código ") + code + QStringLiteral("."),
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
        return Outcome::refused(Notice::Kind::Warning, QStringLiteral("Nenhum produto informado, Confira"), AgenteInterno);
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
        return Outcome::refused(Notice::Kind::Warning, QStringLiteral("Quantidade não informada, Confira"), AgenteInterno);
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
        storedLine = OrderLine{code, QString(), stored->quantity, linePrice(stored->unitPrice), stored->lineNumber};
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
        throw DbError(DbError::BadValue, QStringLiteral("O produto ") + code + QStringLiteral(" não existe mais"));
    std::optional<QString> boxText;
    if (stored && stored->quantity + quantity < 0) {
        quantity = -stored->quantity;
        boxText = QString::number(quantity);
    }

    m_products.sell(code, *basis.digit, quantity, today, now, basis.daySold);
    // A name typed here wins; else the one stored (another terminal's) stays.
    const QString responsible =
        m_responsibleTyped || !held->responsible ? m_responsible : *held->responsible;
    m_tables.addToLine(order, stored, code, quantity, price, responsible);
    // The stored total is the sum of the stored lines, held with the row; a
    // line already stored keeps its own price.
    const Money storedPrice = stored ? stored->unitPrice : price;
    const Money total = held->total + storedPrice * quantity;
    const Money deduction = deductionFor(total, held->deduction);
    m_tables.writeFigures(order, total, deduction, now, responsible);
    const bool removed = stored && stored->quantity + quantity <= 0;
    // The line recorded on, counted from 1; 0 for a line new at the end.
    const int shown = m_lines.find(code);
    int position = stored ? shown : 0;
    // Other terminals may have changed the order since this screen read it:
    // it reads it again, in this transaction. On the file nobody else wrote
    // when its version is the one the screen shows (its own commits leave it
    // as it is). On a server they are read again unless the stored order
    // ends on the line the screen ends on, totals what the screen totals and
    // holds this product's line as shown. Otherwise the lines change by this
    // recording alone.
    const std::optional<qint64> version = m_tables.fileVersion();
    const bool current = version ? version == m_shownVersion : showsAsStored(basis);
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

void OrderSession::storeBeforeRemoval() { store(); }

bool OrderSession::hasStoredLine(const QString& code)
{
    return m_row.open && m_tables.line(m_row.orderNumber, code).has_value();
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
    const auto stored = std::find_if(before.begin(), before.end(), [&](const StoredLine& l) { return l.code == code; });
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

Outcome OrderSession::enterDiscount(const QString& text)
{
    Outcome o;
    if (text.isEmpty() || text == QLatin1String(",")) {
        m_discount = Money();
    } else if (const std::optional<Money> typed = Format::parseMoney(text)) {
        // Held as the two decimals it shows, so showing it never changes it.
        m_discount = typed->rounded(2);
        if (billWith(Money()).total < m_discount) {
            m_discount = Money();
            o = Outcome::refused(Notice::Kind::Information,
                                 QStringLiteral("O Desconto não pode ser superior ao valor Total da Conta."),
                                 QStringLiteral("Desconto"));
        }
    } else {
        // A discount that is no number counts as none, so the bill keeps working.
        m_discount = Money();
        o = Outcome::refused(Notice::Kind::Information,
                             QStringLiteral("Ocorreram erros confira os dados digitados\n\n13 - Tipos incompatíveis"),
                             QStringLiteral("Aviso"));
    }
    computeBill();
    return o;
}

Outcome OrderSession::beginDeduction()
{
    // A free table shows the cover as its total, but nothing is stored for it
    // to deduct from: the first item would drop the deduction unseen.
    if (!m_row.open)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Não é possível Abater uma mesa Disponível."), AbaterTitle);
    if (m_bill.total.rounded(2).isZero())
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Não há o que Abater, o Total a Pagar é igual a 0,00."), AbaterTitle);
    if (!m_user.allows(Right::AbaterConta))
        return Outcome::denied();
    m_changed = true;
    m_deductionEntry = true;
    return {};
}

Outcome OrderSession::enterDeduction(const QString& text)
{
    if (text.isEmpty()) {
        Outcome o = Outcome::nothing();
        o.boxText = QStringLiteral("0,00");
        return o;
    }
    QString typed = text;
    typed.replace(QLatin1Char('.'), QLatin1Char(','));
    const Money amount = Format::parseMoneyCommaOrPoint(typed).value_or(Money()).rounded(2);
    Outcome o;
    Money accepted = amount;
    // Compared with the total shown, which still holds the deduction in force.
    if (m_bill.total < amount) {
        o = Outcome::refused(Notice::Kind::Information,
                             QStringLiteral("O Valor a abater não pode ser superior ao valor Total da Conta."),
                             AbaterTitle);
        accepted = Money();
    }
    o.boxText = Format::pattern(amount, Format::PlainPattern);
    if (m_row.open && !m_row.orderNumber.isEmpty()) {
        m_tables.writeDeduction(m_row.orderNumber, accepted);
        m_row.deduction = accepted;
    }
    m_deduction = accepted;
    m_deductionEntry = false;
    m_changed = true;
    computeBill();
    return o;
}

void OrderSession::store()
{
    // A free table has no order: its empty number would match every free row.
    if (!m_changed || !m_row.open || m_row.orderNumber.isEmpty())
        return;
    Transaction transaction(m_db);
    // Only this screen's own entries go in; the figures are the stored ones.
    const std::optional<TableRow> held = m_tables.holdTable(m_tableCode);
    if (!held || !held->open || held->orderNumber != m_row.orderNumber)
        return;
    m_tables.writeFigures(m_row.orderNumber, m_tables.storedTotal(m_row.orderNumber), held->deduction,
                          m_clock.now(), m_responsible);
    m_tables.writeResponsible(m_row.orderNumber, m_responsible);
    transaction.commit();
    m_changed = false;
}

Outcome OrderSession::checkClose() const
{
    if (!m_row.open)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Não é possível Encerrar uma mesa Disponível."),
                                EncerrarTitle);
    if (!m_user.allows(Right::EncerrarMesa))
        return Outcome::denied();
    return {};
}

CashRecord OrderSession::cashRecord() const
{
    CashRecord r;
    r.orderNumber = m_row.orderNumber;
    r.table = m_tableCode;
    r.waiter = m_waiterCode;
    r.user = m_user.userCode();
    // The amounts as the bill block shows them.
    r.consumption = m_bill.subTotal.rounded(2);
    r.service = m_bill.service.rounded(2);
    r.cover = m_bill.cover.rounded(2);
    r.openedOn = m_row.openedOn;
    r.openedAt = m_row.openedAt;
    r.closedOn = m_clock.today();
    r.closedAt = m_clock.now();
    return r;
}

Outcome OrderSession::close()
{
    if (!m_row.open)
        return checkClose();
    // The cash record, the freed number, the table and its lines land
    // together: a failure half-way must neither lose nor double the money.
    bool freed = false;
    {
        Transaction transaction(m_db);
        const std::optional<TableRow> held = m_tables.holdTable(m_tableCode);
        // The bill closed is the stored order: one changed elsewhere since it
        // was shown is shown again first.
        if (held && held->open && held->orderNumber == m_row.orderNumber &&
            !showsStored(storedLines(m_row.orderNumber), held->deduction))
            return changedElsewhere(EncerrarTitle);
        const CashRecord record = cashRecord();
        freed = m_tables.freeTable(m_tableCode, m_row.orderNumber);
        if (freed) {
            if (record.consumption.isZero())
                m_tables.freeNumber(m_row.orderNumber.toLongLong());
            else
                CashStore(m_db).add(record);
            m_tables.deleteLines(m_row.orderNumber);
            transaction.commit();
        }
    }
    if (!freed) {
        // Closed meanwhile by another screen: nothing was written.
        const QString number = m_row.orderNumber;
        readTable();
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("O pedido ") + number + QStringLiteral(" já foi encerrado."),
                                EncerrarTitle);
    }
    clearOrder();
    return {};
}

void OrderSession::clearOrder()
{
    m_row = TableRow{};
    m_row.table = m_tableCode;
    m_waiterCode.clear();
    m_waiterName.clear();
    m_lines.clear();
    m_deduction = Money();
    m_discount = Money();
    m_responsible.clear();
    m_needsResponsible = false;
    m_deductionEntry = false;
    m_justOpened = false;
    m_changed = false;
    clearProduct();
    computeBill();
}

Outcome OrderSession::checkPrint() const
{
    if (m_bill.items == 0)
        return Outcome::refused(Notice::Kind::Information, QStringLiteral("Não há itens a Imprimir."),
                                ImprimirTitle);
    QString why;
    if (!Printers::ready(QStringLiteral("Nota"), &why))
        return printFailure(why);
    if (!m_user.allows(Right::ImprimirNota))
        return Outcome::denied();
    return {};
}

BillFacts OrderSession::billFacts() const
{
    const Parameters& p = m_house.print();
    BillFacts f;
    f.businessName = p.businessName;
    f.address1 = p.address1;
    f.address2 = p.address2;
    f.phrase1 = p.phrase1;
    f.phrase2 = p.phrase2;
    f.supplier = p.supplier;
    f.supplierPhone = p.supplierPhone;
    f.leftMargin = p.leftMargin;
    f.blankLines = p.blankLines;
    // The figure is the whole part of the cover the bill charges.
    f.coverPercent = int(m_bill.cover.raw() / Money::Scale);
    f.orderNumber = m_row.orderNumber;
    f.tableCode = m_tableCode;
    f.waiterCode = m_waiterCode;
    f.waiterLabel = m_waiterName.isEmpty() ? QString() : QStringLiteral(" ") + m_waiterName;
    f.items = m_bill.items;
    f.responsible = m_responsible;
    f.date = m_clock.today();
    f.time = m_clock.now();
    for (int n = 1; n <= m_lines.count(); ++n)
        f.products.append({m_lines.line(n).text1(), m_lines.line(n).text2()});
    f.subTotal = Format::money(m_bill.subTotal);
    f.deduction = Format::money(m_bill.deduction);
    f.service = Format::money(m_bill.service);
    f.cover = Format::money(m_bill.cover);
    f.discount = Format::money(m_bill.discount);
    f.total = Format::money(m_bill.total);
    return f;
}

Outcome OrderSession::printBill()
{
    QString why;
    std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Nota"), &why);
    if (!printer)
        return printFailure(why);
    try {
        BillFacts facts = billFacts();
        // The products go in code order, sorted by the scratch table.
        NotaStore nota(m_db);
        {
            Transaction transaction(m_db);
            nota.clear();
            for (const auto& [text1, text2] : std::as_const(facts.products))
                nota.add({double(text1.left(3).toInt() + 1), StripAccents(text1), StripAccents(text2)});
            facts.products.clear();
            for (const NotaLine& l : nota.sorted())
                facts.products.append({l.line1, l.line2});
            transaction.commit();
        }
        const QList<BillLine> lines = BillLayout::lines(facts);
        // A margin pushes the widest lines past 48 columns: the paper must take them whole.
        for (const BillLine& line : lines) {
            int used = int(line.text.size());
            while (used > 0 && line.text.at(used - 1) == QLatin1Char(' '))
                --used;
            printer->fitColumns(used, line.points);
        }
        printer->setFontName(QStringLiteral("Courier new"));
        for (const BillLine& line : lines) {
            printer->setFontSize(line.points);
            if (line.text.isEmpty())
                printer->print({});
            else
                printer->print({line.text});
        }
        if (!printer->endDocument()) {
            printer->killDocument();
            return printFailure(printer->errorString());
        }
        try {
            Transaction transaction(m_db);
            m_tables.markPrinted(m_row.orderNumber);
            nota.clear();
            transaction.commit();
        } catch (const DbError& e) {
            // The paper is out already: cancelling it now would be a false word.
            return Outcome::refused(Notice::Kind::Warning,
                                    QStringLiteral("A nota foi impressa, mas não foi possível registrar a impressão "
                                                   "no banco de dados; a mesa continua como não impressa.\n\n") +
                                        e.numbered(),
                                    QStringLiteral("Imprimir Nota"));
        }
        m_row.printed = true;
        return {};
    } catch (const DbError&) {
        printer->killDocument();
        return printFailure();
    }
}

Outcome OrderSession::checkTransfer() const
{
    if (!m_row.open)
        return Outcome::refused(Notice::Kind::Information, QStringLiteral("Uma mesa Disponível não pode ser Transferida."),
                                QStringLiteral("Impossível Transferir Mesa"));
    if (!m_user.allows(Right::TransferirMesa))
        return Outcome::denied();
    return {};
}

TransferRequest OrderSession::transferRequest() const
{
    return TransferRequest{m_tableCode, QStringLiteral(" ") + m_waiterCode, m_bill.service, shownOrder()};
}
