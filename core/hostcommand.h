#pragma once
// The client's host commands: "Fun(name,id,session)" run through the client, and the escapes of their text
// arguments.

#include <string>

namespace core {

// A text argument of a host command: "," "(" ")" written as "[_DH_]" "[_ZKH_]" "[_YKH_]".
std::string EscapeFunArg(const std::string& text);

// How a host command carries the session text: escaped as a text argument, or as the client gave it (a
// plug-in whose client reads it back unescaped).
enum class TSessionText { Escaped, AsGiven };

// "Fun(" + name + "," + id + "," + the session text of the host link + ")".
std::string HostCommandText(const std::string& name, const std::string& id,
                            TSessionText session = TSessionText::Escaped);

// Runs the host command through the client; returns the client's reply ("1" is success).
std::string CallHostCommand(const std::string& name, const std::string& id,
                            TSessionText session = TSessionText::Escaped);

}  // namespace core
