#pragma once
// The plug-in's link to the client: its provider words, the host link that Init binds, and the library's
// attach and detach.

#include <cstdint>

#include "core/client.h"

namespace core {

// The words that tell one plug-in's copy of the framework from another's.
struct TPluginWords {
    // The ini file of the debug switch, beside the client's program ("WmsLinkXX.ini").
    const char* IniName;
    // The log folder below the client's program folder ("WMSLog/XXLog/").
    const char* LogFolder;
};
void SetPluginWords(const TPluginWords& words);
const TPluginWords& PluginWords();

// The record through which every part of a plug-in reaches the client; set by Init.
struct THostLink {
    HostDatabase* Database = nullptr;
    std::int32_t Reserved = 0;
    HostSession* Session = nullptr;
    HostServices* Services = nullptr;
};
THostLink* HostLink();
void CreateHostLink();
void FreeHostLink();

// HostLink's accessor; raises when the client has not called Init yet.
HostDatabase& Database();

// Init's binding: the client's application object becomes the plug-in's, and the host link takes the
// accessor, the reserved integer, the session and (for a plug-in that reads them; the others pass nullptr)
// the client's services.
// Raises, binding nothing, when the client gives no application object.
void BindClient(TApplication* application, HostDatabase* database, std::int32_t reserved,
                HostSession* session, HostServices* services);

// Called from a plug-in's library constructor and destructor: the host link, and the toolkit's application
// object remembered at load and put back at unload.
void LibraryAttach(const TPluginWords& words);
void LibraryDetach();

}  // namespace core
