#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/fake_sf.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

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

TSplitRun WmshostSplit(const std::string& args, const std::string& env = "",
                       const std::string& program = support::BinPath("wmshost")) {
    support::TempDir capture;
    const std::string errFile = capture.Path() + "/stderr";
    support::TCommandResult run = support::RunCommand(env + " " + program + " " + args + " 2>" + errFile);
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
         "no plug-in WmsLinkXX in " + bin + " (there are " + support::BuiltPluginList() + ")"},
        {on + dir.Path() + "/WmsLinkSF.so GetInfoText", "",
         "no plug-in file " + dir.Path() + "/WmsLinkSF.so"},
        {"--create", "", "--create needs --db FILE, the database to make"},
        {"--create --db " + db + " WmsLinkSF", "", "--create takes no plug-in"},
        {"--db " + missing + " WmsLinkSF SubmitTrade 1", "",
         "no database " + missing + " (wmshost --create --db " + missing + " makes one)"},
        {"--dir " + dir.Path() + "/folder WmsLinkSF GetInfoText", "",
         "no folder " + dir.Path() + "/folder (--dir names the program folder)"},
        {"--dir " + db + " WmsLinkSF GetInfoText", "", "--dir " + db + " is not a folder"},
        {"--db " + dir.Path() + " WmsLinkSF GetInfoText", "",
         "--db " + dir.Path() + " is a folder, not a database file"},
        {on + "WmsLinkSF GetInfoText extra", "", "GetInfoText takes no argument, not 'extra'"},
        {on + "WmsLinkHT ShowSettings 1", "", "ShowSettings takes no argument, not '1'"},
        {"WmsLinkSF GetInfoText --db", "", "--db needs a file"},
        {"--db --dir " + dir.Path() + " WmsLinkSF GetInfoText", "", "--db needs a file"},
        {"--db= WmsLinkSF GetInfoText", "", "--db needs a file"},
        {"--dir= WmsLinkSF GetInfoText", "", "--dir needs a folder"},
        {"--host-reply " + on + "WmsLinkSF GetInfoText", "", "--host-reply needs NAME=TEXT"},
        {"--host-reply=X " + on + "WmsLinkSF GetInfoText", "", "--host-reply takes NAME=TEXT"},
        {"--gui=1 " + on + "WmsLinkSF GetInfoText", "", "--gui takes no value"},
        {"--bogus=1", "", "unknown option --bogus (wmshost --help lists the options)"},
        // --help and --version are commands of their own.
        {"--version extra", "", "--version takes no other argument"},
        {"--help extra", "", "--help takes no other argument"},
        {"-h extra", "", "-h takes no other argument"},
        {"--version --help", "", "--version takes no other argument"},
        {on + "WmsLinkSF GetInfoText --help", "", "--help takes no other argument"},
        {"--version=1", "", "--version takes no value"},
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

// A path the file system refuses (a loop of links, a working folder removed) is one line and the usage exit,
// not an abort.
TEST(Wmshost, PathsTheFileSystemRefusesAreUsageErrorsNotAborts) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db", loop = dir.Path() + "/loop";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    std::filesystem::create_symlink(loop, loop);
    const std::string why = ": Too many levels of symbolic links";
    const std::string gone = dir.Path() + "/gone";
    const struct {
        std::string args, env, line;
    } cases[] = {
        {"--db " + loop + " --dir " + dir.Path() + " WmsLinkSF GetInfoText", "",
         "cannot use --db " + loop + why},
        {"--db " + db + " --dir " + loop + " WmsLinkSF GetInfoText", "", "cannot use --dir " + loop + why},
        {"--db " + db + " --dir " + dir.Path() + " " + loop + " GetInfoText", "",
         "cannot use plug-in file " + loop + why},
        {"--create --db " + loop, "", "cannot use --db " + loop + why},
        {"--db " + db + " --dir . WmsLinkSF GetInfoText",
         "mkdir " + gone + " && cd " + gone + " && rmdir " + gone + " &&",
         "cannot use --dir .: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TSplitRun run = WmshostSplit(c.args, c.env);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "wmshost: " + c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
}

// Every option that takes a value takes it after an equals sign as well; --version prints the project's
// version.
TEST(Wmshost, OptionsFollowTheCommandLineConventions) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create= --db=" + db).status, 2);
    ASSERT_EQ(Wmshost("--create --db=" + db).status, 0);
    TSplitRun info =
        WmshostSplit("--db=" + db + " --dir=" + dir.Path() + " --no-services WmsLinkSF GetInfoText");
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, "info: \n");
    EXPECT_EQ(info.err, "");
    {
        host::TSqliteDatabase client(db);
        client.Execute(
            "insert into G_Stock_StockOut(StockOutID, BillID, theCause) values(5, 'CK-5', '采购退货');"
            "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus) values('CK-5', 'DELIVERED');");
    }
    TSplitRun refused =
        WmshostSplit("--host-reply=" + text::ToUtf8("WMSStockOutCancel=库存不足") + " --db=" + db +
                     " --dir=" + dir.Path() + " WmsLinkHT CheckStockOutAudit 5");
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.out.find(text::ToUtf8("库存不足")), std::string::npos) << refused.out;

    TSplitRun version = WmshostSplit("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    ASSERT_EQ(version.out.rfind("wmshost ", 0), 0u) << version.out;
    const std::string number = version.out.substr(8);
    EXPECT_TRUE(number.size() > 1 && number.back() == '\n' &&
                number.find_first_not_of("0123456789.") == number.size() - 1)
        << version.out;
}

