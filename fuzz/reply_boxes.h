#pragma once
// What every reply target asks of the boxes a reply check shows.

#include <cstdlib>
#include <string_view>

#include "core/prompt.h"
#include "platform/forms/forms.h"

namespace fuzzing {

// The recording application object, made the current one, with no box recorded.
inline forms::TRecordingApplication& FreshApplication() {
    static forms::TRecordingApplication app("/nonexistent/Zembrin");
    forms::SetApplication(&app);
    app.boxes.clear();
    return app;
}

// At most one box, none once the reply is accepted, and none longer than a screenful and its "...".
inline void CheckBoxes(const forms::TRecordingApplication& app, bool accepted) {
    if (app.boxes.size() > (accepted ? 0u : 1u)) std::abort();
    for (const forms::TRecordingApplication::Box& box : app.boxes)
        if (box.text.size() > core::kScreenfulBytes + std::string_view("...").size()) std::abort();
}

}  // namespace fuzzing
