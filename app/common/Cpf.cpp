#include "Cpf.h"

namespace {

int valueAt(const QString& digits, int i)
{
    const QChar c = digits.at(i);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// The check digit over the first n characters, weights n + 1 down to 2.
int checkDigit(const QString& digits, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += valueAt(digits, i) * (n + 1 - i);
    const int d = 11 - sum % 11;
    return d >= 10 ? 0 : d;
}

} // namespace

bool CheckCpf(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    digits.remove(QLatin1Char('-'));
    if (digits.size() != 11)
        return false;
    // 000.000.000-00, 111.111.111-11, ...: their check digits add up, but no
    // such CPF is ever issued.
    if (digits.count(digits.at(0)) == digits.size())
        return false;
    return checkDigit(digits, 9) == valueAt(digits, 9) && checkDigit(digits, 10) == valueAt(digits, 10);
}

QString PunctuateCpf(const QString& text)
{
    switch (text.size()) {
    case 3:
    case 7:
        return text + QLatin1Char('.');
    case 11:
        return text + QLatin1Char('-');
    default:
        return text;
    }
}
