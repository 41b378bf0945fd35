// What the table screen keeps from one opening to the next: its painted
// pictures and the catalogue's sort keys. Kept or not, it must show the same.
#include "Catalogue.h"
#include "MesaPictures.h"
#include "ProductsStore.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QTest>

namespace {

ProductRow product(const char* code, const char* description)
{
    const QString c = QString::fromLatin1(code);
    return {c, c.left(1).toInt(), QString::fromUtf8(description), Money::fromCents(100)};
}

QStringList codes(const Catalogue& catalogue, int digit)
{
    QStringList list;
    for (const CatalogueEntry& e : catalogue.entries(digit))
        list << e.code;
    return list;
}

} // namespace

class TestScreenCaches : public QObject
{
    Q_OBJECT
private slots:
    void picturesAreThoseFreshlyPainted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("height");
        for (int i = 0; i < 5; ++i)
            QTest::addRow("button %d", i) << "button" << i << 0;
        for (int i = 0; i < 4; ++i)
            QTest::addRow("arrow %d", i) << "arrow" << i << 0;
        QTest::newRow("strip 0") << "strip" << 0 << 300;
        QTest::newRow("strip 1") << "strip" << 1 << 300;
        QTest::newRow("strip 1, shorter") << "strip" << 1 << 120;
    }
    void picturesAreThoseFreshlyPainted()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(int, height);
        auto picture = [&]() {
            if (kind == QLatin1String("button"))
                return MesaPictures::button(index).toImage();
            if (kind == QLatin1String("arrow"))
                return MesaPictures::arrow(index).toImage();
            return MesaPictures::strip(index, height).toImage();
        };
        // Every other picture first, so that a key shared by two would show here.
        for (int i = 0; i < 5; ++i)
            MesaPictures::button(i);
        for (int i = 0; i < 4; ++i)
            MesaPictures::arrow(i);
        for (int h : {120, 300})
            for (int i = 0; i < 2; ++i)
                MesaPictures::strip(i, h);
        const QImage kept = picture();
        QPixmapCache::clear();
        const QImage fresh = picture();
        QCOMPARE(kept, fresh);
        if (kind == QLatin1String("strip"))
            QCOMPARE(fresh.height(), height);
    }

    void picturesDifferByWhatTheyShow()
    {
        QVERIFY(MesaPictures::button(0).toImage() != MesaPictures::button(1).toImage());
        QVERIFY(MesaPictures::arrow(0).toImage() != MesaPictures::arrow(1).toImage());
        // Up and "previous page" point the same way in other colours.
        QVERIFY(MesaPictures::arrow(1).toImage() != MesaPictures::arrow(3).toImage());
        QVERIFY(MesaPictures::strip(0, 300).toImage() != MesaPictures::strip(1, 300).toImage());
    }

    // A description renamed between two openings sorts by its new text.
    void catalogueSortsRenamedDescriptions()
    {
        std::vector<ProductRow> rows = {product("100", "CERVEJA LATA"), product("101", "ÁGUA"),
                                        product("102", "BATATA"), product("103", "agua de coco")};
        Catalogue catalogue;
        catalogue.load(rows);
        QCOMPARE(codes(catalogue, 1), (QStringList{"101", "103", "102", "100"}));
        rows[0].description = QStringLiteral("ABACAXI");
        rows[1].description = QStringLiteral("ZIMBRO");
        catalogue.load(rows);
        QCOMPARE(codes(catalogue, 1), (QStringList{"100", "103", "102", "101"}));
        // The first texts again, from the keys kept before.
        rows[0].description = QStringLiteral("CERVEJA LATA");
        rows[1].description = QStringLiteral("ÁGUA");
        catalogue.load(rows);
        QCOMPARE(codes(catalogue, 1), (QStringList{"101", "103", "102", "100"}));
    }

    // More texts than are kept: the order is still word order.
    void catalogueBeyondTheKeptKeys()
    {
        Catalogue catalogue;
        for (int round = 0; round < 6; ++round) {
            std::vector<ProductRow> rows;
            for (int n = 0; n < 1000; ++n)
                rows.push_back({QString::number(n).rightJustified(3, QLatin1Char('0')), n / 100,
                                QStringLiteral("P%1 %2").arg(round).arg(999 - n, 3, 10, QLatin1Char('0')),
                                Money::fromCents(100)});
            catalogue.load(rows);
            QCOMPARE(catalogue.entries(4).first().code, QStringLiteral("499"));
            QCOMPARE(catalogue.entries(4).last().code, QStringLiteral("400"));
        }
    }
};

QTEST_MAIN(TestScreenCaches)
#include "tst_screencaches.moc"
