#pragma once
// Loads a plug-in library and asks it for its plug-in object.

#include <string>

#include "core/client.h"

namespace host {

class TPluginLibrary {
public:
    // Raises std::runtime_error when the library cannot be loaded or has no QueryInterFace.
    explicit TPluginLibrary(const std::string& path);
    ~TPluginLibrary();
    TPluginLibrary(const TPluginLibrary&) = delete;
    TPluginLibrary& operator=(const TPluginLibrary&) = delete;

    IDodUvef* QueryInterFace() const { return query_(); }
    // Everything of the library must be gone before: its objects, and an error it raised, whose type and
    // text live in the library.
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
    QueryInterFaceFunc query_ = nullptr;
};

// A name such as "WmsLinkSF" is looked up as WmsLinkSF.so in the folder; a path is taken as it is.
std::string ResolvePlugin(const std::string& nameOrPath, const std::string& folder);

}  // namespace host
