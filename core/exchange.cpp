/*
 * Turns the result of a post into one of the outcomes of TOutcome. Exchange calls Ask, Ask calls
 * the JudgeReply that takes words, and that one wraps Verdict as the judge of the general
 * JudgeReply, where failure flag, reading, log line and judging follow in this order. The caller's
 * TReply carries the data: its Text serves the searches and the refusal message, its Document the
 * walk over the flag elements.
 */
#include "core/exchange.h"

#include <stdexcept>

#include "core/debuglog.h"
#include "core/prompt.h"
#include "core/wmsapi.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace core {
namespace {

// What a reply that cannot be read says where its provider tells it: also an HTML or XHTML page, such as a
// portal's login page, which is no reply of the service however well formed it is.
constexpr const char* kUnreadable = "返回的信息不是有效的 XML 文档";

}  // namespace

bool ReadReply(const std::string& reply, TReply& out) {
    // When the load fails, only Document has been reset: Text still holds what it held before, so
    // it counts only after true.
    out.Document.reset();
    if (!xml::LoadReply(reply, out.Document)) return false;
    out.Text = text::FromUtf8(xml::WriteRaw(out.Document));
    return true;
}

void ReadReplyOrThrow(const std::string& reply, TReply& out) {
    if (!ReadReply(reply, out)) throw std::runtime_error(kUnreadable);
}

bool ShowTransportFailure(const TPosted& posted, bool debug, const std::string& replyCaption) {
    if (!posted.Failed) return false;
    if (debug) WriteDebugLog({replyCaption, kFailureMarker, posted.Text});
    ShowPrompt(posted.Text);
    return true;
}

// With "[c]" and "[/c]", the text "[c]42[/c]" has its open tag at 1, so start is 4, the close tag
// at 6, count 2 and the result "42". Without an open tag, FromStart makes start 3, the tag's
// length: "12345[/c]" gives "345".
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close,
                        TMissingOpenTag missingOpen) {
    // Places count from 1, 0 for a tag that does not occur.
    auto place = [&text](const std::string& tag) -> long long {
        size_t pos = text::FindText(text, tag);
        return pos == std::string::npos ? 0 : static_cast<long long>(pos) + 1;
    };
    const long long openAt = place(open);
    if (openAt == 0 && missingOpen == TMissingOpenTag::NoText) return "";
    const long long start = openAt + static_cast<long long>(open.size());
    const long long count = place(close) - start;
    // The close tag is searched from the beginning too, so one that stands before the open tag
    // makes count negative, as a missing one (place 0) does.
    if (count <= 0 || start > static_cast<long long>(text.size())) return "";
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string RefusalText(const std::string& text, const TReplyWords& words, const TCheck& check) {
    auto element = [&](const std::string& tag) {
        return TextBetween(text, "<" + tag + ">", "</" + tag + ">", words.MissingOpen);
    };
    return Screenful(check.FailureText + element(words.CodeTag) + check.Separator +
                     element(words.DescriptionTag));
}

TOutcome JudgeReply(bool debug, const TPosted& posted, const TReplyForm& form, const std::string& caption,
                    const TJudge& judge, TReply& reply) {
    if (posted.Failed) {
        if (!form.TransportTells) ShowTransportFailure(posted, debug, caption);
        return TOutcome::Failed;
    }
    if (form.TransportTells && posted.Text.empty()) return TOutcome::Failed;
    try {
        ReadReplyOrThrow(posted.Text, reply);
        if (xml::IsHtmlPage(reply.Document)) throw std::runtime_error(kUnreadable);
        // Work changes Text alone. Document stays as loaded, so IsAccepted searches the worked
        // text but walks the original elements.
        if (form.Work) reply.Text = form.Work(reply.Text);
        // Logged before the judge runs, so a reply it refuses or fails on is in the log as well.
        if (debug) WriteDebugLog({caption, reply.Text});
        TVerdict verdict = judge(reply);
        if (verdict.Accepted) return TOutcome::Accepted;
        if (!verdict.Refusal.empty()) ShowPrompt(verdict.Refusal);
        return TOutcome::Refused;
    } catch (const std::exception& e) {
        // Errors of the reader, of Work and of the judge arrive here alike; one not derived from
        // std::exception gives Unread without a box.
        if (form.TellUnreadable) ShowPrompt(std::string("异常：") + e.what());
    } catch (...) {
    }
    return TOutcome::Unread;
}

bool IsAccepted(const TReply& reply, const TReplyWords& words, TCheck::TRule rule) {
    const bool whenAccepted = rule == TCheck::TRule::WhenAccepted;
    auto flag = [&words](const std::string& word) {
        return "<" + words.FlagTag + ">" + word + "</" + words.FlagTag + ">";
    };
    // This finds a flag only when it is written without attributes or blanks. Under UnlessRefused
    // a reply with no flag at all passes both this test and the walk, and is accepted.
    if (whenAccepted ? !reply.Contains(flag(words.Accepted)) : reply.Contains(flag(words.Refused)))
        return false;
    // A refusal may stand in any flag, not only the first, and be written in any way; find_node walks the
    // tree in a loop.
    return !reply.Document.find_node([&](const pugi::xml_node& node) {
        if (node.type() != pugi::node_element || !xml::NodeNameIs(node, words.FlagTag.c_str())) return false;
        const std::string word = text::Trim(xml::AnsiText(node));
        // True stops the walk at the first contradicting flag. A reply with flags "1" and then "0"
        // passes the text test of WhenAccepted, but its second flag differs from "1", so it is not
        // accepted.
        return whenAccepted ? word != words.Accepted : word == words.Refused;
    });
}

TVerdict Verdict(const TReply& reply, const TReplyWords& words, const TCheck& check) {
    if (IsAccepted(reply, words, check.Rule)) return {.Accepted = true};
    return {.Refusal = check.ShowRefusal ? RefusalText(reply.Text, words, check) : std::string()};
}

TOutcome JudgeReply(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
                    TReply& reply) {
    return JudgeReply(
        debug, posted, words.Form, check.ReplyCaption,
        [&words, &check](const TReply& read) { return Verdict(read, words, check); }, reply);
}

TOutcome Ask(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
             const std::function<void(const TReply&)>& take) {
    TReply reply;
    const TOutcome outcome = JudgeReply(debug, posted, words, check, reply);
    if (outcome != TOutcome::Accepted || !take) return outcome;
    try {
        // The reply dies when Ask returns: take must copy what is to last longer and keep no node
        // of Document.
        take(reply);
    } catch (...) {
        // Once accepted, what was taken stays.
    }
    return outcome;
}

bool Exchange(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
              const std::function<void(const TReply&)>& take) {
    return Ask(debug, posted, words, check, take) == TOutcome::Accepted;
}

}  // namespace core
