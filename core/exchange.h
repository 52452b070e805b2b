#pragma once
// What follows a post: the reply read into the text the checks search, the text between two tags, and the
// one post -> read -> check skeleton of every provider: the reply read, then judged by the provider's words.

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "core/wmsapi.h"

namespace core {

// A reply as the checks read it.
struct TReply {
    // The loaded reply written again, in the system code page.
    std::string Text{};
    pugi::xml_document Document;

    bool Contains(const std::string& what) const { return Text.find(what) != std::string::npos; }
};

// Reads a service's reply: it must load as a well-formed UTF-8 document, and is written out again and turned
// into a system text. False when it does not load. Whatever bytes it holds are the service's: a failed post
// is told by its flag (TPosted::Failed), never by its text.
bool ReadReply(const std::string& reply, TReply& out);

// ReadReply that raises when the reply does not load.
void ReadReplyOrThrow(const std::string& reply, TReply& out);

// When the post failed: writes its reply log line while debug is set (the caption, kFailureMarker and the
// message), shows the message and returns true.
bool ShowTransportFailure(const TPosted& posted, bool debug, const std::string& replyCaption);

// How a provider reads its service's replies. A reply is judged by the provider's words alone, whatever its
// document element is called; only an HTML or XHTML page (a proxy's or a portal's login page) is never a
// reply of the service: it is read as a reply that does not load, never judged.
struct TReplyForm {
    // A reply that cannot be read is told in the box "异常：" + why; otherwise it ends the exchange silently.
    bool TellUnreadable = false;
    // The transport has told a failed post already; an empty reply is one too.
    bool TransportTells = false;
    // What the log and the judge read of the reply's text; none: the text as read.
    std::string (*Work)(const std::string& text) = nullptr;
};

// How an exchange ended.
enum class TOutcome {
    Failed,    // the post failed: told by the transport or here
    Unread,    // the reply could not be read, or is an HTML page: told as the form says
    Refused,   // the provider's judge refused it (its box shown, if it has one)
    Accepted,  // the provider's judge accepted it
};

// A provider's judgement of a reply: accepted, or refused with the box to show ("" shows
// none).
struct TVerdict {
    bool Accepted = false;
    std::string Refusal{};
};
using TJudge = std::function<TVerdict(const TReply&)>;

// The reading every provider's exchange runs after the post: a failed post is told (ShowTransportFailure,
// unless the transport told it), the reply read into `reply` and checked to be no HTML page (an unreadable
// one told as the form says), its work text logged after the caption while debug is set, and
// judged. An error while reading or judging ends it as Unread. What an accepted reply holds is the
// caller's to take from `reply`.
TOutcome JudgeReply(bool debug, const TPosted& posted, const TReplyForm& form, const std::string& caption,
                    const TJudge& judge, TReply& reply);

// Where the open tag is missing, providers read differently: no text at all, or the run that starts where
// the open tag would have ended at the very beginning of the text.
enum class TMissingOpenTag { NoText, FromStart };

// The run between the first open tag and the first close tag; "" when the close tag is missing or comes
// first, and for a missing open tag as the rule says. Searches never match inside a double-byte character.
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close,
                        TMissingOpenTag missingOpen);

// The words in which a provider's reply says yes or no, and the elements of a refusal.
struct TReplyWords {
    TReplyForm Form{};       // how the replies the words stand in are read
    std::string FlagTag{};   // "returnFlag": the element that says yes or no
    std::string Accepted{};  // "1": the reply holds "<returnFlag>1</returnFlag>"
    std::string Refused{};   // "0": the reply holds "<returnFlag>0</returnFlag>"
    std::string CodeTag{};   // "returnCode": the refusal's code is between "<returnCode>" and "</returnCode>"
    std::string DescriptionTag{};
    TMissingOpenTag MissingOpen = TMissingOpenTag::NoText;
};

// How one kind of exchange judges its reply.
struct TCheck {
    std::string ReplyCaption{};  // the debug log line of the reply: caption + reply text
    // A refusal: FailureText + code + Separator + description.
    std::string FailureText{};
    std::string Separator{};
    // Accepted when the reply holds the accepted flag, or (UnlessRefused) unless it holds the refused flag.
    enum class TRule { WhenAccepted, UnlessRefused } Rule = TRule::WhenAccepted;
    bool ShowRefusal = true;  // false: a refusal is a plain no, told to nobody
};

// True when the reply accepts by the rule: its text holds the accepted flag (WhenAccepted) or does not hold
// the refused one (UnlessRefused), and no flag element anywhere in it says otherwise: with WhenAccepted every
// flag must hold the accepted word, with UnlessRefused none may hold the refused word (blanks around the
// word and attributes aside, CDATA read as text, the words compared exactly). The tree is walked without
// recursion.
bool IsAccepted(const TReply& reply, const TReplyWords& words, TCheck::TRule rule);

// The refusal message of a reply text, cut to a screenful (Screenful).
std::string RefusalText(const std::string& text, const TReplyWords& words, const TCheck& check);

// The verdict of the words on a reply: accepted by the check's rule (IsAccepted), otherwise refused with
// RefusalText, or with no box where the check tells a refusal to nobody.
TVerdict Verdict(const TReply& reply, const TReplyWords& words, const TCheck& check);

// JudgeReply with the words' form, the check's caption and the words' verdict.
TOutcome JudgeReply(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
                    TReply& reply);

// JudgeReply by the words, an accepted reply then handed to take. An error inside take ends the taking; the
// acceptance stands. The outcome is Accepted or what ended it.
TOutcome Ask(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
             const std::function<void(const TReply&)>& take = nullptr);

// Ask, true when accepted.
bool Exchange(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
              const std::function<void(const TReply&)>& take = nullptr);

}  // namespace core
