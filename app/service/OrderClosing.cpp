// Ending with a table's order: closing it into the cash record, printing
// its bill, handing it to the transfer.
#include "OrderSession.h"

#include "AppState.h"
#include "BillReceipt.h"
#include "Clock.h"
#include "Code.h"
#include "Database.h"
#include "DbError.h"
#include "Format.h"
#include "NotaStore.h"
#include "Pix.h"
#include "PixStore.h"
#include "Rights.h"
#include "TextFunctions.h"
#include "Transaction.h"
#include "printer/Printers.h"
#include "printer/QrCode.h"

namespace {

const QString EncerrarTitle = QStringLiteral("Encerrar Mesa");
const QString ImprimirTitle = QStringLiteral("Imprimir Nota");
// Near 0.9 mm a module: a phone reads the code off a receipt at arm's length.
constexpr int QrModuleTwips = 50;

Outcome printFailure(const QString& why = {})
{
    return Outcome::refused(
        Notice::Kind::Information,
        Printers::explained(QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada"),
                            why),
        QStringLiteral("Impossível Imprimir Nota"));
}

} // namespace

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

Notice OrderSession::closeQuestion() const
{
    return {Notice::Kind::Question,
            QStringLiteral("Deseja realmente Encerrar a Mesa ") + m_tableCode + QStringLiteral("?"),
            EncerrarTitle};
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

Money OrderSession::amountDue() const
{
    // An order that consumed nothing leaves no cash record to pay against.
    if (!m_row.open || m_bill.subTotal.rounded(2).isZero())
        return Money();
    return m_bill.total.rounded(2);
}

Outcome OrderSession::close()
{
    const Money due = amountDue();
    if (due.isZero())
        return close({});
    return close({Payment{PaymentType::Cash, due, Money()}});
}

Outcome OrderSession::close(const std::vector<Payment>& payments)
{
    if (!m_row.open)
        return checkClose();
    if (settledBy(payments) < amountDue())
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Os pagamentos não cobrem o total a pagar."), EncerrarTitle);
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
            else {
                CashStore(m_db).add(record);
                PaymentsStore(m_db).add(record.orderNumber, payments, record.closedOn, record.closedAt);
            }
            audit(closingEvent());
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

AuditEvent OrderSession::closingEvent() const
{
    return {AuditAction::Closing,
            {},
            {},
            {},
            0,
            m_bill.subTotal.rounded(2),
            m_bill.total.rounded(2),
            QStringLiteral("serviço %1, couvert %2, abatimento %3, desconto %4")
                .arg(Format::money(m_bill.service), Format::money(m_bill.cover),
                     Format::money(m_bill.deduction), Format::money(m_bill.discount))};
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
    if (!BillReceipt::target(m_house.configuration()) && !Printers::ready(QStringLiteral("Nota"), &why))
        return printFailure(why);
    if (!m_user.allows(Right::ImprimirNota))
        return Outcome::denied();
    return {};
}

Notice OrderSession::printQuestion() const
{
    return {Notice::Kind::Question, QStringLiteral("Deseja realmente Imprimir a Nota?"), ImprimirTitle};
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
    const std::optional<ReceiptTarget> receiptPrinter = BillReceipt::target(m_house.configuration());
    std::unique_ptr<Printer> printer;
    if (!receiptPrinter) {
        printer = Printers::open(QStringLiteral("Nota"), &why);
        if (!printer)
            return printFailure(why);
    }
    try {
        BillFacts facts = billFacts();
        const PixReceiver pix = PixStore(m_db).read();
        facts.pixPayload = Pix::forBill(pix.key, pix.name, pix.city, m_bill.total, m_row.orderNumber);
        // The products go in code order, sorted by the scratch table on
        // each product's slot, numbered from 1 as T_Produtos numbers them.
        NotaStore nota(m_db);
        {
            Transaction transaction(m_db);
            nota.clear();
            for (int n = 1; n <= m_lines.count(); ++n) {
                const OrderLine& line = m_lines.line(n);
                const double slot = line.code.toInt() + 1;
                nota.add({slot, StripAccents(line.text1()), StripAccents(line.text2())});
            }
            facts.products.clear();
            for (const NotaLine& l : nota.sorted())
                facts.products.append({l.line1, l.line2});
            transaction.commit();
        }
        const QList<BillLine> lines = BillLayout::lines(facts);
        if (receiptPrinter) {
            if (!sendRaw(*receiptPrinter, BillReceipt::bytes(lines), why))
                return printFailure(why);
            return markPrinted();
        }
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
            if (!line.qr.isEmpty()) {
                // Under the bill's columns, not the middle of a wide sheet.
                const int width = printer->textWidth(QString(BillLayout::Columns, QLatin1Char('M')));
                if (const std::optional<QrMatrix> code = QrCode::encode(line.qr.toLatin1()))
                    QrCode::print(*printer, *code, QrModuleTwips, width);
            } else if (line.text.isEmpty())
                printer->print({});
            else
                printer->print({line.text});
        }
        if (!printer->endDocument()) {
            printer->killDocument();
            return printFailure(printer->errorString());
        }
        return markPrinted();
    } catch (const DbError&) {
        if (printer)
            printer->killDocument();
        return printFailure();
    }
}

Outcome OrderSession::markPrinted()
{
    try {
        Transaction transaction(m_db);
        const std::optional<TableRow> held = m_tables.holdTable(m_tableCode);
        const bool again = held ? held->printed : m_row.printed;
        m_tables.markPrinted(m_row.orderNumber);
        audit({again ? AuditAction::BillReprinted : AuditAction::BillPrinted,
               {},
               {},
               {},
               0,
               m_bill.subTotal.rounded(2),
               m_bill.total.rounded(2),
               {}});
        NotaStore(m_db).clear();
        transaction.commit();
    } catch (const DbError& e) {
        // The paper is out already: cancelling it now would be a false word.
        return Outcome::refused(
            Notice::Kind::Warning,
            QStringLiteral("A nota foi impressa, mas não foi possível registrar a impressão "
                           "no banco de dados; a mesa continua como não impressa.\n\n") +
                e.numbered(),
            QStringLiteral("Imprimir Nota"));
    }
    m_row.printed = true;
    return {};
}

Outcome OrderSession::checkTransfer() const
{
    if (!m_row.open)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Uma mesa Disponível não pode ser Transferida."),
                                QStringLiteral("Impossível Transferir Mesa"));
    if (!m_user.allows(Right::TransferirMesa))
        return Outcome::denied();
    return {};
}

Notice OrderSession::transferQuestion() const
{
    return {Notice::Kind::Question,
            QStringLiteral("Deseja realmente Transferir a Mesa ") + m_tableCode + QStringLiteral("?"),
            QStringLiteral("Transferir Mesa")};
}

TransferRequest OrderSession::transferRequest() const
{
    return TransferRequest{m_tableCode, QStringLiteral(" ") + m_waiterCode, m_bill.service, shownOrder()};
}
