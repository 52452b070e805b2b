#pragma once
// What every plug-in object shares: the debug switch, read once, and its log lines.

#include <string>

#include "core/client.h"
#include "core/debuglog.h"

namespace core {

// What every plug-in object shares: the debug switch, read once at the first operation that reads it.
class TPluginObject : public IDodUvef {
public:
    std::string GetInfoText() override { return ""; }

    void EnsureDebugFlag() {
        if (debugFlagRead_) return;
        debugFlagRead_ = true;
        IsDebug = LoadDebugFlag();
    }

    // The request document's text, logged after the caption while the debug switch is on (LoggedDocument).
    std::string LoggedDocument(const xml::Document& doc, const std::string& caption) const {
        return core::LoggedDocument(doc, IsDebug, caption);
    }

    bool IsDebug = false;

protected:
    ~TPluginObject() = default;

private:
    bool debugFlagRead_ = false;  // set once the switch has been read for this object
};

}  // namespace core
