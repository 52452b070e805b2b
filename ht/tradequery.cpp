#include "ht/wmsimpl.h"

namespace ht {

// The order state operations do not read the debug switch.

void TWMSImpl::QueryTradeStatus(std::string) {}

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    BillExists("G_Trade_TradeList", "TradeID", tradeId);
    return false;
}

void TWMSImpl::TrackTradeStatus(std::int32_t tradeId) { BillExists("G_Trade_TradeList", "TradeID", tradeId); }

}  // namespace ht
