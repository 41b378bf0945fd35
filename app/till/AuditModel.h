#pragma once

#include "AuditStore.h"
#include "Context.h"
#include "Notice.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Clock;
class Database;

// The audit screen without widgets: the filters (period, hours, user,
// table, action), the rows they select and, per user, what was taken back
// and what was given off bills. For the administrator alone.
class AuditModel
{
public:
    enum Column
    {
        Sequence,
        When,
        User,
        Action,
        Table,
        Order,
        Product,
        Quantity,
        Before,
        After,
        Text,
        Terminal,
        Columns
    };

    // Per user of the listed rows, in the order each first appears.
    struct UserTotals
    {
        QString code;
        QString name;
        Money takenBack;
        Money discounted;
    };

    AuditModel(Database& db, const Clock& clock, const UserContext& user);

    // Why the screen may not open: only the administrator reads the trail.
    static std::optional<Notice> refusal(const UserContext& user);

    // Today, no hours, no codes, every action; then the list.
    std::optional<Notice> open();

    QDate from() const { return m_filter.from; }
    QDate to() const { return m_filter.to; }
    void setPeriod(QDate from, QDate to);
    // "HH:mm" boxes: both empty, or equal, limit nothing; one that is no
    // time refuses the refresh.
    void setHours(const QString& from, const QString& to);
    // Two digits of a user, three of a table; empty limits nothing.
    void setUser(const QString& code);
    void setTable(const QString& code);
    // One of AuditAction::all(); empty for every action.
    void setAction(const QString& action);
    static QStringList actions();

    // Reads the rows and totals again; the refusal or failure to show.
    std::optional<Notice> refresh();

    static QString heading(int column);
    int rowCount() const { return int(m_rows.size()); }
    const AuditRow& row(int r) const { return m_rows[size_t(r)]; }
    QString text(int r, int column) const;
    const std::vector<UserTotals>& totals() const { return m_totals; }
    // "Registro de Auditoria de 05/03/2026" or "... de A até B".
    QString caption() const;

private:
    Database& m_db;
    const Clock& m_clock;
    const UserContext& m_user;
    AuditFilter m_filter;
    QString m_fromHour;
    QString m_toHour;
    std::vector<AuditRow> m_rows;
    std::vector<UserTotals> m_totals;
};
