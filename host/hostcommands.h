#pragma once
// The client's host commands: "Fun(name,arg,...)" texts, recorded in order and answered from a table.

#include <map>
#include <string>
#include <vector>

namespace host {

struct THostCommand {
    std::string Text;  // as sent, system code page
    std::string Name;
    std::vector<std::string> Args;
};

// Splits "Fun(name,a,b)" into its name and arguments; false when the text has not that shape.
bool ParseHostCommand(const std::string& text, THostCommand& command);

class THostCommandRecorder {
public:
    // The reply of a command name ("1" unless set).
    void SetReply(const std::string& name, const std::string& reply) { replies_[name] = reply; }
    std::string Record(const std::string& text);

    const std::vector<THostCommand>& Commands() const { return commands_; }
    void Clear() { commands_.clear(); }

private:
    std::map<std::string, std::string> replies_;
    std::vector<THostCommand> commands_;
};

}  // namespace host
