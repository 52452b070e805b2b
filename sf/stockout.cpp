#include "sf/wmsimpl.h"

namespace sf {

bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    BillExists("G_Stock_StockOut", "StockOutID", stockOutId);
    return false;
}

}  // namespace sf
