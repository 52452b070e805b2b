/*
 * Turns a request kind and an XML document into a form post to the SF service and judges the
 * reply. Post composes the body from the stored settings, Ask runs the exchange on what came back,
 * and Send and Upload both go through Ask and narrow its outcome for their callers. The settings
 * must be set before the first request, as Post takes the address and the login from them.
 */
#include "sf/servicelink.h"

#include "core/formcoding.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace sf {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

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
    // Encoded because a bare "&" in the XML would end the form field early.
    core::AppendUrlEncoded(body, utf8Document);
    return api_.Post(settings_.WMSSFURL, body);
}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& utf8Document, bool debug,
                        const std::function<void(const core::TReply&)>& take) {
    return Ask(kind, utf8Document, debug, take) == core::TOutcome::Accepted;
}

core::TOutcome TServiceLink::Ask(const TRequestKind& kind, const std::string& utf8Document, bool debug,
                                 const std::function<void(const core::TReply&)>& take) {
    const core::TPosted posted = Post(kind, utf8Document);
    return core::Ask(debug, posted, ReplyWords(), Check(kind), take);
}

TUploadReply TServiceLink::Upload(const TRequestKind& kind, const std::string& utf8Document, bool debug) {
    switch (Ask(kind, utf8Document, debug)) {
        case core::TOutcome::Accepted:
            return TUploadReply::Accepted;
        case core::TOutcome::Refused:
            return TUploadReply::Refused;
        // A failed exchange lands here too, not only an unreadable reply.
        default:
            return TUploadReply::Unread;
    }
}

}  // namespace sf
