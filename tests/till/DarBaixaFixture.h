#pragma once

#include "AppState.h"
#include "CashStore.h"
#include "Fields.h"
#include "Format.h"
#include "Query.h"
#include "TestEnvironment.h"
#include "TillSelection.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

// A started program with cash records in December 2026 and a window
// standing for the till, its list being every record closed from the
// 1st to the 20th.
struct DarBaixaFixture
{
    DarBaixaFixture() : env(std::make_unique<TestEnvironment>())
    {
        env->start();
        till.setObjectName(QStringLiteral("frmCaixa"));
        till.resize(400, 300);
        till.show();
        app().TillFilterClause = Sql(QStringLiteral("WHERE DataEncerramento BETWEEN ? AND ?"), {From, To});
    }

    static inline const QDate From{2026, 12, 1};
    static inline const QDate To{2026, 12, 20};

    // A record closed on day of December, its two statuses as given
    // (Null for the null text).
    void add(const QString& order, int day, const QString& waiterStatus, const QString& coverStatus,
             const QString& waiter = QStringLiteral("03"))
    {
        CashRecord r;
        r.orderNumber = order;
        r.table = QStringLiteral("012");
        r.waiter = waiter;
        r.user = QStringLiteral("00");
        r.consumption = Money::fromCents(10000);
        // Five listed make the 1.234,50 of selection().
        r.service = Money::fromCents(24690);
        r.cover = Money::fromCents(500);
        r.openedOn = r.closedOn = QDate(2026, 12, day);
        r.openedAt = QTime(19, 0);
        r.closedAt = QTime(21, 0);
        CashStore(app().Database).add(r);
        setStatus(order, Fld::StatusGarcom, waiterStatus);
        setStatus(order, Fld::StatusCover, coverStatus);
    }

    static void setStatus(const QString& order, const QString& field, const QString& status)
    {
        const SqlValue value = status == Null ? SqlValue() : SqlValue(status);
        app().Database.execute(
            Sql(QStringLiteral("UPDATE T_Caixa SET %1 = ? WHERE IdPedido = ?;").arg(field), {value, order}));
    }

    // "X-_?": the field of every record in order number order, "_" for the
    // empty text, "?" for Null.
    static QString statuses(const QString& field)
    {
        QString out;
        const Query q = app().Database.query(
            Sql(QStringLiteral("SELECT %1 AS S FROM T_Caixa ORDER BY IdPedido;").arg(field)));
        for (const QueryRow& r : q)
            out += r.isNull(QStringLiteral("S"))           ? QStringLiteral("?")
                   : r.text(QStringLiteral("S")).isEmpty() ? QStringLiteral("_")
                                                           : r.text(QStringLiteral("S"));
        return out;
    }

    // What the till would hand over for its list.
    TillSelection selection(const QString& waiter = QStringLiteral("03"), int count = 5) const
    {
        TillSelection s;
        s.from = From;
        s.to = To;
        s.waiter = waiter;
        s.commissionTotal = Money::fromCents(123450);
        s.coverTotal = Money::fromCents(2500);
        s.count = count;
        return s;
    }

    void setWaiterName(int number, const QString& name)
    {
        app().Database.execute(
            Sql(QStringLiteral("UPDATE T_Garcons SET Nome = ? WHERE IdGarcom = ?;"), {name, qint64(number)}));
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static inline const QString Null = QStringLiteral("<null>");

    std::unique_ptr<TestEnvironment> env;
    QWidget till;
    int repaints = 0;
};
