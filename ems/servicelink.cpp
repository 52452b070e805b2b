#include "ems/servicelink.h"

#include "core/exchange.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace ems {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

TServiceLink::TServiceLink() : api_(PostPolicy()) {}

core::TPosted TServiceLink::Post(const TRequestKind& kind, const std::string& document) {
    const std::string content = ContentText(document);
    const std::string time = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
    return api_.Post(settings_.WMSEMSURL, "appkey=" + settings_.WMSEMSAppKey + "&notify_time=" + time +
                                              "&service=" + kind.Service +
                                              "&sign=" + ContentSign(content, settings_.WMSEMSkeyValue) +
                                              "&content=" + EncodedContent(content));
}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    return core::Exchange(debug, Post(kind, document), ReplyWords(), Check(kind));
}

}  // namespace ems
