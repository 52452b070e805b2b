#pragma once
// Replies a hostile or broken service may send; every provider's reply table holds them.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/http.h"
#include "tests/support/fake_http.h"

namespace support {

// The text wrapped in that many levels of <a>, about 7 bytes a level.
inline std::string Nested(int levels, const std::string& inner) {
    std::string out;
    out.reserve(static_cast<size_t>(levels) * 7 + inner.size());
    for (int i = 0; i < levels; ++i) out += "<a>";
    out += inner;
    for (int i = 0; i < levels; ++i) out += "</a>";
    return out;
}

// The text after 300,000 elements of nothing the checks look for, about 5 MB.
inline std::string Padded(const std::string& inner) {
    std::string out;
    out.reserve(300000 * 17 + inner.size());
    for (int i = 0; i < 300000; ++i) out += "<p>0123456789</p>";
    return out + inner;
}

// The transport's own failure marker as a service may send it: alone, and before words of the service
// (UTF-8, as every reply is). Neither is XML, so each is a reply that cannot be read, never a failed post.
inline constexpr const char* kMarkerAlone = "<QXError>";
inline constexpr const char* kMarkerBeforeWords =
    "<QXError>\xE6\x9C\x8D\xE5\x8A\xA1\xE7\xBB\xB4\xE6\x8A\xA4\xE4\xB8\xAD";

// An acceptance with a NUL byte behind it: no XML as a whole, though cut at its NUL it would accept.
inline std::string BeforeNul(const std::string& acceptance) { return acceptance + std::string(1, '\0'); }

// A well-formed document that is no reply of the service: what a proxy or a portal answers in its place, or
// another service's answer. root: its document element.
struct TForeignPage {
    const char* name;
    std::string body;
    std::string root;
};

// The foreign pages every provider's reply table holds, for a service whose replies come as `envelope`
// documents and accept with `acceptance` (the service's words, ASCII): an HTML5 login page that happens to be
// well-formed XML, an XHTML page with its namespace, the words of acceptance under a root that differs from
// the envelope in letter case only, and a whole acceptance inside an HTML page.
inline std::vector<TForeignPage> ForeignPages(const std::string& envelope, const std::string& acceptance) {
    std::string other = envelope;
    for (char& c : other)
        c = static_cast<char>(c >= 'a' && c <= 'z'   ? c - 'a' + 'A'
                              : c >= 'A' && c <= 'Z' ? c - 'A' + 'a'
                                                     : c);
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return {
        {"an HTML5 login page",
         "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"/><title>Sign in</title></head>"
         "<body><form action=\"/login\" method=\"post\"><input name=\"user\"/>"
         "<input type=\"password\" name=\"password\"/><button type=\"submit\">Sign in</button></form></body>"
         "</html>",
         "html"},
        {"an XHTML page",
         decl +
             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Proxy authentication required</title>"
             "</head><body><p>Please sign in.</p></body></html>",
         "html"},
        {"the words of acceptance in another document",
         decl + "<" + other + ">" + acceptance + "</" + other + ">", other},
        {"an acceptance inside an HTML page",
         "<html><body><" + envelope + ">" + acceptance + "</" + envelope + "></body></html>", "html"},
    };
}

// A redirect elsewhere on the service's host (302 Found unless told otherwise) whose body is a reply (UTF-8).
inline fake::Answer Redirect(std::string body, int status = 302) {
    return fake::Answer(status, std::move(body), "text/xml;charset=UTF-8", 0, {{"Location", "/elsewhere"}});
}

// A reply four times the transport's bound, streamed: head, blanks, tail, made as they are sent. The service
// counts what it hands out, so a test sees that the client stopped reading at the bound.
class Oversized {
public:
    static constexpr std::size_t kPiece = 1 << 20;
    static constexpr std::size_t kPieces = 4 * http::kMaxReplyBytes / kPiece;

    Oversized(std::string head, std::string tail) : head_(std::move(head)), tail_(std::move(tail)) {}

    fake::Answer Answer() const {
        fake::Answer answer;
        answer.pieces = [head = head_, tail = tail_, served = served_](std::size_t i) {
            std::string piece;
            if (i == 0)
                piece = head;
            else if (i <= kPieces)
                piece.assign(kPiece, ' ');
            else if (i == kPieces + 1)
                piece = tail;
            *served += piece.size();
            return piece;
        };
        return answer;
    }
    std::size_t Served() const { return *served_; }

private:
    std::string head_, tail_;
    std::shared_ptr<std::atomic<std::size_t>> served_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace support
