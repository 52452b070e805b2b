/*
 * Keeps the plug-in's one link to the client in file-level variables. LibraryAttach creates an
 * empty link at load, BindClient fills it, and until it holds a database accessor Database()
 * raises. LibraryDetach frees the link and restores the application object.
 */
#include "core/hostlink.h"

#include <stdexcept>

namespace core {
namespace {

TPluginWords pluginWords{"WmsLink.ini", "WMSLog/"};
THostLink* hostLink = nullptr;
TApplication* applicationAtLoad = nullptr;

}  // namespace

// Copies the two pointers, not their text, so the strings must outlive their use.
void SetPluginWords(const TPluginWords& words) { pluginWords = words; }
const TPluginWords& PluginWords() { return pluginWords; }

THostLink* HostLink() { return hostLink; }

void CreateHostLink() {
    if (!hostLink) hostLink = new THostLink();
}

void FreeHostLink() {
    // The client's objects behind the link are not deleted, only the record.
    delete hostLink;
    hostLink = nullptr;
}

HostDatabase& Database() {
    if (!hostLink || !hostLink->Database)
        throw std::logic_error("WMS 接口插件尚未初始化：客户端须先调用 Init，再调用插件的操作。");
    return *hostLink->Database;
}

void BindClient(TApplication* application, HostDatabase* database, std::int32_t reserved,
                HostSession* session, HostServices* services) {
    // Every box and window of the plug-in goes through it: without one the first box would fail.
    if (!application)
        throw std::invalid_argument("WMS 接口插件初始化失败：客户端须在 Init 中给出它的应用程序对象。");
    forms::SetApplication(application);
    // An existing link is kept, so a second binding overwrites its fields and pointers from
    // HostLink() stay valid.
    CreateHostLink();
    hostLink->Database = database;
    hostLink->Reserved = reserved;
    hostLink->Session = session;
    hostLink->Services = services;
}

void LibraryAttach(const TPluginWords& words) {
    SetPluginWords(words);
    CreateHostLink();
    applicationAtLoad = forms::CurrentApplication();
}

void LibraryDetach() {
    FreeHostLink();
    forms::SetApplication(applicationAtLoad);
}

}  // namespace core
