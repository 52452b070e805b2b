#include "core/wmsapi.h"

#include <algorithm>

#include "core/debuglog.h"
#include "core/formcoding.h"
#include "core/prompt.h"
#include "platform/text/text.h"

namespace core {
namespace {

// The value of a "Name:value" header line, as it came from the bill or setting.
std::string HeaderValue(const std::string& line) {
    const size_t colon = line.find(':');
    return colon == std::string::npos ? line : line.substr(colon + 1);
}

}  // namespace

std::unique_ptr<http::Client> TWMSAPI::CreateHttpClient(long timeoutMs, http::Options options) {
    options.connectTimeoutMs = timeoutMs;
    options.readTimeoutMs = timeoutMs;
    return std::make_unique<http::Client>(std::move(options));
}

std::string DecodedMasked(const std::string& body) {
    const std::string_view field = "&password=", whole = body;
    std::string out;
    out.reserve(body.size() + 6);
    const size_t start = body.find(field);
    if (start == std::string::npos) {
        AppendUrlDecoded(out, whole);
        return out;
    }
    // Decoded in parts, as the masked body would be: "%" takes at most the two bytes after it, and neither
    // the field name before the value nor the asterisks in its place hold one.
    const size_t value = start + field.size();
    AppendUrlDecoded(out, whole.substr(0, value));
    out += "******";
    if (const size_t end = body.find('&', value); end != std::string::npos)
        AppendUrlDecoded(out, whole.substr(end));
    return out;
}

std::string MaskUserPart(const std::string& url) {
    // The authority runs from after "scheme://" (or the start, where no scheme comes first) to the path,
    // query or fragment; its user part ends at its last "@", whichever one the library reads as the end.
    size_t start = url.find("://");
    start = start == std::string::npos || url.find_first_of("/?#") < start ? 0 : start + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start || at >= end) return url;
    return url.substr(0, start) + "******" + url.substr(at);
}

TPosted TWMSAPI::Post(const std::string& url, const std::string& body, bool debug) {
    // Decoding a large body costs: only for a line that is written.
    const std::string described =
        policy_.SentCaption.empty() ? std::string() : " Pr=" + text::FromUtf8(DecodedMasked(body));
    return Send(url, body, {}, described, debug);
}

std::optional<TPosted> TWMSAPI::Post(const TPost& post) {
    for (const std::string& line : post.Headers) {
        if (!http::HoldsControlCharacter(line)) continue;
        const std::string message = "请求头[" + HeaderValue(line) + "]含有控制字符,不能发送。";
        if (!policy_.ErrorCaption.empty()) WriteDebugLog({policy_.ErrorCaption, message});
        ShowPrompt(message);
        return std::nullopt;
    }
    return Send(post.Url, post.Body, post.Headers, post.Described, false);
}

std::string TWMSAPI::PostOnce(const std::string& url, const std::string& body,
                              const std::vector<std::string>& headers, const std::string& described) {
    if (!policy_.SentCaption.empty()) WriteDebugLog({policy_.SentCaption, MaskUserPart(url), described});
    std::unique_ptr<http::Client> single;
    http::Client* client = kept_.get();
    if (client) {
        client->SetExtraHeaders(headers);
    } else {
        // A kept client was made with these options; only the headers change from one post to the next.
        http::Options options;
        if (!policy_.Accept.empty()) options.accept = policy_.Accept;
        if (!policy_.ContentType.empty()) options.contentType = policy_.ContentType;
        options.extraHeaders = headers;
        options.keepConnection = keeping_ > 0;
        single = CreateHttpClient(policy_.TimeoutMs, std::move(options));
        client = single.get();
        if (keeping_ > 0) kept_ = std::move(single);
    }
    return client->Post(url, body);
}

TPosted TWMSAPI::Send(const std::string& url, const std::string& body,
                      const std::vector<std::string>& headers, const std::string& described, bool debug) {
    const auto writeError = [this, debug](const std::exception& e) {
        if (!policy_.ErrorCaption.empty() && (debug || !policy_.ErrorOnlyWhileDebug))
            WriteDebugLog({policy_.ErrorCaption, e.what()});
    };
    try {
        std::string reply;
        try {
            reply = PostOnce(url, body, headers, described);
        } catch (const http::ReusedConnectionError& e) {
            // The kept connection brought no answer to this question: asked once more on a fresh connection,
            // which is kept in turn. Only a kept client reuses a connection, and only posts that ask share
            // one.
            writeError(e);
            kept_.reset();
            reply = PostOnce(url, body, headers, described);
        }
        if (!policy_.ReplyCaption.empty()) WriteDebugLog({policy_.ReplyCaption, reply});
        return {.Text = std::move(reply)};
    } catch (const std::exception& e) {
        writeError(e);
        // The library's message may hold the service's status line, as long as it cares to make it.
        const std::string message =
            Screenful(policy_.FailureText + (policy_.WithLibraryMessage ? e.what() : ""));
        if (policy_.ShowFailure) ShowPrompt(message);
        return {.Failed = true, .Text = message};
    }
}

}  // namespace core
