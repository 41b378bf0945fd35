#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

class Printer;

// A QR code's modules, row by row; dark ones are true.
struct QrMatrix
{
    int size = 0;
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[size_t(y * size + x)]; }
};

namespace QrCode {

// The smallest symbol holding the bytes at error correction level M;
// nullopt when they do not fit one.
std::optional<QrMatrix> encode(const QByteArray& data);

// The light margin around the symbol, in modules, that readers need.
inline constexpr int QuietZone = 4;

// Draws the symbol at current Y centred on the first `width` twips of the
// line, each module a square of this many twips (fewer when the symbol
// would not fit), its quiet zone left blank; then current Y is below it.
void print(Printer& printer, const QrMatrix& matrix, int moduleTwips, int width);

} // namespace QrCode