// --create makes a database with no rows: one that holds rows is the client's, refused and left as it was;
// one with no rows (the schema of an older stand-in, an empty file) is brought up to the schema.
TEST(Wmshost, CreateRefusesADatabaseThatHoldsRows) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    EXPECT_EQ(Wmshost("--create --db " + db).status, 0) << "a database with no rows is made again";
    {
        host::TSqliteDatabase client(db);
        client.Execute(
            "insert into G_Cfg_Sys(CfgKey, CfgValue) values('WMSSFURL', 'http://x'), ('A', 'b');"
            "insert into G_Trade_TradeList(TradeID, TradeNo) values(1, 'T1')");
    }
    TSplitRun run = WmshostSplit("--create --db " + db);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "wmshost: --create makes a database with no rows, but " + db +
                           " holds G_Cfg_Sys (2 rows), G_Trade_TradeList (1 row)\n");
    EXPECT_EQ(support::RunCommand("sqlite3 " + db + " 'select count(*) from G_Cfg_Sys'").out, "2\n");

    const std::string empty = dir.Path() + "/empty.db";
    support::WriteFile(empty, "");
    EXPECT_EQ(Wmshost("--create --db " + empty).status, 0);
    EXPECT_EQ(support::RunCommand("sqlite3 " + empty + " 'select count(*) from G_Trade_TradeList'").out,
              "0\n");
}

// A database this user may not write, in a folder the user may write: SQLite opens it read-only without a
// word, so the bill would be posted and its mark lost, and each retry would post it again. It is refused at
// open, naming the file, before anything is read or sent. File modes do not stop root, so under root the
// run is made as the user nobody, for whom the root's file is read-only; any other user is stopped by the
// file's mode.
TEST(Wmshost, ADatabaseItMayNotWriteIsRefusedBeforeAnythingIsSent) {
    support::TempDir dir;
    fake::SfService sf;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    {
        host::TSqliteDatabase client(db);
        client.Execute(
            "insert into G_Cfg_Sys(CfgKey, CfgValue) values('WMSSFURL', '" + sf.Url() +
            "'), ('WMSSFUSERNAME', 'u'), ('WMSSFPASSWORD', 'p'), ('WMSSFWAREHOUSEID', 'W'), "
            "('WMSSFCUSTOMERID', 'C'), ('WMSSFCUSTID', 'OWNER1');"
            "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(4, 'SF');"
            "insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, LogisticID, WareHouseID, SndTo) "
            "values(1, 'T1', 0, 4, 3, '张三');"
            "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) "
            "values('111', 'OWNER1', '茶杯', 11, 1);"
            "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice) "
            "values(1, 1, 11, 1, 2, 12.5)");
    }
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    // The build's own folder may lie where that user cannot reach: the host and the plug-in run from a copy,
    // on Qt's plain offscreen screen rather than the tests' one, whose file lies in the sources.
    const std::string asUser =
        std::string(geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
        "env QT_QPA_PLATFORM=offscreen";
    const std::string bin = dir.Path() + "/bin";
    std::filesystem::create_directory(bin);
    for (const char* file : {"wmshost", "WmsLinkSF.so"})
        std::filesystem::copy_file(support::BinPath(file), bin + "/" + file);

    TSplitRun run = WmshostSplit("--db " + db + " --dir " + dir.Path() + " WmsLinkSF SubmitTrade 1", asUser,
                                 bin + "/wmshost");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("wmshost: Cannot open " + db + ": the database is read-only here"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(sf.Count(), 0u) << "the bill was sent";
    EXPECT_EQ(support::RunCommand("sqlite3 " + db + " 'select bWmsPost from G_Trade_TradeList'").out, "0\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/WMSLog"));
}

// Well-formed ids and lists still reach the plug-in, which keeps its own answer to a bill it does not know.
TEST(Wmshost, WholeNumbersAndCommaListsReachThePlugin) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    for (const std::string& plugin : support::BuiltPlugins()) {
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
    for (const std::string& plugin : support::BuiltPlugins()) {
        SCOPED_TRACE(plugin);
        TSplitRun run = WmshostSplit("--db " + db + " --dir " + dir.Path() + " " + plugin + " ShowSettings",
                                     "env -u XDG_RUNTIME_DIR");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("window: "), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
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
