#include "ColourNumber.h"

#include <QVariant>
#include <array>
#include <optional>

namespace {

struct SystemColour
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour indices 0 to 24 and the palette entry nearest to each.
constexpr std::array<SystemColour, 25> systemColours{{
    {QPalette::Active, QPalette::Mid},               // scroll bar
    {QPalette::Active, QPalette::Dark},              // desktop
    {QPalette::Active, QPalette::Highlight},         // active caption
    {QPalette::Inactive, QPalette::Mid},             // inactive caption
    {QPalette::Active, QPalette::Window},            // menu
    {QPalette::Active, QPalette::Base},              // window background
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // caption text
    {QPalette::Active, QPalette::Window},            // active border
    {QPalette::Inactive, QPalette::Window},          // inactive border
    {QPalette::Active, QPalette::Dark},              // application workspace
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::Text},            // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {QPalette::Active, QPalette::Light},             // button highlight
    {QPalette::Active, QPalette::Shadow},            // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 3D light
    {QPalette::Active, QPalette::ToolTipText},       // tooltip text
    {QPalette::Active, QPalette::ToolTipBase},       // tooltip background
}};

std::optional<SystemColour> systemColour(quint32 number)
{
    if ((number & ColourNumber::System) == 0)
        return std::nullopt;
    const quint32 index = number & ~ColourNumber::System;
    if (index >= systemColours.size())
        return std::nullopt;
    return systemColours[index];
}

} // namespace

namespace ColourNumber {

bool isValid(quint32 number)
{
    return (number & 0xFF000000u) == 0 || systemColour(number).has_value();
}

QColor toColor(quint32 number, const QPalette& system)
{
    if (const auto s = systemColour(number))
        return system.color(s->group, s->role);
    if (!isValid(number))
        return QColor();
    return QColor(int(number & 0xFFu), int((number >> 8) & 0xFFu), int((number >> 16) & 0xFFu));
}

quint32 fromColor(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

bool fromVariant(const QVariant& value, quint32* number)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // Stored as a signed 32-bit number by some containers, unsigned by others.
    if (!ok || n < -0x80000000LL || n > 0xFFFFFFFFLL)
        return false;
    *number = quint32(n);
    return true;
}

} // namespace ColourNumber
