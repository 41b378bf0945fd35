#pragma once

#include <QString>

// The check digits of a CPF (modulus 11): "." and "-" are left out, then
// exactly eleven characters must remain, the tenth and eleventh being the
// check digits of the ones before. A character that is no digit counts 0.
// Nothing else is checked, so a repeated digit (111.111.111-11) passes.
bool CheckCpf(const QString& text);

// The punctuation a CPF box adds as the digits are typed: "." after the
// third and the sixth digit, "-" after the ninth, so eleven digits read
// nnn.nnn.nnn-nn. Any other length comes back as it is.
QString PunctuateCpf(const QString& text);
