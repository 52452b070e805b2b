#include "ht/servicelink.h"

namespace ht {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

core::TPosted TServiceLink::Post(const TRequestKind& kind, TDocument document, bool debug) {
    const std::string body =
        BuildSignedRequest(settings_.WMSHTPartnerId, settings_.WMSHTPartnerKey, std::move(document.Xml),
                           kind.ServiceType, kind.MsgType, document.MsgId, "1.0", "");
    return api_.Post(settings_.WMSHTURL, body, debug);
}

bool TServiceLink::Send(const TRequestKind& kind, TDocument document, bool debug, const TTakeBusiness& take) {
    return CheckReply(Post(kind, std::move(document), debug), kind, debug, take);
}

}  // namespace ht
