// The stock-out bills' states the service pushed, through the real plug-in: the state dialog of the bill or
// its order, the word to wait where nothing was pushed (for the stock-in query too), and the audit check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ht/ht_query_fixture.h"

namespace {

using httest::Box;
using httest::HtStates;
using httest::kColumns;
using support::Rows;
using Texts = std::vector<std::string>;

// Runs the plug-in's stock-out state query and audit check, and the stock-in query where no state
// was pushed, and compares the dialogs, message boxes and host commands they cause. NextCase runs
// a row's SQL ahead of its call, so a row has to carry the changes it depends on. The kind of bill
// decides whether the bill's own number or its order's number is looked up among the pushed rows,
// and several rows give the other number a state to catch a mix-up.
class HtStockOutQuery : public HtStates {};

TEST_F(HtStockOutQuery, TheStockOutDialogShowsThePushedStateOfTheBillOrItsOrder) {
    const Rows lines = {{"6902", "1", "0"}};
    // The doubled quote stores the number SO'40, so a query that pasted it unescaped into SQL
    // would fail. The bill reaches this order through OperationID=40.
    const std::string order =
        "insert or replace into G_Trade_TradeList(TradeID, TradeNo) values(40, 'SO''40');";
    // The state codes match exactly: "DELIVERED" gives 已发货, while "Delivered" still opens the
    // dialog but with an empty word.
    struct Case {
        const char* theCause;
        std::string pushedCode;
        const char* caption;
        const char* state;
        const char* word;
    } cases[] = {
        {"采购退货", "CK-1", "采购退货查询", "DELIVERED", "已发货"},
        {"调拨出库", "CK-1", "其它出库查询", "WMS_PRINT", "已打印"},
        {"销售出库", "SO'40", "销售出库查询", "WMS_WEIGH", "已称重"},
        {"采购退货", "CK-1", "采购退货查询", "EXCEPTION", "发货异常"},
        {"采购退货", "CK-1", "采购退货查询", "Delivered", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        // The bill's number and its order's number both have a pushed row: the kind decides which is shown.
        NextCase(order + "update G_Stock_StockOut set OperationID=40, theCause='" + c.theCause + "';" +
                 Pushed("Sales", c.pushedCode, c.state, lines) +
                 Pushed("Sales", c.pushedCode == "CK-1" ? "SO'40" : "CK-1", "CLOSED"));
        // For CK-1 the bill's number holds the state and the line, and SO'40 a bare CLOSED; for
        // 销售出库 the two swap. Reading the wrong number would thus show in the number, the word and
        // the goods.
        h->QueryStockOutStatus(1);
        EXPECT_TRUE(h.App().boxes.empty());
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(dialogs[0].values,
                  (Rows{{"出库单号", c.pushedCode}, {"出库单状态", c.word}, {"备注", "按时到货"}}));
        EXPECT_EQ(dialogs[0].columns, kColumns);
        EXPECT_EQ(dialogs[0].rows, (Rows{{"6902", "茶壶", "1", "0"}}));
    }
}

TEST_F(HtStockOutQuery, WithoutAPushedRowTheQueriesTellTheUserToWait) {
    const std::string stockIn = "百世WMS系统没有推送给Zembrin补/退货单状态信息记录,请稍候再试!";
    const std::string stockOut = "百世WMS系统没有推送给Zembrin出库单状态信息记录,请稍候再试!";
    // A missing bill ends with no box at all, an existing one without a usable state with one box.
    // The row without OperationID has a state pushed under CK-1, yet the user is told to wait: a
    // sales stock-out does not fall back to its own number.
    struct Case {
        const char* name;
        std::string change;
        bool stockInBill;
        int id;
        Texts boxes;
    } cases[] = {
        {"purchase receipt", "", true, 1, {Box(stockIn)}},
        {"sales return: its state is in the return table only",
         Pushed("Asn", "TH-2", "FULFILLED"),
         true,
         2,
         {Box(stockIn)}},
        {"missing stock-in bill", "", true, 99, {}},
        {"purchase return", "", false, 1, {Box(stockOut)}},
        {"sales stock-out whose order has no row",
         "update G_Stock_StockOut set theCause='销售出库', OperationID=41",
         false,
         1,
         {Box(stockOut)}},
        {"sales stock-out without OperationID",
         "update G_Stock_StockOut set theCause='销售出库', OperationID=NULL;" +
             Pushed("Sales", "CK-1", "CLOSED"),
         false,
         1,
         {Box(stockOut)}},
        {"missing stock-out bill", "", false, 99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        if (c.stockInBill)
            h->QueryStockInStatus(c.id);
        else
            h->QueryStockOutStatus(c.id);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(dialogs.empty());
    }
}

TEST_F(HtStockOutQuery, TheStockOutAuditBooksADeliveredBillThroughTheClient) {
    const std::string refusal = "百世汇通WMS系统中出库单可能还未出库,不能审核";
    const std::string command = std::string("Fun(WMSStockOutCancel,77,") + kSession + ")";
    const std::string bill77 = "update G_Stock_StockOut set StockOutID=77, BillID='CK''77';";
    // The result is true for a delivered bill that the client answers with "1". Another reply
    // becomes the box text as it stands, even an empty one. Without a pushed state two boxes come,
    // the hint first and then the refusal.
    struct Case {
        const char* name;
        std::string change;
        int id;
        const char* reply;
        bool result;
        Texts boxes;
        Texts commands;
    } cases[] = {
        {"missing bill", "", 99, "1", false, {}, {}},
        {"delivered", bill77 + Pushed("Sales", "CK'77", "DELIVERED"), 77, "1", true, {}, {command}},
        {"weighed, not yet delivered",
         bill77 + Pushed("Sales", "CK'77", "WMS_WEIGH"),
         77,
         "1",
         false,
         {Box(refusal)},
         {}},
        {"no pushed state",
         bill77,
         77,
         "1",
         false,
         {Box("出库单号:CK'77暂无百世WMS出库单状态记录,需百世WMS系统推送数据"), Box(refusal)},
         {}},
        // The bill was pushed delivered: the client's refusal is the only word.
        {"the client refuses",
         bill77 + Pushed("Sales", "CK'77", "DELIVERED"),
         77,
         "库存不足",
         false,
         {Box("库存不足")},
         {command}},
        {"the client answers nothing",
         bill77 + Pushed("Sales", "CK'77", "DELIVERED"),
         77,
         "",
         false,
         {Box("")},
         {command}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        // The reply is also set for rows that must not reach the client: their empty command list
        // shows that the check stopped before asking.
        h.Db().HostCommands().SetReply("WMSStockOutCancel", c.reply);
        EXPECT_EQ(h->CheckStockOutAudit(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(HostCommandTexts(), c.commands);
    }
    // A sales stock-out passes at once: no pushed state is read, no command sent.
    NextCase("update G_Stock_StockOut set theCause='销售出库'");
    EXPECT_TRUE(h->CheckStockOutAudit(1));
    EXPECT_EQ(StatementsWith("G_Wms_HT_SalesOrder"), 0);
    EXPECT_TRUE(HostCommandTexts().empty());
}

}  // namespace
