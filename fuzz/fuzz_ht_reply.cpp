// The HT reply check: for any reply at most one box, none when it accepts, and no box longer than a
// screenful.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exchange.h"
#include "fuzz/reply_boxes.h"
#include "ht/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const ht::TRequestKind& kind = ht::request::SubmitTrade;
    pugi::xml_document business;
    core::TReply read;
    const core::TOutcome outcome = core::JudgeReply(
        false, core::TPosted{.Text = reply}, ht::ReplyForm(), kind.LogCaption,
        [&](const core::TReply& r) { return ht::Verdict(r, kind, &business); }, read);
    fuzzing::CheckBoxes(app, outcome == core::TOutcome::Accepted);
    return 0;
}
