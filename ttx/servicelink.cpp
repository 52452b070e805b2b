#include "ttx/servicelink.h"

#include <exception>

#include "core/debuglog.h"
#include "core/prompt.h"
#include "core/query.h"

namespace ttx {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    return CheckReply(kind, api_.Post(settings_.sServiceUrl, kMessageFrom, kind.Subject, document), debug);
}

bool TServiceLink::CheckReply(const TRequestKind& kind, const core::TPosted& posted, bool debug) {
    if (NoReply(posted)) return false;
    try {
        core::TReply reply;
        Read(posted, reply);
        if (debug) core::WriteDebugLog(kind.ResponseLog + reply.Text);
        if (!IsRefusal(reply)) return true;
        core::ShowPrompt(RefusalMessage(kind, reply.Text));
    } catch (const std::exception& e) {
        core::ShowPrompt(std::string("异常：") + e.what());
    }
    return false;
}

std::optional<core::TPosted> TServiceLink::Query(const char* subject, const std::string& wareHouse,
                                                 const std::string& id) {
    return api_.PostQuery(settings_.sServiceUrl, kMessageFrom, subject, settings_.sOwnerCode, wareHouse, id);
}

void TServiceLink::Read(const core::TPosted& posted, core::TReply& reply) {
    core::ReadReplyOrThrow(posted.Text, reply);
}

}  // namespace ttx
