#pragma once
// How the HT plug-in talks to the HT warehouse service: the post policy and the reply check.

#include <string>

#include "core/wmsapi.h"

namespace ht {

// No log lines; a failure reports one fixed text.
const core::TPostPolicy& PostPolicy();

// The words of one HT sender.
struct TReplyWords {
    std::string LogCaption;  // "订单申请响应xml:": the debug log line is this followed by the reply text
    std::string FailureWord;  // "销售订单申请": the refusal messages start with it
};

// True when the service accepted the request. Shows the transport's failure text, the outer refusal (with
// its errorCode) or the refusal inside bizData (with its errorCode and errorDescription), each with false; a
// reply that cannot be read gives false without a message. Any flag element whose text contains FAILURE, in
// any letter case, refuses: outside bizData as the outer refusal, inside it (also in a business document
// sent as a text) as the business refusal. On acceptance business, when given, receives the reply's bizData
// as a system text.
bool CheckReply(const std::string& reply, const TReplyWords& words, bool debug,
                std::string* business = nullptr);

}  // namespace ht
