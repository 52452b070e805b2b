#include "ht/wmsimpl.h"

namespace ht {

bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

}  // namespace ht
