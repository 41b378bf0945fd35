#pragma once

#include <QChar>

// Filters for typed characters. A filter takes one Windows-1252 character
// code and returns the code to insert (the same or a changed one), or 0 when
// the key is dropped. Codes outside 0-255 are always dropped. The filters keep
// no state, so a window or a box may share one.
using KeyFilter = int (*)(int code);

namespace KeyCode {
inline constexpr int Dropped = 0;
inline constexpr int Backspace = 8;
inline constexpr int Enter = 13;
} // namespace KeyCode

// Letters to capitals (accented ones too); drops the apostrophe, which would
// break the quoting of SQL text. Everything else passes.
int KeyUpper(int code);
// Backspace and the digits 0-9.
int KeyDigits(int code);
// Backspace, the digits, the comma and the full stop.
int KeyDecimal(int code);
// Backspace, Enter, the minus sign and the digits (a negative quantity takes items back).
int KeyQuantity(int code);
// Backspace, Enter, space, % ( ) - . / and the digits.
int KeyPhone(int code);
// Backspace, Enter, the comma and the digits.
int KeyAmount(int code);

// The capital of a code-page letter; any other code comes back unchanged.
// Letters whose capital is not in the code page (ß, µ) stay as they are;
// ÿ becomes Ÿ, which Windows-1252 has at 0x9F.
int upperCaseCode(int code);

// The Windows-1252 code of a character, or -1 when the code page lacks it
// (C1 controls included: Windows-1252 puts printable signs at 0x80-0x9F).
int toLatin1Code(QChar c);
// The character of a Windows-1252 code; a null QChar for 0, for the five
// unassigned codes (0x81, 0x8D, 0x8F, 0x90, 0x9D) and for codes outside 0-255.
QChar fromLatin1Code(int code);

// Invisible format and direction controls (U+202E, U+200B: category Cf) and
// control characters other than Backspace and Enter: never kept in a box,
// whatever its filter, since they would reorder or hide what is shown and
// printed of the text around them.
bool isHiddenControl(QChar c);

// Runs one typed character through a filter: the character to insert, or a
// null QChar when the filter drops it or the code page cannot hold it.
QChar applyKeyFilter(KeyFilter filter, QChar typed);
