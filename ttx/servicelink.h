#pragma once
// The plug-in's one way to the TTX service: its settings and its transport. Every document request and every
// query is composed, posted and checked here.

#include <optional>
#include <string>
#include <utility>

#include "core/exchange.h"
#include "core/settingkeys.h"
#include "ttx/protocol.h"

namespace ttx {

// The client's TTX settings, as Init read them.
struct TSettings {
    std::string sServiceUrl;
    std::string sOwnerCode;  // Company of every document, CustomerID of every query

    // In the key table's order. Neither is checked: an empty address or owner code shows when a request
    // fails.
    static TSettings Read();
};

inline constexpr core::TSettingKey<TSettings> kSettingKeys[] = {
    {"TTXWMSURL", &TSettings::sServiceUrl},
    {"TTXWMSOwnerCode", &TSettings::sOwnerCode},
};

class TServiceLink {
public:
    const TSettings& Settings() const { return settings_; }
    void SetSettings(TSettings settings) { settings_ = std::move(settings); }

    // While the scope lives, the posts share one connection the service keeps open: for a batch that only
    // asks.
    core::TWMSAPI::TKeptConnection KeepConnection() { return core::TWMSAPI::TKeptConnection(api_); }

    // Posts the document (UTF-8) under the kind's subject and checks the reply: false for a failed exchange
    // (the transport has told the user) and for an empty reply, after "异常：" + why for one that is not XML,
    // after the kind's refusal message for a refusal; otherwise true. While debug is on, the reply text is
    // logged after the kind's caption.
    bool Send(const TRequestKind& kind, const std::string& document, bool debug);
    // Send's check of what the post brought.
    static bool CheckReply(const TRequestKind& kind, const core::TPosted& posted, bool debug);

    // Asks under the subject ("GetReceipts") for the owner's warehouse and id, with headers only. Nothing
    // when the query is refused before it is sent, which ends the operation; a failed exchange has been
    // shown by the transport.
    std::optional<core::TPosted> Query(const char* subject, const std::string& wareHouse,
                                       const std::string& id);

    // True when the post brought no reply to read: a failed exchange (shown by the transport) or an empty
    // reply.
    static bool NoReply(const core::TPosted& posted) { return posted.Failed || posted.Text.empty(); }
    // Reads a service's reply; raises for one that does not load.
    static void Read(const core::TPosted& posted, core::TReply& reply);

private:
    TWMSAPI api_;
    TSettings settings_;
};

}  // namespace ttx
