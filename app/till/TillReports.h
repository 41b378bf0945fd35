#pragma once

#include "AuditModel.h"
#include "Context.h"
#include "TillModel.h"

// The till's two printed reports on the default printer. Each brings its
// list up to date first (a failure there is told, and the report goes on
// with the list it has), then prints it whole and answers the boxes to
// show: the success, or the failure after which the document was dropped.
namespace TillReports {

// Failure numbers of our own for the printer, beside the data layer's.
inline constexpr int NoPrinter = 1101;
inline constexpr int PrinterRefused = 1102;

} // namespace TillReports

// "MOVIMENTAÇÃO DO CAIXA": the listed cash records, their running total and
// the commission total of the screen.
TillModel::Notices PrintCashMovementReport(TillModel& model, const HouseSettings& house);
// "VENDAS DE PRODUTOS": the product sales in the grid's order.
TillModel::Notices PrintProductSalesReport(TillModel& model, const HouseSettings& house);
// "REGISTRO DE AUDITORIA": the listed rows, then per user what was taken
// back and what was given off bills.
TillModel::Notices PrintAuditReport(AuditModel& model, const HouseSettings& house);
