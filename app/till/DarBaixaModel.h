#pragma once

#include "CashStore.h"
#include "CommissionReceipt.h"
#include "Context.h"
#include "Notice.h"
#include "SqlValue.h"
#include "TillSelection.h"

#include <QString>
#include <optional>

class Database;

// Why the till may not open the write-off now: a user other than the
// administrator with security on, or nothing listed. nullopt: it may.
std::optional<Notice> WriteOffRefusal(const TillSelection& selection, const UserContext& user);

// The write-off screen without widgets: which commission, which turn, the
// write-off itself over the records the till's condition selects, and the
// receipt for the till's total.
class DarBaixaModel
{
public:
    DarBaixaModel(Database& db, const TillSelection& selection, const Sql& where, const UserContext& user,
                  const HouseSettings& house);

    Commission commission() const { return m_commission; }
    void setCommission(Commission commission) { m_commission = commission; }
    WriteOffType type() const { return m_type; }
    void setType(WriteOffType type) { m_type = type; }

    // The till's list read anew: what the next write-off expects to meet.
    void setSelection(const TillSelection& selection);

    static Notice question();
    static QString title();

    // The message when the till's condition selects no record any more (a
    // write-off under "Não Pagas" leaves it so): there is nothing to ask.
    std::optional<Notice> nothingToWriteOff() const;
    // Turns the chosen status on every listed record, all or none; the
    // message when nothing was written. Refused when the records the
    // condition selects are no longer those listed, or are none.
    std::optional<Notice> WriteOffCommissions();

    // The receipt as it would be written now, for what the last write-off
    // turned (before one, the till's total): nullopt when the waiter typed
    // on the till has no slot. Raises DbError.
    std::optional<ReceiptFacts> receiptFacts() const;
    // Writes the receipt file in the data folder and starts the print
    // program there; the message when there is no printer or anything fails,
    // and then nothing is started.
    std::optional<Notice> PrintCommissionReceipt() const;

private:
    Database& m_db;
    const UserContext& m_user;
    const HouseSettings& m_house;
    TillSelection m_selection;
    // What the condition selected when last read: the till's list, then what
    // this screen's own write-off left.
    CashSelected m_expected;
    // What this screen's last write-off turned.
    std::optional<CashSelected> m_writtenOff;
    Sql m_where;
    Commission m_commission = Commission::Waiter;
    WriteOffType m_type = WriteOffType::Pay;
};
