#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "WordOrder.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

int sign(int n)
{
    return (n > 0) - (n < 0);
}

int collate(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return sign(compareWordsUtf8(x.constData(), int(x.size()), y.constData(), int(y.size())));
}

// Names as the screens hold them, and texts that test the edges of the key.
const QStringList Words = {
    QString(),
    QStringLiteral(""),
    QStringLiteral(" "),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral("á"),
    QStringLiteral("Á"),
    QStringLiteral("ab"),
    QStringLiteral("Abacaxi"),
    QStringLiteral("AÇAÍ"),
    QStringLiteral("acai"),
    QStringLiteral("ação"),
    QStringLiteral("acaso"),
    QStringLiteral("acerola"),
    QStringLiteral("AGUA"),
    QStringLiteral("agua"),
    QStringLiteral("ÁGUA"),
    QStringLiteral("água"),
    QStringLiteral("BANANA"),
    QStringLiteral("banana"),
    QStringLiteral("banana2"),
    QStringLiteral("cafe"),
    QStringLiteral("café"),
    QStringLiteral("CAFÉ"),
    QStringLiteral("cafes"),
    QStringLiteral("JOSÉ DA SILVA"),
    QStringLiteral("JOSE DAS NEVES"),
    QStringLiteral("zé"),
    QStringLiteral("Zebra"),
    QStringLiteral("Straße"),
    QStringLiteral("1000"),
    QStringLiteral("99"),
    QString(QChar(0xE000)),
    QStringLiteral("😀"),
    // Equal once folded; they differ first at U+FE20 (a mark) and U+10400, which
    // UTF-8 and UTF-16 order differently: the tie-break is by UTF-8.
    QStringLiteral("a\uFE20\U00010400"),
    QStringLiteral("a\U00010400"),
    QStringLiteral("a") + QChar(0),
    QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
    QStringLiteral("a") + QChar(1),
};

} // namespace

class TestWordOrder : public QObject
{
    Q_OBJECT

private slots:
    void sorts_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("accents ignored first") << "ÁGUA"
                                               << "BANANA";
        QTest::newRow("accents ignored first, in the middle") << "café"
                                                              << "cafes";
        QTest::newRow("cedilla and tilde as their letters") << "ação"
                                                            << "acaso";
        QTest::newRow("case ignored first") << "zé"
                                            << "Zebra";
        QTest::newRow("case ignored first, shorter first") << "BANANA"
                                                           << "banana2";
        QTest::newRow("exact text breaks ties: capital first") << "BANANA"
                                                               << "banana";
        QTest::newRow("exact text breaks ties: plain letter first") << "agua"
                                                                    << "ÁGUA";
        QTest::newRow("exact text breaks ties: capital before accent") << "AGUA"
                                                                       << "ÁGUA";
        QTest::newRow("a name before its longer neighbour") << "JOSÉ DA SILVA"
                                                            << "JOSE DAS NEVES";
        QTest::newRow("empty text first") << ""
                                          << " ";
        QTest::newRow("empty text before a letter") << ""
                                                    << "a";
        QTest::newRow("digits as text") << "1000"
                                        << "99";
    }
    void sorts()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(wordLess(before, after));
        QVERIFY(!wordLess(after, before));
        QVERIFY(wordSortKey(before) < wordSortKey(after));
        QCOMPARE(collate(before, after), -1);
        QCOMPARE(collate(after, before), 1);
    }

    // Only the same text is equal: a search for "acai" does not find "AÇAÍ".
    void equalOnlyWhenTheSame()
    {
        QVERIFY(!wordLess(QStringLiteral("AÇAÍ"), QStringLiteral("AÇAÍ")));
        QCOMPARE(collate(QStringLiteral("AÇAÍ"), QStringLiteral("AÇAÍ")), 0);
        QCOMPARE(wordSortKey(QStringLiteral("AÇAÍ")), wordSortKey(QStringLiteral("AÇAÍ")));
        QVERIFY(wordSortKey(QStringLiteral("acai")) != wordSortKey(QStringLiteral("AÇAÍ")));
        QCOMPARE(wordFold(QStringLiteral("AÇAÍ")), wordFold(QStringLiteral("acai")));
    }

    // Keys, the one-off comparison and the engine's collation agree on every pair.
    void keysOrderAsTheCollation()
    {
        for (const QString& a : Words)
            for (const QString& b : Words) {
                const int byCollation = collate(a, b);
                QVERIFY2(sign(wordSortKey(a).compare(wordSortKey(b))) == byCollation,
                         qPrintable(a + " / " + b));
                QVERIFY2(wordLess(a, b) == (byCollation < 0), qPrintable(a + " / " + b));
            }
    }

    void theEngineSortsAsTheKeys()
    {
        QTemporaryDir dir;
        Database db;
        db.create(dir.filePath(QStringLiteral("Dados.mdb")), QStringLiteral("k3Y9qz"));
        Schema::create(db);
        QStringList words;
        for (const QString& w : Words)
            if (!w.contains(QChar(0))) // the engine's text ends at a U+0000
                words << w;
        for (const QString& w : words)
            db.execute(Sql(QStringLiteral("INSERT INTO T_Grupos (Descricao) VALUES (?);"), {w}));
        QStringList byEngine;
        for (const QueryRow& r : db.query(Sql(QStringLiteral("SELECT Descricao FROM T_Grupos ORDER BY %1;")
                                                  .arg(Schema::wordOrder("Descricao")))))
            byEngine << r.text(QStringLiteral("Descricao"));
        std::sort(words.begin(), words.end(),
                  [](const QString& a, const QString& b) { return wordSortKey(a) < wordSortKey(b); });
        QCOMPARE(byEngine, words);
    }
};

QTEST_GUILESS_MAIN(TestWordOrder)
#include "tst_wordorder.moc"
