#pragma once
// A one-request HTTP peer for the tests that must see a request byte for byte.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace support {

// Takes one connection on a loopback port and keeps every byte of the request it reads, then answers with
// a fixed body: the headers exactly as the client wrote them, before any server library parses them.
class RawCapture {
public:
    // The whole reply as it goes on the wire, status line and head included: what no server library sends.
    struct Wire {
        std::string bytes;
    };

    // The reply of that status line: the body behind its type and length, and the connection closed after it.
    static std::string Reply(const std::string& statusLine, const std::string& body,
                             const std::string& type = "text/xml") {
        return statusLine + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    explicit RawCapture(std::string answer) : RawCapture(Wire{Reply("HTTP/1.1 200 OK", answer)}) {}
    explicit RawCapture(Wire reply) : reply_(std::move(reply.bytes)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(fd_, 1) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("RawCapture: cannot listen");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawCapture() {
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    // The request head up to the blank line, and the body.
    std::string Head() {
        Wait();
        return raw_.substr(0, raw_.find("\r\n\r\n") + 2);
    }
    std::string Body() {
        Wait();
        return raw_.substr(raw_.find("\r\n\r\n") + 4);
    }

private:
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }
    void Serve() {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        size_t need = std::string::npos;
        while (need == std::string::npos || raw_.size() < need) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            raw_.append(buf, static_cast<size_t>(n));
            const size_t end = raw_.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                const size_t at = raw_.find("Content-Length: ");
                need = end + 4 + (at < end ? std::stoul(raw_.substr(at + 16)) : 0);
            }
        }
        send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        close(c);
    }

    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string raw_;
};

}  // namespace support
