#include "ht/servicelink.h"

namespace ht {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, const std::string& msgId,
                        bool debug, std::string* business) {
    const std::string body = BuildSignedRequest(settings_.WMSHTPartnerId, settings_.WMSHTPartnerKey, document,
                                                kind.ServiceType, kind.MsgType, msgId, "1.0", "");
    return CheckReply(api_.Post(settings_.WMSHTURL, body), kind, debug, business);
}

}  // namespace ht
