/*
 * Plays an HTTP server on a loopback port whose answers are raw bytes chosen by a script. One
 * thread accepts connections and gives each its own worker, which reads a request, records it,
 * asks the script for a turn and sends that turn's bytes. A turn may also hold bytes back for
 * SendHeldBack, reset the connection or end its writing side. Workers and the test's thread share
 * the records under one mutex. Shutting down stops the acceptor first, then the workers.
 */
#include "tests/support/raw_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/text/text.h"

namespace support {

// The script, the listening descriptor and the port are set before the acceptor starts and stay as
// they are while threads run, so they are read without the lock. Everything from the workers down
// is shared and needs the mutex.
struct RawPeer::Impl {
    Script script;
    int listenFd = -1;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    std::vector<std::thread> workers;
    std::vector<int> open;   // the connections not yet closed by their worker
    std::vector<int> ended;  // those of them the peer writes no more on
    std::vector<fake::Request> requests;
    int connections = 0;
    // What the last turn held back, and on which connection.
    int heldFd = -1;
    Turn held;

    void Accept() {
        for (;;) {
            const int fd = accept(listenFd, nullptr, nullptr);
            // The destructor shuts the listening socket down, which makes accept fail and ends
            // this thread.
            if (fd < 0) return;
            std::lock_guard<std::mutex> lock(mutex);
            open.push_back(fd);
            // Still under the lock, so numbers run from 1 without gaps, and a quick worker cannot
            // remove its descriptor before it is listed.
            workers.emplace_back([this, fd, number = ++connections] { Serve(fd, number); });
        }
    }

    // Ends the connection: the peer writes no more (the client reads the close after what was written).
    void EndWriting(int fd) {
        // Only the sending half is shut, so the worker can read on until the client closes. The
        // caller holds the mutex, as it must for Ended too.
        shutdown(fd, SHUT_WR);
        ended.push_back(fd);
    }
    bool Ended(int fd) const { return std::find(ended.begin(), ended.end(), fd) != ended.end(); }

    // Reads one request: its head up to the blank line, then as many body bytes as its length says.
    static bool ReadRequest(int fd, std::string& pending, fake::Request& out) {
        char buf[16384];
        size_t end;
        // The whole buffer is searched after each read, so a blank line split between two reads is
        // still found. Bytes left over from the previous request are looked at before any new
        // read.
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
        }
        // Keeps the line break of the last header, so every search for a line end below finds one.
        const std::string head = pending.substr(0, end + 2);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        // The first and the last blank split the line: "GET /a?x=1 HTTP/1.1" gives the method GET,
        // the target /a?x=1, the path /a and the version HTTP/1.1.
        const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        out.method = first.substr(0, sp1);
        out.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        out.path = out.target.substr(0, out.target.find('?'));
        out.version = first.substr(sp2 + 1);
        // Without a Content-Length the request counts as having no body.
        size_t length = 0;
        for (size_t at = lineEnd + 2; at < head.size(); at = lineEnd + 2) {
            lineEnd = head.find("\r\n", at);
            const std::string line = head.substr(at, lineEnd - at);
            const size_t colon = line.find(':');
            const std::string name = line.substr(0, colon);
            const std::string value = text::Trim(colon == std::string::npos ? "" : line.substr(colon + 1));
            out.headers.emplace_back(name, value);
            if (text::SameText(name, "Content-Length")) length = std::stoul(value);
        }
        while (pending.size() < end + 4 + length) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
        }
        out.body = pending.substr(end + 4, length);
        // Only this request is removed: with the blank line at 100 and a body of 20, the first 124
        // bytes go. What follows is the start of the next request on the connection.
        pending.erase(0, end + 4 + length);
        return true;
    }

    void Serve(int fd, int number) {
        std::string pending;
        for (int nth = 1;; ++nth) {
            fake::Request request;
            request.connection = number;
            if (!ReadRequest(fd, pending, request)) break;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A request on a connection the peer has ended goes unanswered.
                if (Ended(fd)) continue;
                // Recorded before it is answered, so a client that has its answer finds the
                // request in Requests().
                requests.push_back(request);
            }
            // Runs without the lock, so a script that waits does not stop other connections and
            // may itself call Requests(). Scripts for different connections can run at the same
            // time.
            const Turn turn = script(request, nth);
            // What is held back is known before the client can read the answer and ask for it.
            std::lock_guard<std::mutex> lock(mutex);
            // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a
            // signal that would end the test process.
            send(fd, turn.answer.data(), turn.answer.size(), MSG_NOSIGNAL);
            if (!turn.heldBack.empty()) {
                heldFd = fd;
                // The whole turn is kept because its close flag applies only after the rest is
                // sent. A later turn with held bytes replaces this one.
                held = turn;
            } else if (turn.reset) {
                // Closed at once with nothing of the request left unread: the client reads a reset.
                const linger now{.l_onoff = 1, .l_linger = 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
                break;
            } else if (turn.close) {
                EndWriting(fd);
            }
        }
        // Forgetting the descriptor and closing it happen under one lock. Otherwise a new
        // connection could get the same number while the lists still name the old one, and be
        // taken for ended or be shut down in its place.
        std::lock_guard<std::mutex> lock(mutex);
        if (heldFd == fd) heldFd = -1;
        std::erase(open, fd);
        std::erase(ended, fd);
        close(fd);
    }
};

RawPeer::RawPeer(Script script) : impl_(std::make_unique<Impl>()) {
    impl_->script = std::move(script);
    impl_->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (impl_->listenFd < 0 || bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(impl_->listenFd, 8) != 0 ||
        getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("RawPeer: cannot listen");
    impl_->port = ntohs(addr.sin_port);
    // Started last, as the thread uses the fields set above.
    impl_->acceptor = std::thread([this] { impl_->Accept(); });
}

RawPeer::~RawPeer() {
    shutdown(impl_->listenFd, SHUT_RDWR);
    // Once the acceptor is joined no new worker can appear, so the list taken below is complete.
    impl_->acceptor.join();
    close(impl_->listenFd);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Wakes workers blocked in recv; each closes its own descriptor.
        for (int fd : impl_->open) shutdown(fd, SHUT_RDWR);
        workers.swap(impl_->workers);
    }
    // Joined outside the lock, because a worker needs the mutex to finish. A script that is still
    // waiting holds this up.
    for (std::thread& worker : workers) worker.join();
}

std::string RawPeer::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/raw"; }

void RawPeer::SendHeldBack() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Nothing is held, the bytes went out already, or their connection has closed: then the call
    // does nothing.
    if (impl_->heldFd < 0) return;
    const std::string& bytes = impl_->held.heldBack;
    send(impl_->heldFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (impl_->held.close) impl_->EndWriting(impl_->heldFd);
    impl_->heldFd = -1;
}

std::vector<fake::Request> RawPeer::Requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A copy taken under the lock, so the caller can go through it while workers add more.
    return impl_->requests;
}

int RawPeer::Connections() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Counts every connection accepted so far, closed ones included.
    return impl_->connections;
}

std::string RawPeer::Reply(const std::string& statusLine, const std::string& body, const std::string& type) {
    // No Connection header is sent; whether the connection ends is up to the turn.
    return statusLine + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string RawPeer::Reply(const fake::Answer& answer) {
    // Takes the status, body and content type only, and the reason is "OK" for any status: 302
    // gives "HTTP/1.1 302 OK".
    return Reply("HTTP/1.1 " + std::to_string(answer.status) + " OK", answer.body, answer.contentType);
}

}  // namespace support
