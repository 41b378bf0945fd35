#include "BillReceipt.h"

#include "Config.h"
#include "printer/EscPos.h"

namespace BillReceipt {

std::optional<ReceiptTarget> target(const Config& config)
{
    if (config.billPrinter.trimmed().isEmpty())
        return std::nullopt;
    const ReceiptTarget t = ReceiptTarget::parse(config.billPrinter);
    if (!t.raw())
        return std::nullopt;
    return t;
}

QByteArray bytes(const QList<BillLine>& lines)
{
    EscPos out;
    out.initialise();
    for (const BillLine& line : lines) {
        // Blanks past the 48th column would wrap onto a line of their own.
        QString text = line.text;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out.line(text);
    }
    out.feed(4).cut();
    return out.bytes();
}

bool openDrawer(const Config& config, QString& why)
{
    const std::optional<ReceiptTarget> t = target(config);
    if (!config.cashDrawer || !t)
        return true;
    EscPos out;
    out.initialise().drawer();
    return sendRaw(*t, out.bytes(), why);
}

} // namespace BillReceipt
