/*
 * Carries documents and queries to the TTX service and turns what comes back into a plain result.
 * Send posts a document through Post and reduces the outcome to true or false; Query asks through
 * PostQuery and hands an accepted reply to the caller's function. Both leave the judging to
 * core::JudgeReply with the verdicts of the protocol. The address and owner code come from the
 * stored settings, so SetSettings has to come before the first exchange.
 */
#include "ttx/servicelink.h"

#include <exception>
#include <optional>

#include "core/formcoding.h"
#include "core/prompt.h"
#include "core/query.h"

namespace ttx {

TSettings TSettings::Read() { return core::ReadSettings(kSettingKeys); }

// Only the body is encoded; Described keeps the document as it was composed, so it stays readable.
// A post that was never sent becomes a failed one, which leaves Send a single kind of failure to
// handle.
core::TPosted TServiceLink::Post(const TRequestKind& kind, const std::string& document) {
    const std::string messageFrom = kMessageFrom, subject = kind.Subject;
    const std::optional<core::TPosted> reply = api_.Post({
        .Url = settings_.sServiceUrl,
        // Documents with many lines grow large: no limit.
        .Body = core::UrlEncode(document, {.MaxEncoded = core::kNoLimit}),
        .Headers = {"Message-From:" + messageFrom, "Subject:" + subject},
        .Described = " MessageFrom=" + messageFrom + " Subject=" + subject + " xml=" + document,
    });
    // Both headers are the sender's own words. Were one refused, its box has told the user, as a failed
    // exchange's does.
    return reply.value_or(core::TPosted{.Failed = true});
}

// JudgeReply needs a place for the parsed reply, but only the outcome matters here: a refusal and
// an unreadable reply both give false.
bool TServiceLink::Send(const TRequestKind& kind, const std::string& document, bool debug) {
    core::TReply reply;
    return core::JudgeReply(
               debug, Post(kind, document), ReplyForm(), kind.ResponseLog,
               [&kind](const core::TReply& read) { return Verdict(read, kind); },
               reply) == core::TOutcome::Accepted;
}

std::optional<core::TPosted> TServiceLink::PostQuery(const TQueryKind& kind, const std::string& wareHouse,
                                                     const std::string& id) {
    const std::string messageFrom = kMessageFrom, subject = kind.Subject, owner = settings_.sOwnerCode;
    // The service reads the time range as given even when empty, so both headers always go.
    return api_.Post({
        .Url = settings_.sServiceUrl,
        .Headers = {"Message-From:" + messageFrom, "Subject:" + subject, "CustomerID:" + owner,
                    "WareHouse:" + wareHouse, "ID:" + id, "BeginTime:", "EndTime:"},
        .Described = " MessageFrom=" + messageFrom + " Subject=" + subject + " CompanyID=" + owner +
                     " WareHouseID=" + wareHouse + " ID=" + id,
    });
}

TAnswer TServiceLink::Query(const TQueryKind& kind, const std::string& wareHouse, const std::string& id,
                            bool debug, const std::function<void(const core::TReply&)>& take) {
    const std::optional<core::TPosted> posted = PostQuery(kind, wareHouse, id);
    if (!posted) return TAnswer::Refused;
    // Must come before JudgeReply, so that silence from the service is kept apart from a failure.
    // A failed post with no text passes this test and ends as Unread.
    if (!posted->Failed && posted->Text.empty()) return TAnswer::Empty;
    core::TReply reply;
    switch (core::JudgeReply(
        debug, *posted, ReplyForm(), kind.ResponseLog,
        [&kind](const core::TReply& read) { return Verdict(read, kind); }, reply)) {
        case core::TOutcome::Accepted:
            break;
        case core::TOutcome::Refused:
            return TAnswer::Missing;
        default:
            return TAnswer::Unread;
    }
    // The answer did arrive, so an exception in take must not turn it into Missing or Unread.
    // Whatever take did before throwing is not undone.
    try {
        take(reply);
    } catch (const std::exception& e) {
        core::ShowPrompt(std::string("异常：") + e.what());
    }
    return TAnswer::Found;
}

}  // namespace ttx
