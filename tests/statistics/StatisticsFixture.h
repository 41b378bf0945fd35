#pragma once

#include "AppState.h"
#include "Database.h"
#include "Format.h"
#include "Query.h"
#include "TablesStore.h"
#include "TestEnvironment.h"

#include <memory>

// A started program whose tables are opened with given figures.
struct StatisticsFixture
{
    StatisticsFixture() : env(std::make_unique<TestEnvironment>()) { env->start(); }

    // Opens the table with this consumption, opened on the day and last
    // ordered from at the time.
    // lastItemAt 00:00:00: no item yet.
    void openTable(int table, Money total, QDate openedOn, QTime lastItemAt, QTime openedAt = QTime(12, 0))
    {
        TablesStore store(app().Database);
        const QString order =
            store.openTable(Format::code(table, 3), 5, openedOn, openedAt).value_or(QString());
        store.writeFigures(order, total, Money(), lastItemAt, QString());
    }

    void setDifference(int table, const QString& text)
    {
        app().Database.execute(Sql(QStringLiteral("UPDATE T_Abertas SET Diferenca = ? WHERE IdMesa = ?;"),
                                   {text, Format::code(table, 3)}));
    }

    QString difference(int table)
    {
        const Query q = app().Database.query(Sql(
            QStringLiteral("SELECT Diferenca FROM T_Abertas WHERE IdMesa = ?;"), {Format::code(table, 3)}));
        return q[0].text(QStringLiteral("Diferenca"));
    }

    std::unique_ptr<TestEnvironment> env;
};
