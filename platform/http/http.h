#pragma once
// One HTTP exchange on libcurl. No cookie carries over from one post to the next, and a post opens a
// connection of its own and closes it after the answer unless the client is told to keep it. Only http and
// https addresses are used, only a 2xx status is an answer, and a reply's size is bounded.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

// The most bytes a reply body may hold. Real replies stay within a few hundred kB; beyond this a service is
// broken or hostile, and what it sends is not read on.
inline constexpr std::size_t kMaxReplyBytes = 16 * 1024 * 1024;

struct Options {
    long connectTimeoutMs = 60000;
    // An inactivity limit once connected: the exchange fails when no byte moves for this long (checked about
    // once a second), however long the whole exchange takes.
    long readTimeoutMs = 60000;
    std::string accept = "text/html, */*";
    std::string userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    std::string contentType = "application/x-www-form-urlencoded";
    // Further request headers, one "Name: value" line each; "Name:" sends the header with an empty value.
    std::vector<std::string> extraHeaders;
    // The connection stays open after a post for the client's next one, where the service keeps it and
    // nothing it sent unasked waits on it. Only for posts that ask: libcurl sends a request again when a kept
    // connection turns out closed before the answer, and a request it leaves unanswered there is a
    // ReusedConnectionError.
    bool keepConnection = false;
};

// True when the text holds a control character (a byte below 0x20, or DEL): in a header it would end the
// line early, and what follows would go as a header line of its own.
bool HoldsControlCharacter(std::string_view text);

// The message is the library's error text, or the status line for a status that is no answer ("HTTP/1.1 500
// Internal Server Error", "HTTP/1.1 302 Found") as a system text: a line that is valid UTF-8 converted, any
// other as received.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A post on a connection an earlier post had opened that the service did not answer: the connection closed
// or was reset before a response, what came is no response, or it is a "408 Request Timeout", which a
// service sends unasked as its idle time-out closes a kept connection. A post that only asks may go once
// more on a fresh connection.
class ReusedConnectionError : public HttpError {
public:
    using HttpError::HttpError;
};

class Client {
public:
    explicit Client(Options options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // POSTs the body bytes exactly as given and returns the reply body of a 2xx status as received (a 204's
    // is empty; an interim 1xx before it is passed over). Throws HttpError on any failure: a final status
    // other than 2xx (a redirect is not followed: it is no answer), a reply body over kMaxReplyBytes (read no
    // further), an address of another scheme than http or https and a header holding a control character
    // (both before anything is sent); ReusedConnectionError where a kept connection brought no answer to the
    // request. A kept connection on which anything waits (bytes the service sent after its last answer,
    // or its close) is closed first and the post goes on a fresh one.
    std::string Post(const std::string& url, const std::string& body);
    // The further request headers of the next posts.
    void SetExtraHeaders(std::vector<std::string> lines) { options_.extraHeaders = std::move(lines); }

private:
    // A new handle in place of the current one, whose connection closes.
    void Renew();

    Options options_;
    void* curl_;  // CURL*, kept out of the header
};

}  // namespace http
