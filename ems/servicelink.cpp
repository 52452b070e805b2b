/*
 * Composes, signs and posts a request, then judges its reply. Send runs the whole path with the
 * settings stored beforehand, so SetSettings has to come first.
 */
#include "ems/servicelink.h"

#include "core/exchange.h"
#include "core/formcoding.h"
#include "core/query.h"
#include "core/signing.h"
#include "platform/text/text.h"

namespace ems {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

std::string TServiceLink::BuildEmsRequest(const TRequestKind& kind, const std::string& document) const {
    // Only a blank is "+" in the content (a tab or line break is "%XX"), and any length goes.
    constexpr core::TUrlEncoding kContentEncoding{.MaxEncoded = core::kNoLimit,
                                                  .Blanks = core::TBlanks::SpaceOnly};
    // The sign and the content field must both come from this one stripped text, or the digest
    // would not match what is sent.
    const std::string content = ContentText(document);
    // The hex digits are lowered before the encoding because Base64 depends on case; 32 digits
    // become 44 characters ending in one "=".
    const std::string sign =
        EncodeBase64(text::LowerCase(core::Md5Hex(text::FromUtf8(content) + settings_.WMSEMSkeyValue)));
    const std::string time = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
    std::string body = "appkey=" + settings_.WMSEMSAppKey + "&notify_time=" + time +
                       "&service=" + kind.Service + "&sign=" + sign + "&content=";
    core::AppendUrlEncoded(body, content, kContentEncoding);
    return body;
}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    const core::TPosted posted = api_.Post(settings_.WMSEMSURL, BuildEmsRequest(kind, document), debug);
    return core::Exchange(debug, posted, ReplyWords(), Check(kind));
}

}  // namespace ems
