#include "ht/wmsimpl.h"

namespace ht {

bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

}  // namespace ht
