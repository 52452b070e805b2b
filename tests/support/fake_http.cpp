#include "tests/support/fake_http.h"

// Debian's cpp-httplib is a compiled library built with these; the layout of its types depends on them.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/text/text.h"

namespace fake {

std::string Request::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (text::SameText(n, name)) return v;
    return "";
}

bool Request::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (text::SameText(header.first, name)) return true;
    return false;
}

struct HttpService::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<Request> requests;
    std::deque<Answer> queue;
    Handler handler;
    Answer defaultAnswer;

    void Serve(const httplib::Request& in, httplib::Response& out);
};

void HttpService::Impl::Serve(const httplib::Request& in, httplib::Response& out) {
    Request request;
    request.method = in.method;
    request.target = in.target;
    request.path = in.path;
    request.version = in.version;
    request.body = in.body;
    for (const auto& [name, value] : in.headers) {
        // The library files the peer's addresses among the headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        request.headers.emplace_back(name, value);
    }

    Answer answer;
    Handler scripted;
    {
        std::lock_guard lock(mutex);
        requests.push_back(request);
        if (!queue.empty()) {
            answer = std::move(queue.front());
            queue.pop_front();
        } else if (handler) {
            scripted = handler;
        } else {
            answer = defaultAnswer;
        }
    }
    // Outside the lock: a handler may look at the requests.
    if (scripted) answer = scripted(request);

    if (answer.delayMs > 0) {
        // Shutting down cuts the wait short, so a test that gave up early does not wait for it.
        std::unique_lock lock(mutex);
        stopped.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return stopping; });
    }

    out.status = answer.status;
    for (const auto& [name, value] : answer.headers) out.set_header(name, value);
    if (answer.contentType.empty())
        out.body = answer.body;
    else
        out.set_content(answer.body, answer.contentType);
}

HttpService::HttpService() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    auto serve = [impl](const httplib::Request& in, httplib::Response& out) { impl->Serve(in, out); };
    const std::string all = ".*";
    impl->server.Get(all, serve);
    impl->server.Post(all, serve);
    impl->server.Put(all, serve);
    impl->server.Patch(all, serve);
    impl->server.Delete(all, serve);
    impl->server.Options(all, serve);
    impl->server.set_keep_alive_timeout(1);
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("fake HTTP service: cannot bind a loopback port");
    // The socket already listens, so clients may connect before the thread runs.
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
}

HttpService::~HttpService() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int HttpService::Port() const { return impl_->port; }

std::string HttpService::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void HttpService::Push(Answer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(answer));
}

void HttpService::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

void HttpService::SetDefault(Answer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaultAnswer = std::move(answer);
}

std::vector<Request> HttpService::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void HttpService::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

namespace {

class BoundSocket {
public:
    BoundSocket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        if (fd_ < 0) throw std::runtime_error("ClosedPort: no socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            close(fd_);
            throw std::runtime_error("ClosedPort: cannot bind a loopback port");
        }
        port_ = ntohs(addr.sin_port);
    }
    ~BoundSocket() { close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

}  // namespace

int ClosedPort() {
    // Held bound so that nothing else can start listening on the port meanwhile.
    static BoundSocket bound;
    return bound.Port();
}

Fields ParseForm(const std::string& body) {
    Fields fields;
    if (body.empty()) return fields;
    std::size_t start = 0;
    while (true) {
        std::size_t end = body.find('&', start);
        std::string field = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t eq = field.find('=');
        if (eq == std::string::npos)
            fields.emplace_back(field, "");
        else
            fields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

}  // namespace fake
