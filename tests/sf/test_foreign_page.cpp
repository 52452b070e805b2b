// The SF queries and audits on replies in forms the fake service never sends: an HTML page answering in the
// service's place reads as a reply that cannot be read, so no state is shown or written from it, however it
// is worded; a reply under any other root reads as the service's own form does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sf_query_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/transport_cases.h"

namespace sftest {
namespace {

// What one query or audit made of a reply.
struct TSeen {
    bool result = false;
    Boxes boxes;
    std::vector<std::string> captions;  // of the dialogs shown
    Rows rows;                          // of the last dialog shown
    std::vector<std::string> writes;

    bool operator==(const TSeen&) const = default;
};

class SfForeignPage : public SfQueryTest {
protected:
    struct TOperation {
        const char* name;
        std::string taken;  // the service's words of the query, inside an acceptance
        std::function<bool()> run;
        Boxes unread;  // an audit still says what it says of a reply it cannot read
    };

    void SetUp() override {
        SfQueryTest::SetUp();
        MapCarrier(7, "SF");
        AddStockIn(1, "采购入库", 3);
        AddStockOut(1, "采购退货", 3);
        AddTrade(1, "T1", 3);
    }

    // Every query and audit, with what it would take from the service: a bill received or shipped, an order
    // shipped, a track.
    std::vector<TOperation> Operations() {
        const std::string received = fake::OrderNosXml({fake::StockOrderInfo("R1", "10", "W1")});
        const std::string shipped = fake::OrderNosXml({fake::StockOrderInfo("C1", "10", "W1")});
        const std::string order = fake::OrderNosXml({fake::TradeOrderInfo("T1", "10", "SF", "P1")});
        const std::string track =
            "<ordernos><order_id>T1</order_id><waybill_no>SF1</waybill_no><steps><step><acceptTime>"
            "2026-03-01 10:00:00</acceptTime><status>44</status></step></steps></ordernos>";
        const auto shown = [](const std::function<void()>& run) {
            return [run] {
                run();
                return true;
            };
        };
        return {
            {"stock-in status", received, shown([this] { h->QueryStockInStatus(1); }), {}},
            {"stock-in audit",
             received,
             [this] { return h->CheckStockInAudit(1); },
             {Box("顺丰WMS系统中入库单还未收货")}},
            {"stock-out status", shipped, shown([this] { h->QueryStockOutStatus(1); }), {}},
            {"stock-out audit",
             shipped,
             [this] { return h->CheckStockOutAudit(1); },
             {Box("顺丰WMS系统中出库单还未出库")}},
            {"order delivery", order, [this] { return h->DeliverTrade(1); }, {}},
            {"order status batch", order, shown([this] { h->QueryTradeStatus("1"); }), {}},
            {"order track", track, shown([this] { h->TrackTradeStatus(1); }), {}},
        };
    }

    // Runs the operation on one reply body, which must be its one request.
    TSeen Run(const TOperation& op, const std::string& body) {
        NextCase();
        const size_t before = h.Db().Statements().size();
        sf.Push(fake::Answer(200, body));
        TSeen seen;
        seen.result = op.run();
        EXPECT_EQ(Sent(), 1u);
        seen.boxes = h.BoxTexts();
        for (const ShownDialog& dialog : dialogs) seen.captions.push_back(dialog.caption);
        if (!dialogs.empty()) seen.rows = dialogs.back().rows;
        seen.writes = support::WritesSince(h.Db(), before);
        return seen;
    }
};

TEST_F(SfForeignPage, NoQueryOrAuditTakesAStateFromAnHtmlPage) {
    for (const TOperation& op : Operations()) {
        for (const support::TReplyBody& page : support::HtmlPages("<returnFlag>1</returnFlag>" + op.taken)) {
            SCOPED_TRACE(std::string(op.name) + ", " + page.name);
            const TSeen seen = Run(op, page.body);
            EXPECT_EQ(seen.boxes, op.unread);
            EXPECT_TRUE(seen.captions.empty());
            EXPECT_EQ(seen.writes, std::vector<std::string>{});
        }
    }
    EXPECT_EQ(Shipment(1), "4/");
}

TEST_F(SfForeignPage, EveryQueryAndAuditReadsItsAnswerUnderAnyRoot) {
    for (const TOperation& op : Operations()) {
        SCOPED_TRACE(op.name);
        const std::string words = "<returnFlag>1</returnFlag>" + op.taken;
        const TSeen own = Run(op, fake::SfXml(words).body);
        // The answer is taken: it says more than a reply that cannot be read.
        EXPECT_NE(own, Run(op, "Service Unavailable"));
        for (const support::TReplyBody& form : support::UnderOtherRoots(text::ToUtf8(words))) {
            SCOPED_TRACE(form.name);
            EXPECT_EQ(Run(op, form.body), own);
        }
    }
    EXPECT_EQ(Shipment(1), "7/P1");
}

}  // namespace
}  // namespace sftest
