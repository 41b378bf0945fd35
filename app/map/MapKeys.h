#pragma once

#include <QString>
#include <optional>

// The map's keyboard rules, free of any widget.
namespace MapKeys {

// Tab and the arrows move over a virtual grid of ten columns and twenty rows
// (1-200), wrapping within a row or a column; Tab runs 1..200 then 1.
enum class Move
{
    Tab,
    Left,
    Right,
    Up,
    Down
};
int moved(int current, Move move);

} // namespace MapKeys

// The digit buffer (a table number being typed) and the letter buffer (the
// supplier's access code).
class MapTypedBuffers
{
public:
    // A digit; after the third, the table 1-80 to open, if any. The buffer
    // empties after three digits either way.
    std::optional<int> digit(QChar digit);
    // A capital letter; true when the buffer now equals the code (it then
    // empties). It also empties when it reaches nine letters.
    bool letter(QChar letter, const QString& accessCode);
    void clear();
    QString digits() const { return m_digits; }
    QString letters() const { return m_letters; }

private:
    QString m_digits;
    QString m_letters;
};
