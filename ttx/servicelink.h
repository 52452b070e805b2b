#pragma once
// The plug-in's one way to the TTX service: its settings and its transport. Every document request and every
// query is composed, posted and checked here.

#include <functional>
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

// What a query came back with.
enum class TAnswer {
    Found,    // the reply holds the answer, which take has read
    Missing,  // the reply was read and holds none: not there yet, or a refusal
    Empty,    // the service answered with nothing at all; nothing was shown
    Unread,   // a failed exchange (shown by the transport), or a reply that does not load or is no reply of
              // the service (shown as "异常：" + why): the box shown is all that is known
    Refused,  // never asked: a header value the query cannot send, named in its box; the operation ends
};

class TServiceLink {
public:
    const TSettings& Settings() const { return settings_; }
    void SetSettings(TSettings settings) { settings_ = std::move(settings); }

    // While the scope lives, the posts share one connection the service keeps open: for a batch that only
    // asks.
    core::TWMSAPI::TKeptConnection KeepConnection() { return core::TWMSAPI::TKeptConnection(api_); }
    // The next post of the scope goes on a fresh connection: for an answer naming another order than the one
    // asked, which may have answered an earlier question.
    void EndKeptConnection() { api_.EndKeptConnection(); }

    // Posts the document (UTF-8) under the kind's subject and runs the exchange (core::JudgeReply) in the
    // TTX form with the kind's verdict: false for a failed exchange (the transport has told the user) and
    // for an empty reply, after "异常：" + why for one that is not XML or no reply of the service, after the
    // kind's refusal message for a refusal; otherwise true. While debug is on, the reply text is logged
    // after the kind's caption.
    bool Send(const TRequestKind& kind, const std::string& document, bool debug);

    // Asks under the kind's subject for the owner's warehouse and id, with headers only, and checks the
    // reply: once it holds the kind's answer (and is no refusal), take reads it. While debug is on, a reply
    // that loads is logged after the kind's caption. An error inside take is shown as "异常：" + why and ends
    // the taking; the answer stays found.
    TAnswer Query(const TQueryKind& kind, const std::string& wareHouse, const std::string& id, bool debug,
                  const std::function<void(const core::TReply&)>& take);

private:
    // Posts the document, percent-encoded, as the whole form body under the message headers.
    core::TPosted Post(const TRequestKind& kind, const std::string& document);
    // Asks with headers only; the body is empty. Nothing when the query is refused before it is sent (a
    // header value holding a control character, named in its box).
    std::optional<core::TPosted> PostQuery(const TQueryKind& kind, const std::string& wareHouse,
                                           const std::string& id);

    core::TWMSAPI api_{PostPolicy()};
    TSettings settings_;
};

}  // namespace ttx
