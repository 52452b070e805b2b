// The EMS plug-in's entry and object: one object, Init's settings, the debug switch and its log, the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/pluginloader.h"
#include "tests/ems/ems_fixture.h"

namespace {

using emstest::EmsClient;
using emstest::TDocument;

// Exercises the loaded EMS plug-in and judges it by what it leaves behind: SQL statements,
// requests at the fake service, log text and the settings form. Tests on this fixture start with
// an initialised plug-in and a running service, so they call operations at once. The standalone
// tests build their own host, because they need the object before Init or a fresh one per
// operation. Two kinds of state matter throughout: the settings, which Init reads and the object
// keeps, and the debug switch, which some operations load when they run.
class EmsEntry : public EmsClient {};

TEST(EmsEntryStandalone, QueryInterFaceGivesTheSameObjectBeforeAndAfterInit) {
    support::PluginHost h("WmsLinkEMS");
    // A second handle on the same library file: equal pointers show that the object belongs to the
    // library and not to the handle that asked for it.
    host::TPluginLibrary again(support::BinPath("WmsLinkEMS.so"));
    IDodUvef* object = again.QueryInterFace();
    EXPECT_EQ(object, &h.Plugin());
    EXPECT_EQ(h->GetInfoText(), "");
    h.Init();
    EXPECT_EQ(again.QueryInterFace(), object);
}

TEST_F(EmsEntry, InitReadsTheFourSettingsInOrderAndKeepsThem) {
    // The host has already run statements by now, so only those behind this mark belong to the
    // Init under test.
    const size_t before = h.Db().Statements().size();
    h.Init();
    const std::vector<std::string> statements(h.Db().Statements().begin() + before,
                                              h.Db().Statements().end());
    const std::vector<std::string> keys = {"WMSEMSURL", "WMSEMSAppKey", "WMSEMSkeyValue", "WMSEMSOwnerCode"};
    // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(statements.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(statements[i], "select CfgValue from G_Cfg_Sys where CfgKey='" + keys[i] + "'");

    // A change after Init is not seen until the client initialises the plug-in again.
    h.SetCfg("WMSEMSAppKey", "APP-02");
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(TakeRequest().Field("appkey"), "APP-01");
    // The row is removed, not blanked: after the next Init a missing setting has to read as empty
    // instead of keeping the value from the Init before.
    h.Exec("delete from G_Cfg_Sys where CfgKey='WMSEMSOwnerCode'");
    h.Init();
    ASSERT_TRUE(h->CancelTrade(1));
    const fake::EmsRequest r = TakeRequest();
    EXPECT_EQ(r.Field("appkey"), "APP-02");
    EXPECT_EQ(TDocument(r.content).Value("owner_code"), "");
}

// Each operation is called first with the switch on; then the switch goes off in the file and an order is
// submitted. Only an operation that reads the switch has fixed it at "on" for the life of the object.
TEST(EmsEntryStandalone, TheDebugSwitchIsReadOnlyByTheOperationsThatLoadIt) {
    using Operation = void (*)(IDodUvef&);
    // The result of the call is ignored; readsSwitch says whether the call is expected to load the
    // switch and so fix it for later operations.
    struct Case {
        const char* name;
        Operation call;
        bool readsSwitch;
    } cases[] = {
        {"SubmitStockIn", [](IDodUvef& p) { p.SubmitStockIn(999); }, true},
        {"CancelStockIn", [](IDodUvef& p) { p.CancelStockIn(999); }, true},
        {"SubmitTrade", [](IDodUvef& p) { p.SubmitTrade(999); }, true},
        {"CancelTrade", [](IDodUvef& p) { p.CancelTrade(999); }, false},
        {"SubmitStockOut", [](IDodUvef& p) { p.SubmitStockOut(999); }, true},
        {"CancelStockOut", [](IDodUvef& p) { p.CancelStockOut(999); }, true},
        {"QueryStockInStatus", [](IDodUvef& p) { p.QueryStockInStatus(999); }, false},
        {"CheckStockInAudit", [](IDodUvef& p) { p.CheckStockInAudit(999); }, false},
        {"QueryTradeStatus", [](IDodUvef& p) { p.QueryTradeStatus("999"); }, false},
        {"DeliverTrade", [](IDodUvef& p) { p.DeliverTrade(999); }, false},
        {"TrackTradeStatus", [](IDodUvef& p) { p.TrackTradeStatus(999); }, false},
        {"QueryStockOutStatus", [](IDodUvef& p) { p.QueryStockOutStatus(999); }, false},
        {"CheckStockOutAudit", [](IDodUvef& p) { p.CheckStockOutAudit(999); }, false},
    };
    // Host and service are new in each round, because an object that has read the switch once
    // would decide the outcome for the operations after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::EmsService service(emstest::kKeyValue);
        support::PluginHost h("WmsLinkEMS");
        h.SetCfg("WMSEMSURL", service.Url());
        h.SetCfg("WMSEMSkeyValue", emstest::kKeyValue);
        emstest::SeedBills(h);
        h.WriteIni("[Default]\r\nIsDebug=1\r\n");
        h.Init();

        c.call(h.Plugin());
        h.WriteIni("[Default]\r\nIsDebug=0\r\n");
        // With SubmitStockIn first, the object holds 1 and this submit is logged although the file
        // now says 0. With CancelTrade first, nothing has been loaded yet, so this submit reads 0
        // and logs nothing.
        ASSERT_TRUE(h->SubmitTrade(1));

        // The request line is the object's, the reply line the link's: both follow the object's switch.
        const std::string log = h.LogText("EMSLog");
        // Comparing "found" with readsSwitch checks presence and absence in one line.
        for (const char* caption : {"订单申请请求xml: ", "订单申请响应xml: "})
            EXPECT_EQ(log.find(caption) != std::string::npos, c.readsSwitch) << caption;
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
}

TEST_F(EmsEntry, TheLogHoldsRequestsAndRepliesButNeverTheKey) {
    // Written after the fixture's Init and still effective, since the switch is read by the first
    // operation that loads it. SubmitStockIn is one and comes first, so CancelTrade, which does
    // not load it, finds it on.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    ASSERT_TRUE(h->SubmitStockIn(1));
    ASSERT_TRUE(h->CancelStockIn(1));
    ASSERT_TRUE(h->SubmitTrade(1));
    ASSERT_TRUE(h->CancelTrade(1));
    ASSERT_TRUE(h->SubmitStockOut(1));
    ASSERT_TRUE(h->CancelStockOut(1));
    const std::string log = h.LogText("EMSLog");
    for (const char* caption :
         {"入库单同步接口请求xml:<?xml", "入库单同步接口响应xml:<?xml",
          "入库单取消请求xml: ", "入库单取消接口响应xml:", "订单申请请求xml: ", "订单申请响应xml: ",
          "订单取消请求xml: ", "订单取消接口响应xml: ", "出库单申请请求xml: ", "出库单同步接口响应xml: ",
          "出库单取消请求xml: ", "出库单取消接口响应xml: "})
        EXPECT_NE(log.find(caption), std::string::npos) << caption;
    EXPECT_NE(log.find("<consignee>张三</consignee>"), std::string::npos)
        << "logged in the client's code page";
    EXPECT_EQ(log.find(emstest::kKeyValue), std::string::npos);
    EXPECT_EQ(h.LogText("HTLog"), "");

    // A reply that is not XML leaves no reply line.
    auto occurrences = [this](const std::string& caption) {
        // The log is read anew at each call, so a count includes the lines written just before it.
        const std::string text = h.LogText("EMSLog");
        size_t n = 0;
        for (size_t pos = text.find(caption); pos != std::string::npos; pos = text.find(caption, pos + 1))
            ++n;
        return n;
    };
    // Queued for the next request, which is the CancelTrade below. Together with the earlier
    // cancel that makes two request lines but one reply line.
    service.Push(fake::EmsAnswer::NotXml);
    EXPECT_FALSE(h->CancelTrade(1));
    EXPECT_EQ(occurrences("订单取消请求xml: "), 2u);
    EXPECT_EQ(occurrences("订单取消接口响应xml: "), 1u);
}

TEST_F(EmsEntry, ShowSettingsReturnsTheHiddenSettingsWindow) {
    // The caller owns the returned form, hence the unique_ptr; it is also left to the caller to
    // show it.
    std::unique_ptr<forms::TForm> form(h->ShowSettings());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Caption(), "EMS仓储接口配置");
}

}  // namespace
