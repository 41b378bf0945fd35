/*
 * Checks TillStore::productSales against a slower SQL build of the same report. Each data row
 * starts from freshly written pseudo-random sales, runs the reference inside a transaction that is
 * rolled back, and then runs the real code on the same records. Both the report rows and the sales
 * left in T_Vendas1 must agree, because each build also deletes the sales of emptied product
 * slots. The reference therefore has to be read before its rollback and the real build run after
 * it.
 */
#include "CaixaFixture.h"
#include "Fields.h"
#include "ProductsStore.h"
#include "TillStore.h"
#include "Transaction.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

// The period contains 29 February, so the leap day is among the days summed.
const QDate First(2024, 2, 20);
const QDate Last(2024, 3, 10);
constexpr int Products = 60;

// The build as the till made it before it read the period once: a
// correlated sum per product over the period. Kept as the reference the
// rows must match.
void referenceBuild(Database& db, QDate from, QDate to, const Sql& condition)
{
    // Puts a condition between the start and the end of a statement. Its parameters go after those
    // of the head, because the "?" marks are filled by position.
    auto around = [](Sql head, const Sql& c, const QString& tail) {
        head.text += c.text + tail;
        head.params.insert(head.params.end(), c.params.begin(), c.params.end());
        return head;
    };
    Transaction transaction(db);
    db.execute(Sql("DELETE FROM T_Vendas2;"));
    // The condition only picks the emptied products. The outer DELETE has no date, so all sales of
    // such a product go, including those outside the period.
    db.execute(around(Sql(QStringLiteral("DELETE FROM T_Vendas1 WHERE IdProduto IN "
                                         "(SELECT IdProduto FROM T_Produtos WHERE Descricao = ?) "
                                         "AND IdProduto IN (SELECT IdProduto FROM T_Vendas1 "),
                          {ProductsStore::FreeSlot}),
                      condition, QStringLiteral(");")));
    // The condition decides which products appear and their first day, and the digit is the
    // smallest sold on that day. The quantity is summed over from to to, whatever else the
    // condition demands. With hours of 18:00 to 20:30, a product selling 1.5 at noon and 2 at
    // 19:00 is listed with 3.5.
    Sql insert =
        around(Sql(QStringLiteral("INSERT INTO T_Vendas2 (IdProduto, Digito, Descricao, Qtde) "
                                  "SELECT s.IdProduto, "
                                  "(SELECT MIN(f.Digito) FROM T_Vendas1 f WHERE f.IdProduto = s.IdProduto "
                                  "AND f.DataVenda = s.FirstDay), "
                                  "p.Descricao, "
                                  "(SELECT SUM(q.Qtde) FROM T_Vendas1 q WHERE q.IdProduto = s.IdProduto AND "
                                  "q.DataVenda BETWEEN ? AND ?) "
                                  "FROM (SELECT IdProduto, MIN(DataVenda) AS FirstDay FROM T_Vendas1 "),
                   {from, to}),
               condition,
               QStringLiteral(" GROUP BY IdProduto) s JOIN T_Produtos p ON p.IdProduto = s.IdProduto "
                              "WHERE p.Descricao <> ?;"));
    // The mark for the free slot is the last in the text, after those of the condition, so its
    // value has to be added last.
    insert.params.push_back(ProductsStore::FreeSlot);
    db.execute(insert);
    transaction.commit();
}

