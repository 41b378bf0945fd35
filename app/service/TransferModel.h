#pragma once

#include "AppState.h"
#include "Audit.h"
#include "Money.h"
#include "OrderSession.h"

#include <QString>
#include <optional>

class Database;

// The transfer screen without widgets: the source table handed over by the
// table screen, the target typed by the user with its waiter and
// commission, which waiter serves the table afterwards, and the transfer
// itself through the tables store. Database failures arrive as DbError,
// nothing written.
class TransferModel
{
public:
    enum class Side
    {
        Source = 0,
        Target = 1
    };

    // requests: what the map is to do once the screen closes; audit
    // records the move in its transaction.
    TransferModel(Database& db, const TransferRequest& request, int servicePercent, MapRequests& requests,
                  Audit audit);

    // ---- The source -------------------------------------------------------
    const QString& sourceTable() const { return m_sourceTable; }   // "012"
    const QString& sourceWaiter() const { return m_sourceWaiter; } // "05"
    Money sourceCommission() const { return m_sourceCommission; }
    QString sourceCommissionText() const;

    // ---- The target -------------------------------------------------------
    // The target box reached three characters or was left holding text:
    // boxText gives the normalised number ("5" → "005", "000" → "001",
    // above 200 → "200"). The source's own number is refused and the box
    // emptied; a number with no table is refused and nothing is shown.
    Outcome showTarget(const QString& typed);
    // The box went below three characters: the target is forgotten and the
    // source waiter chosen.
    void targetShortened();

    bool hasTarget() const { return m_target.has_value(); }
    const QString& targetTable() const;
    bool targetOpen() const { return m_target && m_target->open; }
    // "--" for a free target, its waiter as "0#" when open, empty when none.
    QString targetWaiterText() const;
    // "0,00" for a free target or the house, empty when none.
    QString targetCommissionText() const;
    Money targetCommission() const { return m_target ? m_target->commission : Money(); }

    // ---- The waiter --------------------------------------------------------
    // The two options show only when there is a choice to make.
    bool optionsShown() const;
    // Both codes blue: the same waiter serves both tables.
    bool sameWaiter() const;
    Side chosen() const { return m_chosen; }
    // A click on one option; ignored while there is nothing to choose.
    void choose(Side side);
    // The chosen waiter's number.
    qint64 chosenWaiter() const;

    // ---- Confirming --------------------------------------------------------
    // Why the box's text cannot be confirmed (not three characters, or a
    // target that is refused); done() when the question may be asked.
    Outcome checkConfirm(const QString& boxText);
    Notice question() const;
    // Moves the order in one transaction, then asks the map to re-read its
    // tables and select the target. Refused, nothing moved, when the source's
    // order changed on another terminal since the table screen read it; the
    // map then selects the source, to be opened and looked at again.
    // Refused too, nothing moved, when the target was opened, closed or
    // served anew elsewhere since it was shown: the target is then shown
    // as it is, and targetReread() tells the screen to ask again.
    Outcome transfer();
    bool targetReread() const { return m_targetReread; }

private:
    struct Target
    {
        QString table;
        bool open = false;
        QString waiter; // "0#"; empty when free
        QString orderNumber;
        Money commission;
    };

    Database& m_db;
    const int m_servicePercent;
    MapRequests& m_requests;
    Audit m_audit;
    QString m_sourceTable;
    QString m_sourceWaiter;
    Money m_sourceCommission;
    ShownOrder m_shown;
    std::optional<Target> m_target;
    Side m_chosen = Side::Source;
    bool m_targetReread = false;
};

// The target box's normalisation, alone: empty stays empty.
QString normalisedTarget(const QString& typed);
