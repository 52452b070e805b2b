/*
 * Posts through http::Client to fake services on this machine and checks both ends: the reply or
 * error message the caller gets, and the requests the service recorded. Most tests queue answers
 * on a fake::HttpService before posting. Those that need exact bytes, held-back data or pauses on
 * the wire use a raw peer or SteadyServer instead. The Post helper makes a new client for each
 * call, so tests about kept connections build their own client with keepConnection set and post on
 * it repeatedly.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http/http.h"
#include "platform/text/text.h"
#include "tests/support/fake_http.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/raw_capture.h"
#include "tests/support/raw_peer.h"
#include "tests/support/transport_cases.h"

namespace {

using Clock = std::chrono::steady_clock;

// Five-second limits bound how long a post can hang on a silent peer. Tests that measure the read
// limit lower it themselves.
http::Options Quick() {
    http::Options options;
    options.connectTimeoutMs = 5000;
    options.readTimeoutMs = 5000;
    return options;
}

// The client lives for this one call, so no connection or cookie can pass through it to the next
// post. An HttpError goes on to the caller.
std::string Post(const std::string& url, const std::string& body, http::Options options = Quick()) {
    http::Client client(std::move(options));
    return client.Post(url, body);
}

// The message of the HttpError the post throws; nullopt when it throws none.
std::optional<std::string> PostError(const std::string& url, http::Options options = Quick()) {
    // Only HttpError counts as the expected failure; an exception of another type escapes and
    // fails the test.
    try {
        Post(url, "a=1", std::move(options));
    } catch (const http::HttpError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Read from the steady clock, so a change of the system time cannot bend a measurement. Part
// milliseconds are dropped.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Sets (or with nullptr unsets) environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // List each name once: values are put back in the order they were saved.
    ScopedEnv(std::vector<std::pair<std::string, const char*>> vars) {
        for (auto& [name, value] : vars) {
            // The old value is copied before Set runs, because getenv's pointer may not outlive a
            // change to that variable. A variable that was unset is kept as nullopt, apart from
            // one set to "", so the destructor can unset it again.
            const char* old = getenv(name.c_str());
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }
    // A copy would put the old values back a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const std::string& name, const char* value) {
        // The last argument 1 lets setenv replace a value already there; with 0 an inherited one
        // would stay in force.
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Http, SendsTheBodyBytesAndTheHeadersExactly) {
    fake::HttpService service;
    // Every byte value, NUL and high bytes included; over 1 MB, where libcurl would ask for 100-continue.
    std::string body;
    // 1048576 + 1000 = 1049576 bytes, which runs through all 256 values 4096 times and then some.
    for (int i = 0; i < (1 << 20) + 1000; ++i) body.push_back(static_cast<char>(i % 256));
    // Text that is already percent-encoded must not be encoded again: a second pass would turn %3C
    // into %253C.
    body += "&xml=%3C%E4%B8%AD%3E";

    Post(service.Url("/wms/api?x=1"), body);

    std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const fake::Request& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/wms/api?x=1");
    EXPECT_EQ(r.version, "HTTP/1.1");
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not two bodies of a
    // megabyte each.
    EXPECT_TRUE(r.body == body) << "body differs, " << r.body.size() << " bytes received of " << body.size();
    EXPECT_EQ(r.Header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(r.Header("Accept"), "text/html, */*");
    EXPECT_EQ(r.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(r.HasHeader("Expect"));
    EXPECT_FALSE(r.HasHeader("Transfer-Encoding"));
    EXPECT_FALSE(r.HasHeader("Cookie"));
}

