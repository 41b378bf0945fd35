#include "EscPos.h"

#include <QHash>

namespace {

// The upper half of code page 860, from 0x80.
constexpr char16_t UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7, 0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4,
    0x00EC, 0x00C3, 0x00C2, 0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9, 0x00CC, 0x00D5,
    0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const QHash<char16_t, char>& byteOf()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(UpperHalf[i], char(0x80 + i));
        return t;
    }();
    return table;
}

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;

} // namespace

QByteArray EscPos::cp860(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
            continue;
        }
        if (const auto it = byteOf().constFind(u); it != byteOf().constEnd()) {
            out += *it;
            continue;
        }
        // A letter the page lacks keeps its base letter; control codes never reach the printer.
        const QString plain = QString(c).normalized(QString::NormalizationForm_D);
        const char16_t base = plain.isEmpty() ? 0 : plain.at(0).unicode();
        out += base >= 0x20 && base < 0x7F ? char(base) : '?';
    }
    return out;
}

QString EscPos::fromCp860(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += u < 0x80 ? QChar(u) : QChar(UpperHalf[u - 0x80]);
    }
    return out;
}

EscPos& EscPos::initialise()
{
    m_bytes += ESC;
    m_bytes += '@';
    m_bytes += ESC;
    m_bytes += 't';
    m_bytes += char(CodePage860);
    return *this;
}

EscPos& EscPos::bold(bool on)
{
    m_bytes += ESC;
    m_bytes += 'E';
    m_bytes += char(on ? 1 : 0);
    return *this;
}

EscPos& EscPos::doubleSize(bool on)
{
    m_bytes += GS;
    m_bytes += '!';
    m_bytes += char(on ? 0x11 : 0x00);
    return *this;
}

EscPos& EscPos::line(const QString& text)
{
    m_bytes += cp860(text);
    m_bytes += '\n';
    return *this;
}

EscPos& EscPos::feed(int lines)
{
    m_bytes += ESC;
    m_bytes += 'd';
    m_bytes += char(qBound(0, lines, 255));
    return *this;
}

EscPos& EscPos::cut()
{
    m_bytes += GS;
    m_bytes += 'V';
    m_bytes += char(0);
    return *this;
}

EscPos& EscPos::drawer()
{
    // Pin 2, 50 ms on and 500 ms off: the drawers' common wiring.
    m_bytes += ESC;
    m_bytes += 'p';
    m_bytes += char(0);
    m_bytes += char(25);
    m_bytes += char(250);
    return *this;
}
