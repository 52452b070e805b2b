// The HT reply check: for any reply at most one box, none when it accepts, and no box longer than a
// screenful.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/reply_boxes.h"
#include "ht/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    fuzzing::CheckBoxes(app, ht::CheckReply(core::TPosted{.Text = reply}, ht::request::SubmitTrade, false));
    return 0;
}
