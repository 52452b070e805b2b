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

    // Posts the document as a request of the kind and runs the exchange (core::JudgeReply) in the HT form
    // with the HT verdict, the reply logged while debug is set; true when the service accepted it, take then
    // reading the reply's business answer when given and loaded. Only the reading of the reply is guarded:
    // errors of the body (an overlong document) and of take reach the caller. The document moves into the
    // body.
    bool Send(const TRequestKind& kind, TDocument document, bool debug, const TTakeBusiness& take = nullptr);

private:
    // The partner-signed form body (BuildSignedRequest) of the document under the kind's routing fields,
    // posted to the address; a failed exchange's reason is logged while debug is set. Raises when an encoded
    // value is too long.
    core::TPosted Post(const TRequestKind& kind, TDocument document, bool debug);

    core::TWMSAPI api_{PostPolicy()};
    TSettings settings_;
};

}  // namespace ht
