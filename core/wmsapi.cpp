#include "core/wmsapi.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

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
    out += kMasked;
    if (const size_t end = body.find('&', value); end != std::string::npos)
        AppendUrlDecoded(out, whole.substr(end));
    return out;
}

namespace {

bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Where the authority starts: after "scheme:" and its slashes (libcurl takes a name for a scheme only where a
// "/" follows its colon), after the slashes of an address without a scheme, or at the start.
size_t AuthorityStart(const std::string& url) {
    size_t start = 0;
    if (!url.empty() && AsciiLetter(url[0])) {
        size_t colon = 1;
        while (colon < url.size() && (AsciiLetter(url[colon]) || Digit(url[colon]) || url[colon] == '+' ||
                                      url[colon] == '-' || url[colon] == '.'))
            ++colon;
        if (colon + 1 < url.size() && url[colon] == ':' && url[colon + 1] == '/') start = colon + 1;
    }
    while (start < url.size() && url[start] == '/') ++start;
    return start;
}

bool HostCharacter(char c) { return AsciiLetter(c) || Digit(c) || c == '.' || c == '-' || c == '_'; }

}  // namespace

std::string MaskUserPart(const std::string& url) {
    // The user part ends at the last "@": a password may hold "/", "?", "#" and "@" typed raw, and nothing
    // tells those from a path's, so an "@" in a path or query masks more than the user part, never less.
    const size_t start = AuthorityStart(url);
    const size_t at = url.rfind('@');
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start).append(kMasked).append(url.substr(at));
}

std::string MaskUserPartIn(const std::string& message, const std::string& url) {
    // libcurl ends the authority at the first "/", "?" or "#" and takes its host after the first "@" in it:
    // where that is short of the last "@", the host it names in a message is a piece of the user part.
    const size_t start = AuthorityStart(url);
    const size_t at = url.rfind('@');
    if (at == std::string::npos || at < start) return message;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    if (end > at) return message;
    size_t host = url.find('@', start);
    host = host < end ? host + 1 : start;
    const std::string piece = url.substr(host, std::min(url.find(':', host), end) - host);
    if (piece.empty()) return message;
    std::string out;
    size_t from = 0;
    for (size_t found = message.find(piece); found != std::string::npos;
         found = message.find(piece, found + 1)) {
        const size_t after = found + piece.size();
        // Only the whole name: the same letters inside another word are no host.
        if ((found > 0 && HostCharacter(message[found - 1])) ||
            (after < message.size() && HostCharacter(message[after])))
            continue;
        out.append(message.substr(from, found - from)).append(kMasked);
        from = after;
        found = after - 1;
    }
    return out + message.substr(from);
}

namespace {

// "%XX" as the byte XX, everything else as it is: how the transport reads a user part.
std::string PercentDecoded(const std::string& written) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '%' && i + 2 < written.size() && hex(written[i + 1]) && hex(written[i + 2])) {
            out += static_cast<char>(HexToInt(written.substr(i + 1, 2)));
            i += 2;
        } else {
            out += written[i];
        }
    }
    return out;
}

std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

// The text as a request document holds it: "&", "<" and ">" escaped, and '"' as well in an attribute.
std::string XmlEscaped(const std::string& text, bool attribute) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The address's user part becomes the log's secrets; the forms are worked out again only for another
// address, not for every post of a batch.
void SecretsOfAddress(const std::string& url) {
    static std::string current;
    if (url == current) return;
    SetLogSecrets(TLogSecrets::Address, UserPartForms(url));
    current = url;
}

}  // namespace

std::vector<std::string> SecretForms(const std::string& secret) {
    if (secret.empty()) return {};
    const std::string utf8 = text::ToUtf8(secret, text::Invalid::Keep);
    const TUrlEncoding encoding{.MaxEncoded = kNoLimit};
    std::vector<std::string> forms = {secret, utf8, UrlEncode(secret, encoding), UrlEncode(utf8, encoding)};
    // A request document escapes "&", "<" and ">" in a text and '"' too in an attribute; the log sees the
    // escapes themselves wherever they stand unencoded, but a body carries them percent-encoded.
    if (secret.find_first_of("&<>\"") != std::string::npos) {
        for (const bool attribute : {false, true}) {
            forms.push_back(UrlEncode(XmlEscaped(secret, attribute), encoding));
            forms.push_back(UrlEncode(XmlEscaped(utf8, attribute), encoding));
        }
    }
    return forms;
}

std::vector<std::string> UserPartForms(const std::string& url) {
    const size_t start = AuthorityStart(url);
    const size_t at = url.rfind('@');
    if (at == std::string::npos || at <= start) return {};
    const std::string userPart = url.substr(start, at - start);
    const size_t colon = userPart.find(':');
    const std::string password = colon == std::string::npos ? "" : userPart.substr(colon + 1);
    std::vector<std::string> forms = SecretForms(PercentDecoded(password));
    forms.insert(forms.end(),
                 {userPart, PercentDecoded(userPart), password,
                  Base64(PercentDecoded(userPart.substr(0, colon)) + ":" + PercentDecoded(password))});
    return forms;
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
    SecretsOfAddress(url);
    // The library's message may name a piece of the address's user part as its host.
    const auto writeError = [this, debug](const std::string& said) {
        if (!policy_.ErrorCaption.empty() && (debug || !policy_.ErrorOnlyWhileDebug))
            WriteDebugLog({policy_.ErrorCaption, said});
    };
    try {
        std::string reply;
        try {
            reply = PostOnce(url, body, headers, described);
        } catch (const http::ReusedConnectionError& e) {
            // The kept connection brought no answer to this question: asked once more on a fresh connection,
            // which is kept in turn. Only a kept client reuses a connection, and only posts that ask share
            // one.
            writeError(MaskUserPartIn(e.what(), url));
            kept_.reset();
            reply = PostOnce(url, body, headers, described);
        }
        if (!policy_.ReplyCaption.empty()) WriteDebugLog({policy_.ReplyCaption, reply});
        return {.Text = std::move(reply)};
    } catch (const std::exception& e) {
        const std::string said = MaskUserPartIn(e.what(), url);
        writeError(said);
        // The library's message may hold the service's status line, as long as it cares to make it.
        const std::string message = Screenful(policy_.FailureText + (policy_.WithLibraryMessage ? said : ""));
        if (policy_.ShowFailure) ShowPrompt(message);
        return {.Failed = true, .Text = message};
    }
}

}  // namespace core
