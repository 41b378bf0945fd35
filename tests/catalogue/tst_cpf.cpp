/*
 * Checks CheckCpf, which accepts or refuses a CPF, and PunctuateCpf, which adds the points and the
 * dash while one is typed. Qt Test calls a slot ending in _data first and then runs the slot of
 * the same name once for each row, so the column names and the QFETCH names must agree. The last
 * test joins both functions: it builds a number digit by digit and then has it checked.
 */
#include "Cpf.h"

#include <QTest>

// The CPF check digits and the punctuation typed into a CPF box.
class TestCpf : public QObject
{
    Q_OBJECT

private slots:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("valid");
        QTest::newRow("punctuated") << "529.982.247-25" << true;
        QTest::newRow("bare digits") << "52998224725" << true;
        // 123456789 with the weights 10 down to 2 sums to 210; ten times that leaves 10 when
        // divided by 11, and 10 is written as 0.
        QTest::newRow("first check digit 0 (remainder 10)") << "123.456.789-09" << true;
        QTest::newRow("second check digit 0") << "987.654.321-00" << true;
        // Their check digits add up, but they are not CPFs.
        QTest::newRow("one repeated digit") << "111.111.111-11" << false;
        QTest::newRow("all zeros") << "000.000.000-00" << false;
        QTest::newRow("all nines") << "99999999999" << false;
        QTest::newRow("all fives") << "555.555.555-55" << false;
        QTest::newRow("last digit wrong") << "529.982.247-26" << false;
        QTest::newRow("tenth digit wrong") << "529.982.247-15" << false;
        // With 5 and 2 exchanged the first sum falls from 295 to 292, which asks for 5 as the
        // tenth digit instead of 2.
        QTest::newRow("two digits swapped") << "259.982.247-25" << false;
        QTest::newRow("ten digits") << "529.982.247-2" << false;
        QTest::newRow("twelve digits") << "529.982.247-255" << false;
        QTest::newRow("empty") << "" << false;
        // Any other character stays, counts 0 and spoils the length or the digits.
        QTest::newRow("a blank among them") << "529 982 247-25" << false;
        // A letter and ten zeros are not one repeated character, so this passes where all zeros
        // are refused: both sums are 0.
        QTest::newRow("a letter counts 0") << "A00.000.000-00" << true;
    }
    void checkDigits()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, valid);
        QCOMPARE(CheckCpf(cpf), valid);
    }

    void punctuationAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two digits") << "52"
                                    << "52";
        QTest::newRow("third digit") << "529"
                                     << "529.";
        QTest::newRow("sixth digit") << "529.982"
                                     << "529.982.";
        QTest::newRow("ninth digit") << "529.982.247"
                                     << "529.982.247-";
        QTest::newRow("whole") << "529.982.247-25"
                               << "529.982.247-25";
        QTest::newRow("one check digit") << "529.982.247-2"
                                         << "529.982.247-2";
    }
    void punctuationAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(PunctuateCpf(typed), shown);
    }

    // Typing eleven digits one by one, the punctuation added at each step, gives the whole form.
    void elevenDigitsTypedInARow()
    {
        QString box;
        // From the fourth digit on, the text fed back already has punctuation: "529." and 9 must
        // give "529.9", without a second point.
        for (QChar c : QStringLiteral("52998224725"))
            box = PunctuateCpf(box + c);
        QCOMPARE(box, QStringLiteral("529.982.247-25"));
        QVERIFY(CheckCpf(box));
    }
};

QTEST_GUILESS_MAIN(TestCpf)
#include "tst_cpf.moc"
