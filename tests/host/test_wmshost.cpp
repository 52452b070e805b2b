#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/qtmessages.h"
#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

support::TCommandResult Wmshost(const std::string& args) {
    return support::RunCommand(support::BinPath("wmshost") + " " + args + " 2>&1");
}

TEST(Wmshost, CreatesTheSchemaAndRunsAnOperation) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    // The write-ahead journal is the file's own mode, for any connection that opens it later.
    EXPECT_EQ(support::RunCommand("sqlite3 " + db + " 'PRAGMA journal_mode'").out, "wal\n");
    support::TCommandResult run =
        Wmshost("--db " + db + " --dir " + dir.Path() + " WmsLinkSF SubmitTrade 999");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("result: false\n"), std::string::npos) << run.out;
}

// Standard output and standard error of one run, apart.
struct TSplitRun {
    int status = -1;
    std::string out, err;
};

TSplitRun WmshostSplit(const std::string& args, const std::string& env = "") {
    support::TempDir capture;
    const std::string errFile = capture.Path() + "/stderr";
    support::TCommandResult run =
        support::RunCommand(env + " " + support::BinPath("wmshost") + " " + args + " 2>" + errFile);
    return {run.status, run.out, support::ReadFile(errFile)};
}

TEST(Wmshost, HelpGoesToStandardOutputAndExitsWithZero) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        TSplitRun run = WmshostSplit(option);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("usage: wmshost --create --db FILE\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("Exit status: 0 when the operation returned"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// Each usage error is one line on standard error saying what is wrong, exit status 2, and nothing else done:
// no database made, no plug-in run.
TEST(Wmshost, UsageErrorsSayWhatIsWrongInOneLineAndExitWithTwo) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    const std::string bin = std::filesystem::path(support::BinPath("wmshost")).parent_path().string();
    const std::string missing = dir.Path() + "/missing.db";
    const std::string on = "--db " + db + " --dir " + dir.Path() + " ";
    const struct {
        std::string args, env, line;
    } cases[] = {
        {"", "", "a plug-in and an operation are needed (wmshost --help lists the operations)"},
        {"WmsLinkSF", "", "a plug-in and an operation are needed (wmshost --help lists the operations)"},
        {"--bogus", "", "unknown option --bogus (wmshost --help lists the options)"},
        {on + "WmsLinkSF Bogus 1", "", "unknown operation Bogus (wmshost --help lists the operations)"},
        {on + "WmsLinkSF SubmitTrade", "", "SubmitTrade needs a bill id"},
        {on + "WmsLinkSF SubmitTrade x", "", "SubmitTrade needs a bill id, a whole number, not 'x'"},
        {on + "WmsLinkHT CheckStockOutAudit 3x", "",
         "CheckStockOutAudit needs a bill id, a whole number, not '3x'"},
        {on + "WmsLinkSF TrackTradeStatus -3", "",
         "TrackTradeStatus needs a bill id, a whole number, not '-3'"},
        {on + "WmsLinkSF SubmitTrade 1.5", "", "SubmitTrade needs a bill id, a whole number, not '1.5'"},
        {on + "WmsLinkSF SubmitTrade 99999999999", "",
         "SubmitTrade needs a bill id, a whole number, not '99999999999'"},
        {on + "WmsLinkSF QueryTradeStatus", "", "QueryTradeStatus needs a comma list of bill ids"},
        {on + "WmsLinkEMS QueryTradeStatus abc", "",
         "QueryTradeStatus needs a comma list of bill ids (such as 12,13), not 'abc'"},
        {on + "WmsLinkTTX QueryTradeStatus 1,,2", "",
         "QueryTradeStatus needs a comma list of bill ids (such as 12,13), not '1,,2'"},
        {on + "WmsLinkHT QueryTradeStatus '1, 2'", "",
         "QueryTradeStatus needs a comma list of bill ids (such as 12,13), not '1, 2'"},
        {on + "WmsLinkHT QueryTradeStatus 1,2,", "",
         "QueryTradeStatus needs a comma list of bill ids (such as 12,13), not '1,2,'"},
        {on + "WmsLinkXX GetInfoText", "",
         "no plug-in WmsLinkXX in " + bin + " (there are WmsLinkEMS, WmsLinkHT, WmsLinkSF, WmsLinkTTX)"},
        {on + dir.Path() + "/WmsLinkSF.so GetInfoText", "",
         "no plug-in file " + dir.Path() + "/WmsLinkSF.so"},
        {"--create", "", "--create needs --db FILE, the database to make"},
        {"--create --db " + db + " WmsLinkSF", "", "--create takes no plug-in"},
        {"--db " + missing + " WmsLinkSF SubmitTrade 1", "",
         "no database " + missing + " (wmshost --create --db " + missing + " makes one)"},
        {"--dir " + dir.Path() + "/folder WmsLinkSF GetInfoText", "",
         "no database " + dir.Path() + "/folder/shop.db (wmshost --create --db " + dir.Path() +
             "/folder/shop.db makes one)"},
        {"--gui " + on + "WmsLinkSF GetInfoText", "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
         "--gui shows windows and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TSplitRun run = WmshostSplit(c.args, c.env);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "wmshost: " + c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
    // The missing databases were not made in passing.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/folder"));
}

// Well-formed ids and lists still reach the plug-in, which keeps its own answer to a bill it does not know.
TEST(Wmshost, WholeNumbersAndCommaListsReachThePlugin) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    for (const char* plugin : {"WmsLinkSF", "WmsLinkHT", "WmsLinkEMS", "WmsLinkTTX"}) {
        SCOPED_TRACE(plugin);
        const std::string on = "--db " + db + " --dir " + dir.Path() + " " + plugin;
        TSplitRun one = WmshostSplit(on + " QueryTradeStatus 7");
        EXPECT_EQ(one.status, 0) << one.err;
        TSplitRun list = WmshostSplit(on + " QueryTradeStatus 12,13,2147483647");
        EXPECT_EQ(list.status, 0) << list.err;
        TSplitRun id = WmshostSplit(on + " SubmitTrade 0012");
        EXPECT_EQ(id.status, 0) << id.err;
        EXPECT_NE(id.out.find("result: false\n"), std::string::npos) << id.out;
    }
}

// A display that does not answer ends the run with one line and exit status 2, not Qt's abort and its advice
// to reinstall.
TEST(Wmshost, ADisplayThatDoesNotAnswerIsAUsageError) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    for (const char* env : {"env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093",
                            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"}) {
        SCOPED_TRACE(env);
        TSplitRun run =
            WmshostSplit("--gui --db " + db + " --dir " + dir.Path() + " WmsLinkSF GetInfoText", env);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("wmshost: cannot show windows: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Qt's remarks on its platform stay off the terminal; the printed windows say everything.
TEST(Wmshost, QtsPlatformNoiseStaysOffTheTerminal) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    for (const char* plugin : {"WmsLinkSF", "WmsLinkHT", "WmsLinkEMS", "WmsLinkTTX"}) {
        SCOPED_TRACE(plugin);
        TSplitRun run = WmshostSplit("--db " + db + " --dir " + dir.Path() + " " + plugin + " ShowSettings",
                                     "env -u XDG_RUNTIME_DIR");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("window: "), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(Wmshost, OnlyQtsPlatformRemarksAreNoise) {
    const struct {
        QtMsgType type;
        const char* category;
        const char* message;
        bool noise;
    } cases[] = {
        {QtWarningMsg, "default", "This plugin does not support propagateSizeHints()", true},
        {QtWarningMsg, "default", "This plugin does not support raise()", true},
        {QtWarningMsg, "default",
         "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
        {QtWarningMsg, "default",
         "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700", true},
        {QtWarningMsg, "qt.qpa.xcb", "XKeyboard extension not present on the X server", true},
        {QtInfoMsg, "qt.qpa.fonts", "Populating font family aliases took 120 ms", true},
        {QtWarningMsg, "default",
         "QWidget::setLayout: Attempting to set QLayout \"\" on QDialog \"\", which already has a layout",
         false},
        {QtWarningMsg, "qt.text.font.db", "OpenType support missing for \"WenQuanYi Micro Hei\", script 11",
         false},
        {QtCriticalMsg, "qt.qpa.xcb", "could not connect to display :0", false},
        {QtCriticalMsg, "default", "QStandardPaths: runtime directory is not owned by UID 0", false},
        {QtWarningMsg, nullptr, "QObject::connect: No such signal QTimer::fired()", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(host::IsQtPlatformNoise(c.type, c.category, QString::fromUtf8(c.message)), c.noise);
    }
}

TEST(Wmshost, ARaisedErrorExitsWithOne) {
    support::TempDir dir;
    // A database without the client's tables: the plug-in's read raises.
    const std::string db = dir.Path() + "/empty.db";
    support::WriteFile(db, "");
    support::TCommandResult run = Wmshost("--db " + db + " --dir " + dir.Path() + " WmsLinkSF SubmitTrade 1");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("no such table"), std::string::npos) << run.out;
}

// An error of the plug-in's own type (its copy of the client interface's types, hidden in the library) is
// read while the library is still loaded.
TEST(Wmshost, AnErrorOfThePluginsOwnTypeIsPrintedAndExitsWithOne) {
    const struct {
        const char* plugin;
        const char* operation;
        const char* rows;
        const char* message;
    } cases[] = {
        {"WmsLinkSF", "SubmitStockIn", "insert into G_Stock_StockIN(StockINID) values(1);",
         "'' is not a valid date and time for field 'regDate'"},
        {"WmsLinkTTX", "SubmitStockIn",
         "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(3, 'HZ01');"
         "insert into G_Purchase_Order(OrderID, RcvDate) values(901, 'soon');"
         "insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID, "
         "WareHouseID) values(1, 'RK-001', '采购入库', 0, 0, 901, 3);",
         "'soon' is not a valid date and time for field 'RcvDate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        support::TempDir dir;
        const std::string db = dir.Path() + "/shop.db";
        ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
        host::TSqliteDatabase(db).Execute(c.rows);
        support::TCommandResult run =
            Wmshost("--db " + db + " --dir " + dir.Path() + " " + c.plugin + " " + c.operation + " 1");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(std::string("wmshost: ") + c.message + "\n"), std::string::npos) << run.out;
    }
}

TEST(Wmshost, AScriptedHostReplyIsWhatThePluginHears) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    {
        host::TSqliteDatabase client(db);
        client.Execute(
            "insert into G_Stock_StockOut(StockOutID, BillID, theCause) values(5, 'CK-5', '采购退货');"
            "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus) values('CK-5', 'DELIVERED');");
    }
    const std::string audit = "--db " + db + " --dir " + dir.Path() + " WmsLinkHT CheckStockOutAudit 5";
    const std::string command = "host command: Fun(WMSStockOutCancel,5,wmshost)\n";

    support::TCommandResult booked = Wmshost(audit);
    EXPECT_EQ(booked.status, 0) << booked.out;
    EXPECT_NE(booked.out.find("result: true\n" + command), std::string::npos) << booked.out;

    support::TCommandResult refused =
        Wmshost("--host-reply " + text::ToUtf8("WMSStockOutCancel=库存不足") + " " + audit);
    EXPECT_EQ(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find(text::ToUtf8("库存不足")), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("result: false\n" + command), std::string::npos) << refused.out;

    EXPECT_EQ(Wmshost("--host-reply WMSStockOutCancel " + audit).status, 2);
}

}  // namespace