TEST(Http, SendsExtraHeadersAndAnEmptyBody) {
    fake::HttpService service;
    http::Options options = Quick();
    // In libcurl's own header list a name with a bare colon removes that header. Here it has to
    // arrive as a header with an empty value.
    options.extraHeaders = {"X-Msg-Type: putSOData", "X-Sign: a%2Bb==", "X-Empty:"};

    Post(service.Url(), "", options);

    std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("X-Msg-Type"), "putSOData");
    EXPECT_EQ(requests[0].Header("X-Sign"), "a%2Bb==");
    EXPECT_TRUE(requests[0].HasHeader("X-Empty"));
    EXPECT_EQ(requests[0].Header("X-Empty"), "");
    // An empty body is still announced, so the service knows that nothing follows the headers.
    EXPECT_EQ(requests[0].Header("Content-Length"), "0");
    EXPECT_EQ(requests[0].body, "");
}

TEST(Http, ReturnsTheReplyBytesAsReceived) {
    fake::HttpService service;
    // The length is passed because the text begins with a NUL; without it the string would end
    // there and be empty.
    const std::string reply("\x00\xFF<r>\xE4\xB8\xAD</r>\r\n", 13);
    service.Push({200, reply, "text/xml"});

    EXPECT_TRUE(Post(service.Url(), "a=1") == reply);
}

TEST(Http, IgnoresProxiesFromTheEnvironment) {
    fake::HttpService service;
    // Any use of this proxy fails: nothing listens there.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(fake::ClosedPort());
    // The proxy is set under both spellings, since either may be read. The no_proxy pair is unset
    // because an inherited exception for this host would bypass the proxy, and the test would then
    // pass without proving anything.
    ScopedEnv env({{"http_proxy", proxy.c_str()},
                   {"HTTP_PROXY", proxy.c_str()},
                   {"all_proxy", proxy.c_str()},
                   {"ALL_PROXY", proxy.c_str()},
                   {"no_proxy", nullptr},
                   {"NO_PROXY", nullptr}});

    EXPECT_EQ(Post(service.Url("/p"), "a=1"), "");

    std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/p");
    EXPECT_FALSE(requests[0].HasHeader("Proxy-Connection"));
}

TEST(Http, ARedirectIsNeitherFollowedNorAnAnswer) {
    fake::HttpService service;
    service.Push({302, "moved", "text/html", 0, {{"Location", service.Url("/elsewhere")}}});
    // A client that followed the redirect would get this 200 and raise nothing, so the message
    // check below would fail.
    service.SetDefault({200, "followed", "text/html"});

    EXPECT_EQ(PostError(service.Url("/first")), "HTTP/1.1 302 Found");
    std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/first");
}

// Every 2xx status is an answer, a 204's empty; an interim 100 before the final status is passed over.
TEST(Http, Every2xxStatusIsAnAnswer) {
    fake::HttpService service;
    for (int status : {200, 201, 202}) {
        SCOPED_TRACE(status);
        service.Push({status, "<ok/>", "text/xml"});
        EXPECT_EQ(Post(service.Url(), "a=1"), "<ok/>");
    }
    // With no body to read, the answer is an empty string and not an error.
    service.Push({204, "", ""});
    EXPECT_EQ(Post(service.Url(), "a=1"), "");

    const std::string body = "<ok/>";
    const std::string final = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n" + body;
    // Two status lines arrive for one request. The client must take the body that follows the
    // second and not stop at the 100.
    support::RawCapture continued(support::RawCapture::Wire{"HTTP/1.1 100 Continue\r\n\r\n" + final});
    EXPECT_EQ(Post(continued.Url(), "a=1"), body);
    support::RawCapture interimOnly(
        support::RawCapture::Wire{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nContent-Length: 0\r\n"
                                  "Connection: close\r\n\r\n"});
    // The message carries the final status line; the interim 100 neither makes the post succeed
    // nor gets reported.
    EXPECT_EQ(PostError(interimOnly.Url()), "HTTP/1.1 302 Found");
}

