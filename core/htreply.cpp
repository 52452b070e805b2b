#include "core/htreply.h"

#include <exception>
#include <stdexcept>

#include "core/global.h"
#include "core/prompt.h"
#include "core/wmsapi.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace core {

std::string ReplyText(const std::string& reply) {
    if (text::FindText(reply, kFailureMarker) != std::string::npos) return reply;
    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) throw std::runtime_error("返回的信息不是有效的 XML 文档");
    return text::FromUtf8(xml::WriteRaw(doc));
}

std::string TextBetween(const std::string& text, const std::string& open, const std::string& close) {
    // Places count from 1, 0 for a tag that does not occur: a missing open tag makes the run start right
    // after where the tag would have ended at the very beginning.
    auto place = [&text](const std::string& tag) -> long long {
        size_t pos = text::FindText(text, tag);
        return pos == std::string::npos ? 0 : static_cast<long long>(pos) + 1;
    };
    const long long openAt = place(open);
    const long long start = openAt + static_cast<long long>(open.size());
    const long long count = place(close) - start;
    if (count <= 0 || start > static_cast<long long>(text.size())) return "";
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

bool CheckHtReply(const std::string& reply, const THtReplyWords& words, bool debug) {
    try {
        const std::string work = UrlDecode(ReplyText(reply));
        if (debug) WriteDebugLog(words.LogCaption + work);

        const size_t marker = text::FindText(work, kFailureMarker);
        if (marker != std::string::npos) {
            ShowPrompt(work.substr(marker + std::string(kFailureMarker).size()));
            return false;
        }
        const std::string flag = TextBetween(work, "<flag>", "</flag>");
        if (text::FindText(flag, "FAILURE") != std::string::npos) {
            ShowPrompt(words.FailureWord +
                       "失败, 错误信息: " + TextBetween(work, "<errorCode>", "</errorCode>"));
            return false;
        }
        // Percent-encoded bizData comes out of the decoding above as UTF-8; bizData sent as plain XML was
        // converted with the whole reply already, and converting it again would garble every run of its
        // bytes that happens to read as UTF-8.
        std::string business = TextBetween(work, "<bizData>", "</bizData>");
        if (text::IsValidUtf8(business)) business = text::FromUtf8(business);
        if (text::FindText(business, "<flag>FAILURE</flag>") != std::string::npos) {
            ShowPrompt(words.FailureWord +
                       "失败, 错误码: " + TextBetween(business, "<errorCode>", "</errorCode>") +
                       "错误信息: " + TextBetween(business, "<errorDescription>", "</errorDescription>"));
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace core
