#pragma once
// The HT plug-in's way to the HT service: its settings and the one sender that signs, posts and checks.

#include <string>
#include <utility>

#include "core/settingkeys.h"
#include "core/wmsapi.h"
#include "ht/protocol.h"

namespace ht {

// The service settings, as the client's configuration held them when Init read them.
struct TSettings {
    std::string WMSHTURL;
    std::string WMSHTPartnerId;
    std::string WMSHTPartnerKey;  // signs every request; never sent, never logged
    std::string WMSHTWAREHOUSEID;
    std::string WMSHTCUSTOMERID;

    // The five settings from the client's configuration, in the key table's order.
    static TSettings Read();
};

inline constexpr core::TSettingKey<TSettings> kSettingKeys[] = {
    {"WMSHTURL", &TSettings::WMSHTURL},
    {"WMSHTPartnerId", &TSettings::WMSHTPartnerId},
    {"WMSHTPartnerKey", &TSettings::WMSHTPartnerKey, true},
    {"WMSHTWAREHOUSEID", &TSettings::WMSHTWAREHOUSEID},
    {"WMSHTCUSTOMERID", &TSettings::WMSHTCUSTOMERID},
};

// Owns the transport and the settings; the operations, the settings window and the goods dialog send
// through it, so every request is signed and posted with the settings Init read.
class TServiceLink {
public:
    const TSettings& Settings() const { return settings_; }
    void SetSettings(TSettings settings) { settings_ = std::move(settings); }

    // Signs the document (UTF-8) as a request of the kind with the message id, posts it and checks the
    // reply (CheckReply, which logs it while debug is set); true when the service accepted it, business then
    // holding the reply's bizData when given. Only the reply check is guarded: errors of the body (an
    // overlong document) reach the caller.
    bool Send(const TRequestKind& kind, const std::string& document, const std::string& msgId, bool debug,
              std::string* business = nullptr);

private:
    core::TWMSAPI api_{PostPolicy()};
    TSettings settings_;
};

}  // namespace ht