// Up to the bound a reply is read whole; a byte more and it is refused, whatever its status.
TEST(Http, AReplyIsReadUpToItsBoundAndNoFurther) {
    fake::HttpService service;
    // Exactly 16777216 bytes, the last size that is accepted.
    service.Push({200, std::string(http::kMaxReplyBytes, 'a'), "text/plain"});
    EXPECT_EQ(Post(service.Url(), "a=1").size(), http::kMaxReplyBytes);

    const std::string refused = "The reply is larger than 16777216 bytes";
    service.Push({200, std::string(http::kMaxReplyBytes + 1, 'a'), "text/plain"});
    EXPECT_EQ(PostError(service.Url()), refused);
    // The size is reported ahead of the status: this message names the bound, not "HTTP/1.1 500".
    service.Push({500, std::string(http::kMaxReplyBytes + 1, 'a'), "text/plain"});
    EXPECT_EQ(PostError(service.Url()), refused);

    // Streamed without a length, it is not read on.
    const support::Oversized streamed("<r>", "</r>");
    // With no length announced, the client can only find the excess by counting bytes as they come
    // in.
    service.Push(streamed.Answer());
    EXPECT_EQ(PostError(service.Url()), refused);
    // Some bytes past the bound may already be on their way when the client stops, so the check
    // allows up to twice the bound and not the exact figure.
    EXPECT_LT(streamed.Served(), 2 * http::kMaxReplyBytes);
}

TEST(Http, SpeaksOnlyHttp) {
    fake::HttpService service;
    service.SetDefault({200, "<ok/>", "text/xml"});
    const support::NonHttpAddresses addresses("<ok/>", service.Port());
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PostError(c.url).has_value());
        // An error alone would not show that the service was left untouched, so its record is
        // checked for each address.
        EXPECT_TRUE(service.Requests().empty());
    }
    // Relies on the file address being the first case.
    EXPECT_EQ(PostError(addresses.Cases()[0].url), "Protocol \"file\" not supported or disabled in libcurl");
}

