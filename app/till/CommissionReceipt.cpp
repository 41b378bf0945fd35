#include "CommissionReceipt.h"

#include "Format.h"
#include "KeyFilters.h"
#include "TextFunctions.h"

#include <QStringList>

namespace Receipt {

namespace {

const char* const Template[12] = {
    "################R E C I B O               #", "#                                         #",
    "Eu@                                       #", "recebi de                                 #",
    "a quantia de R$                  referente#", "ao pagamento de comissao(oes) por servicos#",
    "prestados entre          e         @ pagas#", "em         .                              #",
    "#                                         #", "#                                         #",
    "###____________________________________####", "###########################################",
};

// A number as line-oriented text output writes it: a blank, the digits, a blank.
QString numberLine(int n)
{
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + QStringLiteral(" ");
}

QByteArray windows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int code = toLatin1Code(c);
        bytes.append(char(code < 0 ? '?' : code));
    }
    return bytes;
}

} // namespace

QString overwrite(QString line, int column, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = column - 1 + i;
        if (at >= 0 && at < line.size())
            line[at] = text.at(i);
    }
    return line;
}

int centredColumn(int length)
{
    // 22 - length / 2 = (44 - length) / 2
    const int twice = 44 - length;
    int column = twice / 2;
    if (twice % 2 != 0) {
        const int below = twice >= 0 ? column : column - 1;
        column = below % 2 == 0 ? below : below + 1;
    }
    return qMax(1, column);
}

QByteArray file(const ReceiptFacts& f)
{
    QStringList lines(std::begin(Template), std::end(Template));
    const bool named = !f.waiterName.isEmpty();
    if (named)
        lines[2] = overwrite(lines[2], 5, f.waiterName);
    lines[3] = overwrite(lines[3], 11, f.businessName);
    lines[4] = overwrite(lines[4], 17, f.amount);
    lines[6] =
        overwrite(overwrite(lines[6], 17, Format::dateShortYear(f.from)), 28, Format::dateShortYear(f.to));
    lines[7] = overwrite(lines[7], 4, Format::dateShortYear(f.today));
    if (named)
        lines[11] = overwrite(lines[11], centredColumn(int(f.waiterName.size())), f.waiterName);
    // Names reach the paper without accents.
    for (int i : {2, 3, 4, 11})
        lines[i] = StripAccents(lines[i]);

    const QString margin = f.leftMargin > 0 ? QStringLiteral("#####").left(f.leftMargin) : QString();
    QString text =
        numberLine(Copies) + QStringLiteral("\r\n") + numberLine(f.leftMargin) + QStringLiteral("\r\n");
    for (const QString& line : std::as_const(lines))
        text += margin + line + QStringLiteral("\r\n");
    for (int i = 0; i < f.blankLines; ++i)
        text += QStringLiteral("#\r\n");
    return windows1252(text);
}

} // namespace Receipt
