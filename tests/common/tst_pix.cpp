#include "Pix.h"

#include <QTest>

namespace {

// The payload's top-level fields, id to value, read by their lengths.
QList<std::pair<QString, QString>> fieldsOf(const QString& payload)
{
    QList<std::pair<QString, QString>> out;
    for (qsizetype at = 0; at + 4 <= payload.size();) {
        const QString id = payload.mid(at, 2);
        const int length = payload.mid(at + 2, 2).toInt();
        out.append({id, payload.mid(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

QString valueOf(const QString& payload, const QString& id)
{
    for (const auto& [fid, value] : fieldsOf(payload))
        if (fid == id)
            return value;
    return QStringLiteral("<none>");
}

} // namespace

// Pix keys as typed, and the static code a bill carries.
class TestPix : public QObject
{
    Q_OBJECT
private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kind"); // empty: refused
        QTest::addColumn<QString>("carried");
        QTest::newRow("CPF punctuated") << "529.982.247-25"
                                        << "cpf"
                                        << "52998224725";
        QTest::newRow("CPF bare") << "52998224725"
                                  << "cpf"
                                  << "52998224725";
        QTest::newRow("CPF wrong check digit") << "529.982.247-26"
                                               << ""
                                               << "";
        QTest::newRow("CPF of one repeated digit") << "111.111.111-11"
                                                   << ""
                                                   << "";
        QTest::newRow("CNPJ punctuated") << "11.222.333/0001-81"
                                         << "cnpj"
                                         << "11222333000181";
        QTest::newRow("CNPJ wrong check digit") << "11.222.333/0001-82"
                                                << ""
                                                << "";
        QTest::newRow("CNPJ of zeros") << "00000000000000"
                                       << ""
                                       << "";
        QTest::newRow("mobile with +55") << "+55 (11) 94321-4321"
                                         << "phone"
                                         << "+5511943214321";
        QTest::newRow("landline with +55") << "+551133334444"
                                           << "phone"
                                           << "+551133334444";
        QTest::newRow("phone without +55") << "11943214321"
                                           << ""
                                           << "";
        QTest::newRow("phone of another country") << "+1 202 555 0100"
                                                  << ""
                                                  << "";
        QTest::newRow("phone too short") << "+55119432"
                                         << ""
                                         << "";
        QTest::newRow("e-mail in small letters") << "Caixa@Restaurante.com.BR"
                                                 << "email"
                                                 << "caixa@restaurante.com.br";
        QTest::newRow("e-mail without domain") << "caixa@"
                                               << ""
                                               << "";
        QTest::newRow("e-mail without a dot") << "caixa@restaurante"
                                              << ""
                                              << "";
        QTest::newRow("e-mail with a blank") << "cai xa@restaurante.com"
                                             << ""
                                             << "";
        QTest::newRow("e-mail with two at signs") << "a@b@restaurante.com"
                                                  << ""
                                                  << "";
        QTest::newRow("random key") << "123E4567-E12B-12D1-A456-426655440000"
                                    << "random"
                                    << "123e4567-e12b-12d1-a456-426655440000";
        QTest::newRow("random key one short") << "123e4567-e12b-12d1-a456-42665544000"
                                              << ""
                                              << "";
        QTest::newRow("random key not hex") << "123g4567-e12b-12d1-a456-426655440000"
                                            << ""
                                            << "";
        QTest::newRow("some digits") << "12345"
                                     << ""
                                     << "";
    }
    void keys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kind);
        QFETCH(QString, carried);
        const std::optional<Pix::Key> key = Pix::parseKey(typed);
        QCOMPARE(bool(key), !kind.isEmpty());
        QCOMPARE(Pix::keyRefusal(typed).isEmpty(), !kind.isEmpty());
        if (!key)
            return;
        static const QStringList kinds = {"cpf", "cnpj", "phone", "email", "random"};
        QCOMPARE(kinds.at(int(key->kind)), kind);
        QCOMPARE(key->text, carried);
    }

    void anEmptyKeyIsNoRefusal()
    {
        QVERIFY(Pix::keyRefusal(QStringLiteral("  ")).isEmpty());
        QVERIFY(Pix::forBill(QString(), QStringLiteral("X"), QStringLiteral("Y"), Money::fromUnits(5),
                             QStringLiteral("000001"))
                    .isEmpty());
    }

    void crcCheckValue()
    {
        // The check value every CRC-16/CCITT-FALSE gives for these nine digits.
        QCOMPARE(Pix::crc16("123456789"), QStringLiteral("29B1"));
    }

    void theManualsStaticExample()
    {
        // The BR Code manual's static code for a random key, no amount.
        const QString expected =
            QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-"
                           "4266554400005204000053039865802BR5913Fulano de Tal6008BRASILIA"
                           "62070503***63041D3D");
        const QString payload =
            Pix::payload({QStringLiteral("123e4567-e12b-12d1-a456-426655440000"),
                          QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"), Money(), QString()});
        QCOMPARE(payload, expected);
    }

    void aBillsCode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("account"); // field 26
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("cityField");
        QTest::newRow("CPF, accents and long names cut")
            << "529.982.247-25"
            << "Cantina São João da Esquina Ltda"
            << "São José dos Campos" << qint64(12345) << "0014br.gov.bcb.pix011152998224725"
            << "123.45"
            << "Cantina Sao Joao da Esqui"
            << "Sao Jose dos Ca";
        QTest::newRow("phone, whole reais")
            << "+55 11 94321-4321"
            << "Bar"
            << "Santos" << qint64(5000) << "0014br.gov.bcb.pix0114+5511943214321"
            << "50.00"
            << "Bar"
            << "Santos";
        QTest::newRow("e-mail, cents below ten")
            << "caixa@bar.com.br"
            << "Bar do Zé"
            << "Cuiabá" << qint64(100005) << "0014br.gov.bcb.pix0116caixa@bar.com.br"
            << "1000.05"
            << "Bar do Ze"
            << "Cuiaba";
    }
    void aBillsCode()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(qint64, cents);
        QFETCH(QString, account);
        QFETCH(QString, amount);
        QFETCH(QString, nameField);
        QFETCH(QString, cityField);
        const QString payload =
            Pix::forBill(key, name, city, Money::fromCents(cents), QStringLiteral("000042"));
        const auto fields = fieldsOf(payload);
        QStringList ids;
        for (const auto& f : fields)
            ids << f.first;
        QCOMPARE(ids, (QStringList{"00", "26", "52", "53", "54", "58", "59", "60", "62", "63"}));
        QCOMPARE(valueOf(payload, "00"), QStringLiteral("01"));
        QCOMPARE(valueOf(payload, "26"), account);
        QCOMPARE(valueOf(payload, "52"), QStringLiteral("0000"));
        QCOMPARE(valueOf(payload, "53"), QStringLiteral("986"));
        QCOMPARE(valueOf(payload, "54"), amount);
        QCOMPARE(valueOf(payload, "58"), QStringLiteral("BR"));
        QCOMPARE(valueOf(payload, "59"), nameField);
        QCOMPARE(valueOf(payload, "60"), cityField);
        QCOMPARE(valueOf(payload, "62"), QStringLiteral("0512PEDIDO000042"));
        // The checksum covers everything before it, its own id and length included.
        QCOMPARE(valueOf(payload, "63"), Pix::crc16(payload.chopped(4).toLatin1()));
        QVERIFY(payload.endsWith(QStringLiteral("6304") + valueOf(payload, "63")));
    }
};

QTEST_GUILESS_MAIN(TestPix)
#include "tst_pix.moc"