TEST(Http, AHeaderWithAControlCharacterIsNeverSent) {
    fake::HttpService service;
    // The first value would start a header line of its own if it were sent. The NUL case gives its
    // length, as the literal would otherwise end at "a".
    const std::vector<std::string> values = {"RK7\r\nX-Injected: yes", "RK7\n", "a\tb",
                                             std::string("a\0b", 3), "a\x7F"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        http::Options extra = Quick();
        // The good header ahead of the bad one must not go out either: one bad line stops the
        // whole request.
        extra.extraHeaders = {"X-Ok: 1", "ID:" + value};
        EXPECT_TRUE(PostError(service.Url(), extra).has_value());
        http::Options accept = Quick();
        // Accept is set through its own option, so it needs the same check as the extra headers.
        accept.accept = value;
        EXPECT_TRUE(PostError(service.Url(), accept).has_value());
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST(Http, AnErrorStatusThrowsTheStatusLine) {
    const std::vector<std::pair<int, std::string>> cases = {
        {400, "HTTP/1.1 400 Bad Request"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const auto& [status, line] : cases) {
        SCOPED_TRACE(status);
        fake::HttpService service;
        // The page in the body must not show up in the message, which is the status line alone.
        service.Push({status, "<html>error page</html>", "text/html"});
        EXPECT_EQ(PostError(service.Url()), line);
    }
}

// A reason phrase comes in whatever the service writes: UTF-8 is read as such, anything else as the code
// page.
TEST(Http, AReasonPhraseInUtf8OrInTheCodePageIsReadAsASystemText) {
    // The expected messages are in the code page, as the literals here are. The first case is
    // therefore converted on the way back, the second stays as it is, and bytes valid in neither
    // encoding come through unchanged.
    const struct {
        const char* what;
        std::string received, message;
    } cases[] = {
        {"UTF-8", "HTTP/1.1 403 " + text::ToUtf8("禁止访问"), "HTTP/1.1 403 禁止访问"},
        {"the code page", "HTTP/1.1 403 禁止访问", "HTTP/1.1 403 禁止访问"},
        {"neither", "HTTP/1.1 403 \xFF\xFE", "HTTP/1.1 403 \xFF\xFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::RawCapture service(support::RawCapture::Wire{support::RawCapture::Reply(c.received, "")});
        EXPECT_EQ(PostError(service.Url()), c.message);
    }
}

TEST(Http, AClosedPortFailsAtOnceWithTheLibraryText) {
    const int port = fake::ClosedPort();
    Clock::time_point start = Clock::now();
    std::optional<std::string> error = PostError("http://127.0.0.1:" + std::to_string(port) + "/");
    // Well below the five-second connect limit, so a refused connection is shown to be reported at
    // once and not waited out.
    EXPECT_LT(MsSince(start), 2000);
    ASSERT_TRUE(error.has_value());
    // The detailed text names the address, not just the kind of failure.
    EXPECT_NE(error->find(std::to_string(port)), std::string::npos) << *error;
}

// A one-shot server that answers with a body sent in pieces, a pause before each.
class SteadyServer {
public:
    // Binds and listens before the thread starts, so Port() is valid as soon as the object exists,
    // and a client that connects before accept runs simply waits in the backlog.
    SteadyServer(std::string body, int pieces, int pauseMs) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The zeroed address asks for port 0, which makes the system pick a free one; getsockname
        // then reads back which it was.
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), len);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, body = std::move(body), pieces, pauseMs] {
            // Fails when the destructor shuts the listener down before any client came; the thread
            // then ends with nothing sent.
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buf[4096];
            // Reads to the end of the request's headers only; the body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            // Rounded up so that no more than the asked number of pieces is sent: 15 bytes in 5
            // pieces gives (15 + 4) / 5 = 3 bytes each. The count must be above zero.
            size_t piece = (body.size() + pieces - 1) / pieces;
            for (size_t at = 0; at < body.size(); at += piece) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                // The last piece may be shorter, hence the min. MSG_NOSIGNAL turns a client that
                // has already hung up into a failed send; a SIGPIPE would end the whole test
                // program.
                send(fd, body.data() + at, std::min(piece, body.size() - at), MSG_NOSIGNAL);
            }
            close(fd);
        });
    }
    ~SteadyServer() {
        // The shutdown wakes a thread still blocked in accept, without which join could wait for
        // ever. The descriptor is closed only after the join, so the thread never uses a number
        // that has been given to something else.
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(Http, ReadTimeOutIsAnInactivityLimit) {
    fake::HttpService service;
    http::Options options = Quick();
    options.readTimeoutMs = 1000;

    // A silence of 600 ms stays under the limit of 1000 ms.
    service.Push({200, "late", "text/xml", 600});
    EXPECT_EQ(Post(service.Url(), "a=1", options), "late");

    // Never idle for a second, though the whole reply takes more than two: the limit is on silence only.
    SteadyServer steady("slow but steady", 5, 450);
    Clock::time_point steadyStart = Clock::now();
    EXPECT_EQ(Post("http://127.0.0.1:" + std::to_string(steady.Port()) + "/", "a=1", options),
              "slow but steady");
    // Five pauses of 450 ms make 2250 ms in all, more than twice the limit, though no single
    // silence reaches it.
    EXPECT_GE(MsSince(steadyStart), 2000);

    service.Push({200, "too late", "text/xml", 4000});
    Clock::time_point start = Clock::now();
    std::optional<std::string> error = PostError(service.Url(), options);
    long long elapsed = MsSince(start);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    // The lower bound sits a little under 1000 ms to allow for timer tolerance. The upper one is
    // below the 4000 ms delay, which shows that the client gave up by itself and did not wait for
    // the answer.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 3500);
}

// A post opens its own connection and closes it after the answer, even on a client that posts again, unless
// the client is told to keep it.
TEST(Http, OnlyAClientToldToKeepItsConnectionPostsAgainOnIt) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        fake::HttpService service;
        http::Options options = Quick();
        options.keepConnection = keep;
        http::Client client(options);
        for (const char* body : {"a=1", "a=2", "a=3"}) EXPECT_EQ(client.Post(service.Url(), body), "");
        // Three posts make one connection when it is kept and three when it is not.
        EXPECT_EQ(service.Connections(), keep ? 1 : 3);
    }
}

