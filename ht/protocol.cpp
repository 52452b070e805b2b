#include "ht/protocol.h"

#include <exception>

#include "core/debuglog.h"
#include "core/exchange.h"
#include "core/formcoding.h"
#include "core/prompt.h"
#include "core/signing.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {

// A function, not a global: the plug-in object takes it while the library loads.
const core::TPostPolicy& PostPolicy() {
    static const core::TPostPolicy policy{.TimeoutMs = 20000,
                                          .ErrorCaption = "异常信息: ",
                                          .ErrorOnlyWhileDebug = true,
                                          .FailureText = "获取接口发生异常！"};
    return policy;
}

namespace {

// A missing open tag reads from the start of the text.
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close) {
    return core::TextBetween(text, open, close, core::TMissingOpenTag::FromStart);
}

// A business text without markup of its own is a document sent as a text (in CDATA, or escaped), which the
// reply text holds escaped: read with its escapes undone, it is searched as the document it is. (Neither '<'
// nor '&' is ever a trail byte.)
std::string AsDocument(const std::string& business) {
    if (business.find('<') != std::string::npos) return business;
    std::string out;
    for (size_t i = 0; i < business.size();) {
        if (business.compare(i, 4, "&lt;") == 0) {
            out += '<';
            i += 4;
        } else if (business.compare(i, 4, "&gt;") == 0) {
            out += '>';
            i += 4;
        } else if (business.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 5;
        } else {
            out += business[i++];
        }
    }
    return out;
}

// A flag refuses when its text contains FAILURE, in any letter case.
bool IsRefusingFlag(const pugi::xml_node& node) {
    return node.type() == pugi::node_element && xml::NodeNameIs(node, "flag") &&
           text::FindText(text::UpperCase(xml::AnsiText(node)), "FAILURE") != std::string::npos;
}

// The flags that refuse in a loaded reply, told apart by whether they stand inside a bizData element (the
// business refusal) or outside every one. pugixml's traverse walks the tree in a loop.
class TRefusingFlags final : public pugi::xml_tree_walker {
public:
    bool Outside = false;
    bool Inside = false;

    bool for_each(pugi::xml_node& node) override {
        if (bizDepth_ >= 0 && depth() <= bizDepth_) bizDepth_ = -1;
        if (bizDepth_ < 0 && node.type() == pugi::node_element && xml::NodeNameIs(node, "bizData"))
            bizDepth_ = depth();
        else if (IsRefusingFlag(node))
            (bizDepth_ < 0 ? Outside : Inside) = true;
        return true;
    }

private:
    int bizDepth_ = -1;  // the depth of the bizData element the walk is in; -1 outside every one
};

}  // namespace

std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               std::string bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl) {
    const std::string document = text::ReplaceAll(std::move(bizData), "\r\n", "");
    // The service recomputes the sign from the raw values, so nothing in the sign text is encoded.
    const std::string signText = "partnerId=" + partnerId + "&bizData=" + document +
                                 "&partnerKey=" + partnerKey + "&msgId=" + msgId + "&msgType=" + msgType +
                                 "&serviceType=" + serviceType + "&serviceVersion=" + serviceVersion +
                                 "&notifyUrl=" + notifyUrl;
    const std::string sign = text::LowerCase(core::Md5Hex(signText));
    // Room for the encoded document (at most three bytes a byte) and the short fields behind it: the body is
    // written once, in place. Only the pages written are touched.
    std::string body = "bizData=";
    body.reserve(3 * document.size() + 512);
    const auto field = [&body](const char* name, const std::string& value) {
        body += name;
        core::AppendUrlEncoded(body, value);
    };
    core::AppendUrlEncoded(body, document);
    field("&msgType=", msgType);
    field("&serviceType=", serviceType);
    field("&msgId=", msgId);
    field("&notifyUrl=", notifyUrl);
    field("&serviceVersion=", serviceVersion);
    field("&partnerId=", partnerId);
    field("&sign=", sign);
    return body;
}

const core::TReplyForm& ReplyForm() {
    static const core::TReplyForm form{
        .Work = [](const std::string& text) { return core::UrlDecode(text); },
    };
    return form;
}

core::TVerdict Verdict(const core::TReply& reply, const TRequestKind& kind, pugi::xml_document* business) {
    const std::string& work = reply.Text;
    // Besides the text's first flag, every flag counts, wherever it stands and however it is written.
    TRefusingFlags flags;
    pugi::xml_node document = reply.Document;
    document.traverse(flags);
    const std::string flag = TextBetween(work, "<flag>", "</flag>");
    if (text::FindText(flag, "FAILURE") != std::string::npos || flags.Outside)
        return {.Refusal = core::Screenful(std::string(kind.FailureWord) + "失败, 错误信息: " +
                                           TextBetween(work, "<errorCode>", "</errorCode>"))};
    // Percent-encoded bizData comes out of the decoding above as UTF-8; bizData sent as plain XML was
    // converted with the whole reply already, and converting it again would garble every run of its bytes
    // that happens to read as UTF-8.
    std::string biz = TextBetween(work, "<bizData>", "</bizData>");
    if (text::IsValidUtf8(biz)) biz = text::FromUtf8(biz);
    biz = AsDocument(biz);
    // The business answer loaded once, for the flags that refuse in it (a business document sent as a text
    // is no element of the reply) and for the caller.
    pugi::xml_document loadedHere;
    pugi::xml_document& loaded = business ? *business : loadedHere;
    const bool refused = text::FindText(biz, "<flag>FAILURE</flag>") != std::string::npos || flags.Inside;
    if (refused || (xml::LoadReply(text::ToUtf8(biz), loaded) && loaded.find_node(IsRefusingFlag))) {
        loaded.reset();
        return {.Refusal = core::Screenful(std::string(kind.FailureWord) + "失败, 错误码: " +
                                           TextBetween(biz, "<errorCode>", "</errorCode>") + "错误信息: " +
                                           TextBetween(biz, "<errorDescription>", "</errorDescription>"))};
    }
    return {.Accepted = true};
}

}  // namespace ht
