// The HT reply check: for any reply at most one box, and none when it accepts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ht/protocol.h"
#include "platform/forms/forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static forms::TRecordingApplication app("/nonexistent/Zembrin");
    forms::SetApplication(&app);
    app.boxes.clear();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool accepted = ht::CheckReply(reply, ht::request::SubmitTrade, false);
    if (app.boxes.size() > (accepted ? 0u : 1u)) std::abort();
    return 0;
}
