#include "ttx/wmsimpl.h"

namespace ttx {

void TWMSImpl::QueryStockInStatus(std::int32_t) { EnsureDebugFlag(); }

bool TWMSImpl::CheckStockInAudit(std::int32_t) {
    EnsureDebugFlag();
    return false;
}

}  // namespace ttx
