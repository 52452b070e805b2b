// The EMS reply check of the notices: for any reply at most one box, none when it accepts, none longer than a
// screenful; and a refusal that loads stays one when the words of acceptance are put into it as a comment, a
// processing instruction or CDATA, none of which is the service's answer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/exchange.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "fuzz/reply_boxes.h"
#include "platform/xml/xml.h"

namespace {

constexpr const char* kAcceptance = "<success>T</success>";

void AddHiddenAcceptance(pugi::xml_node root, std::size_t way) {
    switch (way % 3) {
        case 0:
            root.prepend_child(pugi::node_comment).set_value(kAcceptance);
            break;
        case 1: {
            pugi::xml_node pi = root.prepend_child(pugi::node_pi);
            pi.set_name("note");
            pi.set_value(kAcceptance);
            break;
        }
        default:
            root.prepend_child(pugi::node_cdata).set_value(kAcceptance);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ems::TWMSImpl impl;
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const core::TCheck check = ems::Check(ems::request::Trade);
    const bool accepted =
        core::Exchange(impl.IsDebug, core::TPosted{.Text = reply}, ems::ReplyWords(), check);
    fuzzing::CheckBoxes(app, accepted);
    if (accepted) return 0;

    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) return 0;
    AddHiddenAcceptance(doc.document_element(), size);
    app.boxes.clear();
    if (core::Exchange(impl.IsDebug, core::TPosted{.Text = xml::WriteRaw(doc)}, ems::ReplyWords(), check) ||
        app.boxes.size() > 1)
        std::abort();
    return 0;
}
