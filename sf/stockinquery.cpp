#include "sf/wmsimpl.h"

namespace sf {

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) { BillExists("G_Stock_StockIN", "StockINID", stockInId); }

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

}  // namespace sf
