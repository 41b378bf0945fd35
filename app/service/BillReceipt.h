#pragma once

#include "BillLayout.h"
#include "printer/ReceiptTarget.h"

#include <QByteArray>
#include <optional>

class Config;

// The bill on a receipt printer spoken to directly (BillPrinter=).
namespace BillReceipt {

// The printer named, when it is one the bill can be sent to as bytes.
std::optional<ReceiptTarget> target(const Config& config);
// The bill's lines as they are, then the feed and the cut.
QByteArray bytes(const QList<BillLine>& lines);
// A closing paid in cash opens the drawer wired to the bill's printer, when
// CashDrawer= is on; false with the reason when the printer did not take it.
bool openDrawer(const Config& config, QString& why);

} // namespace BillReceipt
