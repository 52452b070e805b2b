#include "ems/wmsimpl.h"

namespace ems {

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockOutStatus(std::int32_t) {}

bool TWMSImpl::CheckStockOutAudit(std::int32_t) { return false; }

}  // namespace ems
