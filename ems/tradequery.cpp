#include "ems/wmsimpl.h"

namespace ems {

// The order state operations do not read the debug switch.

void TWMSImpl::QueryTradeStatus(std::string) {}

bool TWMSImpl::DeliverTrade(std::int32_t) { return false; }

void TWMSImpl::TrackTradeStatus(std::int32_t) {}

}  // namespace ems
