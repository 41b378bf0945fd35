#include "KeyFilters.h"

#include <array>

namespace {

constexpr int Apostrophe = 0x27;

// Unicode of the Windows-1252 codes 0x80-0x9F; 0 marks the unassigned ones.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool inCodePage(int code)
{
    return code >= 0 && code <= 0xFF;
}

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

} // namespace

int upperCaseCode(int code)
{
    if (code >= 'a' && code <= 'z')
        return code - 0x20;
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) // à-þ, not the division sign
        return code - 0x20;
    switch (code) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return code;
    }
}

int KeyUpper(int code)
{
    if (!inCodePage(code) || code == Apostrophe)
        return KeyCode::Dropped;
    return upperCaseCode(code);
}

int KeyDigits(int code)
{
    code = KeyUpper(code);
    return code == KeyCode::Backspace || isDigit(code) ? code : KeyCode::Dropped;
}

int KeyDecimal(int code)
{
    code = KeyUpper(code);
    return code == KeyCode::Backspace || isDigit(code) || code == ',' || code == '.' ? code
                                                                                     : KeyCode::Dropped;
}

int KeyQuantity(int code)
{
    return code == KeyCode::Backspace || code == KeyCode::Enter || code == '-' || isDigit(code)
               ? code
               : KeyCode::Dropped;
}

int KeyPhone(int code)
{
    switch (code) {
    case KeyCode::Backspace:
    case KeyCode::Enter:
    case ' ':
    case '%':
    case '(':
    case ')':
    case '-':
    case '.':
    case '/':
        return code;
    default:
        return isDigit(code) ? code : KeyCode::Dropped;
    }
}

int KeyAmount(int code)
{
    return code == KeyCode::Backspace || code == KeyCode::Enter || code == ',' || isDigit(code)
               ? code
               : KeyCode::Dropped;
}

int toLatin1Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    if (u < 0xA0)
        return -1;
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == u)
            return 0x80 + static_cast<int>(i);
    }
    return -1;
}

QChar fromLatin1Code(int code)
{
    if (!inCodePage(code))
        return QChar();
    if (code >= 0x80 && code < 0xA0)
        return QChar(HighControls[static_cast<std::size_t>(code - 0x80)]);
    return QChar(static_cast<char16_t>(code));
}

bool isHiddenControl(QChar c)
{
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r'))
        return false;
    return c.category() == QChar::Other_Format || c.category() == QChar::Other_Control;
}

QChar applyKeyFilter(KeyFilter filter, QChar typed)
{
    const int code = toLatin1Code(typed);
    if (code < 0)
        return QChar();
    return fromLatin1Code(filter(code));
}
