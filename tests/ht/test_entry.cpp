// The HT plug-in's entry and object: one object, Init's bindings and settings, the debug switch, the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/pluginloader.h"
#include "ht/wmsinfo.h"
#include "tests/ht/ht_fixture.h"

namespace {

using httest::HtClient;
using httest::TDocument;

// The fixture adds nothing of its own and serves to give these tests their suite name. Tests that
// use it can call ShowSettings straight away, which raises before Init, so the plug-in is already
// bound when their body starts. The HtEntryStandalone tests make their own PluginHost because they
// look at the object before Init or need a fresh one for each case.
class HtEntry : public HtClient {};

TEST(HtEntryStandalone, QueryInterFaceGivesTheSameObjectBeforeAndAfterInit) {
    support::PluginHost h("WmsLinkHT");
    // A second loader of the same file stands beside the host's own, so equal pointers show that
    // the object belongs to the loaded library and not to the loader that asked for it.
    host::TPluginLibrary again(support::BinPath("WmsLinkHT.so"));
    IDodUvef* object = again.QueryInterFace();
    EXPECT_EQ(object, &h.Plugin());
    EXPECT_EQ(again.QueryInterFace(), object);
    EXPECT_EQ(h->GetInfoText(), "");
    h.Init();
    EXPECT_EQ(again.QueryInterFace(), object);
    EXPECT_EQ(h.Db().OpenHandles(), 0);
}

TEST_F(HtEntry, InitReadsTheFiveSettingsInOrder) {
    // Statements may already stand in the log, so the test remembers its length and compares just
    // what this Init adds.
    const size_t before = h.Db().Statements().size();
    h.Init();
    // The range is copied out here because the SubmitTrade below runs statements of its own.
    const std::vector<std::string> statements(h.Db().Statements().begin() + before,
                                              h.Db().Statements().end());
    const std::vector<std::string> keys = {"WMSHTURL", "WMSHTPartnerId", "WMSHTPartnerKey",
                                           "WMSHTWAREHOUSEID", "WMSHTCUSTOMERID"};
    // A wrong count must stop the test, since the loop indexes statements by the positions of
    // keys.
    ASSERT_EQ(statements.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(statements[i], "select CfgValue from G_Cfg_Sys where CfgKey='" + keys[i] + "'");

    // The settings reach the request: address, partner id, key (through the sign), warehouse and customer.
    ASSERT_TRUE(h->SubmitTrade(1));
    ASSERT_EQ(service.Requests().size(), 1u);
    const fake::HtRequest request = service.Requests()[0];
    EXPECT_TRUE(request.signOk);
    EXPECT_EQ(request.Field("partnerId"), "P-100");
    TDocument doc(request.bizData);
    EXPECT_EQ(doc.Value("warehouseCode"), "EC_XM_WH");
    EXPECT_EQ(doc.Value("customerCode"), "85000310");
}

TEST_F(HtEntry, AKeyWithoutARowIsAnEmptySetting) {
    // The row is deleted before Init, since Init is what reads the settings. The submit must still
    // go out with the customer code empty.
    h.Exec("delete from G_Cfg_Sys where CfgKey='WMSHTCUSTOMERID'");
    h.Init();
    ASSERT_TRUE(h->SubmitTrade(1));
    TDocument doc(service.Requests().at(0).bizData);
    EXPECT_EQ(doc.Value("customerCode"), "");
}

TEST_F(HtEntry, ASecondInitRebindsToTheNewDatabaseAndItsSettings) {
    // The second service checks signs with KEY-2, so its signOk below proves that the new key
    // replaced the first one.
    fake::HtService secondService("KEY-2");
    host::TSqliteDatabase second(h.Dir() + "/second.db");
    second.CreateSchema();
    second.Execute("insert into G_Cfg_Sys(CfgKey, CfgValue) values('WMSHTURL', '" + secondService.Url() +
                   "'), ('WMSHTPartnerId', 'P-2'), ('WMSHTPartnerKey', 'KEY-2'), ('WMSHTWAREHOUSEID', 'WH2'),"
                   " ('WMSHTCUSTOMERID', 'C2')");
    // Trade 1 exists in both databases, so its number N-1 in the request tells which of them was
    // read.
    second.Execute(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '中通');"
        "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'ZTO');"
        "insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, LogisticID) values(1, 'N-1', 0, 5)");

    // Init is called on the plug-in itself, because this call has to hand over the second database
    // in place of the host's own.
    h->Init(&h.App(), &second, 0, &h.Session(), nullptr);
    ASSERT_TRUE(h->SubmitTrade(1));

    EXPECT_TRUE(service.Requests().empty());
    ASSERT_EQ(secondService.Requests().size(), 1u);
    EXPECT_TRUE(secondService.Requests()[0].signOk);
    TDocument doc(secondService.Requests()[0].bizData);
    EXPECT_EQ(doc.Value("orderCode"), "N-1");
    EXPECT_EQ(doc.Value("warehouseCode"), "WH2");
    // The posted mark must land in the second database alone: the fixture's order keeps 0, while
    // trade 1 of the second one turns to 1.
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(second.OpenHandles(), 0);
    THandle q = second.OpenQuery("select bWmsPost from G_Trade_TradeList where TradeID=1", 0, 0);
    EXPECT_EQ(second.GetDataSet(q)->FieldByName("bWmsPost").AsString(), "1");
    second.CloseQuery(q);
}

// Each operation called first with the switch on; then the switch goes off in the file and an order is
// submitted. Only an operation that reads the switch has fixed it at "on" for the life of the object.
TEST(HtEntryStandalone, TheDebugSwitchIsReadOnlyByTheSubmitAndCancelOperations) {
    using Operation = void (*)(IDodUvef&);
    // No bill has the id 999, so an operation that fixes the switch must read it even though its
    // bill is missing. The field boxes counts the message boxes expected by the end of the case;
    // the final successful submit adds none.
    struct Case {
        const char* name;
        Operation call;
        bool readsSwitch;
        size_t boxes = 0;
    } cases[] = {
        {"SubmitStockIn", [](IDodUvef& p) { EXPECT_FALSE(p.SubmitStockIn(999)); }, true, 1},
        {"CancelStockIn", [](IDodUvef& p) { EXPECT_FALSE(p.CancelStockIn(999)); }, true},
        {"SubmitTrade", [](IDodUvef& p) { EXPECT_FALSE(p.SubmitTrade(999)); }, true, 1},
        {"CancelTrade", [](IDodUvef& p) { EXPECT_FALSE(p.CancelTrade(999)); }, true},
        {"SubmitStockOut", [](IDodUvef& p) { EXPECT_FALSE(p.SubmitStockOut(999)); }, true, 1},
        {"CancelStockOut", [](IDodUvef& p) { EXPECT_FALSE(p.CancelStockOut(999)); }, true},
        {"QueryStockInStatus", [](IDodUvef& p) { p.QueryStockInStatus(999); }, false},
        {"CheckStockInAudit", [](IDodUvef& p) { EXPECT_FALSE(p.CheckStockInAudit(999)); }, false},
        {"QueryTradeStatus", [](IDodUvef& p) { p.QueryTradeStatus("999"); }, false},
        {"DeliverTrade", [](IDodUvef& p) { EXPECT_FALSE(p.DeliverTrade(999)); }, false, 1},
        {"TrackTradeStatus", [](IDodUvef& p) { p.TrackTradeStatus(999); }, false},
        {"QueryStockOutStatus", [](IDodUvef& p) { p.QueryStockOutStatus(999); }, false},
        {"CheckStockOutAudit", [](IDodUvef& p) { EXPECT_FALSE(p.CheckStockOutAudit(999)); }, false},
    };
    // A switch once read stays for the life of the object, so each case builds a new host.
    // Otherwise the first case that reads it would decide the result of those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::HtService service(httest::kPartnerKey);
        support::PluginHost h("WmsLinkHT");
        h.SetCfg("WMSHTURL", service.Url());
        h.SetCfg("WMSHTPartnerKey", httest::kPartnerKey);
        httest::SeedOrder(h);
        h.WriteIni("[Default]\r\nIsDebug=1\r\n");
        h.Init();

        c.call(h.Plugin());
        h.WriteIni("[Default]\r\nIsDebug=0\r\n");
        ASSERT_TRUE(h->SubmitTrade(1));

        // SubmitTrade writes this line when the switch is on. After CancelTrade(999) the value 1
        // is already fixed and the line appears; after DeliverTrade(999) the submit is the first
        // to read the file, finds 0 and logs nothing.
        const bool logged = h.LogText("HTLog").find("订单申请请求xml: ") != std::string::npos;
        EXPECT_EQ(logged, c.readsSwitch);
        EXPECT_EQ(h.App().boxes.size(), c.boxes) << "only the submits and the delivery tell of a missing row";
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
}

TEST_F(HtEntry, TheSwitchIsOffWithoutTheIniFile) {
    // A submit and a cancel are both run because both kinds of operation read the switch.
    ASSERT_TRUE(h->SubmitTrade(1));
    ASSERT_TRUE(h->CancelTrade(1));
    EXPECT_EQ(h.LogText("HTLog"), "");
}

TEST_F(HtEntry, ShowSettingsReturnsTheHiddenSettingsWindow) {
    // The caller owns the returned form, so the unique_ptr has to delete it.
    std::unique_ptr<forms::TForm> form(h->ShowSettings());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Caption(), "汇通仓储接口配置");
    // The window has the plug-in object's link, with the settings Init read.
    auto* window = static_cast<ht::TfrmWMSHTInfo*>(form.get());
    ASSERT_NE(window->Link, nullptr);
    const ht::TSettings& settings = window->Link->Settings();
    EXPECT_EQ(settings.WMSHTURL, service.Url());
    EXPECT_EQ(settings.WMSHTPartnerId, "P-100");
    EXPECT_EQ(settings.WMSHTPartnerKey, httest::kPartnerKey);
    EXPECT_EQ(settings.WMSHTWAREHOUSEID, "EC_XM_WH");
    EXPECT_EQ(settings.WMSHTCUSTOMERID, "85000310");
}

TEST(HtEntryStandalone, ShowSettingsBeforeInitRaises) {
    support::PluginHost h("WmsLinkHT");
    // An exception is expected here, not a null form, so a host has to call Init before it asks
    // for the window.
    EXPECT_ANY_THROW(h->ShowSettings());
}

}  // namespace
