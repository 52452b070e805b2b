// The TTX reply check of the senders and the goods upload: for any reply at most one box, none when it
// accepts, none longer than a screenful; and a reply that loads is refused, with one box, once a Success
// holding false is put into it, behind any Success it has and at the deepest place of its last branch.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/reply_boxes.h"
#include "platform/xml/xml.h"
#include "ttx/servicelink.h"

namespace {

// The ways a refusal may be written: plain, in blanks and capitals with an attribute, as CDATA.
void AddRefusal(pugi::xml_node parent, std::size_t way) {
    pugi::xml_node success = parent.append_child("Success");
    switch (way % 3) {
        case 0:
            success.text().set("false");
            break;
        case 1:
            success.append_attribute("type") = "bool";
            success.text().set("\r\n FALSE\t");
            break;
        default:
            success.append_child(pugi::node_cdata).set_value("false");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool accepted =
        ttx::TServiceLink::CheckReply(ttx::request::Trade, core::TPosted{.Text = reply}, false);
    fuzzing::CheckBoxes(app, accepted);

    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) return 0;
    pugi::xml_node deepest = doc.document_element();
    while (deepest.last_child().type() == pugi::node_element) deepest = deepest.last_child();
    AddRefusal(deepest, size);
    app.boxes.clear();
    if (ttx::TServiceLink::CheckReply(ttx::request::Trade, core::TPosted{.Text = xml::WriteRaw(doc)},
                                      false) ||
        app.boxes.size() != 1)
        std::abort();
    return 0;
}
