#include "ht/wmsimpl.h"

namespace ht {

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

}  // namespace ht
