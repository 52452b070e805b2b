#include "platform/http/http.h"

#include <curl/curl.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/text/text.h"

namespace http {
namespace {

// libcurl wants one global initialisation before the first handle; it counts calls, so the pairing with the
// cleanup at unload is safe beside other users of the library in the same process.
class Global {
public:
    Global() : code_(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    ~Global() {
        if (code_ == CURLE_OK) curl_global_cleanup();
    }
    CURLcode Code() const { return code_; }

private:
    CURLcode code_;
};

void EnsureGlobal() {
    static Global global;
    if (global.Code() != CURLE_OK) throw HttpError(curl_easy_strerror(global.Code()));
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

void Append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw HttpError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    list.release();
    list.reset(grown);
}

// An empty setting sends no header: "Name:" in libcurl's list also removes the one libcurl would add.
std::string HeaderLine(const std::string& name, const std::string& value) {
    return value.empty() ? name + ":" : name + ": " + value;
}

// "Name:" here means an empty value, which libcurl's list spells "Name;".
std::string ExtraHeaderLine(const std::string& line) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return line;
    std::size_t v = line.find_first_not_of(" \t", colon + 1);
    if (v == std::string::npos) return line.substr(0, colon) + ";";
    return line;
}

struct Exchange {
    std::string body;
    std::string statusLine;

    // Inactivity limit: the clock starts once connected and restarts whenever a byte moves.
    long idleLimitMs = 0;
    bool connected = false;
    bool timedOut = false;
    bool tooLarge = false;  // the body grew past kMaxReplyBytes
    curl_off_t down = 0, up = 0;
    std::chrono::steady_clock::time_point lastActivity;
};

// The callbacks' data is cleared after each exchange; whatever libcurl still reports then goes nowhere.
// A body that would grow past the bound ends the transfer: libcurl takes a short count for an error and
// closes the connection.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    auto* exchange = static_cast<Exchange*>(user);
    if (!exchange) return n;
    if (n > kMaxReplyBytes - exchange->body.size()) {
        exchange->tooLarge = true;
        return 0;
    }
    exchange->body.append(data, n);
    return n;
}

// A status line as a system text: a service writes its reason phrase in UTF-8 or in the client's code page,
// and what is not UTF-8 is taken as the code page's.
std::string StatusLineText(const std::string& line) {
    return text::IsValidUtf8(line) ? text::FromUtf8(line) : line;
}

// The status line of the last response (after any interim one) is the error text of an HTTP error status.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::size_t n = size * count;
    if (user && n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        static_cast<Exchange*>(user)->statusLine = line;
    }
    return n;
}

int OnConnected(void* user, char*, char*, int, int) {
    auto* exchange = static_cast<Exchange*>(user);
    if (!exchange) return CURL_PREREQFUNC_OK;
    exchange->connected = true;
    exchange->lastActivity = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl's own low-speed check averages over a window of several seconds that still holds the bytes just
// sent, so a silent server would be waited on for seconds beyond the limit; this counts idle time itself.
int OnProgress(void* user, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow) {
    auto* exchange = static_cast<Exchange*>(user);
    if (!exchange || !exchange->connected || exchange->idleLimitMs <= 0) return 0;
    auto now = std::chrono::steady_clock::now();
    if (downNow != exchange->down || upNow != exchange->up) {
        exchange->down = downNow;
        exchange->up = upNow;
        exchange->lastActivity = now;
        return 0;
    }
    if (now - exchange->lastActivity < std::chrono::milliseconds(exchange->idleLimitMs)) return 0;
    exchange->timedOut = true;
    return 1;
}

// Refused before the handle sees it: libcurl writes a header list entry as it is.
void CheckHeader(const std::string& line) {
    if (HoldsControlCharacter(line)) throw HttpError("header holds a control character: " + line);
}

// A handle of its own cookie engine, on for the handle's life: libcurl adds every file named to a list it
// reads again at every transfer, so naming it at every post of a kept client would cost the square of the
// posts.
CURL* NewHandle() {
    CURL* curl = curl_easy_init();
    if (!curl) throw HttpError(curl_easy_strerror(CURLE_FAILED_INIT));
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    return curl;
}

// True when nothing waits to be read on the socket: no byte, no close, no error. libcurl's own check before
// it reuses a connection takes one with bytes waiting for alive, and would read them as the next answer.
bool NothingWaits(curl_socket_t socket) {
    pollfd waiting{.fd = socket, .events = POLLIN, .revents = 0};
    return poll(&waiting, 1, 0) == 0;
}

// The request's header list, every line checked first: libcurl writes a header list entry as it is.
Slist Headers(const Options& options) {
    CheckHeader(options.accept);
    CheckHeader(options.contentType);
    CheckHeader(options.userAgent);
    for (const std::string& line : options.extraHeaders) CheckHeader(line);

    Slist headers;
    Append(headers, HeaderLine("Accept", options.accept));
    Append(headers, HeaderLine("Content-Type", options.contentType));
    // Without this libcurl waits for "100 Continue" before sending larger bodies.
    Append(headers, "Expect:");
    for (const std::string& line : options.extraHeaders) Append(headers, ExtraHeaderLine(line));
    return headers;
}

// Nothing in the handle may point at a post's locals once the post returns or throws.
class DetachLocals {
public:
    explicit DetachLocals(CURL* curl) : curl_(curl) {}
    DetachLocals(const DetachLocals&) = delete;
    DetachLocals& operator=(const DetachLocals&) = delete;
    ~DetachLocals() {
        curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(curl_, CURLOPT_PREREQDATA, nullptr);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, nullptr);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(curl_, CURLOPT_HEADERDATA, nullptr);
    }

private:
    CURL* curl_;
};

