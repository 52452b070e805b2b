/*
 * Opens a plug-in library, finds its entry function and closes the library on Unload or
 * destruction.
 */
#include "host/pluginloader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace host {

TPluginLibrary::TPluginLibrary(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("Cannot load plug-in: ") + dlerror());
    query_ = reinterpret_cast<QueryInterFaceFunc>(dlsym(handle_, "QueryInterFace"));
    if (!query_) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        dlclose(handle_);
        handle_ = nullptr;
        throw std::runtime_error("Not a plug-in (no QueryInterFace): " + path);
    }
}

TPluginLibrary::~TPluginLibrary() { Unload(); }

void TPluginLibrary::Unload() {
    if (handle_) dlclose(handle_);
    // Cleared so that the destructor, which calls Unload again, does not close the library twice.
    handle_ = nullptr;
    query_ = nullptr;
}

std::string ResolvePlugin(const std::string& nameOrPath, const std::string& folder) {
    if (nameOrPath.find('/') != std::string::npos) return nameOrPath;
    std::string file = nameOrPath;
    if (file.size() < 3 || file.compare(file.size() - 3, 3, ".so") != 0) file += ".so";
    return folder + "/" + file;
}

}  // namespace host
