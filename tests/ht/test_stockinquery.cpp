// The stock-in bills' states the service pushed, through the real plug-in: the state dialog of the bill's
// kind and the audit check that books a received bill through the client.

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

// Tests of what is done with states already pushed. Pushed gives the SQL that stores such a state,
// in the Asn table for arrivals or the Rma table for returns, and NextCase runs it.
// QueryStockInStatus then shows the state in a dialog, and CheckStockInAudit decides by it whether
// to send the client its booking command.
class HtStockInQuery : public HtStates {};

TEST_F(HtStockInQuery, TheStockInDialogShowsThePushedStateOfTheBillsKind) {
    // Each line holds a goods code and two quantities. The first code belongs to a goods the
    // client knows, X-9 does not, so both ways of filling the name column are seen.
    const Rows lines = {{"6901234567890", "18", "2"}, {"X-9", "1", "0"}};
    // theCause picks the table and the caption, the state picks the word. States are matched with
    // their case: "fulfilled" gets an empty word, as does RECEIVED, which is not among the known
    // states. The dialog opens all the same.
    struct Case {
        const char* theCause;
        const char* table;
        const char* caption;
        const char* state;
        const char* word;
    } cases[] = {
        {"采购入库", "Asn", "采购入库查询", "FULFILLED", "已收货"},
        {"退货入库", "Rma", "退货入库查询", "CANCELEDFAIL", "取消失败"},
        {"调拨入库", "Asn", "调拨入库查询", "WMS_ACCEPT", "已接单"},
        {"库存盘点", "Asn", "其它入库查询", "WMS_REJECT", "接单失败"},
        {"采购入库冲销", "Asn", "其它入库查询", "CLOSED", "已关闭"},
        {"采购入库", "Asn", "采购入库查询", "CANCELED", "取消成功"},
        {"采购入库", "Asn", "采购入库查询", "fulfilled", ""},
        {"采购入库", "Asn", "采购入库查询", "RECEIVED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theCause) + " " + c.state);
        // The other table holds a row for the same bill that must not be shown.
        const std::string other = std::string(c.table) == "Asn" ? "Rma" : "Asn";
        // The quote in R'1 is doubled in the update but given plain to Pushed. The bill's state is
        // found only if the number is quoted properly when the plug-in looks it up. The row in the
        // other table has no lines, so a mix-up of the tables shows even in the CLOSED case, where
        // the word would be the same.
        NextCase(std::string("update G_Stock_StockIN set BillID='R''1', theCause='") + c.theCause +
                 "' where StockINID=1;" + Pushed(c.table, "R'1", c.state, lines) +
                 Pushed(other, "R'1", "CLOSED"));
        h->QueryStockInStatus(1);
        EXPECT_TRUE(h.App().boxes.empty());
        // ASSERT, because the checks below read dialogs[0], which does not exist in an empty list.
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(dialogs[0].values,
                  (Rows{{"入库单号", "R'1"}, {"入库单状态", c.word}, {"备注", "按时到货"}}));
        EXPECT_EQ(dialogs[0].columns, kColumns);
        // A pushed line names its goods by the goods' HT code; one the client does not know has no name.
        EXPECT_EQ(dialogs[0].rows, (Rows{{"6901234567890", " 茶杯 ", "18", "2"}, {"X-9", "", "1", "0"}}));
    }
    // A state pushed without lines still opens the dialog, with an empty table.
    NextCase(Pushed("Asn", "RK-1", "FULFILLED"));
    h->QueryStockInStatus(1);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].rows.empty());
}

TEST_F(HtStockInQuery, TheStockInAuditBooksAReceivedBillThroughTheClient) {
    const std::string refusal = "百世汇通WMS系统该入库单可能还不是已收货状态,不能审核!";
    // The command names the bill by its StockINID, here 1, not by its number RK-1.
    const std::string command = std::string("Fun(WMSStockInCancel,1,") + kSession + ")";
    // Stock-taking passes with no state and no command. Other bills need exactly FULFILLED in the
    // table of their kind, and then the reply "1" from the client; any other reply is shown as it
    // is, so an empty reply gives an empty box. A bill without a state gets two boxes, first the
    // missing record and then the general refusal; one with another state gets only the second.
    struct Case {
        const char* name;
        std::string change;
        int id;
        const char* reply;  // the client's answer to its command
        bool result;
        Texts boxes;
        Texts commands;
    } cases[] = {
        {"missing bill", "", 99, "1", false, {}, {}},
        {"stock-taking passes without a pushed state",
         "update G_Stock_StockIN set theCause='库存盘点'",
         1,
         "1",
         true,
         {},
         {}},
        {"received", Pushed("Asn", "RK-1", "FULFILLED"), 1, "1", true, {}, {command}},
        {"received with a quote in its number",
         "update G_Stock_StockIN set BillID='RK''1';" + Pushed("Asn", "RK'1", "FULFILLED"),
         1,
         "1",
         true,
         {},
         {command}},
        {"no pushed state",
         "",
         1,
         "1",
         false,
         {Box("入库单号:RK-1暂无百世WMS补/退货单状态记录,需百世WMS系统推送数据"), Box(refusal)},
         {}},
        {"not yet received", Pushed("Asn", "RK-1", "WMS_ACCEPT"), 1, "1", false, {Box(refusal)}, {}},
        {"state in lower case", Pushed("Asn", "RK-1", "fulfilled"), 1, "1", false, {Box(refusal)}, {}},
        // The bill was pushed received: the client's refusal is the only word.
        {"the client refuses",
         Pushed("Asn", "RK-1", "FULFILLED"),
         1,
         "该单据已审核",
         false,
         {Box("该单据已审核")},
         {command}},
        {"the client answers nothing",
         Pushed("Asn", "RK-1", "FULFILLED"),
         1,
         "",
         false,
         {Box("")},
         {command}},
        {"a return is received in the return table",
         Pushed("Rma", "TH-2", "FULFILLED") + Pushed("Asn", "TH-2", "WMS_ACCEPT"),
         2,
         "1",
         true,
         {},
         {std::string("Fun(WMSStockInCancel,2,") + kSession + ")"}},
        {"a return's state in the arrival table does not count",
         Pushed("Asn", "TH-2", "FULFILLED"),
         2,
         "1",
         false,
         {Box("入库单号:TH-2暂无百世WMS补/退货单状态记录,需百世WMS系统推送数据"), Box(refusal)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        // The reply is set for every case, also where no command is expected. A command sent by
        // mistake would be answered and then appear in the list compared below.
        h.Db().HostCommands().SetReply("WMSStockInCancel", c.reply);
        EXPECT_EQ(h->CheckStockInAudit(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // The list must hold one command for a received bill, even if the client refuses it, and
        // none where the pushed state already stops the audit.
        EXPECT_EQ(HostCommandTexts(), c.commands);
    }
}

}  // namespace
