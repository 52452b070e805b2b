/*
 * Splits a host command text at its commas, keeps every command in order and answers it by name
 * from a table of replies.
 */
#include "host/hostcommands.h"

#include "platform/text/text.h"

namespace host {

bool ParseHostCommand(const std::string& text, THostCommand& command) {
    command = THostCommand{text, {}, {}};
    if (text.rfind("Fun(", 0) != 0 || text.size() < 5 || text.back() != ')') return false;
    // Drops the four characters of "Fun(" and the closing one: of the 8 in "Fun(a,b)" the 3 of
    // "a,b" stay.
    std::string inner = text.substr(4, text.size() - 5);
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t pos = 0;; pos += text::CharLength(inner, pos)) {
        if (pos >= inner.size() || inner[pos] == ',') {
            parts.push_back(inner.substr(start, pos - start));
            if (pos >= inner.size()) break;
            start = pos + 1;
        }
    }
    command.Name = parts.front();
    command.Args.assign(parts.begin() + 1, parts.end());
    return !command.Name.empty();
}

std::string THostCommandRecorder::Record(const std::string& text) {
    THostCommand command;
    // The result is not checked: a text of another shape is recorded too, with an empty name.
    ParseHostCommand(text, command);
    commands_.push_back(command);
    auto it = replies_.find(command.Name);
    return it == replies_.end() ? std::string("1") : it->second;
}

}  // namespace host
