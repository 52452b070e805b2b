// The TTX reply check of the senders and the goods upload: for any reply at most one box, none when it
// accepts, none longer than a screenful; and a reply that loads is refused, with one box, once a Success
// holding false is put into it, behind any Success it has and at the deepest place of its last branch.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/exchange.h"
#include "fuzz/reply_boxes.h"
#include "platform/xml/xml.h"
#include "ttx/protocol.h"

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

// The senders' exchange on the reply, true when accepted.
bool Accepted(const std::string& reply) {
    core::TReply read;
    return core::JudgeReply(
               false, core::TPosted{.Text = reply}, ttx::ReplyForm(), ttx::request::Trade.ResponseLog,
               [](const core::TReply& r) { return ttx::Verdict(r, ttx::request::Trade); },
               read) == core::TOutcome::Accepted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TRecordingApplication& app = fuzzing::FreshApplication();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    fuzzing::CheckBoxes(app, Accepted(reply));

    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) return 0;
    pugi::xml_node deepest = doc.document_element();
    while (deepest.last_child().type() == pugi::node_element) deepest = deepest.last_child();
    AddRefusal(deepest, size);
    app.boxes.clear();
    if (Accepted(xml::WriteRaw(doc)) || app.boxes.size() != 1) std::abort();
    return 0;
}
