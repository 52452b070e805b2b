#pragma once
// The plug-in's transport: one form body posted to one address, the reply text back. A failed post comes back
// as kFailureMarker followed by the message to show; Post itself never raises for a failed exchange. How a
// post behaves (time-out, log lines, failure text) is the plug-in's post policy.

#include <memory>
#include <string>
#include <utility>

#include "platform/http/http.h"

namespace core {

inline constexpr const char* kFailureMarker = "<QXError>";

struct TPostPolicy {
    long TimeoutMs = 0;  // connect and read time-out of one post
    // Debug-log lines written for every post, whatever the debug switch says; no line for an empty caption.
    std::string SentCaption{};   // followed by the address, " Pr=" and the decoded body, its password masked
    std::string ReplyCaption{};  // followed by the reply as received
    std::string ErrorCaption{};  // followed by the library's message of a failed exchange
    // The message of a failed exchange, after the failure marker; the library's message follows it when
    // WithLibraryMessage is set.
    std::string FailureText{};
    bool WithLibraryMessage = false;
    bool ShowFailure = false;  // Post shows the message itself before returning it
};

class TWMSAPI {
public:
    explicit TWMSAPI(TPostPolicy policy) : policy_(std::move(policy)) {}
    TWMSAPI(const TWMSAPI&) = delete;
    TWMSAPI& operator=(const TWMSAPI&) = delete;

    // A new HTTP client for one post, with this connect and read time-out.
    static std::unique_ptr<http::Client> CreateHttpClient(long timeoutMs);

    std::string Post(const std::string& url, const std::string& body);

    const TPostPolicy& Policy() const { return policy_; }

private:
    TPostPolicy policy_;
};

// The body with the value of its password field replaced by six asterisks.
std::string MaskPassword(const std::string& body);

}  // namespace core
