// The commission receipt file "file.tmp", byte for byte: copies and margin
// lines, the twelve lines with their insertions cut at column 43, names
// without accents and centred with halves to the even column, the blank
// lines, CR LF, Windows-1252; written over any earlier file in the data folder.
#include "DarBaixaFixture.h"
#include "DarBaixaModel.h"
#include "RecordingPrinter.h"

#include <QFile>

namespace {

// Every line gets CR LF, the last one too, so an expected file ends in a line break and a missing
// final one in the real file shows up as a difference.
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

} // namespace

// Qt Test runs each slot once for every row its _data twin adds. The first pair checks whole
// files, while the second checks the centring rule alone, for lengths the files do not cover.
class TestReceipt : public QObject
{
    Q_OBJECT

private slots:
    void fileIsWrittenByteForByte_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("blankLines");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("waiter"); // typed on the till
        QTest::addColumn<QString>("name");   // of waiter 03
        QTest::addColumn<bool>("cover");
        // These are raw bytes, not text: Ñ has to be the single byte D1. In the last row the
        // literal is split after \xD1 because a hex escape takes in every hex digit that follows,
        // and the A of the name would be read as one.
        QTest::addColumn<QByteArray>("expected");

        // The basic layout, 43 characters to a line. The signature line is 15 fill characters, 11
        // of name and 17 more, so the name starts at column 16.
        QTest::newRow("margin 0, 11-character name")
            << 0 << 0 << ""
            << "03"
            << "MARIA SOUZA" << false
            << crlf({" 2 ", " 0 ", "################R E C I B O               #",
                     "#                                         #",
                     "Eu@ MARIA SOUZA                           #",
                     "recebi de TAVOLARIA                       #",
                     "a quantia de R$ 1.234,50         referente#",
                     "ao pagamento de comissao(oes) por servicos#",
                     "prestados entre 01/12/26 e 20/12/26@ pagas#",
                     "em 31/12/26.                              #",
                     "#                                         #",
                     "#                                         #",
                     "###____________________________________####",
                     "###############MARIA SOUZA#################"});
        // The margin goes in front of each of the twelve lines and is not taken out of their
        // width: with margin 2 they are 45 long, and the name moves from column 16 to 18. The two
        // header lines are not indented; the second one carries the margin itself.
        QTest::newRow("margin 2") << 2 << 0 << ""
                                  << "03"
                                  << "MARIA SOUZA" << false
                                  << crlf({" 2 ", " 2 ", "##################R E C I B O               #",
                                           "###                                         #",
                                           "##Eu@ MARIA SOUZA                           #",
                                           "##recebi de TAVOLARIA                       #",
                                           "##a quantia de R$ 1.234,50         referente#",
                                           "##ao pagamento de comissao(oes) por servicos#",
                                           "##prestados entre 01/12/26 e 20/12/26@ pagas#",
                                           "##em 31/12/26.                              #",
                                           "###                                         #",
                                           "###                                         #",
                                           "#####____________________________________####",
                                           "#################MARIA SOUZA#################"});
        // A waiter typed with one digit still finds the name stored for 03. At 35 characters the
        // name starts at column 4 and leaves five fill characters behind it, still 43 in all.
        QTest::newRow("35-character name")
            << 0 << 0 << ""
            << "3"
            << "ANTONIO CARLOS DE OLIVEIRA PEREIRA1" << false
            << crlf({" 2 ", " 0 ", "################R E C I B O               #",
                     "#                                         #",
                     "Eu@ ANTONIO CARLOS DE OLIVEIRA PEREIRA1   #",
                     "recebi de TAVOLARIA                       #",
                     "a quantia de R$ 1.234,50         referente#",
                     "ao pagamento de comissao(oes) por servicos#",
                     "prestados entre 01/12/26 e 20/12/26@ pagas#",
                     "em 31/12/26.                              #",
                     "#                                         #",
                     "#                                         #",
                     "###____________________________________####",
                     "###ANTONIO CARLOS DE OLIVEIRA PEREIRA1#####"});
        // A cover receipt shows no name in either place, although the waiter has one. The amount
        // is padded so that "referente" keeps its column: 25,00 is three characters shorter than
        // 1.234,50 and gets three more spaces. The blank lines at the end are a single character
        // each and take no margin.
        QTest::newRow("cover, margin 1, three blank lines")
            << 1 << 3 << ""
            << "03"
            << "MARIA SOUZA" << true
            << crlf({" 2 ", " 1 ", "#################R E C I B O               #",
                     "##                                         #",
                     "#Eu@                                       #",
                     "#recebi de TAVOLARIA                       #",
                     "#a quantia de R$ 25,00            referente#",
                     "#ao pagamento de comissao(oes) por servicos#",
                     "#prestados entre 01/12/26 e 20/12/26@ pagas#",
                     "#em 31/12/26.                              #",
                     "##                                         #",
                     "##                                         #",
                     "####____________________________________####",
                     "############################################", "#", "#", "#"});
        // Without a waiter the receipt is still written: the amount and dates stay, and the
        // signature line is fill for its whole width.
        QTest::newRow("no waiter typed") << 0 << 0 << ""
                                         << ""
                                         << "MARIA SOUZA" << false
                                         << crlf({" 2 ", " 0 ", "################R E C I B O               #",
                                                  "#                                         #",
                                                  "Eu@                                       #",
                                                  "recebi de TAVOLARIA                       #",
                                                  "a quantia de R$ 1.234,50         referente#",
                                                  "ao pagamento de comissao(oes) por servicos#",
                                                  "prestados entre 01/12/26 e 20/12/26@ pagas#",
                                                  "em 31/12/26.                              #",
                                                  "#                                         #",
                                                  "#                                         #",
                                                  "###____________________________________####",
                                                  "###########################################"});
        // Accents go before the name is placed. The plain name has 14 letters, so it starts at
        // column 15, and the business name is treated the same way.
        QTest::newRow("accented names") << 0 << 0 << "BAR DO ZÉ"
                                        << "03"
                                        << "JOSÉ CONCEIÇÃO" << false
                                        << crlf({" 2 ", " 0 ", "################R E C I B O               #",
                                                 "#                                         #",
                                                 "Eu@ JOSE CONCEICAO                        #",
                                                 "recebi de BAR DO ZE                       #",
                                                 "a quantia de R$ 1.234,50         referente#",
                                                 "ao pagamento de comissao(oes) por servicos#",
                                                 "prestados entre 01/12/26 e 20/12/26@ pagas#",
                                                 "em 31/12/26.                              #",
                                                 "#                                         #",
                                                 "#                                         #",
                                                 "###____________________________________####",
                                                 "##############JOSE CONCEICAO###############"});
        // Ñ is kept, as Windows-1252 writes it; a long business name loses
        // what passes column 43.
        QTest::newRow("kept letter, long business name")
            << 0 << 2 << "CHURRASCARIA E PIZZARIA DO ZÉ DA ESQUINA"
            << "03"
            << "IÑAKI" << false
            << crlf({" 2 ", " 0 ", "################R E C I B O               #",
                     "#                                         #",
                     "Eu@ I\xD1"
                     "AKI                                 #",
                     "recebi de CHURRASCARIA E PIZZARIA DO ZE DA ",
                     "a quantia de R$ 1.234,50         referente#",
                     "ao pagamento de comissao(oes) por servicos#",
                     "prestados entre 01/12/26 e 20/12/26@ pagas#",
                     "em 31/12/26.                              #",
                     "#                                         #",
                     "#                                         #",
                     "###____________________________________####",
                     "###################I\xD1"
                     "AKI###################",
                     "#", "#"});
    }
    // Runs one print against a file that already exists and compares what is left on disk with the
    // expected bytes. The amounts and dates are not columns of the data, so they come from the
    // fixture's selection and are the same for every row of the same commission.
    void fileIsWrittenByteForByte()
    {
        QFETCH(int, margin);
        QFETCH(int, blankLines);
        QFETCH(QString, business);
        QFETCH(QString, waiter);
        QFETCH(QString, name);
        QFETCH(bool, cover);
        QFETCH(QByteArray, expected);

        DarBaixaFixture f;
        PrinterRecorder printers;
        // The settings and the waiter's name are put in place before the model is built and
        // prints.
        app().Settings.businessName = business;
        app().Settings.leftMargin = margin;
        app().Settings.blankLines = blankLines;
        f.setWaiterName(3, name);
        const QString path = app().config.dataFolder + QStringLiteral("/file.tmp");
        {
            // An earlier, longer receipt is replaced whole.
            QFile old(path);
            // The old content is 4000 bytes, while the longest receipt expected here is 574
            // (margin 2). If the file were written over without being cut, the rest of the old
            // bytes would follow the receipt and the comparison would fail. The inner block ends
            // before the print so that the old file is flushed and closed by then.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4000, '@'));
        }
        DarBaixaModel model(app().Database, f.selection(waiter), app().TillFilterClause, app(), app());
        // The commission kind decides the amount as well as the name: 1.234,50 for the waiter and
        // 25,00 for the cover, both from the same selection.
        model.setCommission(cover ? Commission::Cover : Commission::Waiter);
        // An empty optional means the print had nothing to report. It is checked before the file
        // is opened, so a refused print fails here and not as a puzzling difference in bytes.
        QCOMPARE(model.PrintCommissionReceipt(), std::nullopt);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Equal lists of lines already mean equal bytes. Comparing them first makes a failure
        // point to the first line that differs, which a comparison of two long byte arrays does
        // not show as plainly.
        QCOMPARE(bytes.split('\n'), expected.split('\n'));
        QCOMPARE(bytes, expected);
    }

    // The rows fit (44 - length) / 2, counted from column 1, with a half going to the even
    // neighbour. Ordinary rounding up would give 17 for 11 characters and 5 for 35, one column too
    // far right. The 9 and 1 character rows rule out simply cutting the half off.
    void nameStartsCentredWithHalvesToEven_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("column");
        QTest::newRow("even length") << 10 << 17;
        QTest::newRow("16.5 goes to 16") << 11 << 16;
        QTest::newRow("17.5 goes to 18") << 9 << 18;
        QTest::newRow("35 characters: 4.5 goes to 4") << 35 << 4;
        QTest::newRow("one character: 21.5 goes to 22") << 1 << 22;
        // The formula would give -1.5 here; the result is held at column 1, the first one there
        // is.
        QTest::newRow("wider than the line starts at 1") << 47 << 1;
    }
    void nameStartsCentredWithHalvesToEven()
    {
        QFETCH(int, length);
        QFETCH(int, column);
        QCOMPARE(Receipt::centredColumn(length), column);
    }
};

// Supplies the main function, so this file builds as a program of its own. The moc output is
// included after it because a class with Q_OBJECT that is defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
