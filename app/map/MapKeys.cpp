#include "MapKeys.h"

namespace MapKeys {

int moved(int current, Move move)
{
    switch (move) {
    case Move::Tab:
        return current >= 200 ? 1 : current + 1;
    case Move::Left:
        return (current - 1) % 10 == 0 ? current + 9 : current - 1;
    case Move::Right:
        return current % 10 == 0 ? current - 9 : current + 1;
    case Move::Up:
        return current <= 10 ? current + 190 : current - 10;
    case Move::Down:
        return current > 190 ? current - 190 : current + 10;
    }
    return current;
}

} // namespace MapKeys

std::optional<int> MapTypedBuffers::digit(QChar digit)
{
    m_digits += digit;
    if (m_digits.size() < 3)
        return std::nullopt;
    const int table = m_digits.toInt();
    m_digits.clear();
    if (table >= 1 && table <= 80)
        return table;
    return std::nullopt;
}

bool MapTypedBuffers::letter(QChar letter, const QString& accessCode)
{
    m_letters += letter;
    if (!accessCode.isEmpty() && m_letters == accessCode) {
        m_letters.clear();
        return true;
    }
    if (m_letters.size() >= 9)
        m_letters.clear();
    return false;
}

void MapTypedBuffers::clear()
{
    m_digits.clear();
    m_letters.clear();
}
