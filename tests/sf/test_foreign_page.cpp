// A page that is not the SF service's reply, answering every SF query and audit in the service's place: it
// reads as a reply that cannot be read, so no state is shown or written from it, however it is worded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sf_query_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/transport_cases.h"

namespace sftest {
namespace {

class SfForeignPage : public SfQueryTest {};

TEST_F(SfForeignPage, NoQueryOrAuditTakesAStateFromIt) {
    MapCarrier(7, "SF");
    AddStockIn(1, "采购入库", 3);
    AddStockOut(1, "采购退货", 3);
    AddTrade(1, "T1", 3);
    // What each query would take from the service: a bill received or shipped, an order shipped, a track.
    const std::string received = fake::OrderNosXml({fake::StockOrderInfo("R1", "10", "W1")});
    const std::string shipped = fake::OrderNosXml({fake::StockOrderInfo("C1", "10", "W1")});
    const std::string order = fake::OrderNosXml({fake::TradeOrderInfo("T1", "10", "SF", "P1")});
    const std::string track = "<ordernos><order_id>T1</order_id><waybill_no>SF1</waybill_no></ordernos>";
    const struct {
        const char* name;
        std::string taken;  // the service's words of the query, inside an acceptance
        std::function<void()> run;
        Boxes boxes;  // an audit still says what it says of a reply it cannot read
    } operations[] = {
        {"stock-in status", received, [this] { h->QueryStockInStatus(1); }, {}},
        {"stock-in audit",
         received,
         [this] { EXPECT_FALSE(h->CheckStockInAudit(1)); },
         {Box("顺丰WMS系统中入库单还未收货")}},
        {"stock-out status", shipped, [this] { h->QueryStockOutStatus(1); }, {}},
        {"stock-out audit",
         shipped,
         [this] { EXPECT_FALSE(h->CheckStockOutAudit(1)); },
         {Box("顺丰WMS系统中出库单还未出库")}},
        {"order delivery", order, [this] { EXPECT_FALSE(h->DeliverTrade(1)); }, {}},
        {"order status batch", order, [this] { h->QueryTradeStatus("1"); }, {}},
        {"order track", track, [this] { h->TrackTradeStatus(1); }, {}},
    };
    for (const auto& op : operations) {
        for (const support::TForeignPage& page :
             support::ForeignPages("Response", "<returnFlag>1</returnFlag>" + op.taken)) {
            SCOPED_TRACE(std::string(op.name) + ", " + page.name);
            NextCase();
            const size_t before = h.Db().Statements().size();
            sf.Push(fake::Answer(200, page.body));
            op.run();
            EXPECT_EQ(Sent(), 1u);
            EXPECT_EQ(h.BoxTexts(), op.boxes);
            EXPECT_TRUE(dialogs.empty());
            EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        }
    }
    EXPECT_EQ(Shipment(1), "4/");
}

}  // namespace
}  // namespace sftest
