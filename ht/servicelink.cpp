#include "ht/servicelink.h"

#include "core/query.h"

namespace ht {

TSettings TSettings::Read() {
    // A braced list is read in its order.
    return {.WMSHTURL = core::GetCfgValue("WMSHTURL"),
            .WMSHTPartnerId = core::GetCfgValue("WMSHTPartnerId"),
            .WMSHTPartnerKey = core::GetCfgValue("WMSHTPartnerKey"),
            .WMSHTWAREHOUSEID = core::GetCfgValue("WMSHTWAREHOUSEID"),
            .WMSHTCUSTOMERID = core::GetCfgValue("WMSHTCUSTOMERID")};
}

bool TServiceLink::Send(const TRequestKind& kind, std::string document, const std::string& msgId, bool debug,
                        std::string* business) {
    const std::string body =
        BuildSignedRequest(settings_.WMSHTPartnerId, settings_.WMSHTPartnerKey, std::move(document),
                           kind.ServiceType, kind.MsgType, msgId, "1.0", "");
    return CheckReply(api_.Post(settings_.WMSHTURL, body), kind, debug, business);
}

}  // namespace ht
