#pragma once

#include "AppState.h"
#include "CashStore.h"
#include "Format.h"
#include "Navigator.h"
#include "PaymentsStore.h"
#include "Query.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "TillModel.h"
#include "Typing.h"
#include "frmCaixa.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

// A started program on 5 March 2024 at 20:15 with helpers to write cash
// records, day sales and product slots, and to open the till screen over
// a window standing for the table map.
struct CaixaFixture
{
    static inline const QDate Today{2024, 3, 5};

    CaixaFixture() : env(std::make_unique<TestEnvironment>())
    {
        env->start();
        env->clock.date = Today;
        env->clock.time = QTime(20, 15, 0);
        registerTillScreens();
        map.setObjectName(QStringLiteral("frmPrincipal"));
        map.resize(200, 100);
        map.show();
    }
    ~CaixaFixture()
    {
        if (screen)
            delete screen.data();
        env.reset();
    }

    Database& db() { return app().Database; }

    struct Cash
    {
        QString order = QStringLiteral("000001");
        QDate closedOn = Today;
        QTime closedAt = QTime(20, 0);
        QString waiter = QStringLiteral("03");
        QString waiterStatus = QStringLiteral("-");
        QString coverStatus = QStringLiteral("-");
        qint64 consumptionCents = 10000;
        qint64 commissionCents = 1000;
        qint64 coverCents = 0;
        QString table = QStringLiteral("012");
        QString user = QStringLiteral("--");
    };
    void cash(const Cash& c)
    {
        CashRecord r;
        r.orderNumber = c.order;
        r.table = c.table;
        r.waiter = c.waiter;
        r.user = c.user;
        r.consumption = Money::fromCents(c.consumptionCents);
        r.service = Money::fromCents(c.commissionCents);
        r.cover = Money::fromCents(c.coverCents);
        r.serviceStatus = c.waiterStatus;
        r.coverStatus = c.coverStatus;
        r.openedOn = c.closedOn;
        r.openedAt = c.closedAt.addSecs(-3600);
        r.closedOn = c.closedOn;
        r.closedAt = c.closedAt;
        CashStore(db()).add(r);
    }
    // The order's payments, as its closing writes them.
    void paid(const QString& order, const std::vector<Payment>& payments)
    {
        PaymentsStore(db()).add(order, payments, Today, QTime(20, 0));
    }
    int cashCount() { return int(db().scalar(Sql("SELECT COUNT(*) FROM T_Caixa;")).toLongLong()); }

    void product(const QString& code, const QString& description, int digit = 1)
    {
        db().execute(
            Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Digito = ? WHERE IdProduto = ?;"),
                {description, qint64(digit), code}));
    }
    // The day's sales record of a product, first sold at the time.
    void sale(const QString& code, QDate day, QTime first, double units, int digit = 1)
    {
        db().execute(
            Sql(QStringLiteral("INSERT INTO T_Vendas1 (DataVenda, Horavenda, IdProduto, Digito, Qtde) "
                               "VALUES (?, ?, ?, ?, ?);"),
                {day, first, code, qint64(digit), units}));
    }
    int count(const QString& table)
    {
        return int(db().scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(";")))
                       .toLongLong());
    }

    // Security on, user n logged in.
    void logIn(int n)
    {
        env->setUser(0, QStringLiteral("ADMIN"), QStringLiteral("x"), QStringLiteral("111111111111111"));
        if (n != 0)
            env->setUser(n, QStringLiteral("JOAO"), QStringLiteral("y"), QStringLiteral("111111111111111"));
        app().PasswordUserCount = n == 0 ? 1 : 2;
        app().CurrentUser = n;
    }

    frmCaixa* open()
    {
        map.setEnabled(false);
        screen = qobject_cast<frmCaixa*>(Navigator::open(Screen::Caixa, &map));
        if (!screen || !QTest::qWaitForWindowActive(screen))
            return nullptr;
        QCoreApplication::processEvents();
        return screen;
    }
    template <class W> W* find(const QString& name) { return screen ? screen->findChild<W*>(name) : nullptr; }

    std::unique_ptr<TestEnvironment> env;
    QWidget map;
    QPointer<frmCaixa> screen;
};
