#pragma once
// How a plug-in tells the user of a refusal or a failure: a modal box titled "提示" with an OK button, owned
// by the client's application object.

#include <string>

#include "platform/forms/forms.h"

namespace core {

inline void ShowPrompt(const std::string& text) {
    forms::Application()->MessageBox(text, "提示", forms::MB_OK);
}

}  // namespace core
