// A bill text no request document can carry (NUL, or another control character XML forbids), through every
// plug-in: the operation is refused before anything is sent, with the box naming the field, and nothing is
// written. Tab, carriage return and line feed are texts like any other.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/ht/ht_fixture.h"
#include "tests/sf/sf_fixture.h"
#include "tests/support/transport_cases.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

// "李" NUL "四", and the like with another character, as SQL.
std::string Between(const std::string& code) { return "'李' || char(" + code + ") || '四'"; }

std::string Refusal(const std::string& field) { return "[提示] 字段[" + field + "]含有控制字符,不能发送。"; }

TEST(BillText, AForbiddenCharacterRefusesTheOperationUnsentInEveryProvider) {
    fake::SfService sf;
    fake::HtService ht{httest::kPartnerKey};
    fake::EmsService ems{emstest::kKeyValue};
    fake::TtxService ttx;

    auto sfClient = [&](support::PluginHost& h) {
        sftest::SetService(h, sf.Url());
        sftest::SeedOrder(h);
    };
    auto htClient = [&](support::PluginHost& h) {
        httest::SetService(h, ht.Url());
        httest::SeedOrder(h);
    };
    auto emsClient = [&](support::PluginHost& h) {
        emstest::SetService(h, ems.Url());
        emstest::SeedBills(h);
    };
    auto ttxClient = [&](support::PluginHost& h) {
        ttxtest::SetService(h, ttx.Url());
        ttxtest::Seed(h);
    };
    auto submit = [](IDodUvef& p) { return p.SubmitTrade(1); };
    auto cancel = [](IDodUvef& p) { return p.CancelTrade(1); };

    const struct {
        const char* name;
        const char* plugin;
        std::function<void(support::PluginHost&)> prepare;
        std::string change;  // what puts the character into the bill
        std::function<bool(IDodUvef&)> run;
        std::string field;
    } cases[] = {
        {"SF submit, NUL in the recipient", "WmsLinkSF", sfClient,
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "data/wmsSOHeaders/CONSIGNEENAME"},
        {"SF submit, escape in the remark", "WmsLinkSF", sfClient,
         "update G_Trade_TradeList set CustomerRemark=" + Between("27"), submit, "data/wmsSOHeaders/NOTES"},
        {"SF cancel, NUL in the order number", "WmsLinkSF", sfClient,
         "update G_Trade_TradeList set TradeNo=" + Between("0"), cancel, "data/ordernos/ORDERNO"},
        {"HT submit, NUL in the recipient", "WmsLinkHT", htClient,
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "recipient/name"},
        {"HT cancel, unit separator in the order number", "WmsLinkHT", htClient,
         "update G_Trade_TradeList set TradeNo=" + Between("31"), cancel, "orderCode"},
        {"EMS submit, NUL in the recipient", "WmsLinkEMS", emsClient,
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "consignee"},
        {"EMS stock-in submit, NUL in the supplier's contact", "WmsLinkEMS", emsClient,
         "update G_Cfg_ProviderList set LinkMan=" + Between("0"),
         [](IDodUvef& p) { return p.SubmitStockIn(1); }, "sender_contact"},
        {"TTX submit, NUL in the recipient", "WmsLinkTTX", ttxClient,
         "update G_Trade_TradeList set SndTo=" + Between("0"), submit, "Name"},
        {"TTX stock-in submit, start of heading in the bill number", "WmsLinkTTX", ttxClient,
         "update G_Stock_StockIN set BillID=" + Between("1"), [](IDodUvef& p) { return p.SubmitStockIn(1); },
         "ReceiptId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::PluginHost h(c.plugin);
        c.prepare(h);
        h.Exec(c.change);
        h.Init();
        const size_t sent = sf.Count() + ht.Count() + ems.Count() + ttx.Count();
        const size_t before = h.Db().Statements().size();

        EXPECT_FALSE(c.run(h.Plugin()));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{Refusal(c.field)});
        EXPECT_EQ(sf.Count() + ht.Count() + ems.Count() + ttx.Count(), sent);
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
    EXPECT_EQ(sf.Count() + ht.Count() + ems.Count() + ttx.Count(), 0u);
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
