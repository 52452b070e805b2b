#pragma once
// The plug-in's one way to the EMS service: its settings and its transport. Every request is composed,
// signed, posted and checked here.

#include <string>
#include <utility>

#include "core/settingkeys.h"
#include "core/wmsapi.h"
#include "ems/protocol.h"

namespace ems {

// The client's EMS settings, as Init read them.
struct TSettings {
    std::string WMSEMSURL;
    std::string WMSEMSAppKey;
    std::string WMSEMSkeyValue;  // signs every request; never sent, never logged
    std::string WMSEMSOwnerCode;

    // The four settings, read in the key table's order.
    static TSettings Read();
};

inline constexpr core::TSettingKey<TSettings> kSettingKeys[] = {
    {"WMSEMSURL", &TSettings::WMSEMSURL},
    {"WMSEMSAppKey", &TSettings::WMSEMSAppKey},
    {"WMSEMSkeyValue", &TSettings::WMSEMSkeyValue, true},
    {"WMSEMSOwnerCode", &TSettings::WMSEMSOwnerCode},
};

class TServiceLink {
public:
    const TSettings& Settings() const { return settings_; }
    void SetSettings(TSettings settings) { settings_ = std::move(settings); }

    // Signs the document (UTF-8) for the kind's service, posts it and checks the reply (core::Exchange); the
    // reply (or a failed exchange's reason) is logged while debug is set. Only the reply check is guarded:
    // errors while the body is built reach the operation.
    bool Send(const TRequestKind& kind, const std::string& document, bool debug);

private:
    // The form body of one request: appkey, time, the kind's service, sign and content. The sign is over the
    // content as a system text; the body carries its UTF-8 as the document holds it.
    std::string BuildEmsRequest(const TRequestKind& kind, const std::string& document) const;

    core::TWMSAPI api_{PostPolicy()};
    TSettings settings_;
};

}  // namespace ems
