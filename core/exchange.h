#pragma once
// What follows a post: the reply read into the text the checks search, the text between two tags, and the
// post -> read -> check skeleton of the providers whose replies say yes or no in fixed words.

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "core/pluginobject.h"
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

// ReadReply's text; raises when the reply does not load.
std::string ReplyText(const std::string& reply);

// When the post failed: writes its reply log line while debug is set (the caption, kFailureMarker and the
// message), shows the message and returns true.
bool ShowTransportFailure(const TPosted& posted, bool debug, const std::string& replyCaption);

// Where the open tag is missing, providers read differently: no text at all, or the run that starts where
// the open tag would have ended at the very beginning of the text.
enum class TMissingOpenTag { NoText, FromStart };

// The run between the first open tag and the first close tag; "" when the close tag is missing or comes
// first, and for a missing open tag as the rule says. Searches never match inside a double-byte character.
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close,
                        TMissingOpenTag missingOpen);

// The words in which a provider's reply says yes or no, and the elements of a refusal.
struct TReplyWords {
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

// The exchange after the post: a failed exchange logged and shown, otherwise the reply read (an unreadable
// one ends it with false and no message), logged after the caption while debug is set, judged, and once
// accepted handed to take. An error inside take ends the taking; the acceptance stands.
bool Exchange(bool debug, const TPosted& posted, const TReplyWords& words, const TCheck& check,
              const std::function<void(const TReply&)>& take = nullptr);
// The same, logged while the plug-in object's debug switch is on.
inline bool Exchange(const TPluginObject& impl, const TPosted& posted, const TReplyWords& words,
                     const TCheck& check, const std::function<void(const TReply&)>& take = nullptr) {
    return Exchange(impl.IsDebug, posted, words, check, take);
}

}  // namespace core
