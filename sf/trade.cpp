#include "sf/wmsimpl.h"

namespace sf {

bool TWMSImpl::SubmitTrade(std::int32_t tradeId) {
    BillExists("G_Trade_TradeList", "TradeID", tradeId);
    return false;
}

bool TWMSImpl::CancelTrade(std::int32_t tradeId) {
    BillExists("G_Trade_TradeList", "TradeID", tradeId);
    return false;
}

}  // namespace sf
