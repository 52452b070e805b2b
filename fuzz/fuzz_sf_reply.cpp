// The SF reply check of the submits and cancels: for any reply at most one box, none when it accepts, and no
// box longer than a screenful.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exchange.h"
#include "fuzz/reply_boxes.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sf::TWMSImpl impl;
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool accepted = core::Ask(impl.IsDebug, core::TPosted{.Text = reply}, sf::ReplyWords(),
                                    sf::Check(sf::request::SubmitTrade)) == core::TOutcome::Accepted;
    fuzzing::CheckBoxes(app, accepted);
    return 0;
}
