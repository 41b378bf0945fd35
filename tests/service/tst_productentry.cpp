#include "Catalogue.h"
#include "ProductEntry.h"
#include "ProductsStore.h"

#include <QTest>

Q_DECLARE_METATYPE(ProductEntry::List)

namespace {

// Group 1 fills one page, group 3 two and group 5 three.
Catalogue sampleCatalogue()
{
    std::vector<ProductRow> rows;
    for (const auto& [digit, count] : {std::pair{1, 3}, std::pair{3, 30}, std::pair{5, 60}})
        for (int n = 0; n < count; ++n)
            rows.push_back({QStringLiteral("%1%2").arg(digit).arg(n, 2, 10, QLatin1Char('0')), digit,
                            QStringLiteral("PRODUTO %1").arg(n, 2, 10, QLatin1Char('0')),
                            Money::fromCents(100)});
    Catalogue catalogue;
    catalogue.load(rows);
    return catalogue;
}

} // namespace

class TestProductEntry : public QObject
{
    Q_OBJECT

private slots:
    // Each step is the box's text after a key, or "focus" (the box got it),
    // "up" or "down" (the arrow pad). What the last text decided is checked,
    // and where the pages stand at the end.
    void steps_data()
    {
        using List = ProductEntry::List;
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("dropsProduct");
        QTest::addColumn<List>("list");
        QTest::addColumn<bool>("pageMode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");

        QTest::newRow("the first digit lists its group")
            << QStringList{"focus", "3"} << true << List::Page << true << 3 << 1 << "Pág. 1 de 2";
        QTest::newRow("the second digit lists nothing new")
            << QStringList{"focus", "3", "30"} << true << List::Unchanged << true << 3 << 1 << "Pág. 1 de 2";
        QTest::newRow("a whole code keeps its product") << QStringList{"focus", "3", "30", "305"} << false
                                                        << List::Unchanged << true << 3 << 1 << "Pág. 1 de 2";
        QTest::newRow("back to one digit keeps the group")
            << QStringList{"focus", "3", "30", "3"} << true << List::Unchanged << true << 3 << 1
            << "Pág. 1 de 2";
        QTest::newRow("emptied goes back to the lines")
            << QStringList{"focus", "3", ""} << true << List::Lines << false << 3 << 1 << "";
        QTest::newRow("emptied, the next first digit picks again")
            << QStringList{"focus", "3", "", "5"} << true << List::Page << true << 5 << 1 << "Pág. 1 de 3";
        QTest::newRow("emptied before any digit")
            << QStringList{"focus", ""} << true << List::Unchanged << false << 0 << 1 << "";
        QTest::newRow("up turns to the next page")
            << QStringList{"focus", "5", "up"} << true << List::Page << true << 5 << 2 << "Pág. 2 de 3";
        QTest::newRow("past the last comes the first") << QStringList{"focus", "5", "up", "up", "up"} << true
                                                       << List::Page << true << 5 << 1 << "Pág. 1 de 3";
        QTest::newRow("before the first comes the last")
            << QStringList{"focus", "5", "down"} << true << List::Page << true << 5 << 3 << "Pág. 3 de 3";
        QTest::newRow("a one-page group stays on it")
            << QStringList{"focus", "1", "up"} << true << List::Page << true << 1 << 1 << "Pág. 1 de 1";
        QTest::newRow("a new group starts on its first page")
            << QStringList{"focus", "5", "up", "", "focus", "3"} << true << List::Page << true << 3 << 1
            << "Pág. 1 de 2";
    }

    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, dropsProduct);
        QFETCH(ProductEntry::List, list);
        QFETCH(bool, pageMode);
        QFETCH(int, group);
        QFETCH(int, page);
        QFETCH(QString, caption);
        const Catalogue catalogue = sampleCatalogue();
        ProductEntry entry(catalogue);
        ProductEntry::Typed last;
        for (const QString& step : std::as_const(steps)) {
            if (step == u"focus")
                entry.awaitDigit();
            else if (step == u"up" || step == u"down")
                entry.turn(step == u"up");
            else
                last = entry.typed(step);
        }
        QCOMPARE(last.dropsProduct, dropsProduct);
        QCOMPARE(last.list, list);
        QCOMPARE(entry.pageMode(), pageMode);
        QCOMPARE(entry.group(), group);
        QCOMPARE(entry.page(), page);
        QCOMPARE(entry.pageCaption(), caption);
    }

    // The product recorded last gives the group a code is looked up in
    // until a first digit picks another.
    void theRecordedGroupHoldsUntilADigitPicks()
    {
        const Catalogue catalogue = sampleCatalogue();
        ProductEntry entry(catalogue);
        entry.typed(QStringLiteral("5"));
        entry.setGroup(3);
        QCOMPARE(entry.group(), 3);
        entry.typed(QStringLiteral(""));
        entry.awaitDigit();
        entry.typed(QStringLiteral("1"));
        QCOMPARE(entry.group(), 1);
    }
};

QTEST_MAIN(TestProductEntry)
#include "tst_productentry.moc"
