#include "Pix.h"

#include "Cpf.h"
#include "TextFunctions.h"

#include <QRegularExpression>

namespace Pix {
namespace {

QString digitsOf(const QString& typed, const QString& punctuation)
{
    QString out;
    for (const QChar c : typed) {
        if (punctuation.contains(c))
            continue;
        out += c;
    }
    return out;
}

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

int cnpjDigit(const QString& digits, int n)
{
    // Weights 2 to 9 from the right, starting again after 9.
    int sum = 0;
    int weight = 2;
    for (int i = n - 1; i >= 0; --i) {
        sum += (digits.at(i).unicode() - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

QString field(const QString& id, const QString& value)
{
    return id + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

QString amountText(Money amount)
{
    const qint64 cents = amount.rounded(2).raw() / 100;
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

bool checkCnpj(const QString& digits)
{
    if (digits.size() != 14 || !allDigits(digits))
        return false;
    // A repeated digit adds up but is no CNPJ.
    if (digits.count(digits.at(0)) == 14)
        return false;
    return cnpjDigit(digits, 12) == digits.at(12).unicode() - '0' &&
           cnpjDigit(digits, 13) == digits.at(13).unicode() - '0';
}

std::optional<Key> parseKey(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    if (uuid.match(t.toLower()).hasMatch())
        return Key{KeyKind::Random, t.toLower()};
    if (t.contains(u'@')) {
        static const QRegularExpression email(
            QStringLiteral("^[a-z0-9._%+-]+@[a-z0-9-]+(\\.[a-z0-9-]+)*\\.[a-z]{2,}$"));
        if (t.size() <= 77 && email.match(t.toLower()).hasMatch())
            return Key{KeyKind::Email, t.toLower()};
        return std::nullopt;
    }
    if (t.startsWith(u'+')) {
        const QString phone = digitsOf(t.mid(1), QStringLiteral(" ()-"));
        // +55, two digits of the area, then 8 or 9 digits.
        if (allDigits(phone) && phone.startsWith(QStringLiteral("55")) &&
            (phone.size() == 12 || phone.size() == 13))
            return Key{KeyKind::Phone, QStringLiteral("+") + phone};
        return std::nullopt;
    }
    const QString digits = digitsOf(t, QStringLiteral(".-/ "));
    if (!allDigits(digits))
        return std::nullopt;
    if (digits.size() == 11)
        return CheckCpf(digits) ? std::optional<Key>(Key{KeyKind::Cpf, digits}) : std::nullopt;
    if (digits.size() == 14)
        return checkCnpj(digits) ? std::optional<Key>(Key{KeyKind::Cnpj, digits}) : std::nullopt;
    return std::nullopt;
}

QString keyRefusal(const QString& typed)
{
    if (typed.trimmed().isEmpty() || parseKey(typed))
        return {};
    return QStringLiteral("Chave Pix inválida. Informe um CPF ou CNPJ com seus dígitos, um celular como "
                          "+55 e DDD, um e-mail ou uma chave aleatória.");
}

QString payloadText(const QString& text, int limit)
{
    QString out;
    for (const QChar c : StripAccents(text.simplified()))
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
    return out.left(limit).trimmed();
}

QString payload(const Charge& c)
{
    QString reference;
    for (const QChar ch : c.reference)
        if (ch.isLetterOrNumber() && ch.unicode() < 0x80)
            reference += ch;
    reference = reference.left(ReferenceLength);
    if (reference.isEmpty())
        reference = QStringLiteral("***");

    QString p = field(QStringLiteral("00"), QStringLiteral("01"));
    p += field(QStringLiteral("26"), field(QStringLiteral("00"), QStringLiteral("br.gov.bcb.pix")) +
                                         field(QStringLiteral("01"), c.key));
    p += field(QStringLiteral("52"), QStringLiteral("0000"));
    p += field(QStringLiteral("53"), QStringLiteral("986"));
    if (c.amount > Money())
        p += field(QStringLiteral("54"), amountText(c.amount));
    p += field(QStringLiteral("58"), QStringLiteral("BR"));
    p += field(QStringLiteral("59"), payloadText(c.name, NameLength));
    p += field(QStringLiteral("60"), payloadText(c.city, CityLength));
    p += field(QStringLiteral("62"), field(QStringLiteral("05"), reference));
    p += QStringLiteral("6304");
    return p + crc16(p.toLatin1());
}

QString forBill(const QString& key, const QString& name, const QString& city, Money total,
                const QString& orderNumber)
{
    const std::optional<Key> parsed = parseKey(key);
    if (!parsed)
        return {};
    return payload({parsed->text, name, city, total, QStringLiteral("PEDIDO") + orderNumber});
}

QString crc16(const QByteArray& data)
{
    quint16 crc = 0xFFFF;
    for (const char byte : data) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace Pix
