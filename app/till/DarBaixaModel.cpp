#include "DarBaixaModel.h"

#include "Audit.h"
#include "DbError.h"
#include "Format.h"
#include "Platform.h"
#include "Rights.h"
#include "Transaction.h"
#include "WaitersStore.h"
#include "printer/Printers.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString RefusedTitle = QStringLiteral("Impossível Dar Baixa");

Notice printFailure(const QString& why = {})
{
    return {
        Notice::Kind::Information,
        Printers::explained(QStringLiteral("Não há impressora instalada, ou a mesma não está pronta."), why),
        QStringLiteral("Impossível Imprimir Nota")};
}

} // namespace

std::optional<Notice> WriteOffRefusal(const TillSelection& selection, const UserContext& user)
{
    if (!user.administrator())
        return Notice(Notice::Kind::Information,
                      QStringLiteral("Só o Administrador pode dar baixa nas comissões."), RefusedTitle);
    if (selection.count == 0)
        return Notice(Notice::Kind::Information,
                      QStringLiteral("Não há comissões selecionadas para Dar Baixa."), RefusedTitle);
    return std::nullopt;
}

DarBaixaModel::DarBaixaModel(Database& db, const TillSelection& selection, const Sql& where,
                             const UserContext& user, const HouseSettings& house)
    : m_db(db), m_user(user), m_house(house), m_where(where)
{
    setSelection(selection);
}

void DarBaixaModel::setSelection(const TillSelection& selection)
{
    m_selection = selection;
    m_expected = {selection.count, selection.commissionTotal, selection.coverTotal};
}

Notice DarBaixaModel::question()
{
    return {Notice::Kind::Question, QStringLiteral("Deseja realmente Dar Baixa nas comissões selecionadas?"),
            title()};
}

QString DarBaixaModel::title()
{
    return QStringLiteral("Dar Baixa nas Comissões");
}

std::optional<Notice> DarBaixaModel::nothingToWriteOff() const
{
    if (m_expected.count > 0)
        return std::nullopt;
    return Notice(Notice::Kind::Information,
                  QStringLiteral("A condição do caixa não seleciona mais nenhum registro, não há comissões a "
                                 "dar baixa. Nenhuma comissão foi alterada."),
                  RefusedTitle);
}

std::optional<Notice> DarBaixaModel::WriteOffCommissions()
{
    if (std::optional<Notice> refused = WriteOffRefusal(m_selection, m_user))
        return refused;
    if (std::optional<Notice> nothing = nothingToWriteOff())
        return nothing;
    try {
        const CashSelected turning = m_expected;
        Transaction transaction(m_db);
        const CashWriteOff done =
            CashStore(m_db).writeOffCommissions(m_where, m_commission, m_type, m_expected);
        if (!done.refused && done.changed > 0)
            Audit(m_db, Platform::clock(), m_user)
                .record({AuditAction::WriteOff,
                         {},
                         {},
                         {},
                         done.changed,
                         {},
                         m_commission == Commission::Waiter ? turning.commission : turning.cover,
                         (m_commission == Commission::Waiter ? QStringLiteral("garçom ") + m_selection.waiter
                                                             : QStringLiteral("couvert")) +
                             (m_type == WriteOffType::Pay     ? QStringLiteral(", pagas")
                              : m_type == WriteOffType::Unpay ? QStringLiteral(", não pagas")
                                                              : QStringLiteral(", invertidas"))});
        transaction.commit();
        if (done.refused)
            return Notice(
                Notice::Kind::Information,
                QStringLiteral("Os registros do caixa foram alterados em outro terminal depois que a "
                               "lista foi lida, nenhuma comissão foi alterada.\r\n\r\nConfira a "
                               "lista atualizada e dê baixa novamente."),
                title(), true);
        m_expected = done.selected;
        if (done.changed > 0)
            m_writtenOff = turning;
    } catch (const DbError& error) {
        return Notice(Notice::Kind::Information,
                      QStringLiteral("Ocorreram erros ao dar baixa nas comissões, nenhuma comissão foi "
                                     "alterada.\r\n\r\n") +
                          error.numbered(),
                      title());
    }
    return std::nullopt;
}

std::optional<ReceiptFacts> DarBaixaModel::receiptFacts() const
{
    ReceiptFacts f;
    if (m_commission == Commission::Waiter && !m_selection.waiter.isEmpty()) {
        const std::optional<QString> name = WaitersStore(m_db).slotName(m_selection.waiter.toLongLong());
        if (!name)
            return std::nullopt;
        f.waiterName = *name;
    }
    f.businessName = m_house.businessTitle();
    const Money commission = m_writtenOff ? m_writtenOff->commission : m_selection.commissionTotal;
    const Money cover = m_writtenOff ? m_writtenOff->cover : m_selection.coverTotal;
    f.amount = Format::money(m_commission == Commission::Waiter ? commission : cover);
    f.from = m_selection.from;
    f.to = m_selection.to;
    f.today = Platform::clock().today();
    f.leftMargin = m_house.print().leftMargin;
    f.blankLines = m_house.print().blankLines;
    return f;
}

std::optional<Notice> DarBaixaModel::PrintCommissionReceipt() const
{
    // The helper prints unwatched: a queue that cannot take the receipt is told here.
    QString why;
    if (!Printers::ready(QStringLiteral("Recibo"), &why))
        return printFailure(why);
    std::optional<ReceiptFacts> facts;
    try {
        facts = receiptFacts();
    } catch (const DbError&) {
        return printFailure();
    }
    if (!facts)
        return printFailure();
    const Config& config = m_house.configuration();
    QSaveFile file(config.receiptFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(Receipt::file(*facts)) < 0 || !file.commit())
        return printFailure();
    if (!Platform::shell().start(config.receiptPrintCommand, {}, QFileInfo(file.fileName()).absolutePath()))
        return printFailure();
    return std::nullopt;
}
