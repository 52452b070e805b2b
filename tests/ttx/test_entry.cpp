// The TTX plug-in's entry and object: one object, Init's two settings, the settings window and the debug
// switch that every bill and order operation reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/pluginloader.h"
#include "tests/ttx/ttx_fixture.h"
#include "ttx/wmsinfo.h"

namespace {

using ttxtest::TtxClient;

class TtxEntryClient : public TtxClient {};

TEST(TtxEntry, QueryInterFaceGivesTheSameObjectBeforeAndAfterInit) {
    support::PluginHost h("WmsLinkTTX");
    host::TPluginLibrary again(support::BinPath("WmsLinkTTX.so"));
    IDodUvef* object = again.QueryInterFace();
    EXPECT_EQ(object, &h.Plugin());
    EXPECT_EQ(h->GetInfoText(), "");
    h.Init();
    EXPECT_EQ(again.QueryInterFace(), object);
}

TEST_F(TtxEntryClient, InitReadsTheTwoSettingsInOrder) {
    const size_t before = h.Db().Statements().size();
    h.Init();
    const std::vector<std::string> statements(h.Db().Statements().begin() + before,
                                              h.Db().Statements().end());
    EXPECT_EQ(statements,
              (std::vector<std::string>{"select CfgValue from G_Cfg_Sys where CfgKey='TTXWMSURL'",
                                        "select CfgValue from G_Cfg_Sys where CfgKey='TTXWMSOwnerCode'"}));
}

TEST_F(TtxEntryClient, ShowSettingsHandsTheWindowTheObjectsLinkWithItsSettings) {
    std::unique_ptr<forms::TForm> form(h->ShowSettings());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Caption(), "浙江EMS仓储(通天晓)接口配置");
    auto* window = static_cast<ttx::TfrmWMSTTXInfo*>(form.get());
    ASSERT_NE(window->Link, nullptr);
    EXPECT_EQ(window->Link->Settings().sServiceUrl, service.Url());
    EXPECT_EQ(window->Link->Settings().sOwnerCode, "ZMBN01");
}

// Each operation called first with the switch on; then the switch goes off in the file and an order is
// submitted. Every bill and order operation fixes the switch for the life of the object.
TEST(TtxEntry, EveryBillAndOrderOperationReadsTheDebugSwitch) {
    using Operation = void (*)(IDodUvef&);
    const struct {
        const char* name;
        Operation call;
    } cases[] = {
        {"SubmitStockIn", [](IDodUvef& p) { p.SubmitStockIn(999); }},
        {"CancelStockIn", [](IDodUvef& p) { p.CancelStockIn(999); }},
        {"QueryStockInStatus", [](IDodUvef& p) { p.QueryStockInStatus(999); }},
        {"CheckStockInAudit", [](IDodUvef& p) { p.CheckStockInAudit(999); }},
        {"SubmitTrade", [](IDodUvef& p) { p.SubmitTrade(999); }},
        {"CancelTrade", [](IDodUvef& p) { p.CancelTrade(999); }},
        {"QueryTradeStatus", [](IDodUvef& p) { p.QueryTradeStatus("999"); }},
        {"DeliverTrade", [](IDodUvef& p) { p.DeliverTrade(999); }},
        {"TrackTradeStatus", [](IDodUvef& p) { p.TrackTradeStatus(999); }},
        {"SubmitStockOut", [](IDodUvef& p) { p.SubmitStockOut(999); }},
        {"QueryStockOutStatus", [](IDodUvef& p) { p.QueryStockOutStatus(999); }},
        {"CheckStockOutAudit", [](IDodUvef& p) { p.CheckStockOutAudit(999); }},
        {"CancelStockOut", [](IDodUvef& p) { p.CancelStockOut(999); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::TtxService service;
        support::PluginHost h("WmsLinkTTX");
        h.SetCfg("TTXWMSURL", service.Url());
        h.SetCfg("TTXWMSOwnerCode", ttxtest::kOwner);
        ttxtest::Seed(h);
        h.WriteIni("[Default]\r\nIsDebug=1\r\n");
        h.Init();

        c.call(h.Plugin());
        h.WriteIni("[Default]\r\nIsDebug=0\r\n");
        ASSERT_TRUE(h->SubmitTrade(1));
        EXPECT_NE(h.LogText("TTXEMSLog").find("订单同步接口请求xml:"), std::string::npos);
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
}

TEST(TtxEntry, ShowSettingsBeforeInitRaises) {
    support::PluginHost h("WmsLinkTTX");
    EXPECT_ANY_THROW(h->ShowSettings());
}

}  // namespace
