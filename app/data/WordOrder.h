#pragma once

#include <QString>

// Word order, as Portuguese readers sort names and descriptions: accents and
// case are ignored first ("ÁGUA" sorts with "agua", before "BANANA"), and the
// exact text breaks ties, so two texts are equal only when they are the same.
// The engine's word collation and every sort done in memory use this order.

// The first criterion alone: accents removed and case folded.
QString wordFold(const QString& text);

// A key whose plain order (QString::compare, operator<) is word order. Build
// it once per text and sort by it, instead of folding on every comparison.
QString wordSortKey(const QString& text);

// Word order of two texts; for one comparison (sorting many: use the keys).
bool wordLess(const QString& a, const QString& b);

// Word order of two UTF-8 texts, negative, zero or positive: the body of the
// engine's collation.
int compareWordsUtf8(const char* a, int lengthA, const char* b, int lengthB);
