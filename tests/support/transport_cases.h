#pragma once
// Cases for the transport through a real plug-in: addresses it must not follow, what the plug-in wrote
// meanwhile, and which posts share a connection.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/fake_http.h"
#include "tests/support/plugin_host.h"

namespace support {

// The statements that write (anything but a select) run since the first `from` statements.
inline std::vector<std::string> WritesSince(const host::TSqliteDatabase& db, std::size_t from) {
    std::vector<std::string> out;
    const std::vector<std::string>& statements = db.Statements();
    for (std::size_t i = from; i < statements.size(); ++i)
        if (!text::SameText(text::Trim(statements[i]).substr(0, 6), "select")) out.push_back(statements[i]);
    return out;
}

// A status batch of three orders only asks, so its posts share one connection where the service keeps it
// open and take one each where the service closes it after every answer; a submit never rides a kept
// connection: each opens its own. Against a service of either kind: batch() asks for the three orders, each
// of two submit() calls submits one order anew, and check() looks at the five requests and what the batch
// wrote.
inline void ExpectOnlyTheBatchKeepsItsConnection(
    fake::HttpService& service, const std::function<void()>& batch, const std::function<void()>& submit,
    const std::function<void(const std::vector<fake::Request>&)>& check) {
    for (const bool closeEach : {false, true}) {
        SCOPED_TRACE(closeEach ? "a service that closes" : "a service that keeps");
        service.CloseAfterEachAnswer(closeEach);
        service.ClearRequests();
        const int before = service.Connections();
        batch();
        EXPECT_EQ(service.Connections() - before, closeEach ? 3 : 1);
        for (int i = 0; i < 2; ++i) submit();
        EXPECT_EQ(service.Connections() - before, closeEach ? 5 : 3);
        const std::vector<fake::Request> requests = service.Requests();
        ASSERT_EQ(requests.size(), 5u);
        EXPECT_LT(requests[2].connection, requests[3].connection);
        EXPECT_LT(requests[3].connection, requests[4].connection);
        check(requests);
    }
}

// Service addresses that a transport speaking only HTTP never follows, each of which would hand the plug-in
// an answer of the test's choosing if it did: a file holding the provider's acceptance (also with the scheme
// in capitals), a gopher address that writes a whole HTTP request to the fake service's port, and an HTTP
// address with a line break that would add a header line, and one that a cut at its NUL would make the
// fake service's.

class NonHttpAddresses {
public:
    struct Case {
        std::string name;
        std::string url;
    };

    // acceptance: the reply body (UTF-8) the provider's service accepts with; port: the fake service's.
    NonHttpAddresses(const std::string& acceptance, int port) {
        const std::string file = dir_.Path() + "/ok.xml";
        WriteFile(file, acceptance);
        const std::string host = "127.0.0.1:" + std::to_string(port);
        cases_ = {
            {"file", "file://" + file},
            {"file in capitals", "FILE://" + file},
            // gopher sends the percent-decoded path after "_" as it stands.
            {"gopher", "gopher://" + host + "/_POST%20/%20HTTP/1.1%0D%0AHost:%20" + host +
                           "%0D%0AContent-Length:%200%0D%0AConnection:%20close%0D%0A%0D%0A"},
            {"line break", "http://" + host + "/\r\nX-Injected: yes"},
            // Cut at the NUL, the address would be the fake service's own.
            {"NUL", "http://" + host + "/" + std::string(1, '\0') + "@elsewhere"},
        };
    }

    const std::vector<Case>& Cases() const { return cases_; }

private:
    TempDir dir_;
    std::vector<Case> cases_;
};

}  // namespace support
