#pragma once
// The reply table of an operation: each case answers the operation's one request with a reply body and
// checks, through the real plug-in, what the operation makes of it: its result, the boxes shown and the
// bill's flag.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/plugin_host.h"

namespace support {

struct TReplyCase {
    std::string name;
    std::string reply;  // the body the service answers with
    bool accepted;      // the operation's result
    std::vector<std::string> boxes;
};

// The operation of a reply table, and what it leaves where the reply is read.
struct TReplyOperation {
    // The bill as every case finds it.
    std::function<void()> seed;
    std::function<bool()> run;
    // The bill's flag after the case: acceptedFlag after an accepted reply, refusedFlag after any other.
    std::function<std::string()> flag;
    std::string acceptedFlag = "1";
    std::string refusedFlag = "0";
    // What the suite checks of the case's one request; none: nothing more.
    std::function<void()> checkRequest = nullptr;
};

// Runs every case on a freshly seeded bill with no box shown: the operation is to send one request, give the
// case's result, show the case's boxes, leave its flag and no result set open.
template <class TRequest>
void RunReplyCases(PluginHost& host, fake::ProviderService<TRequest>& service,
                   const TReplyOperation& operation, const std::vector<TReplyCase>& cases) {
    for (const TReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        operation.seed();
        host.App().boxes.clear();
        const std::size_t before = service.Count();
        service.Push(fake::Answer(200, c.reply));

        EXPECT_EQ(operation.run(), c.accepted);

        EXPECT_EQ(host.BoxTexts(), c.boxes);
        EXPECT_EQ(operation.flag(), c.accepted ? operation.acceptedFlag : operation.refusedFlag);
        ASSERT_EQ(service.Count() - before, 1u);
        if (operation.checkRequest) operation.checkRequest();
        EXPECT_EQ(host.Db().OpenHandles(), 0);
    }
}

}  // namespace support
