#include "ht/protocol.h"

#include <exception>

#include "core/exchange.h"
#include "core/global.h"
#include "core/prompt.h"
#include "platform/text/text.h"

namespace ht {

// A function, not a global: the plug-in object takes it while the library loads.
const core::TPostPolicy& PostPolicy() {
    static const core::TPostPolicy policy{.TimeoutMs = 20000, .FailureText = "获取接口发生异常！"};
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

}  // namespace

bool CheckReply(const std::string& reply, const TReplyWords& words, bool debug, std::string* business) {
    try {
        const std::string work = core::UrlDecode(core::ReplyText(reply));
        if (debug) core::WriteDebugLog(words.LogCaption + work);

        if (core::ShowTransportFailure(work)) return false;
        const std::string flag = TextBetween(work, "<flag>", "</flag>");
        if (text::FindText(flag, "FAILURE") != std::string::npos) {
            core::ShowPrompt(words.FailureWord +
                             "失败, 错误信息: " + TextBetween(work, "<errorCode>", "</errorCode>"));
            return false;
        }
        // Percent-encoded bizData comes out of the decoding above as UTF-8; bizData sent as plain XML was
        // converted with the whole reply already, and converting it again would garble every run of its
        // bytes that happens to read as UTF-8.
        std::string biz = TextBetween(work, "<bizData>", "</bizData>");
        if (text::IsValidUtf8(biz)) biz = text::FromUtf8(biz);
        biz = AsDocument(biz);
        if (text::FindText(biz, "<flag>FAILURE</flag>") != std::string::npos) {
            core::ShowPrompt(words.FailureWord +
                             "失败, 错误码: " + TextBetween(biz, "<errorCode>", "</errorCode>") +
                             "错误信息: " + TextBetween(biz, "<errorDescription>", "</errorDescription>"));
            return false;
        }
        if (business) *business = std::move(biz);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace ht
