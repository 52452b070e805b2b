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

// A reply body in a form of its own, named for the trace.
struct TReplyBody {
    const char* name;
    std::string body;
};

// The service's words (ASCII, or UTF-8) under document elements our fakes never send: another name, another
// letter case, a prefix, a namespace, no declaration, a byte-order mark. A service names its reply's root as
// it likes; every one of these is judged by the words alone, as the fakes' own form is.
inline std::vector<TReplyBody> UnderOtherRoots(const std::string& words) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return {
        {"under another name", decl + "<result>" + words + "</result>"},
        {"under a lower-case root", decl + "<response>" + words + "</response>"},
        {"under a capitalised root", decl + "<Response>" + words + "</Response>"},
        {"under an upper-case root without a declaration", "<RESPONSE>" + words + "</RESPONSE>"},
        {"under a prefixed root",
         decl + "<ns:Response xmlns:ns=\"urn:example:wms\">" + words + "</ns:Response>"},
        {"under a root in a namespace", decl + "<Reply xmlns=\"urn:example:wms\">" + words + "</Reply>"},
        {"after a byte-order mark", "\xEF\xBB\xBF" + decl + "<Result>" + words + "</Result>"},
    };
}

// HTML and XHTML pages, what a proxy or a portal answers in the service's place, the service's words (ASCII)
// inside all but the first: a page is never a reply, whatever it holds. An HTML5 login page that happens to
// be well-formed XML, an XHTML page with its namespace, the words in a whole reply inside an HTML page, and
// the words under html roots in upper case, with a prefix, and in mixed case in the XHTML namespace.
inline std::vector<TReplyBody> HtmlPages(const std::string& words) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return {
        {"an HTML5 login page",
         "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"/><title>Sign in</title></head>"
         "<body><form action=\"/login\" method=\"post\"><input name=\"user\"/>"
         "<input type=\"password\" name=\"password\"/><button type=\"submit\">Sign in</button></form></body>"
         "</html>"},
        {"an XHTML page",
         decl +
             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Proxy authentication required</title>"
             "</head><body><p>Please sign in.</p>" +
             words + "</body></html>"},
        {"a whole reply inside an HTML page", "<html><body><Response>" + words + "</Response></body></html>"},
        {"the words under an upper-case HTML root", "<HTML><BODY>" + words + "</BODY></HTML>"},
        {"the words under a prefixed XHTML root",
         decl + "<h:html xmlns:h=\"http://www.w3.org/1999/xhtml\"><h:body>" + words + "</h:body></h:html>"},
        {"the words under a mixed-case root in the XHTML namespace",
         "<Html xmlns=\"http://www.w3.org/1999/xhtml\">" + words + "</Html>"},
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
