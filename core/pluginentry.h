#pragma once
// The library entry of every plug-in. There is no system record: the entry makes the plug-in object at load
// and destroys it at unload, around the host link and the application object that core::LibraryAttach keeps.
// A plug-in's entry.cpp is one WMS_PLUGIN_ENTRY line.

#include <cstdint>
#include <string>
#include <utility>

#include "core/debuglog.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "platform/xml/xml.h"

namespace core {

// What the client calls: the plug-in's object, each operation run so that a bill text no request document
// can carry ends it before anything is sent, with the box naming the field, as a refusal (false). Each call
// runs inside one debug-log scope: the day's log file is opened once for an operation rather than once for
// each of its lines, and nothing stays open between the client's calls.
template <class TImpl>
class TGuardedObject final : public IDodUvef {
public:
    std::string GetInfoText() override {
        TDebugLogScope log;
        return impl().GetInfoText();
    }
    void Init(TApplication* application, HostDatabase* database, std::int32_t reserved, HostSession* session,
              HostServices* services) override {
        TDebugLogScope log;
        impl().Init(application, database, reserved, session, services);
    }
    forms::TForm* ShowSettings() override {
        TDebugLogScope log;
        return impl().ShowSettings();
    }
    bool SubmitStockIn(std::int32_t id) override { return Guarded(&IDodUvef::SubmitStockIn, id); }
    bool CancelStockIn(std::int32_t id) override { return Guarded(&IDodUvef::CancelStockIn, id); }
    void QueryStockInStatus(std::int32_t id) override { Guarded(&IDodUvef::QueryStockInStatus, id); }
    bool CheckStockInAudit(std::int32_t id) override { return Guarded(&IDodUvef::CheckStockInAudit, id); }
    bool SubmitTrade(std::int32_t id) override { return Guarded(&IDodUvef::SubmitTrade, id); }
    bool CancelTrade(std::int32_t id) override { return Guarded(&IDodUvef::CancelTrade, id); }
    void QueryTradeStatus(std::string ids) override { Guarded(&IDodUvef::QueryTradeStatus, std::move(ids)); }
    bool DeliverTrade(std::int32_t id) override { return Guarded(&IDodUvef::DeliverTrade, id); }
    void TrackTradeStatus(std::int32_t id) override { Guarded(&IDodUvef::TrackTradeStatus, id); }
    bool SubmitStockOut(std::int32_t id) override { return Guarded(&IDodUvef::SubmitStockOut, id); }
    void QueryStockOutStatus(std::int32_t id) override { Guarded(&IDodUvef::QueryStockOutStatus, id); }
    bool CheckStockOutAudit(std::int32_t id) override { return Guarded(&IDodUvef::CheckStockOutAudit, id); }
    bool CancelStockOut(std::int32_t id) override { return Guarded(&IDodUvef::CancelStockOut, id); }

private:
    // The provider's overrides may be private: they are reached through the interface.
    IDodUvef& impl() { return impl_; }

    template <class R, class Arg>
    R Guarded(R (IDodUvef::*operation)(Arg), Arg arg) {
        TDebugLogScope log;
        try {
            return (impl().*operation)(std::move(arg));
        } catch (const xml::EForbiddenText& error) {
            ShowPrompt(error.what());
            return R();
        }
    }

    TImpl impl_;
};

template <class TImpl>
class TPluginEntry {
public:
    // Runs while the library loads; nothing may leave it.
    static void Attach(const TPluginWords& words) noexcept {
        try {
            object_ = new TGuardedObject<TImpl>();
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
    static inline TGuardedObject<TImpl>* object_ = nullptr;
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
