#include "ems/servicelink.h"

#include "core/exchange.h"
#include "core/query.h"

namespace ems {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

TServiceLink::TServiceLink() : api_(PostPolicy()) {}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    const std::string body =
        BuildEmsRequest(settings_.WMSEMSAppKey, document, kind.Service, settings_.WMSEMSkeyValue);
    return core::Exchange(debug, api_.Post(settings_.WMSEMSURL, body), ReplyWords(), Check(kind));
}

}  // namespace ems
