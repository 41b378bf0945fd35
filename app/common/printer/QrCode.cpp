#include "QrCode.h"

#include "Printer.h"

#include <qrencode.h>

namespace QrCode {

std::optional<QrMatrix> encode(const QByteArray& data)
{
    QRcode* code = QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    QrMatrix m;
    m.size = code->width;
    m.dark.resize(size_t(m.size) * size_t(m.size));
    for (size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

void print(Printer& p, const QrMatrix& m, int moduleTwips, int width)
{
    width = qMin(width, p.scaleWidth());
    moduleTwips = qMax(1, qMin(moduleTwips, width / (m.size + 2 * QuietZone)));
    const int side = (m.size + 2 * QuietZone) * moduleTwips;
    const int left = qMax(0, (width - side) / 2) + QuietZone * moduleTwips;
    const int top = p.currentY() + QuietZone * moduleTwips;
    // One filled box a run of dark modules: fewer seams for a reader to trip on.
    for (int y = 0; y < m.size; ++y) {
        for (int x = 0; x < m.size;) {
            if (!m.at(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m.size && m.at(end, y))
                ++end;
            p.box({left + x * moduleTwips, top + y * moduleTwips},
                  {left + end * moduleTwips, top + (y + 1) * moduleTwips}, BoxStyle::Filled);
            x = end;
        }
    }
    p.setCurrentX(0);
    p.setCurrentY(top + (m.size + QuietZone) * moduleTwips);
}

} // namespace QrCode