// A post that was no answer leaves a kept connection fit for the next post, or closed where it was cut off.
TEST(Http, AKeptConnectionServesTheNextPostAfterOneThatWasNoAnswer) {
    fake::HttpService service;
    http::Options options = Quick();
    options.keepConnection = true;
    http::Client client(options);
    // This reply is short and read to its end, so the connection is clean for the second post
    // although the first one threw.
    service.Push({302, "moved", "text/html", 0, {{"Location", service.Url("/elsewhere")}}});
    EXPECT_THROW(client.Post(service.Url(), "a=1"), http::HttpError);
    service.Push({200, "second", "text/plain"});
    EXPECT_EQ(client.Post(service.Url(), "a=2"), "second");

    // Reading stops at the bound with the rest of the body still to come. Those bytes would be
    // taken for the next answer, so the fourth post has to be on another connection.
    const support::Oversized streamed("<r>", "</r>");
    service.Push(streamed.Answer());
    EXPECT_THROW(client.Post(service.Url(), "a=3"), http::HttpError);
    service.Push({200, "fourth", "text/plain"});
    EXPECT_EQ(client.Post(service.Url(), "a=4"), "fourth");

    const std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_NE(requests[2].connection, requests[3].connection);
}

// Whatever waits on a kept connection when the next post goes (a second answer, an idle time-out's 408 and
// the close, stray bytes) would be read as its answer: the post goes on a fresh connection, which is kept in
// turn.
TEST(Http, AKeptConnectionServesTheNextPostOnlyWhenNothingWaitsOnIt) {
    const std::string timeout =
        "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    const struct {
        const char* name;
        std::string waiting;
        bool close;
    } cases[] = {
        {"nothing", "", false},
        {"a second answer", support::RawPeer::Reply("HTTP/1.1 200 OK", "unasked"), false},
        {"a 408, then the close", timeout, true},
        {"the close", "", true},
        {"stray bytes", "stray bytes\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::RawPeer peer([&](const fake::Request& r, int nth) {
            const std::string answer = support::RawPeer::Reply("HTTP/1.1 200 OK", r.body);
            // Only the first answer on the first connection has something waiting behind it; every
            // later post is simply echoed.
            if (r.connection > 1 || nth > 1) return support::RawPeer::Turn{.answer = answer};
            // The close alone is held back behind nothing: it goes with the answer.
            return support::RawPeer::Turn{.answer = answer, .heldBack = c.waiting, .close = c.close};
        });
        http::Options options = Quick();
        options.keepConnection = true;
        http::Client client(options);
        // The answer, or the failure's message.
        const auto posted = [&](const std::string& body) {
            try {
                return client.Post(peer.Url(), body);
            } catch (const http::HttpError& e) {
                return std::string(e.what());
            }
        };
        EXPECT_EQ(posted("a=1"), "a=1");
        // Sent once the first answer has been returned, so the bytes or the close reach a
        // connection that is idle between two posts.
        peer.SendHeldBack();
        EXPECT_EQ(posted("a=2"), "a=2");
        EXPECT_EQ(posted("a=3"), "a=3");
        const std::vector<fake::Request> requests = peer.Requests();
        // A plain check with continue, since an ASSERT would leave the test and skip the remaining
        // cases. The indexes below need all three requests.
        if (requests.size() != 3u) {
            ADD_FAILURE() << requests.size() << " requests";
            continue;
        }
        // False for the "nothing" case alone, where the first connection must be used again.
        const bool fresh = !c.waiting.empty() || c.close;
        EXPECT_EQ(requests[1].connection, fresh ? 2 : 1);
        // The third post shares the second's connection, so a replacement is kept just as the
        // first one was.
        EXPECT_EQ(requests[2].connection, requests[1].connection);
    }
}

