/*
 * Turns a document into a signed request body, posts it with the stored settings and reduces the
 * judged reply to true or false for the calling operation.
 */
#include "ht/servicelink.h"

#include "core/exchange.h"

namespace ht {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

core::TPosted TServiceLink::Post(const TRequestKind& kind, TDocument document, bool debug) {
    const std::string body =
        BuildSignedRequest(settings_.WMSHTPartnerId, settings_.WMSHTPartnerKey, std::move(document.Xml),
                           kind.ServiceType, kind.MsgType, document.MsgId, "1.0", "");
    return api_.Post(settings_.WMSHTURL, body, debug);
}

bool TServiceLink::Send(const TRequestKind& kind, TDocument document, bool debug, const TTakeBusiness& take) {
    const core::TPosted posted = Post(kind, std::move(document), debug);
    // Declared ahead of JudgeReply because the verdict lambda passes its address to Verdict, and
    // take reads the same object after the call has returned.
    pugi::xml_document business;
    core::TReply reply;
    const core::TOutcome outcome = core::JudgeReply(
        debug, posted, ReplyForm(), kind.LogCaption,
        [&kind, &business](const core::TReply& read) { return Verdict(read, kind, &business); }, reply);
    if (outcome != core::TOutcome::Accepted) return false;
    if (take && business.document_element()) take(business);
    return true;
}

}  // namespace ht
