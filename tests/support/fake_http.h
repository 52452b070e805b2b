#pragma once
// A recording HTTP service on 127.0.0.1 for the tests: it keeps every request as received and answers from
// a script. The fake provider services are built on it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string target;   // the request target as sent, query included, not decoded
    std::string path;     // the target's path, percent-decoded
    std::string version;  // "HTTP/1.1"
    Fields headers;       // in the order sent; names and values as sent, the blanks around a value cut off
    std::string body;     // the bytes exactly (a chunked body joined)
    int connection = 0;   // the connection it came on: 1 for the service's first, counting up

    // Value of the first header of that name (letter case ignored); "" when there is none.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct Answer {
    Answer(int statusCode = 200, std::string text = "", std::string type = "text/xml;charset=UTF-8",
           int waitMs = 0, Fields extraHeaders = {})
        : status(statusCode),
          body(std::move(text)),
          contentType(std::move(type)),
          delayMs(waitMs),
          headers(std::move(extraHeaders)) {}

    int status;
    std::string body;
    std::string contentType;  // no Content-Type header when empty
    int delayMs;              // waited before the answer is written
    Fields headers;           // further reply headers (Set-Cookie, Location, ...)
    // Set: the body is sent chunked as it is made, piece after piece (0, 1, ...) until a piece comes back
    // empty or the client stops reading; body is not sent. For a reply no test would want to hold at once.
    std::function<std::string(std::size_t)> pieces = nullptr;
};

class HttpService {
public:
    using Handler = std::function<Answer(const Request&)>;

    // Listens on a port chosen by the system until destroyed; answers GET, POST, PUT, PATCH, DELETE, OPTIONS
    // on every path.
    HttpService();
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    int Port() const;
    std::string Url(const std::string& path = "/") const;

    // Each request takes the next queued answer; when the queue is empty the handler answers, and without a
    // handler the default answer (200, empty body, until changed).
    void Push(Answer answer);
    void SetHandler(Handler handler);
    void SetDefault(Answer answer);

    // A connection serves request after request, as the client keeps it open, unless the service is told to
    // close each one after its answer ("Connection: close").
    void CloseAfterEachAnswer(bool close = true);
    // The connections accepted so far.
    int Connections() const;

    std::vector<Request> Requests() const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A loopback port that refuses connections: bound for the life of the process, never listening.
int ClosedPort();

// Splits a form body at "&" and each field at its first "=", keeping the order and the raw (still encoded)
// values; a field without "=" has an empty value.
Fields ParseForm(const std::string& body);

// Form decoding of one value: "+" is a blank, "%XX" the byte XX; everything else is kept.
std::string FormDecode(const std::string& value);

}  // namespace fake
