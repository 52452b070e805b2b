#include "ttx/servicelink.h"

#include <exception>

#include "core/debuglog.h"
#include "core/prompt.h"
#include "core/query.h"

namespace ttx {

TSettings TSettings::Read() {
    TSettings settings;
    settings.sServiceUrl = core::GetCfgValue("TTXWMSURL");
    settings.sOwnerCode = core::GetCfgValue("TTXWMSOwnerCode");
    return settings;
}

bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    const std::string posted = api_.Post(settings_.sServiceUrl, kMessageFrom, kind.Subject, document);
    if (posted.empty()) return false;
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

std::optional<std::string> TServiceLink::Query(const char* subject, const std::string& wareHouse,
                                               const std::string& id) {
    return api_.PostQuery(settings_.sServiceUrl, kMessageFrom, subject, settings_.sOwnerCode, wareHouse, id);
}

void TServiceLink::Read(const std::string& posted, core::TReply& reply) const {
    core::ReadReplyOrThrow(posted, reply, api_.Policy().FailureReply);
}

}  // namespace ttx