// A request the kept connection leaves unanswered (closed or reset before a response, what is no response, a
// 408) is told apart from every other failure: a status that answers it, and any failure on a connection of
// its own. A kept connection closed before any byte came is libcurl's to try again on a fresh one.
TEST(Http, OnlyARequestAKeptConnectionLeftUnansweredIsAReusedConnectionError) {
    using Turn = support::RawPeer::Turn;
    const std::string timeout =
        "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    enum class Outcome { Answer, Reused, Failure };
    const struct {
        const char* name;
        int nth;  // the post met so, on the first connection
        Turn turn;
        Outcome outcome;
    } cases[] = {
        {"a 408 to the second post", 2, Turn{.answer = timeout, .close = true}, Outcome::Reused},
        {"no response to the second post", 2, Turn{.answer = "nonsense\r\n\r\n", .close = true},
         Outcome::Reused},
        {"the close at the second post", 2, Turn{.close = true}, Outcome::Answer},
        {"a reset at the second post", 2, Turn{.reset = true}, Outcome::Answer},
        {"a 500 to the second post", 2,
         Turn{.answer = support::RawPeer::Reply("HTTP/1.1 500 Internal Server Error", "")}, Outcome::Failure},
        {"a 408 to the first post", 1, Turn{.answer = timeout, .close = true}, Outcome::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd turn is met only on connection 1. When libcurl tries again on a fresh connection
        // it gets the plain echo, which is why the close and the reset end as Answer.
        support::RawPeer peer([&](const fake::Request& r, int nth) {
            return r.connection == 1 && nth == c.nth
                       ? c.turn
                       : Turn{.answer = support::RawPeer::Reply("HTTP/1.1 200 OK", r.body)};
        });
        http::Options options = Quick();
        options.keepConnection = true;
        http::Client client(options);
        // Stays Answer unless one of the two posts throws. With the 408 to the first post, the
        // second succeeds and leaves Failure standing.
        Outcome outcome = Outcome::Answer;
        for (const char* body : {"a=1", "a=2"}) {
            // ReusedConnectionError is caught ahead of the general HttpError so that it is counted
            // as itself.
            try {
                EXPECT_EQ(client.Post(peer.Url(), body), body);
            } catch (const http::ReusedConnectionError&) {
                outcome = Outcome::Reused;
            } catch (const http::HttpError&) {
                outcome = Outcome::Failure;
            }
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST(Http, NoCookieCarriesOverToTheNextClient) {
    fake::HttpService service;
    const fake::Answer withCookie{200, "one", "text/html", 0, {{"Set-Cookie", "sid=abc; Path=/"}}};

    // Queued once, so only the first of the two posts is given the cookie; the second shows
    // whether it comes back.
    service.Push(withCookie);
    Post(service.Url(), "a=1");
    Post(service.Url(), "a=2");

    // Nor from one post to the next of a client that keeps its connection.
    service.Push(withCookie);
    {
        http::Options options = Quick();
        options.keepConnection = true;
        http::Client client(options);
        client.Post(service.Url(), "b=1");
        client.Post(service.Url(), "b=2");
    }

    std::vector<fake::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[1].HasHeader("Cookie")) << requests[1].Header("Cookie");
    EXPECT_FALSE(requests[3].HasHeader("Cookie")) << requests[3].Header("Cookie");
    // Proves that the two posts really shared a connection; otherwise the missing cookie could be
    // put down to a new one.
    EXPECT_EQ(requests[2].connection, requests[3].connection);
}

TEST(Http, AnswersFromTheQueueThenTheHandlerThenTheDefault) {
    fake::HttpService service;
    service.SetDefault({201, "default", "text/plain"});
    EXPECT_EQ(Post(service.Url(), "x"), "default");

    service.Push({200, "queued", "text/plain"});
    service.SetHandler([](const fake::Request& r) {
        return fake::Answer{200, "handled " + r.body, "text/plain"};
    });
    // The handler is already set, yet the queued answer goes first. With the queue empty the next
    // post reaches the handler, which in turn goes before the default.
    EXPECT_EQ(Post(service.Url(), "1"), "queued");
    EXPECT_EQ(Post(service.Url(), "2"), "handled 2");
    EXPECT_EQ(service.Requests().size(), 3u);
}

// Workers are kept between connections: a connection that arrives while another is still being answered gets
// one of its own, and a worker freed by one answers the next.
TEST(Http, ASlowAnswerDoesNotHoldUpTheNextConnection) {
    fake::HttpService service;
    service.SetHandler([](const fake::Request& r) {
        return fake::Answer{200, r.body, "text/plain", r.body == "slow" ? 3000 : 0};
    });
    // Written by the waiting thread and read only after its join, so the two threads never touch
    // it at once.
    std::string slow;
    const auto start = Clock::now();
    std::thread waiting([&] { slow = Post(service.Url(), "slow"); });
    while (service.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const char* body : {"a", "b", "c"}) EXPECT_EQ(Post(service.Url(), body), body);
    // Below the slow answer's 3000 ms: the three quick posts were answered while it was still
    // pending. A single worker would have held them past that.
    EXPECT_LT(MsSince(start), 2500);
    waiting.join();
    EXPECT_EQ(slow, "slow");
    EXPECT_EQ(service.Requests().size(), 4u);
}

// One client posting three times: a service that keeps the connection serves all three on it, one told to
// close after each answer takes a connection for each. Either way every request is recorded whole.
TEST(Http, KeepsAConnectionForSeveralRequestsOrClosesEachWhenTold) {
    for (const bool closeEach : {false, true}) {
        SCOPED_TRACE(closeEach ? "closing" : "keeping");
        fake::HttpService service;
        service.CloseAfterEachAnswer(closeEach);
        service.SetHandler([](const fake::Request& r) { return fake::Answer{200, r.body, "text/plain"}; });
        // A short, a long and an empty body in a row: on a kept connection each must be read to
        // its exact length, or the next request would start in the wrong place.
        const std::vector<std::string> bodies = {"a=1", std::string(100000, 'x'), ""};
        {
            http::Options options = Quick();
            options.keepConnection = true;
            http::Client client(options);
            for (const std::string& body : bodies) EXPECT_EQ(client.Post(service.Url("/p?q=1"), body), body);
        }
        const std::vector<fake::Request> requests = service.Requests();
        ASSERT_EQ(requests.size(), bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(requests[i].method, "POST");
            EXPECT_EQ(requests[i].target, "/p?q=1");
            EXPECT_EQ(requests[i].body, bodies[i]);
            EXPECT_EQ(requests[i].Header("Content-Length"), std::to_string(bodies[i].size()));
            // Connections are numbered from 1, so the closing service records 1, 2, 3 and the
            // keeping one 1 throughout.
            EXPECT_EQ(requests[i].connection, closeEach ? static_cast<int>(i) + 1 : 1);
        }
        EXPECT_EQ(service.Connections(), closeEach ? 3 : 1);
    }
}

TEST(Http, ParseFormKeepsOrderAndRawValues) {
    const fake::Fields expected = {{"mothed", "putSOData"},
                                   {"username", "%E5%BC%A0+a"},
                                   {"flag", ""},
                                   {"xml", "%3Cr%3E%3D"},
                                   {"empty", ""}};
    // A name without "=" gets the same empty value as one with nothing after it, and the escapes
    // and the plus sign stay undecoded.
    EXPECT_EQ(fake::ParseForm("mothed=putSOData&username=%E5%BC%A0+a&flag&xml=%3Cr%3E%3D&empty="), expected);
    // An empty body gives no fields at all, not one with a blank name.
    EXPECT_TRUE(fake::ParseForm("").empty());
}

}  // namespace
