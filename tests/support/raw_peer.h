#pragma once
// A loopback HTTP peer that keeps its connections and writes exactly the bytes a script gives, request after
// request, on every connection the client opens: for what a service sends on a kept connection that nobody
// asked for (a second answer, an idle time-out's 408 before it closes, stray bytes), which no server library
// sends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_http.h"

namespace support {

class RawPeer {
public:
    // What the peer does for one request: writes the answer, then closes the connection where told. Bytes
    // held back wait on the peer's side until SendHeldBack(); a close comes after them.
    struct Turn {
        std::string answer{};
        std::string heldBack{};
        bool close = false;
        bool reset = false;  // without bytes held back: the connection is reset right after the answer
    };
    // Called with each request as read (its connection counts from 1) and its place on that connection
    // (from 1).
    using Script = std::function<Turn(const fake::Request& request, int nth)>;

    explicit RawPeer(Script script);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    std::string Url() const;
    // Writes the bytes the last turn held back, then closes its connection where that turn said so; nothing
    // when none are held. Once it returns, they wait in the client's socket.
    void SendHeldBack();
    // Every request read so far, in order.
    std::vector<fake::Request> Requests() const;
    int Connections() const;

    // A kept 2xx or other answer on the wire: the status line, the body's type and length, the body.
    static std::string Reply(const std::string& statusLine, const std::string& body,
                             const std::string& type = "text/xml;charset=UTF-8");
    // The same of a fake service's answer (its status, type and body; an "OK" reason for any status).
    static std::string Reply(const fake::Answer& answer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace support
