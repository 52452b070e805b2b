// A bill text no request document can carry (NUL, or another control character XML forbids), through every
// plug-in: the operation is refused before anything is sent, with the box naming the field, and nothing is
// written. Tab, carriage return and line feed are texts like any other.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/support/built_fixtures.h"
#include "tests/support/profiles.h"
#include "tests/support/transport_cases.h"

namespace {

// "李" NUL "四", and the like with another character, as SQL.
std::string Between(const std::string& code) { return "'李' || char(" + code + ") || '四'"; }

std::string Refusal(const std::string& field) { return "[提示] 字段[" + field + "]含有控制字符,不能发送。"; }

TEST(BillText, AForbiddenCharacterRefusesTheOperationUnsentInEveryProvider) {
    support::TFakes fakes;
    auto submit = [](IDodUvef& p) { return p.SubmitTrade(1); };
    auto cancel = [](IDodUvef& p) { return p.CancelTrade(1); };

    const struct {
        const char* name;
        const char* plugin;
        std::string change;  // what puts the character into the bill
        std::function<bool(IDodUvef&)> run;
        std::string field;
    } cases[] = {
        {"SF submit, NUL in the recipient", "WmsLinkSF", "update G_Trade_TradeList set SndTo=" + Between("0"),
         submit, "data/wmsSOHeaders/CONSIGNEENAME"},
        {"SF submit, escape in the remark", "WmsLinkSF",
         "update G_Trade_TradeList set CustomerRemark=" + Between("27"), submit, "data/wmsSOHeaders/NOTES"},
        {"SF cancel, NUL in the order number", "WmsLinkSF",
         "update G_Trade_TradeList set TradeNo=" + Between("0"), cancel, "data/ordernos/ORDERNO"},
        {"HT submit, NUL in the recipient", "WmsLinkHT", "update G_Trade_TradeList set SndTo=" + Between("0"),
         submit, "recipient/name"},
        {"HT cancel, unit separator in the order number", "WmsLinkHT",
         "update G_Trade_TradeList set TradeNo=" + Between("31"), cancel, "orderCode"},
        {"EMS submit, NUL in the recipient", "WmsLinkEMS",
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "consignee"},
        {"EMS stock-in submit, NUL in the supplier's contact", "WmsLinkEMS",
         "update G_Cfg_ProviderList set LinkMan=" + Between("0"),
         [](IDodUvef& p) { return p.SubmitStockIn(1); }, "sender_contact"},
        {"TTX submit, NUL in the recipient", "WmsLinkTTX",
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "Name"},
        {"TTX stock-in submit, start of heading in the bill number", "WmsLinkTTX",
         "update G_Stock_StockIN set BillID=" + Between("1"), [](IDodUvef& p) { return p.SubmitStockIn(1); },
         "ReceiptId"},
    };
    support::ExpectEveryProvider(
        cases, [](const auto& c) { return c.plugin; }, "the forbidden characters");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::PluginHost h(c.plugin);
        fakes.Prepare(h, c.plugin);
        h.Exec(c.change);
        h.Init();
        const size_t sent = fakes.Count();
        const size_t before = h.Db().Statements().size();

        EXPECT_FALSE(c.run(h.Plugin()));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{Refusal(c.field)});
        EXPECT_EQ(fakes.Count(), sent);
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
    EXPECT_EQ(fakes.Count(), 0u);
}

// Tab and line feed go out as they are, the order marked sent.
TEST(BillText, TabAndLineFeedAreSent) {
    fake::EmsService ems{emstest::kKeyValue};
    support::PluginHost h("WmsLinkEMS");
    emstest::SetService(h, ems.Url());
    emstest::SeedBills(h);
    h.Exec("update G_Trade_TradeList set SndTo='李' || char(9) || '四' || char(10) || '五'");
    h.Init();

    EXPECT_TRUE(h->SubmitTrade(1));
    EXPECT_TRUE(h.BoxTexts().empty());
    ASSERT_EQ(ems.Count(), 1u);
    EXPECT_NE(ems.Requests().back().content.find(text::ToUtf8("<consignee>李\t四\n五</consignee>")),
              std::string::npos);
    EXPECT_EQ(h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=1"), "1");
}

}  // namespace
