#pragma once
// Reading a provider's reply: the text the checks search, the part between two tags, and the HT check that
// decides whether the service accepted a request and tells the user why not.

#include <string>

namespace core {

// A reply holding the failure marker as the transport returned it (already a system text); any other reply
// loaded as an XML document, written out again and turned from UTF-8 into a system text. Raises when that
// reply is not a well-formed XML document.
std::string ReplyText(const std::string& reply);

// The part of the text between the first open tag and the first close tag: the run that starts right after
// the open tag's place and is as long as the distance between the two places minus the open tag ("" when that
// is zero or less, cut at the end of the text). Searches never match inside a double-byte character.
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close);

// The words of one HT sender.
struct THtReplyWords {
    std::string LogCaption;  // "订单申请响应xml:": the debug log line is this followed by the reply text
    std::string FailureWord;  // "销售订单申请": the refusal messages start with it
};

// True when the service accepted the request. Shows the transport's failure text, the outer refusal (with
// its errorCode) or the refusal inside bizData (with its errorCode and errorDescription), each with false; a
// reply that cannot be read gives false without a message.
bool CheckHtReply(const std::string& reply, const THtReplyWords& words, bool debug);

}  // namespace core
