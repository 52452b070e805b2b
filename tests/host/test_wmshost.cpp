#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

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

TEST(Wmshost, UsageErrorsExitWithTwo) {
    EXPECT_EQ(Wmshost("").status, 2);
    EXPECT_EQ(Wmshost("WmsLinkSF Bogus 1").status, 2);
    EXPECT_EQ(Wmshost("WmsLinkSF SubmitTrade x").status, 2);
}

TEST(Wmshost, ARaisedErrorExitsWithOne) {
    support::TempDir dir;
    // A database without the client's tables: the plug-in's read raises.
    support::TCommandResult run =
        Wmshost("--db " + dir.Path() + "/empty.db --dir " + dir.Path() + " WmsLinkSF SubmitTrade 1");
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
