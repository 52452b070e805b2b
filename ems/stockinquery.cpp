#include "ems/wmsimpl.h"

namespace ems {

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockInStatus(std::int32_t) {}

bool TWMSImpl::CheckStockInAudit(std::int32_t) { return false; }

}  // namespace ems
