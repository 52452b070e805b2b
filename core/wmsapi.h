#pragma once
// The plug-in's transport: one form body posted to one address, the reply text back. A failed post comes back
// as kFailureMarker followed by the message to show; Post itself never raises for a failed exchange.

#include <memory>
#include <string>

#include "platform/http/http.h"

namespace core {

inline constexpr const char* kFailureMarker = "<QXError>";

// How a plug-in's post behaves: the SF post logs request and reply and passes on the library's message; the
// HT post (also the EMS plug-in's) logs nothing and reports one fixed failure text.
enum class TPostStyle { SF, HT };

class TWMSAPI {
public:
    explicit TWMSAPI(TPostStyle style) : style_(style) {}
    TWMSAPI(const TWMSAPI&) = delete;
    TWMSAPI& operator=(const TWMSAPI&) = delete;

    // A new HTTP client for one post, with this connect and read time-out.
    static std::unique_ptr<http::Client> CreateHttpClient(long timeoutMs);

    std::string Post(const std::string& url, const std::string& body);

private:
    std::string PostSF(const std::string& url, const std::string& body);
    std::string PostHT(const std::string& url, const std::string& body);

    TPostStyle style_;
};

// The body with the value of its password field replaced by six asterisks.
std::string MaskPassword(const std::string& body);

}  // namespace core
