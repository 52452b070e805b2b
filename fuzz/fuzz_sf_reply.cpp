// The SF reply check of the submits and cancels: for any reply at most one box, and none when it accepts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/exchange.h"
#include "platform/forms/forms.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static forms::TRecordingApplication app("/nonexistent/Zembrin");
    static sf::TWMSImpl impl;
    forms::SetApplication(&app);
    app.boxes.clear();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool accepted =
        core::Exchange(impl, reply, sf::ReplyWords(), sf::Accepting("返回信息:", "订单提交失败, 错误码: "));
    if (app.boxes.size() > (accepted ? 0u : 1u)) std::abort();
    return 0;
}
