#pragma once
// How a plug-in tells the user of a refusal or a failure: a modal box titled "提示" with an OK button, owned
// by the client's application object.

#include <cstddef>
#include <string>

#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

inline void ShowPrompt(const std::string& text) {
    forms::Application()->MessageBox(text, "提示", forms::MB_OK);
}

// The most bytes of a message holding a service's words that a box shows: a screenful.
inline constexpr std::size_t kScreenfulBytes = 2048;

// A message holding a service's words (a refusal's code and description, a status line) as a box shows it:
// a longer one is cut to its first kScreenfulBytes bytes, never inside a character, and "..." follows.
inline std::string Screenful(const std::string& message) {
    if (message.size() <= kScreenfulBytes) return message;
    return text::CutBytes(message, kScreenfulBytes) + "...";
}

}  // namespace core
