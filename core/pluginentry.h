#pragma once
// The library entry of every plug-in. There is no system record: the entry makes the plug-in object at load
// and destroys it at unload, around the host link and the application object that core::LibraryAttach keeps.
// The client calls the object through TOperations, which gives each call its scope.
// A plug-in's entry.cpp is one WMS_PLUGIN_ENTRY line.

#include <cstdint>
#include <string>
#include <utility>

#include "core/debuglog.h"
#include "core/hostlink.h"

namespace core {

// The object the client calls: each of its calls is one operation and runs inside one debug-log scope, so the
// day's log file is opened once for an operation rather than once for each of its lines, and nothing stays
// open between the client's calls.
template <class TImpl>
class TOperations final : public IDodUvef {
public:
    std::string GetInfoText() override {
        return Run([&](IDodUvef& o) { return o.GetInfoText(); });
    }
    void Init(TApplication* application, HostDatabase* database, std::int32_t reserved, HostSession* session,
              HostServices* services) override {
        Run([&](IDodUvef& o) { o.Init(application, database, reserved, session, services); });
    }
    forms::TForm* ShowSettings() override {
        return Run([&](IDodUvef& o) { return o.ShowSettings(); });
    }
    bool SubmitStockIn(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.SubmitStockIn(id); });
    }
    bool CancelStockIn(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.CancelStockIn(id); });
    }
    void QueryStockInStatus(std::int32_t id) override {
        Run([&](IDodUvef& o) { o.QueryStockInStatus(id); });
    }
    bool CheckStockInAudit(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.CheckStockInAudit(id); });
    }
    bool SubmitTrade(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.SubmitTrade(id); });
    }
    bool CancelTrade(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.CancelTrade(id); });
    }
    void QueryTradeStatus(std::string ids) override {
        Run([&](IDodUvef& o) { o.QueryTradeStatus(std::move(ids)); });
    }
    bool DeliverTrade(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.DeliverTrade(id); });
    }
    void TrackTradeStatus(std::int32_t id) override {
        Run([&](IDodUvef& o) { o.TrackTradeStatus(id); });
    }
    bool SubmitStockOut(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.SubmitStockOut(id); });
    }
    void QueryStockOutStatus(std::int32_t id) override {
        Run([&](IDodUvef& o) { o.QueryStockOutStatus(id); });
    }
    bool CheckStockOutAudit(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.CheckStockOutAudit(id); });
    }
    bool CancelStockOut(std::int32_t id) override {
        return Run([&](IDodUvef& o) { return o.CancelStockOut(id); });
    }

private:
    template <class TCall>
    auto Run(TCall call) {
        TDebugLogScope log;
        return call(static_cast<IDodUvef&>(impl_));
    }

    TImpl impl_;
};

template <class TImpl>
class TPluginEntry {
public:
    // Runs while the library loads; nothing may leave it.
    static void Attach(const TPluginWords& words) noexcept {
        try {
            object_ = new TOperations<TImpl>();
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
    static inline TOperations<TImpl>* object_ = nullptr;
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
