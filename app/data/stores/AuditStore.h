#pragma once

#include "Money.h"
#include "SqlValue.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class Database;
class QueryRow;

// What an action says of itself; who, where and when are the Audit's.
struct AuditEvent
{
    QString action;
    QString table;
    QString order;
    QString product;
    qint64 quantity = 0;
    Money before;
    Money after;
    QString text;
};

// One row of the audit trail, T_Auditoria. Amounts not used by an action
// stay at zero; a code not used stays empty.
struct AuditRow : AuditEvent
{
    qint64 sequence = 0; // from 1, without gaps
    QDate utcDate;
    QTime utcTime;
    QDate date; // local
    QTime time;
    QString terminal;
    QString userCode; // two digits, "--" with security off
    QString userName;
    QString chain; // 64 lowercase hex digits

    // The row's fields in their fixed order, each as its UTF-8 byte count,
    // ":" and the bytes; numbers in decimal, money in ten-thousandths.
    QByteArray encoded() const;
    // SHA-256 over previous (64 hex digits) and encoded(), in lowercase hex.
    QString chainAfter(const QString& previous) const;
    static AuditRow of(const QueryRow& row);
};

// What walking the chain found.
struct AuditCheck
{
    bool intact = true;
    qint64 rows = 0;
    // The first sequence number that does not fit, and why.
    qint64 failedAt = 0;
    QString why;

    // "Registro de auditoria íntegro: 12 linhas", or the row that does not fit and why.
    QString text() const;
};

// The rows the audit screen lists: local date in the period and, when
// given, time of day within the hours on each day; each code or action
// only when given.
struct AuditFilter
{
    QDate from;
    QDate to;
    std::optional<QTime> fromHour;
    std::optional<QTime> toHour;
    QString user;
    QString table;
    QString action;
};

// The audit trail: rows are only ever added, each inside the transaction
// of the action it records, and chained so that a changed or missing row
// shows. The head row (T_AuditoriaTopo) is held while a row is added, so
// two terminals appending at once take turns and never fork the chain.
class AuditStore
{
public:
    // Before the first row.
    static inline const QString Origin = QString(64, QLatin1Char('0'));

    explicit AuditStore(Database& db) : m_db(db) {}

    // Numbers and chains row (sequence and chain are its own) after the
    // last one; in the caller's transaction, or one of its own.
    AuditRow append(AuditRow row);

    // Every row in sequence order, streamed.
    void each(const std::function<void(const AuditRow&)>& row);
    void rows(const AuditFilter& filter, const std::function<void(const AuditRow&)>& row);
    // Walks the whole chain against the head.
    AuditCheck verify();

private:
    // The head row before the first append, once, whichever terminal comes first.
    void makeHead();

    Database& m_db;
};
