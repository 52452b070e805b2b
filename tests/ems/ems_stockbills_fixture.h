#pragma once
// The EMS client for the stock-in and stock-out bill tests: the document one operation sent, and a table of
// refusals each run alone on freshly seeded bills.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"

namespace emstest {

class EmsStockBills : public EmsClient {
protected:
    TDocument Sent(bool (IDodUvef::*operation)(std::int32_t), int id) {
        service.Http().ClearRequests();
        EXPECT_TRUE((h.Plugin().*operation)(id));
        return TDocument(TakeRequest().content);
    }
    // The refusal boxes of one operation, each alone, with nothing sent and no flag changed.
    struct Refusal {
        const char* name;
        std::string change;
        int id;
        std::optional<std::string> box;  // nullopt: a silent refusal
    };
    void ExpectRefusals(bool (IDodUvef::*operation)(std::int32_t), const char* table,
                        const std::vector<Refusal>& refusals) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.name);
            emstest::ReseedBills(h);
            if (!r.change.empty()) h.Exec(r.change);
            const std::string flags = h.Scalar(std::string("select group_concat(bWmsPost) from ") + table);
            h.App().boxes.clear();
            EXPECT_FALSE((h.Plugin().*operation)(r.id));
            EXPECT_EQ(h.BoxTexts(),
                      r.box ? std::vector<std::string>{"[提示] " + *r.box} : std::vector<std::string>{});
            EXPECT_EQ(h.Scalar(std::string("select group_concat(bWmsPost) from ") + table), flags);
        }
        EXPECT_EQ(RequestCount(), 0u);
    }
};

}  // namespace emstest
