#include "ht/wmsimpl.h"

namespace ht {

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
}

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

}  // namespace ht