// Everything one post sets on the handle. The handle then points at url, body, headers, exchange and error.
void SetPostOptions(CURL* curl, const Options& options, const std::string& url, const std::string& body,
                    curl_slist* headers, Exchange& exchange, char* error) {
    // Any other scheme would let an address setting read a file (file://) or speak raw to a port (gopher://);
    // redirects are not followed, but a redirect to another scheme stays refused should that change.
    for (CURLoption option : {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR}) {
        const CURLcode set = curl_easy_setopt(curl, option, "http,https");
        if (set != CURLE_OK) throw HttpError(curl_easy_strerror(set));
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes the address up to its first NUL: the rest of the setting would be dropped unseen.
    if (url.find('\0') != std::string::npos) throw HttpError("the address holds a NUL character");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!options.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    // An empty proxy overrides http_proxy and friends from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Cookies live in this handle, for this post only.
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
    // A post that changes something must never go twice, so it never rides a connection it did not open.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, options.keepConnection ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, options.keepConnection ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
}

// Throws for whatever makes the finished transfer no answer of the service's; reusing says the post rode the
// connection the last one left open.
void CheckAnswer(CURL* curl, CURLcode code, const Exchange& exchange, const char* error, bool reusing,
                 long readTimeoutMs) {
    // Only the service's answer has a 2xx status: a redirect's or an error page's body is none, whatever
    // it holds.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // On the kept connection (libcurl's own second try, after a kept connection closed before any byte came,
    // opens a new one), the service gave no answer of its own to this request: it closed or reset the
    // connection, sent what is no response, or its idle time-out's 408. Any other status answers it, and a
    // silent service is no reason to wait twice.
    long connects = 0;
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
    const bool unansweredOnReuse =
        reusing && connects == 0 && !exchange.timedOut && (status < 200 || status == 408);
    const auto fail = [unansweredOnReuse](const std::string& message) {
        if (unansweredOnReuse) throw ReusedConnectionError(message);
        throw HttpError(message);
    };
    if (exchange.timedOut)
        fail("Operation timed out after " + std::to_string(readTimeoutMs) +
             " milliseconds with no data transferred");
    if (exchange.tooLarge) fail("The reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes");
    if (code != CURLE_OK) fail(error[0] ? error : curl_easy_strerror(code));
    if (status < 200 || status > 299)
        fail(exchange.statusLine.empty() ? "HTTP " + std::to_string(status)
                                         : StatusLineText(exchange.statusLine));
}

}  // namespace

bool HoldsControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

Client::Client(Options options) : options_(std::move(options)), curl_(nullptr) {
    EnsureGlobal();
    curl_ = NewHandle();
}

Client::~Client() { curl_easy_cleanup(curl_); }

void Client::Renew() {
    CURL* fresh = NewHandle();
    curl_easy_cleanup(curl_);
    curl_ = fresh;
}

std::string Client::Post(const std::string& url, const std::string& body) {
    // The connection the last post left open serves this one only when the service has sent nothing since
    // its answer: a second answer, a 408 before it closes or stray bytes would be read as this post's answer.
    bool reusing = false;
    if (options_.keepConnection) {
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket);
        if (socket != CURL_SOCKET_BAD && NothingWaits(socket))
            reusing = true;
        else if (socket != CURL_SOCKET_BAD)
            Renew();
    }
    CURL* curl = curl_;
    const Slist headers = Headers(options_);
    Exchange exchange;
    exchange.idleLimitMs = options_.readTimeoutMs;
    char error[CURL_ERROR_SIZE];
    error[0] = '\0';
    CURLcode code = CURLE_OK;
    {
        const DetachLocals detach(curl);
        SetPostOptions(curl, options_, url, body, headers.get(), exchange, error);
        code = curl_easy_perform(curl);
    }
    CheckAnswer(curl, code, exchange, error, reusing, options_.readTimeoutMs);
    return std::move(exchange.body);
}

}  // namespace http
