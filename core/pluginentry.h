#pragma once
// The library entry of every plug-in. There is no system record: the entry makes the plug-in object at load
// and destroys it at unload, around the host link and the application object that core::LibraryAttach keeps.
// A plug-in's entry.cpp is one WMS_PLUGIN_ENTRY line.

#include <cstdint>

#include "core/hostlink.h"

namespace core {

template <class TImpl>
class TPluginEntry {
public:
    // Runs while the library loads; nothing may leave it.
    static void Attach(const TPluginWords& words) noexcept {
        try {
            object_ = new TImpl();
        } catch (...) {
            object_ = nullptr;
        }
        try {
            LibraryAttach(words);
        } catch (...) {
        }
    }

    static void Detach() noexcept {
        delete object_;
        object_ = nullptr;
        try {
            LibraryDetach();
        } catch (...) {
        }
    }

    // The one object of the library, the same on every call.
    static IDodUvef* Object() noexcept { return object_; }

private:
    static inline TImpl* object_ = nullptr;
};

}  // namespace core

// The library constructor and destructor and the one export of a plug-in whose object is TImpl.
#define WMS_PLUGIN_ENTRY(TImpl, iniName, logFolder)                                                \
    namespace {                                                                                    \
    __attribute__((constructor)) void WmsLibraryLoad() {                                           \
        ::core::TPluginEntry<TImpl>::Attach({iniName, logFolder});                                 \
    }                                                                                              \
    __attribute__((destructor)) void WmsLibraryUnload() { ::core::TPluginEntry<TImpl>::Detach(); } \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) IDodUvef* QueryInterFace() {                 \
        return ::core::TPluginEntry<TImpl>::Object();                                              \
    }
