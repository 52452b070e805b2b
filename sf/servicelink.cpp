#include "sf/servicelink.h"

#include "core/debuglog.h"
#include "core/formcoding.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace sf {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

TServiceLink::TServiceLink() : api_(PostPolicy()) {}

core::TPosted TServiceLink::Post(const TRequestKind& kind, const std::string& utf8Document) {
    std::string body = "mothed=";
    body += kind.Method;
    body += "&username=" + core::UrlEncode(text::ToUtf8(settings_.WMSSFUSERNAME));
    body += "&password=" + core::UrlEncode(settings_.WMSSFPASSWORD);
    body += "&warehouseid=" + core::UrlEncode(settings_.WMSSFWAREHOUSEID);
    body += "&customerid=" + core::UrlEncode(settings_.WMSSFCUSTOMERID);
    body += "&messageid=";
    body += kind.MessageId;
    body += "&stdno=";
    body += kind.StdNo;
    body += "&xml=";
    core::AppendUrlEncoded(body, utf8Document);
    return api_.Post(settings_.WMSSFURL, body);
}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& utf8Document, bool debug,
                        const std::function<void(const core::TReply&)>& take) {
    const core::TPosted posted = Post(kind, utf8Document);
    return core::Exchange(debug, posted, ReplyWords(), Check(kind), take);
}

TUploadReply TServiceLink::Upload(const TRequestKind& kind, const std::string& utf8Document, bool debug) {
    const core::TPosted posted = Post(kind, utf8Document);
    const core::TCheck check = Check(kind);
    try {
        if (core::ShowTransportFailure(posted, debug, check.ReplyCaption)) return TUploadReply::Unread;
        core::TReply reply;
        if (!core::ReadReply(posted.Text, reply)) return TUploadReply::Unread;
        if (debug) core::WriteDebugLog({check.ReplyCaption, reply.Text});
        if (core::IsAccepted(reply, ReplyWords(), check.Rule)) return TUploadReply::Accepted;
        core::ShowPrompt(core::RefusalText(reply.Text, ReplyWords(), check));
        return TUploadReply::Refused;
    } catch (...) {
        // An unreadable reply ends the attempt; the transport has logged it.
        return TUploadReply::Unread;
    }
}

}  // namespace sf
