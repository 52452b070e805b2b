#include "sf/wmsimpl.h"

namespace sf {

void TWMSImpl::QueryTradeStatus(std::string) { EnsureDebugFlag(); }

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    BillExists("G_Trade_TradeList", "TradeID", tradeId);
    return false;
}

void TWMSImpl::TrackTradeStatus(std::int32_t tradeId) { BillExists("G_Trade_TradeList", "TradeID", tradeId); }

}  // namespace sf
