#pragma once
// The layouts of the SF result dialogs and the lines the queries fill them with.

#include <vector>

#include "core/resultdialog.h"
#include "sf/details.h"

namespace sf {

const core::TResultLayout& StockInLayout();
const core::TResultLayout& StockOutLayout();
const core::TResultLayout& WayBillNoLayout();

// The result lines: SKU; DESCR_C, RECEIVEDQTY_EACH, EXPECTEDQTY_EACH.
std::vector<core::TLine> StockInLines(const std::vector<TStockInDetails>& details);
// SKU; DESCR_C, QTYSHIPPED_EACH, QTYORDERED_EACH.
std::vector<core::TLine> StockOutLines(const std::vector<TStockOutDetails>& details);
// acceptTime; acceptAddress, status, remark.
std::vector<core::TLine> WaybillLines(const std::vector<TOrderWaybillNoDetails>& steps);

}  // namespace sf
