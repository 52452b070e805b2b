#pragma once
// The SF plug-in's one way to the SF warehouse service: the settings Init read, the transport, the form body
// of a request, its post and the check of the reply. The plug-in object owns it; the settings window and the
// upload dialogs are handed it.

#include <functional>
#include <string>

#include "core/exchange.h"
#include "core/settingkeys.h"
#include "core/wmsapi.h"
#include "sf/protocol.h"

namespace sf {

// The service settings as the client stores them (system texts).
struct TSettings {
    std::string WMSSFURL;
    std::string WMSSFUSERNAME;
    std::string WMSSFPASSWORD;
    std::string WMSSFWAREHOUSEID;
    std::string WMSSFCUSTOMERID;
    std::string WMSSFCUSTID;  // the cargo owner the documents name

    // The six settings from the client's settings table, in the key table's order; a missing key reads as
    // empty.
    static TSettings Read();
};

inline constexpr core::TSettingKey<TSettings> kSettingKeys[] = {
    {"WMSSFURL", &TSettings::WMSSFURL},
    {"WMSSFUSERNAME", &TSettings::WMSSFUSERNAME},
    {"WMSSFPASSWORD", &TSettings::WMSSFPASSWORD, true},
    {"WMSSFWAREHOUSEID", &TSettings::WMSSFWAREHOUSEID},
    {"WMSSFCUSTOMERID", &TSettings::WMSSFCUSTOMERID},
    {"WMSSFCUSTID", &TSettings::WMSSFCUSTID},
};

// The consignee telephone of stock-outs that carry none of their own: read when a stock-out is sent, so Read
// leaves it out.
inline constexpr const char* kDefaultTelKey = "WMSSFDEFAULTTEL";

// The reply of an upload dialog: unreadable or a failed exchange (shown) leaves the dialog open; otherwise
// the service took it, or refused it (shown: the check's failure text + code + " 错误描述: " + description).
enum class TUploadReply { Unread, Accepted, Refused };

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

    // Posts the document as a request of that kind and runs the exchange with the SF reply words and the
    // kind's check, the reply logged while debug is set; take reads an accepted reply. Errors while
    // composing the body reach the caller.
    bool Send(const TRequestKind& kind, const std::string& utf8Document, bool debug,
              const std::function<void(const core::TReply&)>& take = nullptr);
    // Send, telling how the exchange ended: a caller that would say more than the exchange did asks it.
    core::TOutcome Ask(const TRequestKind& kind, const std::string& utf8Document, bool debug,
                       const std::function<void(const core::TReply&)>& take = nullptr);
    // Posts an upload dialog's document and runs the exchange as Send does, nothing taken. Errors while
    // composing the body reach the caller.
    TUploadReply Upload(const TRequestKind& kind, const std::string& utf8Document, bool debug);

private:
    // "mothed=...&username=...&password=...&warehouseid=...&customerid=...&messageid=...&stdno=...&xml=...",
    // posted to the address; the reply comes back as the transport gave it. The user name goes as UTF-8, the
    // other settings as stored; raises when an encoded value is too long.
    core::TPosted Post(const TRequestKind& kind, const std::string& utf8Document);

    core::TWMSAPI api_{PostPolicy()};
    TSettings settings_;
};

}  // namespace sf
