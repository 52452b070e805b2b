// A reply nested deeper than any stack, through every plug-in that reads one: each operation ends as with a
// reply it cannot read, and nothing of the words inside it is taken. The operations run on a stack as small
// as a client's on another system, so a walk of the reply that recurses with its depth shows at once.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/built_fixtures.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/profiles.h"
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
    support::TFakes fakes;
    const std::string receipt = "<RECEIPT><ReceiptId>RK-001</ReceiptId>" +
                                ttxtest::ItemXml("A-11", "西湖龙井", "5", "1") + "</RECEIPT>";
    const std::string shipment =
        "<SHIPMENT><ShipmentId>T-001</ShipmentId><Carrier>ZTO</Carrier><TrackingNumber>ZT1</TrackingNumber>"
        "</SHIPMENT>";
    const std::string unreadable = "[提示] 异常：返回的信息不是有效的 XML 文档";

    const struct {
        const char* name;
        const char* plugin;
        std::string change;  // what the operation needs beyond order 1
        std::string inner;   // what the reply holds at its depth
        std::function<bool(IDodUvef&)> run;
        std::vector<std::string> boxes;
    } cases[] = {
        {"SF submit",
         "WmsLinkSF",
         "",
         "<returnFlag>1</returnFlag>",
         [](IDodUvef& p) { return p.SubmitTrade(1); },
         {}},
        {"HT submit",
         "WmsLinkHT",
         "",
         "<flag>SUCCESS</flag>",
         [](IDodUvef& p) { return p.SubmitTrade(1); },
         {}},
        {"EMS submit",
         "WmsLinkEMS",
         "",
         "<success>T</success>",
         [](IDodUvef& p) { return p.SubmitTrade(1); },
         {}},
        {"TTX order submit",
         "WmsLinkTTX",
         "",
         "<Success>true</Success>",
         [](IDodUvef& p) { return p.SubmitTrade(1); },
         {unreadable}},
        {"TTX stock-in submit",
         "WmsLinkTTX",
         "",
         "<Success>true</Success>",
         [](IDodUvef& p) { return p.SubmitStockIn(1); },
         {unreadable}},
        {"TTX receipt query of the audit",
         "WmsLinkTTX",
         "update G_Stock_StockIN set bWmsPost=1",
         receipt,
         [](IDodUvef& p) { return p.CheckStockInAudit(1); },
         {unreadable}},
        {"TTX shipment query of the audit",
         "WmsLinkTTX",
         "",
         shipment,
         [](IDodUvef& p) { return p.CheckStockOutAudit(1); },
         {unreadable}},
        {"TTX shipment query of the delivery",
         "WmsLinkTTX",
         "",
         shipment,
         [](IDodUvef& p) { return p.DeliverTrade(1); },
         {unreadable}},
        {"TTX shipment query of the order status",
         "WmsLinkTTX",
         "",
         shipment,
         [](IDodUvef& p) {
             p.QueryTradeStatus("1");
             return false;
         },
         {unreadable}},
    };
    support::ExpectEveryProvider(
        cases, [](const auto& c) { return c.plugin; }, "the deep replies");
    std::map<std::string, size_t> sent;  // each operation reads one reply
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::PluginHost h(c.plugin);
        fakes.Prepare(h, c.plugin);
        if (!c.change.empty()) h.Exec(c.change);
        fakes.Of(c.plugin).Push(fake::Answer(200, support::Nested(kLevels, c.inner)));
        ++sent[c.plugin];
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
    for (const auto& [plugin, count] : sent) EXPECT_EQ(fakes.Of(plugin).Count(), count) << plugin;
}

}  // namespace
