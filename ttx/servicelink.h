#pragma once
// The plug-in's one way to the TTX service: its settings and its transport. Every document request and every
// query is composed, posted and checked here.

#include <optional>
#include <string>
#include <utility>

#include "core/exchange.h"
#include "ttx/protocol.h"

namespace ttx {

// The client's TTX settings, as Init read them.
struct TSettings {
    std::string sServiceUrl;
    std::string sOwnerCode;  // Company of every document, CustomerID of every query

    // TTXWMSURL, then TTXWMSOwnerCode. Neither is checked: an empty address or owner code shows when a
    // request fails.
    static TSettings Read();
};

class TServiceLink {
public:
    const TSettings& Settings() const { return settings_; }
    void SetSettings(TSettings settings) { settings_ = std::move(settings); }

    // Posts the document (UTF-8) under the kind's subject and checks the reply: false for an empty reply
    // (the transport has told the user), after "异常：" + why for one that is not XML, after the kind's
    // refusal message for a refusal; otherwise true. While debug is on, the reply text is logged after the
    // kind's caption.
    bool Send(const TRequestKind& kind, const std::string& document, bool debug);

    // Asks under the subject ("GetReceipts") for the owner's warehouse and id, with headers only. Nothing
    // when the query is refused before it is sent, which ends the operation; an empty reply is a failed
    // exchange the transport has shown.
    std::optional<std::string> Query(const char* subject, const std::string& wareHouse,
                                     const std::string& id);

    // Reads a reply by the transport's failure rule (a failed exchange comes back empty, so every reply must
    // load); raises for one that does not.
    void Read(const std::string& posted, core::TReply& reply) const;

private:
    TWMSAPI api_;
    TSettings settings_;
};

}  // namespace ttx
