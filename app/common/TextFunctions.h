#pragma once

#include <QString>

class QLineEdit;

// Puts the text of the box in capitals and leaves the caret where it was.
// Meant to run on every change of the box (connect it to textChanged): a text
// already in capitals is left alone, so the change it makes does not repeat.
// Letters are raised as KeyUpper raises them, so the length never changes
// (ß stays ß). Raising the text replaces it, which ends the box's undo
// history; undo therefore never brings lower case back. The modified flag is kept.
void UpperCaseInPlace(QLineEdit* box);
// The same capitals for a text outside a box.
QString UpperCase(const QString& text);

// The text with the accented Portuguese letters replaced by plain ones, for the
// printer: Á À Ã Â → A, É È Ê → E, Í → I, Ó Ò Ô Õ → O, Ú Ü → U, Ç → C, the same
// in lower case plus û → u, and º → o, ª → a. A character the printers cannot
// print (outside Windows-1252, or a control) becomes "?", each half of an
// emoji too. Every other character, Ñ and Î among them, is kept; length and
// positions do not change.
QString StripAccents(const QString& text);
