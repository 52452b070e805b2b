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

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

}  // namespace ht
