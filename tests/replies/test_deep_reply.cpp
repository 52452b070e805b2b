// A reply nested deeper than any stack, through every plug-in that reads one: each operation ends as with a
// reply it cannot read, and nothing of the words inside it is taken. The operations run on a stack as small
// as a client's on another system, so a walk of the reply that recurses with its depth shows at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/ht/ht_fixture.h"
#include "tests/sf/sf_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/small_stack.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

constexpr int kLevels = 1000000;

// The statements that write (anything but a select) from the given one on.
int WritesSince(support::PluginHost& h, size_t from) {
    int n = 0;
    const std::vector<std::string>& statements = h.Db().Statements();
    for (size_t i = from; i < statements.size(); ++i)
        if (!text::SameText(text::Trim(statements[i]).substr(0, 6), "select")) ++n;
    return n;
}

TEST(DeepReply, EveryOperationEndsAsWithAnUnreadableReplyAndWritesNothing) {
    fake::SfService sf;
    fake::HtService ht{httest::kPartnerKey};
    fake::EmsService ems{emstest::kKeyValue};
    fake::TtxService ttx;

    auto sfClient = [&](support::PluginHost& h) {
        sftest::SetService(h, sf.Url());
        h.Exec("insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID) values(1, 'T1', 3)");
        sf.Push(fake::Answer(200, support::Nested(kLevels, "<returnFlag>1</returnFlag>")));
    };
    auto htClient = [&](support::PluginHost& h) {
        httest::SetService(h, ht.Url());
        httest::SeedOrder(h);
        ht.PushBody(support::Nested(kLevels, "<flag>SUCCESS</flag>"));
    };
    auto emsClient = [&](support::PluginHost& h) {
        emstest::SetService(h, ems.Url());
        emstest::SeedBills(h);
        ems.PushBody(support::Nested(kLevels, "<success>T</success>"));
    };
    // What each TTX operation takes: an acceptance, a receipt to store, a shipment to store or write back.
    auto ttxClient = [&](const std::string& inner, const std::string& change = "") {
        return [&, inner, change](support::PluginHost& h) {
            ttxtest::SetService(h, ttx.Url());
            ttxtest::Seed(h);
            if (!change.empty()) h.Exec(change);
            ttx.Push(support::Nested(kLevels, inner));
        };
    };
    const std::string receipt = "<RECEIPT><ReceiptId>RK-001</ReceiptId>" +
                                ttxtest::ItemXml("A-11", "西湖龙井", "5", "1") + "</RECEIPT>";
    const std::string shipment =
        "<SHIPMENT><ShipmentId>T-001</ShipmentId><Carrier>ZTO</Carrier><TrackingNumber>ZT1</TrackingNumber>"
        "</SHIPMENT>";
    const std::string unreadable = "[提示] 异常：返回的信息不是有效的 XML 文档";

    const struct {
        const char* name;
        const char* plugin;
        std::function<void(support::PluginHost&)> prepare;
        std::function<bool(IDodUvef&)> run;
        std::vector<std::string> boxes;
    } cases[] = {
        {"SF submit", "WmsLinkSF", sfClient, [](IDodUvef& p) { return p.SubmitTrade(1); }, {}},
        {"HT submit", "WmsLinkHT", htClient, [](IDodUvef& p) { return p.SubmitTrade(1); }, {}},
        {"EMS submit", "WmsLinkEMS", emsClient, [](IDodUvef& p) { return p.SubmitTrade(1); }, {}},
        {"TTX order submit",
         "WmsLinkTTX",
         ttxClient("<Success>true</Success>"),
         [](IDodUvef& p) { return p.SubmitTrade(1); },
         {unreadable}},
        {"TTX stock-in submit",
         "WmsLinkTTX",
         ttxClient("<Success>true</Success>"),
         [](IDodUvef& p) { return p.SubmitStockIn(1); },
         {unreadable}},
        {"TTX receipt query of the audit",
         "WmsLinkTTX",
         ttxClient(receipt, "update G_Stock_StockIN set bWmsPost=1"),
         [](IDodUvef& p) { return p.CheckStockInAudit(1); },
         {unreadable}},
        {"TTX shipment query of the audit",
         "WmsLinkTTX",
         ttxClient(shipment),
         [](IDodUvef& p) { return p.CheckStockOutAudit(1); },
         {unreadable}},
        {"TTX shipment query of the delivery",
         "WmsLinkTTX",
         ttxClient(shipment),
         [](IDodUvef& p) { return p.DeliverTrade(1); },
         {unreadable}},
        {"TTX shipment query of the order status",
         "WmsLinkTTX",
         ttxClient(shipment),
         [](IDodUvef& p) {
             p.QueryTradeStatus("1");
             return false;
         },
         {unreadable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::PluginHost h(c.plugin);
        c.prepare(h);
        h.Init();
        const size_t before = h.Db().Statements().size();
        bool result = true;
        support::RunOnStack(support::kClientStack, [&] { result = c.run(h.Plugin()); });
        EXPECT_FALSE(result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(WritesSince(h, before), 0);
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
    EXPECT_EQ(sf.Count() + ht.Count() + ems.Count(), 3u);
    EXPECT_EQ(ttx.Count(), 6u);
}

}  // namespace
