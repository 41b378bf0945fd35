#include "OrderSession.h"

#include "Clock.h"
#include "Code.h"
#include "Database.h"
#include "DbError.h"
#include "Format.h"
#include "Rights.h"
#include "TextFunctions.h"
#include "Transaction.h"
#include "WaitersStore.h"

#include <algorithm>

namespace {

const QString AbaterTitle = QStringLiteral("Abater Conta");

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
        m_waiters.append(
            {zeroPadded(w.number, 2), w.name == QLatin1String("00") ? QStringLiteral("CASA") : w.name});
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
    m_readVersion = m_db.dataVersion();
    return m_tables.lines(order);
}

void OrderSession::takeLines(const std::vector<StoredLine>& stored)
{
    m_shownVersion = m_readVersion;
    m_lines.clear();
    for (const StoredLine& l : stored)
        m_lines.append(OrderLine::of(l));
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
    Outcome o =
        Outcome::refused(Notice::Kind::Information,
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

Bill OrderSession::billWith(Money discount) const
{
    return billWith(m_deduction, discount);
}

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

void OrderSession::audit(AuditEvent event) const
{
    event.table = m_tableCode;
    event.order = m_row.orderNumber;
    Audit(m_db, m_clock, m_user).record(event);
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

Outcome OrderSession::enterDiscount(const QString& text)
{
    const Money before = m_discount;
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
        o = Outcome::refused(
            Notice::Kind::Information,
            QStringLiteral("Ocorreram erros confira os dados digitados\n\n13 - Tipos incompatíveis"),
            QStringLiteral("Aviso"));
    }
    computeBill();
    if (m_discount != before && m_row.open)
        audit({AuditAction::Discount, {}, {}, {}, 0, before, m_discount, {}});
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
                                QStringLiteral("Não há o que Abater, o Total a Pagar é igual a 0,00."),
                                AbaterTitle);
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
        o = Outcome::refused(
            Notice::Kind::Information,
            QStringLiteral("O Valor a abater não pode ser superior ao valor Total da Conta."), AbaterTitle);
        accepted = Money();
    }
    o.boxText = Format::pattern(amount, Format::PlainPattern);
    if (m_row.open && !m_row.orderNumber.isEmpty()) {
        Transaction transaction(m_db);
        m_tables.writeDeduction(m_row.orderNumber, accepted);
        if (accepted != m_row.deduction)
            audit({AuditAction::Deduction, {}, {}, {}, 0, m_row.deduction, accepted, {}});
        transaction.commit();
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
    const QString storedName = held->responsible.value_or(QString());
    if (storedName != m_responsible)
        audit({AuditAction::Responsible,
               {},
               {},
               {},
               0,
               {},
               {},
               storedName + QStringLiteral(" → ") + m_responsible});
    transaction.commit();
    m_changed = false;
}
