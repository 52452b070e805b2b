#pragma once
// The plug-in's transport: one form body posted to one address, the reply text back. A failed post comes back
// flagged as failed with the message to show; Post itself never raises for a failed exchange. How a post
// behaves (time-out, log lines, headers, failure text) is the plug-in's post policy.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/http.h"

namespace core {

// How a reply log line writes a failed post: this, then the failure's message. Only ever written, never
// searched for: a service's reply may hold it like any other bytes.
inline constexpr const char* kFailureMarker = "<QXError>";

struct TPostPolicy {
    long TimeoutMs = 0;  // connect and read time-out of one post
    // Debug-log lines written for every post, whatever the debug switch says; no line for an empty caption.
    std::string SentCaption{};         // followed by the address (its user part masked) and TPost::Described
    std::string ReplyCaption{};        // followed by the reply as received
    std::string ErrorCaption{};        // followed by the library's message of a failed exchange
    bool ErrorOnlyWhileDebug = false;  // the ErrorCaption line only for a post made while debug is on
    // The message of a failed exchange; the library's message follows it when WithLibraryMessage is set.
    std::string FailureText{};
    bool WithLibraryMessage = false;
    bool ShowFailure =
        false;  // Post shows the message itself before returning; the reader then shows nothing
    // The Accept and Content-Type of every post, charsets included; empty: the HTTP layer's defaults.
    std::string Accept{};
    std::string ContentType{};
};

// What one post hands back: the service's reply as received, or the transport's failure and its message. The
// flag alone tells them apart: no reply a service sends can pass for a failure, nor a failure for a reply.
struct TPosted {
    bool Failed = false;
    std::string Text{};  // the reply body, or the message of the failure
};

// One post: where it goes, what it carries and how the sent log line describes it.
struct TPost {
    std::string Url{};
    std::string Body{};
    // Further header lines in this order, each written as the provider spells it ("Subject:ReceiptRequest");
    // "Name:" sends the header with an empty value instead of leaving it out. A line holding a control
    // character is never sent: the post is refused (see TWMSAPI::Post).
    std::vector<std::string> Headers{};
    std::string Described{};  // the sent log line after the address
};

class TWMSAPI {
public:
    explicit TWMSAPI(TPostPolicy policy) : policy_(std::move(policy)) {}
    TWMSAPI(const TWMSAPI&) = delete;
    TWMSAPI& operator=(const TWMSAPI&) = delete;

    // A new HTTP client for one post, with this connect and read time-out and the other options as given.
    static std::unique_ptr<http::Client> CreateHttpClient(long timeoutMs, http::Options options = {});

    // The body as it is, described in the log by " Pr=" and the decoded body, its password masked; debug is
    // the caller's debug switch.
    TPosted Post(const std::string& url, const std::string& body, bool debug = false);
    // Nothing when the post is refused before anything is sent, a header line holding a control character
    // (a value from a bill or a setting with a line break would add header lines of its own): the message
    // naming the value has been shown, and the caller ends what it was doing rather than take it for a
    // failed exchange.
    std::optional<TPosted> Post(const TPost& post);

    const TPostPolicy& Policy() const { return policy_; }

    // While one lives (the outermost of nested ones), the posts share one HTTP client and the connection the
    // service keeps open: for a batch of posts that only ask, since a post the kept connection brought no
    // answer to (closed, reset, a 408 sent unasked) is asked once more on a fresh one. Every other post opens
    // a connection of its own and closes it after the answer, so a post that changes something is never sent
    // twice.
    class TKeptConnection {
    public:
        explicit TKeptConnection(TWMSAPI& api) : api_(api) { ++api_.keeping_; }
        ~TKeptConnection() {
            if (--api_.keeping_ == 0) api_.kept_.reset();
        }
        TKeptConnection(const TKeptConnection&) = delete;
        TKeptConnection& operator=(const TKeptConnection&) = delete;

    private:
        TWMSAPI& api_;
    };

    // Closes the kept connection, where one is kept; the next post opens a fresh one, kept in turn. For an
    // answer that names another order than the one asked: it may answer an earlier question, and every
    // answer after it on that connection would be one late.
    void EndKeptConnection() { kept_.reset(); }

private:
    // Both posts end here, so a large body is never copied on its way to the HTTP layer.
    TPosted Send(const std::string& url, const std::string& body, const std::vector<std::string>& headers,
                 const std::string& described, bool debug);
    // One attempt, on the kept client while one is kept: the sent line, then the reply; raises on failure.
    std::string PostOnce(const std::string& url, const std::string& body,
                         const std::vector<std::string>& headers, const std::string& described);
    TPostPolicy policy_;
    int keeping_ = 0;
    std::unique_ptr<http::Client> kept_;  // while keeping_
};

// The body decoded for its log line, the value of its password field shown as six asterisks.
std::string DecodedMasked(const std::string& body);
// The address with its user part ("shop:secret" of "http://shop:secret@host/wms") replaced by six asterisks:
// everything from the start of the authority to the last "@", whatever it holds ("%40", a raw "#", "/" or
// "@"), with or without a scheme.
std::string MaskUserPart(const std::string& url);
// A transport message about that address with the piece of its user part the library took for the host (a
// password holding a raw "/", "?" or "#" ends the library's authority early) masked as well.
std::string MaskUserPartIn(const std::string& message, const std::string& url);

// The forms in which a secret setting may reach a line: the system text it is, its UTF-8, and either
// percent-encoded as a form body carries it, also as a request document escapes it ("&" as "&amp;", and so
// on) where it holds a character XML escapes. The log masks every reference XML has to such a character
// itself. None for an empty one.
std::vector<std::string> SecretForms(const std::string& secret);
// The forms in which the user part of an address may reach a line: the user part as written and decoded, its
// password as written and as SecretForms gives it decoded, and the Basic credentials the transport sends for
// it (the Base64 of user:password decoded). None for an address without one.
std::vector<std::string> UserPartForms(const std::string& url);

}  // namespace core
