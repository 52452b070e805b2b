/*
 * Builds a host command's text from its name, id and the host link's session text, and runs it
 * through the client's database accessor.
 */
#include "core/hostcommand.h"

#include "core/hostlink.h"
#include "platform/text/text.h"

namespace core {

std::string EscapeFunArg(const std::string& text) {
    // No replacement contains a character that a later pass looks for, so the order is free:
    // "a,(b)" becomes "a[_DH_][_ZKH_]b[_YKH_]".
    return text::ReplaceAll(text::ReplaceAll(text::ReplaceAll(text, ",", "[_DH_]"), "(", "[_ZKH_]"), ")",
                            "[_YKH_]");
}

std::string HostCommandText(const std::string& name, const std::string& id, TSessionText session) {
    const THostLink* link = HostLink();
    // Without a link or session the last argument is empty: "Fun(name,id,)".
    const std::string text = link && link->Session ? link->Session->SessionText : std::string();
    // Name and id are not escaped here.
    return "Fun(" + name + "," + id + "," + (session == TSessionText::Escaped ? EscapeFunArg(text) : text) +
           ")";
}

std::string CallHostCommand(const std::string& name, const std::string& id, TSessionText session) {
    return Database().CallHostFunction(HostCommandText(name, id, session), 0).Reply;
}

}  // namespace core
