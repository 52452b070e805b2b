#include "ttx/wmsimpl.h"

namespace ttx {

void TWMSImpl::QueryTradeStatus(std::string) { EnsureDebugFlag(); }

bool TWMSImpl::DeliverTrade(std::int32_t) {
    EnsureDebugFlag();
    return false;
}

void TWMSImpl::TrackTradeStatus(std::int32_t) { EnsureDebugFlag(); }

}  // namespace ttx
