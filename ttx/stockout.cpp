#include "ttx/wmsimpl.h"

namespace ttx {

bool TWMSImpl::SubmitStockOut(std::int32_t) {
    EnsureDebugFlag();
    return false;
}

bool TWMSImpl::CancelStockOut(std::int32_t) {
    EnsureDebugFlag();
    return false;
}

void TWMSImpl::QueryStockOutStatus(std::int32_t) { EnsureDebugFlag(); }

bool TWMSImpl::CheckStockOutAudit(std::int32_t) {
    EnsureDebugFlag();
    return false;
}

}  // namespace ttx
