#include "sf/wmsimpl.h"

namespace sf {

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) { BillExists("G_Stock_StockOut", "StockOutID", stockOutId); }

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

}  // namespace sf
