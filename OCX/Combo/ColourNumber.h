#pragma once

#include "AntevisarExport.h"

#include <QColor>
#include <QPalette>

// Colours as the control's container knows them: one 32-bit number, either
// a plain colour 0x00BBGGRR (red in the lowest byte) or, with the top bit
// set, the index of a system colour that follows the desktop's palette.
namespace ColourNumber {

inline constexpr quint32 System = 0x80000000u;
inline constexpr quint32 WindowBackground = System | 5u;
inline constexpr quint32 WindowText = System | 8u;

// A plain colour or one of the system colours we know.
ANTEVISAR_EXPORT bool isValid(quint32 number);
// The colour a number stands for; system colours are read from the palette.
ANTEVISAR_EXPORT QColor toColor(quint32 number, const QPalette& system);
ANTEVISAR_EXPORT quint32 fromColor(const QColor& colour);
// Reads a number from a stored value: a whole number, signed or not, or its decimal text.
ANTEVISAR_EXPORT bool fromVariant(const QVariant& value, quint32* number);

} // namespace ColourNumber
