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
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/text/text.h"

namespace fake {
namespace {

constexpr int kIoTimeoutMs = 5000;

// httplib's server decodes percent escapes in header values and drops headers with an empty value, so the
// service accepts the connections itself and hands each one to httplib through a stream that keeps every
// byte httplib reads: the request as sent. httplib reads no further than the request it parses, so on a
// kept connection the record of each request starts where the one before it ended.
class RecordingStream final : public httplib::Stream {
public:
    explicit RecordingStream(int fd) : fd_(fd) {}

    bool is_readable() const override { return handedOut_ < raw_.size() || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }

    // httplib reads the head a byte at a time; one recv per byte would cost a system call (and a poll) for
    // each, so whatever arrived is taken at once and handed out from the record.
    ssize_t read(char* ptr, size_t size) override {
        if (handedOut_ == raw_.size()) {
            if (!Wait(POLLIN)) return -1;
            char buf[16384];
            ssize_t n;
            do n = recv(fd_, buf, sizeof buf, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            raw_.append(buf, static_cast<size_t>(n));
        }
        const size_t n = std::min(size, raw_.size() - handedOut_);
        std::memcpy(ptr, raw_.data() + handedOut_, n);
        handedOut_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        size_t done = 0;
        while (done < size) {
            if (!Wait(POLLOUT)) return -1;
            ssize_t n = send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            done += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

    // What httplib has read of the connection since NextRequest: the request as sent.
    std::string_view Raw() const { return std::string_view(raw_).substr(0, handedOut_); }
    // The next request starts here; what arrived beyond what httplib read is kept for it.
    void NextRequest() {
        raw_.erase(0, handedOut_);
        handedOut_ = 0;
    }

private:
    bool Wait(short events) const {
        pollfd p{fd_, events, 0};
        int rc;
        do rc = poll(&p, 1, kIoTimeoutMs);
        while (rc < 0 && errno == EINTR);
        return rc > 0;
    }

    void Address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        if (get(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char buf[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &addr.sin_addr, buf, sizeof buf);
        ip = buf;
        port = ntohs(addr.sin_port);
    }

    int fd_;
    std::string raw_;
    size_t handedOut_ = 0;  // bytes of raw_ that httplib has read
};

// The stream of the connection being served on this thread and its number, for the route handler.
thread_local RecordingStream* tStream = nullptr;
thread_local int tConnection = 0;

class Engine final : public httplib::Server {
public:
    using httplib::Server::process_request;
    // httplib takes a server without a listening socket of its own for one that shuts down, and ends a
    // streamed body after its first piece: the service's socket stands in while it serves.
    void SetListening(int fd) { svr_sock_ = fd; }
};

std::string TrimBlanks(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Request line and header lines of the raw request; returns the offset of the body.
std::size_t ParseHead(std::string_view raw, Request& request) {
    std::size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return raw.size();
    std::size_t pos = 0;
    bool first = true;
    while (pos < headEnd) {
        std::size_t eol = raw.find("\r\n", pos);
        const std::string line(raw.substr(pos, eol - pos));
        pos = eol + 2;
        if (first) {
            first = false;
            std::size_t a = line.find(' ');
            std::size_t b = line.rfind(' ');
            if (a != std::string::npos && b > a) {
                request.method = line.substr(0, a);
                request.target = line.substr(a + 1, b - a - 1);
                request.version = line.substr(b + 1);
            }
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(line.substr(0, colon), TrimBlanks(line.substr(colon + 1)));
    }
    return headEnd + 4;
}

}  // namespace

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
    Engine engine;
    int listenFd = -1;
    int port = 0;
    std::thread acceptor;
    std::vector<std::thread> workers;  // started by the acceptor only, joined after it

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    // Each connection is served by a worker of its own; a worker waits for the next one rather than ending,
    // since starting and ending a thread per post costs more than the exchange (the stack's release stops
    // every core of the process).
    std::deque<std::pair<int, int>> accepted;  // descriptor and number
    int connections = 0;
    bool closeEach = false;
    int idleWorkers = 0;
    std::condition_variable work;
    std::set<int> openFds;
    std::vector<Request> requests;
    std::deque<Answer> queue;
    Handler handler;
    Answer defaultAnswer;

    void Accept();
    void Work();
    void Serve(int fd, int number);
    void Respond(const httplib::Request& in, httplib::Response& out, const httplib::ContentReader* reader);
};

void HttpService::Impl::Accept() {
    while (true) {
        int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // shut down
        }
        std::lock_guard lock(mutex);
        if (stopping) {
            close(fd);
            return;
        }
        // httplib writes a reply's head and body apart: Nagle would hold the body until the head's ACK.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        openFds.insert(fd);
        accepted.emplace_back(fd, ++connections);
        if (static_cast<int>(accepted.size()) > idleWorkers)
            workers.emplace_back([this] { Work(); });
        else
            work.notify_one();
    }
}

void HttpService::Impl::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        ++idleWorkers;
        work.wait(lock, [this] { return stopping || !accepted.empty(); });
        --idleWorkers;
        if (accepted.empty()) return;  // shut down
        const auto [fd, number] = accepted.front();
        accepted.pop_front();
        lock.unlock();
        Serve(fd, number);
        lock.lock();
    }
}

void HttpService::Impl::Serve(int fd, int number) {
    {
        RecordingStream stream(fd);
        tStream = &stream;
        tConnection = number;
        // A kept connection that stays idle for the I/O time-out is closed, as a real service would.
        bool closed = false;
        for (bool first = true; !closed && (first || stream.is_readable()); first = false) {
            stream.NextRequest();
            bool close;
            {
                std::lock_guard lock(mutex);
                close = closeEach || stopping;
            }
            if (!engine.process_request(stream, close, closed, {})) break;
        }
        tStream = nullptr;
    }
    std::lock_guard lock(mutex);
    openFds.erase(fd);
    close(fd);
}

void HttpService::Impl::Respond(const httplib::Request& in, httplib::Response& out,
                                const httplib::ContentReader* reader) {
    // The body as sent, transfer coding taken off: a chunked body as httplib joins it, any other as it came
    // on the connection.
    const bool chunked = text::SameText(in.get_header_value("Transfer-Encoding"), "chunked");
    std::string decoded;
    if (reader) {
        if (in.is_multipart_form_data())
            (*reader)([](const httplib::MultipartFormData&) { return true; },
                      [](const char*, size_t) { return true; });
        else
            (*reader)([&decoded, chunked](const char* data, size_t n) {
                if (chunked) decoded.append(data, n);
                return true;
            });
    }

    Request request;
    request.path = in.path;
    request.connection = tConnection;
    const std::string_view raw = tStream->Raw();
    const std::size_t bodyStart = ParseHead(raw, request);
    if (reader && chunked)
        request.body = std::move(decoded);
    else
        request.body = raw.substr(std::min(bodyStart, raw.size()));

    Answer answer;
    Handler scripted;
    {
        std::lock_guard lock(mutex);
        if (!queue.empty()) {
            answer = std::move(queue.front());
            queue.pop_front();
        } else if (handler) {
            scripted = handler;
        } else {
            answer = defaultAnswer;
        }
        // Only a handler looks at the request after it is recorded.
        requests.push_back(scripted ? request : std::move(request));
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
    if (answer.pieces) {
        auto next = std::make_shared<std::size_t>(0);
        out.set_chunked_content_provider(
            answer.contentType, [pieces = answer.pieces, next](std::size_t, httplib::DataSink& sink) {
                const std::string piece = pieces((*next)++);
                if (piece.empty()) {
                    sink.done();
                    return true;
                }
                return sink.write(piece.data(), piece.size());
            });
    } else if (answer.contentType.empty())
        out.body = answer.body;
    else
        out.set_content(answer.body, answer.contentType);
}

HttpService::HttpService() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    auto plain = [impl](const httplib::Request& in, httplib::Response& out) {
        impl->Respond(in, out, nullptr);
    };
    // With a content reader the body bypasses httplib's form parsing, which refuses bodies over 8 KB.
    auto reading = [impl](const httplib::Request& in, httplib::Response& out,
                          const httplib::ContentReader& reader) { impl->Respond(in, out, &reader); };
    const std::string all = ".*";
    impl->engine.Get(all, plain);
    impl->engine.Options(all, plain);
    impl->engine.Post(all, reading);
    impl->engine.Put(all, reading);
    impl->engine.Patch(all, reading);
    impl->engine.Delete(all, reading);

    impl->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (impl->listenFd < 0 || bind(impl->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(impl->listenFd, 64) != 0 ||
        getsockname(impl->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (impl->listenFd >= 0) close(impl->listenFd);
        throw std::runtime_error("fake HTTP service: cannot listen on a loopback port");
    }
    impl->port = ntohs(addr.sin_port);
    impl->engine.SetListening(impl->listenFd);
    // The socket already listens, so clients may connect before the thread runs.
    impl->acceptor = std::thread([impl] { impl->Accept(); });
}

HttpService::~HttpService() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->engine.SetListening(INVALID_SOCKET);
        // Wakes the acceptor and every connection waiting for bytes.
        shutdown(impl_->listenFd, SHUT_RDWR);
        for (int fd : impl_->openFds) shutdown(fd, SHUT_RDWR);
    }
    impl_->stopped.notify_all();
    impl_->work.notify_all();
    impl_->acceptor.join();
    for (std::thread& t : impl_->workers) t.join();
    close(impl_->listenFd);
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

void HttpService::CloseAfterEachAnswer(bool close) {
    std::lock_guard lock(impl_->mutex);
    impl_->closeEach = close;
}

int HttpService::Connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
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
    BoundSocket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) throw std::runtime_error("ClosedPort: no socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string FormDecode(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out += ' ';
        } else if (value[i] == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
                   HexValue(value[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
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
