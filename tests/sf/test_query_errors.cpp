// Errors of the client's database and of a shown dialog during the SF queries: they reach the client, and
// every result set is closed on the way out.

#include <gtest/gtest.h>

#include <functional>

#include "platform/data/data.h"
#include "sf_query_fixture.h"

namespace sftest {
namespace {

class SfQueryErrors : public SfQueryTest {};

TEST_F(SfQueryErrors, ErrorsReachTheClientWithEverySetClosed) {
    MapCarrier(7, "SF");
    AddStockIn(1, "采购入库", 3);
    AddStockOut(1, "采购退货", 3);
    AddTrade(1, "T1", 3);
    struct Case {
        const char* name;
        const char* failOn;  // nullptr: the dialog raises while it is shown
        std::function<void()> run;
        bool raises;
    };
    const std::vector<Case> cases = {
        {"stock-in dialog", nullptr, [&] { h->QueryStockInStatus(1); }, true},
        {"stock-out dialog", nullptr, [&] { h->QueryStockOutStatus(1); }, true},
        {"track dialog", nullptr, [&] { h->TrackTradeStatus(1); }, true},
        {"stock-in bill", "from G_Stock_StockIN", [&] { h->CheckStockInAudit(1); }, true},
        {"stock-out bill", "from G_Stock_StockOut", [&] { h->CheckStockOutAudit(1); }, true},
        {"order of the delivery check", "from G_Trade_TradeList", [&] { h->DeliverTrade(1); }, true},
        {"orders of the batch", "in (1)", [&] { h->QueryTradeStatus("1"); }, true},
        // The carrier look-up belongs to reading the reply: it ends that order's step quietly.
        {"carrier look-up", "from G_Wms_SF_LogisticInfo", [&] { h->QueryTradeStatus("1"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        sf.SetDefault(c.failOn ? fake::SfStatus({fake::TradeOrderInfo("T1", "10", "SF", "P1")})
                               : fake::SfTrack("T1", "SF1", std::nullopt));
        h.App().onModal = [](forms::TForm&) -> int { throw data::EDatabaseError("lost"); };
        h.Db().FailOn = c.failOn ? c.failOn : "";
        if (c.raises)
            EXPECT_THROW(c.run(), data::EDatabaseError);
        else
            EXPECT_NO_THROW(c.run());
        h.Db().FailOn.clear();
        EXPECT_EQ(h.Db().OpenHandles(), 0);
        EXPECT_TRUE(h.App().boxes.empty());
    }
    EXPECT_EQ(Shipment(1), "4/");
}

}  // namespace
}  // namespace sftest
