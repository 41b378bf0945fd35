#pragma once

#include <QUuid>

// What a container records to find the control: the type library, the
// control class and its two interfaces. These numbers never change; hosts
// that placed the control find it again by them.
namespace Identity {

inline constexpr char TypeLibraryName[] = "Antevisar";
inline constexpr int TypeLibraryMajor = 1;
inline constexpr int TypeLibraryMinor = 0;
inline constexpr QUuid TypeLibraryId{0x123406F5, 0x5DCA, 0x4A4C, 0x92, 0xCB, 0xA1,
                                     0x13,       0xA0,   0xC8,   0x31, 0x43};

inline constexpr char ClassName[] = "CbCompleta";
inline constexpr QUuid ClassId{0xF6A4C973, 0x18E2, 0x4E21, 0xBB, 0x63, 0x65, 0x13, 0x9B, 0xAA, 0xDC, 0x40};

inline constexpr char DefaultInterfaceName[] = "_CbCompleta";
inline constexpr QUuid DefaultInterfaceId{0x2E44FA8C, 0xA6FC, 0x49F8, 0xA3, 0xF1, 0x51,
                                          0xFB,       0x44,   0x67,   0x8B, 0x0F};

inline constexpr char EventInterfaceName[] = "__CbCompleta";
inline constexpr QUuid EventInterfaceId{0x65699F84, 0x6085, 0x4EC7, 0x92, 0xE0, 0x96,
                                        0xDF,       0x7D,   0x97,   0xCA, 0x66};

// The registry's spelling of an identifier: upper-case hex between braces.
inline QString text(const QUuid& id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

} // namespace Identity
