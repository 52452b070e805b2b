/*
 * Loads the SF plug-in as a client would and checks its life cycle: one shared object per library,
 * Init, a second Init, unloading and loading again. Init has to come before any bill operation or
 * the settings window, and it supplies the application, the database and the settings that the
 * later calls use. The settings are read back through the Link of the settings form. The tests
 * also check that no database handle stays open and that ids found in no table end without a box
 * or a dialog.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "sf/servicelink.h"
#include "sf/wmsinfo.h"
#include "tests/support/plugin_host.h"

namespace {

// ShowSettings hands back a plain pointer, and the caller owns the form. The unique_ptr deletes
// it, which has to happen while the library holding its code is still loaded; a form declared
// after the host goes first.
std::unique_ptr<sf::TfrmWMSSFInfo> Settings(support::PluginHost& h) {
    return std::unique_ptr<sf::TfrmWMSSFInfo>(static_cast<sf::TfrmWMSSFInfo*>(h->ShowSettings()));
}

TEST(SfEntry, QueryInterFaceGivesOneObject) {
    support::PluginHost h("WmsLinkSF");
    host::TPluginLibrary second(support::BinPath("WmsLinkSF.so"));  // the same library, loaded again
    EXPECT_EQ(second.QueryInterFace(), &h.Plugin());
    h.Init();
    EXPECT_EQ(second.QueryInterFace(), &h.Plugin());
    EXPECT_EQ(h->GetInfoText(), "");
}

TEST(SfEntry, InitReadsTheSixSettingsAndAMissingKeyIsEmpty) {
    support::PluginHost h("WmsLinkSF");
    h.SetCfg("WMSSFURL", "http://127.0.0.1:1/sf");
    h.SetCfg("WMSSFUSERNAME", "张三");
    h.SetCfg("WMSSFPASSWORD", "pw");
    h.SetCfg("WMSSFWAREHOUSEID", "WH01");
    h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
    h.Init();
    auto form = Settings(h);
    EXPECT_FALSE(form->isVisible());
    // A reference, not a copy, so form is kept alive until the last check on it.
    const sf::TSettings& settings = form->Link->Settings();
    EXPECT_EQ(settings.WMSSFURL, "http://127.0.0.1:1/sf");
    EXPECT_EQ(settings.WMSSFUSERNAME, "张三");
    EXPECT_EQ(settings.WMSSFPASSWORD, "pw");
    EXPECT_EQ(settings.WMSSFWAREHOUSEID, "WH01");
    EXPECT_EQ(settings.WMSSFCUSTOMERID, "WMSQT");
    EXPECT_EQ(settings.WMSSFCUSTID, "");
    EXPECT_EQ(h.Db().OpenHandles(), 0);
}

TEST(SfEntry, ASecondInitReplacesAccessorAndSettings) {
    support::PluginHost h("WmsLinkSF");
    h.SetCfg("WMSSFURL", "first");
    h.Init();

    support::TempDir otherDir;
    host::TSqliteDatabase other(otherDir.Path() + "/other.db");
    other.CreateSchema();
    other.Execute("insert into G_Cfg_Sys values('WMSSFURL', 'second')");
    forms::TRecordingApplication otherApp(otherDir.Path() + "/Zembrin");
    HostSession session;
    host::TServicesObject services(otherDir.Path());
    // Init is called on the plug-in itself, because the host's own h.Init() takes no other
    // database or application.
    h->Init(&otherApp, &other, 0, &session, &services);

    EXPECT_EQ(Settings(h)->Link->Settings().WMSSFURL, "second");
    // The count is taken before the submit. If it is unchanged afterwards, the order was looked up
    // in the second database alone.
    size_t firstStatements = h.Db().Statements().size();
    EXPECT_FALSE(h->SubmitTrade(1));
    EXPECT_EQ(h.Db().Statements().size(), firstStatements);
    EXPECT_GT(other.Statements().size(), 1u);
    EXPECT_EQ(other.OpenHandles(), 0);
}

TEST(SfEntry, OperationsBeforeInitRaiseAClearError) {
    support::PluginHost h("WmsLinkSF");
    EXPECT_THROW(h->SubmitTrade(1), std::exception);
    EXPECT_THROW(h->QueryStockInStatus(1), std::exception);
    EXPECT_THROW(h->ShowSettings(), std::exception);
    try {
        h->CancelStockOut(1);
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Init"), std::string::npos) << e.what();
    }
}

TEST(SfEntry, UnknownIdsEndSilently) {
    support::PluginHost h("WmsLinkSF");
    h.Init();
    EXPECT_FALSE(h->SubmitStockIn(999));
    EXPECT_FALSE(h->CancelStockIn(999));
    EXPECT_FALSE(h->CheckStockInAudit(999));
    EXPECT_FALSE(h->SubmitTrade(999));
    EXPECT_FALSE(h->CancelTrade(999));
    EXPECT_FALSE(h->DeliverTrade(999));
    EXPECT_FALSE(h->SubmitStockOut(999));
    EXPECT_FALSE(h->CheckStockOutAudit(999));
    EXPECT_FALSE(h->CancelStockOut(999));
    h->QueryStockInStatus(999);
    h->QueryStockOutStatus(999);
    h->TrackTradeStatus(999);
    // This query takes its order ids as text, unlike the others.
    h->QueryTradeStatus("999");
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(h.App().modalRuns, 0);
    EXPECT_EQ(h.Db().OpenHandles(), 0);
}

TEST(SfEntry, UnloadLeavesTheClientsApplicationObjectUsable) {
    support::PluginHost h("WmsLinkSF");
    h.Init();
    h.App().MessageBox("before", "提示", forms::MB_OK);
    h.Unload();
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is still in memory. Such a
    // handle counts as one more reference, hence the dlclose below.
    void* still = dlopen(support::BinPath("WmsLinkSF.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << "the library stayed in memory";
    if (still) dlclose(still);
    EXPECT_EQ(h.App().MessageBox("after", "提示", forms::MB_YESNO), forms::IDYES);
    ASSERT_EQ(h.App().boxes.size(), 2u);
    EXPECT_EQ(h.App().boxes[0].text, "before");
    EXPECT_EQ(h.App().ExeName(), h.Dir() + "/Zembrin");
    // Loaded again, the library starts afresh.
    h.Reload();
    // The reloaded library knows nothing of the earlier Init; without this call the submit would
    // throw instead of returning false.
    h.Init();
    EXPECT_FALSE(h->SubmitTrade(1));
}

}  // namespace
