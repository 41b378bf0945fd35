#include "MesaFixture.h"
#include "Pix.h"
#include "PixStore.h"
#include "Windows.h"
#include "printer/Printers.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
const QString Beer = QStringLiteral("101");

QString run(const QString& program, const QStringList& arguments, int* code = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// The printed bill's Pix code, read back from the PDF by a real QR reader.
class TestBillPix : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;
    QString m_pdf;

    // Prints table 12's bill of two beers and returns the PDF's path.
    QString printBill()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        const QStringList files = QDir(m_pdf).entryList({QStringLiteral("*Nota*.pdf")}, QDir::Files);
        return files.size() == 1 ? m_pdf + QLatin1Char('/') + files.first() : QString();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("zbarimg (zbar-tools) or pdftoppm (poppler-utils) missing");
    }
    void init()
    {
        f = std::make_unique<MesaFixture>();
        m_pdf = f->env->folder() + QStringLiteral("/pdf");
        QVERIFY(QDir().mkpath(m_pdf));
        Printers::setPdfFolder(m_pdf);
    }
    void cleanup()
    {
        Printers::setPdfFolder({});
        f.reset();
        deleteLeftScreens();
    }

    void theCodeReadsAsThePayload_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::newRow("random key") << "123e4567-e12b-12d1-a456-426655440000"
                                    << "Cantina do Zé"
                                    << "Brasília";
        QTest::newRow("phone") << "+55 11 94321-4321"
                               << "Bar e Restaurante São Jorge Ltda"
                               << "São Paulo";
        QTest::newRow("e-mail") << "caixa@cantina.com.br"
                                << "Cantina"
                                << "Florianópolis";
        QTest::newRow("CNPJ") << "11.222.333/0001-81"
                              << "Cantina"
                              << "Recife";
        QTest::newRow("no key, no code") << ""
                                         << "Cantina"
                                         << "Recife";
    }
    void theCodeReadsAsThePayload()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, city);
        PixStore(app().Database)
            .write({Pix::parseKey(key) ? Pix::parseKey(key)->text : QString(), name, city});
        const QString pdf = printBill();
        QVERIFY(!pdf.isEmpty());
        // The bill of two beers: 10,00, the waiter's 10 % and the cover of 5,00.
        const QString expected =
            Pix::forBill(key, name, city, Money::fromCents(1600), QStringLiteral("000001"));
        QCOMPARE(expected.isEmpty(), key.isEmpty());

        const QString png = f->env->folder() + QStringLiteral("/bill");
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
        QVERIFY(QFile::exists(png + QStringLiteral(".png")));
        int code = -1;
        const QString read = run(QStringLiteral("zbarimg"),
                                 {QStringLiteral("--raw"), QStringLiteral("-q"),
                                  QStringLiteral("-Sqrcode.enable"), png + QStringLiteral(".png")},
                                 &code);
        if (expected.isEmpty()) {
            // zbarimg's "nothing found".
            QCOMPARE(code, 4);
            QCOMPARE(read, QString());
            return;
        }
        QCOMPARE(code, 0);
        QCOMPARE(read.trimmed(), expected);

        // The same payload as text, to be copied by hand.
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Pix copia e cola:")));
        QString joined = text;
        joined.remove(QLatin1Char('\n'));
        QVERIFY2(joined.contains(expected), qPrintable(text));
    }
};

QTEST_MAIN(TestBillPix)
#include "tst_billpix.moc"
