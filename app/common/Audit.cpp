#include "Audit.h"

#include "Clock.h"
#include "Context.h"

#include <QDateTime>
#include <QSysInfo>

namespace AuditAction {

const QStringList& all()
{
    static const QStringList actions = {TakenBack,     LineRemoved, TypedPrice,   Discount, Deduction,
                                        Responsible,   Closing,     Transfer,     Merge,    BillPrinted,
                                        BillReprinted, CashDeleted, SalesDeleted, WriteOff, Stock,
                                        Price,         UserCreated, UserDeleted,  Rights,   Password,
                                        LoginRefused,  Lockout,     Parameters,   Backup,   Restore};
    return actions;
}

bool takesBack(const QString& action)
{
    return action == TakenBack || action == LineRemoved;
}

bool discounts(const QString& action)
{
    return action == Discount || action == Deduction;
}

} // namespace AuditAction

Audit::Audit(Database& db, const Clock& clock, const UserContext& user)
    : m_db(db), m_clock(clock), m_user(user)
{
}

QString Audit::terminal()
{
    static const QString host = QSysInfo::machineHostName();
    return host;
}

AuditRow Audit::record(const AuditEvent& e) const
{
    AuditRow row;
    row.date = m_clock.today();
    row.time = m_clock.now();
    const QDateTime utc = QDateTime(row.date, row.time).toUTC();
    row.utcDate = utc.date();
    row.utcTime = utc.time();
    row.terminal = terminal();
    row.userCode = m_user.userCode();
    row.userName = m_user.userName();
    static_cast<AuditEvent&>(row) = e;
    return AuditStore(m_db).append(row);
}