// Each record becomes one text with "|" between its columns. The order is that of the query, so a
// select used for comparing needs an ORDER BY.
QStringList rowsOf(Database& db, const QString& select)
{
    QStringList rows;
    for (const QueryRow& r : db.query(Sql(select))) {
        QStringList values;
        for (int c = 0; c < r.columnCount(); ++c)
            values << r.value(c).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// The product sales read from the period's rows once give, row for row,
// what the correlated build gave, and purge the same records.
class TestProductSales : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;

    // Three weeks of sales of 60 products whose group digit moves, some of
    // them in slots emptied since, first sold at any hour.
    void writeSales()
    {
        // The fixed seed repeats the same sales on each run, so a failing row can be reproduced.
        // Products 5, 18, 31, 44 and 57 are the emptied slots.
        std::mt19937 random(20240305);
        Transaction transaction(f->db());
        for (int p = 0; p < Products; ++p)
            f->product(Format::code(p, 3),
                       p % 13 == 5 ? ProductsStore::FreeSlot : QStringLiteral("PRODUTO %1").arg(p), p % 10);
        // Sales run from 30 days before the period to 5 days after it, so a sum that ignores the
        // dates would show. Quantities are halves from 0.5 to 3, which a double holds exactly, so
        // the totals can be compared as text.
        for (QDate day = First.addDays(-30); day <= Last.addDays(5); day = day.addDays(1))
            for (int p = 0; p < Products; ++p)
                if (random() % 3 == 0)
                    f->sale(Format::code(p, 3), day, QTime(9 + int(random() % 15), int(random() % 60)),
                            double(1 + random() % 6) / 2, int(random() % 10));
        transaction.commit();
    }

private slots:
    // The build under test deletes sales for good, so each data row needs a new fixture.
    void init()
    {
        f = std::make_unique<CaixaFixture>();
        writeSales();
    }
    void cleanup() { f.reset(); }

    void sameRowsAsTheCorrelatedBuild_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("three weeks") << First << Last << QString() << QString();
        QTest::newRow("one day") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QString() << QString();
        QTest::newRow("evenings") << First << Last << "18:00"
                                  << "20:30";
        QTest::newRow("one day's noon") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << "11:00"
                                        << "13:00";
        // The start lies after the end, so no sale matches and both builds must give an empty
        // list.
        QTest::newRow("hours selecting nothing") << First << Last << "20:00"
                                                 << "10:00";
        QTest::newRow("no sales") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << QString() << QString();
    }
    void sameRowsAsTheCorrelatedBuild()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, start);
        QFETCH(QString, end);
        std::optional<HourSpan> hours;
        if (!start.isEmpty())
            hours = HourSpan{QTime::fromString(start, QStringLiteral("HH:mm")),
                             QTime::fromString(end, QStringLiteral("HH:mm"))};
        const Sql condition = TillStore::salesCondition(from, to, hours);
        const QString listed = QStringLiteral("SELECT IdProduto, Digito, Descricao, Qtde FROM T_Vendas2 "
                                              "ORDER BY IdProduto;");
        const QString kept = QStringLiteral("SELECT DataVenda, IdProduto, Digito, Qtde FROM T_Vendas1 "
                                            "ORDER BY DataVenda, IdProduto;");

        Database& db = f->db();
        QStringList expected, expectedKept;
        {
            // The reference's purge is undone so that both start from the same rows.
            Transaction undone(db);
            // This build commits its own transaction inside the outer one, which is never
            // committed and is rolled back at the end of the block. Both lists have to be read
            // before that.
            referenceBuild(db, from, to, condition);
            expected = rowsOf(db, listed);
            expectedKept = rowsOf(db, kept);
        }
        // An empty T_Vendas2 shows that the rollback took the reference's rows away.
        QCOMPARE(f->count(Tbl::T_Vendas2), 0);
        std::vector<ProductSale> sales = TillStore(db).productSales(from, to, condition);
        // Sorting by code matches the ORDER BY IdProduto of the expected rows, so the order in
        // which productSales returns them does not matter.
        std::sort(sales.begin(), sales.end(),
                  [](const ProductSale& a, const ProductSale& b) { return a.code < b.code; });
        // The values are written in the form rowsOf gives, with the units passed through QVariant
        // so that a number reads the same on both sides.
        QStringList got;
        for (const ProductSale& s : sales)
            got << QStringList{s.code, QString::number(s.digit), s.description, QVariant(s.units).toString()}
                       .join(QLatin1Char('|'));
        QCOMPARE(got, expected);
        QCOMPARE(rowsOf(db, kept), expectedKept);
        // Two empty lists would also be equal, so the 2024 rows without hours must list more than
        // 10 products. The other rows may rightly be short or empty.
        if (from.year() == 2024 && start.isEmpty())
            QVERIFY(expected.size() > 10);
    }
};

QTEST_MAIN(TestProductSales)
#include "tst_productsales.moc"
