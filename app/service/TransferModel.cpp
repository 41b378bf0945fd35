#include "TransferModel.h"

#include "Preparation.h"
#include "Transaction.h"

#include "Bill.h"
#include "Format.h"
#include "OrderLines.h"
#include "TablesStore.h"
#include "Transaction.h"

namespace {

const QString RefusedTitle = QStringLiteral("Impossível Transferir Mesa");
const QString Title = QStringLiteral("Transferir Mesa");
constexpr int HighestTarget = 200;

qint64 leadingNumber(const QString& text)
{
    qint64 value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

QString normalisedTarget(const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    const qint64 value = leadingNumber(typed);
    if (value > HighestTarget)
        return QStringLiteral("200");
    if (value < 1)
        return QStringLiteral("001");
    if (typed.size() < 3)
        return Format::code(value, 3);
    return typed;
}

TransferModel::TransferModel(Database& db, const TransferRequest& request, int servicePercent,
                             MapRequests& requests, Audit audit)
    : m_db(db), m_servicePercent(servicePercent), m_requests(requests), m_audit(audit),
      m_sourceTable(Format::code(leadingNumber(request.sourceTable.trimmed()), 3)),
      m_sourceWaiter(Format::code(leadingNumber(request.sourceWaiter.trimmed()), 2)),
      m_sourceCommission(request.sourceCommission), m_shown(request.shown)
{
}

QString TransferModel::sourceCommissionText() const
{
    return Format::money(m_sourceCommission);
}

Outcome TransferModel::showTarget(const QString& typed)
{
    const QString number = normalisedTarget(typed);
    targetShortened();
    if (number.isEmpty())
        return Outcome::nothing();
    if (number == m_sourceTable) {
        Outcome refused = Outcome::refused(Notice::Kind::Information,
                                           QStringLiteral("A mesa ") + m_sourceTable +
                                               QStringLiteral(" não pode ser transferida p/ela mesma."),
                                           RefusedTitle);
        refused.boxText = QString();
        return refused;
    }
    const std::optional<TableRow> row = TablesStore(m_db).table(number);
    if (!row) {
        // The box takes up to 200; the map has fewer tables.
        Outcome refused = Outcome::refused(Notice::Kind::Information,
                                           QStringLiteral("A mesa ") + number +
                                               QStringLiteral(" não existe, escolha uma das mesas do mapa."),
                                           RefusedTitle);
        refused.boxText = number;
        return refused;
    }
    Target target;
    target.table = number;
    target.open = row->open && !row->orderNumber.isEmpty();
    if (target.open) {
        const qint64 waiter = leadingNumber(row->waiter);
        target.waiter = Format::code(waiter, 2);
        target.orderNumber = row->orderNumber;
        target.commission = Bill::serviceCharge(row->total, waiter, m_servicePercent);
        // As shown, two decimals; ties go to the target's waiter.
        m_chosen = m_sourceCommission.rounded(2) > target.commission.rounded(2) ? Side::Source : Side::Target;
    }
    m_target = target;
    Outcome done;
    done.boxText = number;
    return done;
}

void TransferModel::targetShortened()
{
    m_target.reset();
    m_chosen = Side::Source;
}

const QString& TransferModel::targetTable() const
{
    static const QString none;
    return m_target ? m_target->table : none;
}

QString TransferModel::targetWaiterText() const
{
    if (!m_target)
        return {};
    return m_target->open ? m_target->waiter : QStringLiteral("--");
}

QString TransferModel::targetCommissionText() const
{
    return m_target ? Format::money(m_target->commission) : QString();
}

bool TransferModel::optionsShown() const
{
    return targetOpen() && !sameWaiter();
}

bool TransferModel::sameWaiter() const
{
    return targetOpen() && m_target->waiter == m_sourceWaiter;
}

void TransferModel::choose(Side side)
{
    if (optionsShown())
        m_chosen = side;
}

qint64 TransferModel::chosenWaiter() const
{
    if (m_chosen == Side::Target && targetOpen())
        return leadingNumber(m_target->waiter);
    return leadingNumber(m_sourceWaiter);
}

Outcome TransferModel::checkConfirm(const QString& boxText)
{
    if (boxText.size() != 3)
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("Selecione uma mesa p/ser transferida."), RefusedTitle);
    if (!m_target || m_target->table != boxText) {
        Outcome shown = showTarget(boxText);
        if (!shown.done())
            return shown;
    }
    return {};
}

Notice TransferModel::question() const
{
    return {Notice::Kind::Question,
            QStringLiteral("Confirma a Transferência da Mesa ") + m_sourceTable +
                QStringLiteral(" p/a Mesa ") + targetTable() + QStringLiteral(",\ne o Garçom n.º ") +
                Format::code(chosenWaiter(), 2) + QStringLiteral("?"),
            Title};
}

Outcome TransferModel::transfer()
{
    m_targetReread = false;
    if (!m_target)
        return Outcome::nothing();
    const ShownTarget shownTarget{m_target->open, m_target->orderNumber, leadingNumber(m_target->waiter)};
    // What the stations had of a merged order stays theirs, and the trail
    // records the move, in the same transaction.
    Transaction transaction(m_db);
    const TransferResult result = TablesStore(m_db).transfer(
        m_sourceTable, m_target->table, chosenWaiter(), {&m_shown, &shownTarget, &OrderLines::mergeRefusal});
    const TransferDone done = result.done;
    if (done == TransferDone::Merged)
        Preparation::merged(m_db, m_shown.orderNumber, m_target->table);
    if (done == TransferDone::Moved || done == TransferDone::Merged)
        m_audit.record({done == TransferDone::Merged ? AuditAction::Merge : AuditAction::Transfer,
                        m_sourceTable,
                        m_shown.orderNumber,
                        {},
                        0,
                        {},
                        {},
                        QStringLiteral("para a mesa %1, garçom %2")
                            .arg(m_target->table, Format::code(chosenWaiter(), 2))});
    transaction.commit();
    if (done == TransferDone::TargetChanged) {
        const QString table = m_target->table;
        const Outcome shown = showTarget(table);
        m_targetReread = shown.done();
        if (!shown.done())
            return shown;
        return Outcome::refused(Notice::Kind::Information,
                                QStringLiteral("A Mesa ") + table +
                                    QStringLiteral(" foi alterada em outro terminal; nada foi transferido. "
                                                   "Confira a transferência e confirme de novo."),
                                RefusedTitle);
    }
    m_requests.refresh = true;
    if (done == TransferDone::LimitsBroken || done == TransferDone::ChangedElsewhere) {
        // Nothing moved: the map shows the source, to be opened and looked at again.
        m_requests.tableToSelect = int(leadingNumber(m_sourceTable));
        const QString text =
            done == TransferDone::LimitsBroken
                ? QStringLiteral("A Mesa ") + m_sourceTable +
                      QStringLiteral(" não pode ser juntada à Mesa ") + m_target->table +
                      QStringLiteral(", nada foi transferido; ") + result.refusal
                : QStringLiteral("O pedido ") + m_shown.orderNumber + QStringLiteral(" da Mesa ") +
                      m_sourceTable +
                      QStringLiteral(" foi alterado em outro terminal; a mesa não foi transferida. "
                                     "Abra a mesa, confira o pedido e repita a operação.");
        return Outcome::refused(Notice::Kind::Information, text, RefusedTitle);
    }
    m_requests.tableToSelect = int(leadingNumber(m_target->table));
    return {};
}
