#pragma once
// What a service may send on a kept connection besides its answers, for a status batch of three orders
// through a real plug-in: each case a peer that answers every question with the asked order's shipment
// and, once, sends something nobody asked for or fails a question on the kept connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/raw_peer.h"

namespace support {

struct TUnaskedCase {
    const char* name;
    // The peer's turn for the nth question on the connection, given the answer it owes and, for the second
    // question, the answer owed to the first.
    std::function<RawPeer::Turn(int connection, int nth, const std::string& owed, const std::string& first)>
        turn;
    bool secondWritten = true;  // false: the second order is answered for the first
};

inline std::vector<TUnaskedCase> UnaskedCases() {
    using Turn = RawPeer::Turn;
    const std::string timeout =
        "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    // The first question on the first connection answered, then followed as make says: by something that
    // waits there when the batch asks again.
    const auto afterFirst = [](std::function<Turn(const std::string& owed)> make) {
        return [make](int connection, int nth, const std::string& owed, const std::string&) {
            return connection == 1 && nth == 1 ? make(owed) : Turn{.answer = owed};
        };
    };
    // The second question, asked on the kept connection, met as make says.
    const auto second = [](std::function<Turn(const std::string& first)> make) {
        return [make](int connection, int nth, const std::string& owed, const std::string& first) {
            return connection == 1 && nth == 2 ? make(first) : Turn{.answer = owed};
        };
    };
    return {
        {"a second answer nobody asked for",
         afterFirst([](const std::string& owed) { return Turn{.answer = owed, .heldBack = owed}; })},
        {"an idle time-out's 408, then the close", afterFirst([timeout](const std::string& owed) {
             return Turn{.answer = owed, .heldBack = timeout, .close = true};
         })},
        {"stray bytes", afterFirst([](const std::string& owed) {
             return Turn{.answer = owed, .heldBack = "stray bytes\r\n"};
         })},
        {"a 408 as the second question goes, then the close",
         second([timeout](const std::string&) { return Turn{.answer = timeout, .close = true}; })},
        {"the close as the second question goes",
         second([](const std::string&) { return Turn{.close = true}; })},
        {"a reset as the second question goes",
         second([](const std::string&) { return Turn{.reset = true}; })},
        {"the answer to the first order again, for the second",
         second([](const std::string& first) { return Turn{.answer = first}; }), false},
    };
}

// Runs each case against a fresh peer: point(url) sets the service address, orderOf tells which order a
// question asks for, answerFor is the wire answer owed to it, batch() asks for the three orders and
// written(i) tells whether order i (0, 1, 2) got its waybill. Whatever came unasked, the asked orders get
// their own answers, no box shows, and after the one connection that carried it the batch keeps one fresh
// connection; an answer naming another order ends the kept connection.
inline void ExpectNothingUnaskedAnswers(host::TSqliteDatabase& db,
                                        const std::function<void(const std::string& url)>& point,
                                        const std::function<std::string(const fake::Request&)>& orderOf,
                                        const std::function<std::string(const std::string& order)>& answerFor,
                                        const std::vector<std::string>& orders,
                                        const std::function<void()>& batch,
                                        const std::function<bool(std::size_t)>& written,
                                        const std::function<std::vector<std::string>()>& boxes) {
    for (const TUnaskedCase& c : UnaskedCases()) {
        SCOPED_TRACE(c.name);
        RawPeer peer([&](const fake::Request& request, int nth) {
            return c.turn(request.connection, nth, answerFor(orderOf(request)), answerFor(orders[0]));
        });
        point(peer.Url());
        // The peer writes what it held back once the batch has written the first order's waybill: after the
        // first answer was read, before the next question.
        db.OnStatement = [&peer](const std::string& sql) {
            if (text::SameText(sql.substr(0, 6), "update")) peer.SendHeldBack();
        };
        batch();
        db.OnStatement = nullptr;
        EXPECT_TRUE(written(0));
        EXPECT_EQ(written(1), c.secondWritten);
        EXPECT_TRUE(written(2));
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        EXPECT_EQ(peer.Connections(), 2);
        const std::vector<fake::Request> requests = peer.Requests();
        // Every case goes on whatever one of them found.
        if (requests.empty()) {
            ADD_FAILURE() << "no request";
            continue;
        }
        EXPECT_EQ(orderOf(requests.back()), orders[2]);
        // The fresh connection is kept for the rest of the batch: the third question goes on it, and the
        // second (again) where the kept one gave it no answer of its own.
        EXPECT_EQ(requests.back().connection, 2);
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [](const fake::Request& r) { return r.connection == 2; }),
                  c.secondWritten ? 2 : 1);
    }
}

}  // namespace support
