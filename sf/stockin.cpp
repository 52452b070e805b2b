#include "sf/wmsimpl.h"

namespace sf {

bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    BillExists("G_Stock_StockIN", "StockINID", stockInId);
    return false;
}

}  // namespace sf
