// The SF reply check of the submits and cancels: for any reply at most one box, and none when it accepts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/forms.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static forms::TRecordingApplication app("/nonexistent/Zembrin");
    static sf::TWMSImpl impl;
    forms::SetApplication(&app);
    app.boxes.clear();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    bool accepted = false;
    try {
        sf::TReply read;
        accepted =
            sf::ReadReply(impl, reply, "返回信息:", read) && sf::CheckReply(read, "订单提交失败, 错误码: ");
    } catch (...) {
        accepted = false;
    }
    if (app.boxes.size() > (accepted ? 0u : 1u)) std::abort();
    return 0;
}
