// What the service pushed into the client's tables, through the real plug-in: the state dialogs of stock
// bills, the audit checks and the delivery with their host commands, and the carrier and waybill of shipped
// orders.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ht/ht_fixture.h"

namespace {

using httest::Box;
using httest::HtBills;
using support::Rows;
using Texts = std::vector<std::string>;

// Runs the plug-in's state calls on a database that already holds the rows the service would have
// pushed, and compares what the user and the client get to see. A case goes through NextCase,
// which applies its SQL and starts the records afresh, then one call on h, then checks on dialogs,
// message boxes and host commands. This class supplies the session text and the SQL for pushed
// headers and lines; HtTradeStates adds orders with carrier and waybill. Expected results rest on
// that order, since setup statements must not count as the plug-in's own.
class HtStates : public HtBills {
protected:
    void SetUp() override {
        HtBills::SetUp();
        // Set after the base SetUp. The comma and the brackets separate arguments in a Fun(...)
        // command, so they travel as marks: "user,shop(7)" becomes the text in kSession.
        h.Session().SessionText = "user,shop(7)";
    }
    // The session text as every host command carries it.
    static constexpr const char* kSession = "user[_DH_]shop[_ZKH_]7[_YKH_]";

    // Makes an SQL literal by doubling single quotes: R'1 becomes 'R''1'. This lets the cases use
    // bill numbers with a quote, which the plug-in's own lookups must cope with too.
    static std::string Quoted(const std::string& value) {
        std::string out = "'";
        for (char c : value) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    // A pushed header and its product lines (skuCode, good, defective).
    std::string Pushed(const std::string& table, const std::string& code, const std::string& state,
                       const Rows& lines = {}) {
        // The table name decides the column prefix: "Asn" gives asnCode and asnStatus in
        // G_Wms_HT_AsnOrder, "Rma" gives rmaCode, and anything else, here "Sales", gives orderCode
        // in G_Wms_HT_SalesOrder.
        const bool asn = table == "Asn", rma = table == "Rma";
        const std::string prefix = asn ? "asn" : rma ? "rma" : "order";
        const std::string header = "G_Wms_HT_" + table + "Order";
        std::string sql = "insert into " + header + "(" + prefix + "Code, " + prefix +
                          "Status, note) values(" + Quoted(code) + ", " + Quoted(state) + ", '按时到货');";
        // Lines are tied to their header by the code alone. A line needs three texts, and the two
        // quantities go in unquoted, so they must be valid SQL numbers.
        for (const auto& line : lines)
            sql += "insert into " + header + "Products(" + prefix +
                   "Code, skuCode, normalQuantity, defectiveQuantity) values(" + Quoted(code) + ", " +
                   Quoted(line[0]) + ", " + line[1] + ", " + line[2] + ");";
        return sql;
    }
};

const Texts kColumns = {"商品SKU编码", "商品名称", "良品数量", "不良品数量"};

// The bill's kind picks both table and caption: a sales return reads the Rma tables, the other
// kinds here read Asn, and two of them share the caption for other receipts. The state is matched
// exactly, so "fulfilled" and the unlisted "RECEIVED" still open the dialog but leave the state
// text empty.
TEST_F(HtStates, TheStockInDialogShowsThePushedStateOfTheBillsKind) {
    const Rows lines = {{"6901234567890", "18", "2"}, {"X-9", "1", "0"}};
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
        // The bill is renumbered to R'1, so an unescaped lookup would break. The row in the other
        // table is closed and has no lines, so reading the wrong table shows up in the rows even
        // where the state is the same.
        NextCase(std::string("update G_Stock_StockIN set BillID='R''1', theCause='") + c.theCause +
                 "' where StockINID=1;" + Pushed(c.table, "R'1", c.state, lines) +
                 Pushed(other, "R'1", "CLOSED"));
        h->QueryStockInStatus(1);
        EXPECT_TRUE(h.App().boxes.empty());
        // An ASSERT, since the checks below index dialogs[0].
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(dialogs[0].values,
                  (Rows{{"入库单号", "R'1"}, {"入库单状态", c.word}, {"备注", "按时到货"}}));
        EXPECT_EQ(dialogs[0].columns, kColumns);
        // A pushed line names its goods by the goods' HT code; one the client does not know has no name.
        EXPECT_EQ(dialogs[0].rows, (Rows{{"6901234567890", " 茶杯 ", "18", "2"}, {"X-9", "", "1", "0"}}));
    }
    // A header without product lines is still a pushed state: the dialog opens with an empty list.
    NextCase(Pushed("Asn", "RK-1", "FULFILLED"));
    h->QueryStockInStatus(1);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].rows.empty());
}

// A sales stock-out is looked up by its order's number, the other kinds by the bill's own number.
// The number found by is also the one the dialog shows, so the sales case expects SO'40 and not
// CK-1.
TEST_F(HtStates, TheStockOutDialogShowsThePushedStateOfTheBillOrItsOrder) {
    const Rows lines = {{"6902", "1", "0"}};
    // Uses "insert or replace" so that order 40 can be set up whether or not a row with that id is
    // there already.
    const std::string order =
        "insert or replace into G_Trade_TradeList(TradeID, TradeNo) values(40, 'SO''40');";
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

// A known bill without a usable row gives one message and no dialog; an unknown id gives neither.
// There is no falling back: a return does not use a row in the Asn table, and a sales stock-out
// without an order does not use the row stored under its own number CK-1.
TEST_F(HtStates, WithoutAPushedRowTheQueriesTellTheUserToWait) {
    const std::string stockIn = "百世WMS系统没有推送给Zembrin补/退货单状态信息记录,请稍候再试!";
    const std::string stockOut = "百世WMS系统没有推送给Zembrin出库单状态信息记录,请稍候再试!";
    struct Case {
        const char* name;
        std::string change;
        // Chooses the query to call, and with it the table that id refers to: id 1 is a stock-in
        // bill when true and a stock-out bill when false.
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

// The audit goes through gates in order. An unknown bill fails silently and stock-taking passes at
// once. Other kinds need exactly "FULFILLED" in the table of their kind before the client is
// asked, and the result then depends on the client's answer: "1" is success, while any other text,
// even an empty one, is shown as it is and fails the audit.
TEST_F(HtStates, TheStockInAuditBooksAReceivedBillThroughTheClient) {
    const std::string refusal = "百世汇通WMS系统该入库单可能还不是已收货状态,不能审核!";
    // The command carries the bill's id, not its number, so a quote in the number does not reach
    // it.
    const std::string command = std::string("Fun(WMSStockInCancel,1,") + kSession + ")";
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
        // The reply is prepared even for cases that must not ask the client. If one did ask, the
        // extra command would show in the comparison of host commands below.
        h.Db().HostCommands().SetReply("WMSStockInCancel", c.reply);
        EXPECT_EQ(h->CheckStockInAudit(c.id), c.result);
        // The whole list is compared, so order and count matter: without a pushed row the user
        // first reads that the record is missing and then the refusal, while a row in the wrong
        // state gives the refusal alone.
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(HostCommandTexts(), c.commands);
    }
}

// Same gates as for stock-in, but the state that opens the way is "DELIVERED"; a weighed parcel is
// still refused. The client's "1" is again the one answer here that gives success.
TEST_F(HtStates, TheStockOutAuditBooksADeliveredBillThroughTheClient) {
    const std::string refusal = "百世汇通WMS系统中出库单可能还未出库,不能审核";
    const std::string command = std::string("Fun(WMSStockOutCancel,77,") + kSession + ")";
    // The update has no where clause, so it changes whichever stock-out rows exist. An id of 77
    // instead of 1 shows that the command takes the id it was called with, and the quote in CK'77
    // tests the lookup by number.
    const std::string bill77 = "update G_Stock_StockOut set StockOutID=77, BillID='CK''77';";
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
        h.Db().HostCommands().SetReply("WMSStockOutCancel", c.reply);
        EXPECT_EQ(h->CheckStockOutAudit(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(HostCommandTexts(), c.commands);
    }
    // A sales stock-out passes at once: no pushed state is read, no command sent.
    NextCase("update G_Stock_StockOut set theCause='销售出库'");
    EXPECT_TRUE(h->CheckStockOutAudit(1));
    // Finding no statement on the pushed table shows that the kind is decided before any state is
    // looked up, not that a missing state was forgiven.
    EXPECT_EQ(StatementsWith("G_Wms_HT_SalesOrder"), 0);
    EXPECT_TRUE(HostCommandTexts().empty());
}

// Gives the order tests a fixed starting point, so that a change of carrier or waybill, or its
// absence, can be read off as one short text per order.
class HtTradeStates : public HtStates {
protected:
    // Orders 1 to 6, carrier 5 and waybill "OLD" each; carrier 6 is HT's "YTO".
    void SetUpOrders(const std::string& pushed) {
        // The order of the statements matters: old orders, pushed rows and the mapping of carrier
        // 6 are removed first so that the inserts meet no leftovers, and the case's own rows come
        // last, as the delete would otherwise wipe them.
        NextCase(
            "delete from G_Trade_TradeList; delete from G_Wms_HT_SalesOrder;"
            "delete from G_Wms_HT_LogisticInfo where LogisticID=6;"
            "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(6, 'YTO');"
            "insert into G_Trade_TradeList(TradeID, TradeNo, LogisticID, PostID) values"
            " (1, 'T1', 5, 'OLD'), (2, 'T2', 5, 'OLD'), (3, 'T''3', 5, 'OLD'), (4, 'T4', 5, 'OLD'),"
            " (5, 'T5', 5, 'OLD'), (6, 'T6', 5, 'OLD');" +
            pushed);
    }
    // Joins carrier and waybill, so an untouched order reads "5/OLD" and one moved to carrier 6
    // with waybill YT001 reads "6/YT001".
    std::string Shipment(int id) {
        return h.Scalar("select LogisticID || '/' || PostID from G_Trade_TradeList where TradeID=" +
                        std::to_string(id));
    }
    static std::string Shipped(const std::string& code, const std::string& state, const std::string& carrier,
                               const char* waybill) {
        // A null pointer stores SQL NULL and "" stores an empty text. The two are kept apart
        // because delivery treats NULL like a missing row but accepts the empty waybill.
        return "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus, logisticsProviderCode, "
               "shippingOrderNo) "
               "values(" +
               Quoted(code) + ", " + Quoted(state) + ", " + Quoted(carrier) + ", " +
               (waybill ? Quoted(waybill) : std::string("NULL")) + ");";
    }
};

// The six orders cover the mixes of known or unknown carrier and filled or empty waybill, plus T5
// with no row and T6 with a state in the wrong case. Carrier and waybill are decided separately,
// so one can change without the other.
TEST_F(HtTradeStates, TheBatchWritesCarrierAndWaybillOfShippedOrders) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001") + Shipped("T2", "DELIVERED", "ZTO", "ZT002") +
                Shipped("T'3", "DELIVERED", "YTO", "") + Shipped("T4", "DELIVERED", "ZTO", "") +
                Shipped("T6", "delivered", "YTO", "YT006"));
    h->QueryTradeStatus("1,2,3,4,5,6,99");
    EXPECT_EQ(Shipment(1), "6/YT001");
    // An unmapped carrier keeps the order's carrier; an empty waybill keeps the stored one.
    EXPECT_EQ(Shipment(2), "5/ZT002");
    // YTO maps to carrier 6, but the pushed waybill is empty, so just the carrier half changes.
    EXPECT_EQ(Shipment(3), "6/OLD");
    // ZTO has no mapping and the waybill is empty, so both halves stay.
    EXPECT_EQ(Shipment(4), "5/OLD");
    EXPECT_EQ(Shipment(5), "5/OLD");
    // T6 has a row, but "delivered" is not "DELIVERED": it is neither written nor reported.
    EXPECT_EQ(Shipment(6), "5/OLD");
    // Only the order without any pushed row is told of; an id without order is skipped.
    EXPECT_EQ(h.BoxTexts(), Texts{Box("订单号:T5暂无WMS发货状态记录,需要百世WMS系统推送数据")});
    EXPECT_TRUE(HostCommandTexts().empty());
}

// The batch reads its orders with their pushed states in one statement and each carrier code once; what
// is left for each order is its write.
TEST_F(HtTradeStates, TheBatchRunsOneReadAndAWriteForEachShippedOrder) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001") + Shipped("T2", "DELIVERED", "ZTO", "ZT002") +
                Shipped("T'3", "DELIVERED", "YTO", "YT003") + Shipped("T4", "DELIVERED", "YTO", "YT004") +
                Shipped("T6", "ACCEPT", "YTO", "YT006"));
    // The log already holds the setup statements. Its length serves as an offset, so that the copy
    // below starts with the batch's first statement.
    const size_t before = h.Db().Statements().size();
    h->QueryTradeStatus("1,2,3,4,5,6");
    std::vector<std::string> ran(h.Db().Statements().begin() + before, h.Db().Statements().end());
    // One read, two carrier lookups and four writes make 7. T1, T'3 and T4 share YTO, so a lookup
    // per order would give four lookups and 9 statements.
    ASSERT_EQ(ran.size(), 7u);  // the orders, the carriers YTO and ZTO, the four shipped orders' writes
    // Two statements name the mapping table, one per distinct code. ZTO counts as well, although
    // it finds nothing.
    EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                            [](const std::string& sql) {
                                return sql.find("G_Wms_HT_LogisticInfo") != std::string::npos;
                            }),
              2);
    EXPECT_EQ(Shipment(1), "6/YT001");
    EXPECT_EQ(Shipment(2), "5/ZT002");
    EXPECT_EQ(Shipment(3), "6/YT003");
    EXPECT_EQ(Shipment(4), "6/YT004");
    EXPECT_EQ(Shipment(5), "5/OLD");
    EXPECT_EQ(Shipment(6), "5/OLD");
    EXPECT_EQ(h.BoxTexts(), Texts{Box("订单号:T5暂无WMS发货状态记录,需要百世WMS系统推送数据")});
}

// The list must be digits parted by single commas, and one bad part rejects all of it: "1,,2" does
// not run for 1 and 2. Spaces, signs and SQL text are refused before a statement on the orders is
// run.
TEST_F(HtTradeStates, TheBatchTakesOnlyAListOfIds) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001"));
    for (const char* list :
         {"", "1,", ",1", "1,,2", "1 ,2", "1) or (1=1", "-1", "1;delete from G_Trade_TradeList"}) {
        SCOPED_TRACE(list);
        h->QueryTradeStatus(list);
        EXPECT_EQ(StatementsWith("G_Trade_TradeList"), 0);
    }
    // Order 1 has a shipped row waiting, so it would read "6/YT001" had any of the lists been let
    // through.
    EXPECT_EQ(Shipment(1), "5/OLD");
}

// Delivery needs a row whose waybill is not NULL, then the exact state "DELIVERED", then the
// client's "1". A missing order or row is reported, a row in another state fails without a
// message, and a refusal is shown in the client's own words.
TEST_F(HtTradeStates, DeliveryBooksAShippedOrderThroughTheClient) {
    const std::string command = std::string("Fun(WMSTradeOutCancel,3,") + kSession + ")";
    struct Case {
        const char* name;
        std::string pushed;
        int id;
        const char* reply;
        bool result;
        Texts boxes;
        Texts commands;
    } cases[] = {
        {"missing order", "", 99, "1", false, {Box("订单号:99不存在, 发货失败")}, {}},
        {"no pushed row",
         "",
         3,
         "1",
         false,
         {Box("订单号:T'3暂无WMS发货状态记录,需百世WMS系统推送数据, 发货失败")},
         {}},
        {"pushed without waybill",
         Shipped("T'3", "DELIVERED", "YTO", nullptr),
         3,
         "1",
         false,
         {Box("订单号:T'3暂无WMS发货状态记录,需百世WMS系统推送数据, 发货失败")},
         {}},
        {"not yet shipped", Shipped("T'3", "WMS_PICK", "YTO", "Y3"), 3, "1", false, {}, {}},
        {"state in lower case", Shipped("T'3", "delivered", "YTO", "Y3"), 3, "1", false, {}, {}},
        {"shipped", Shipped("T'3", "DELIVERED", "YTO", "Y3"), 3, "1", true, {}, {command}},
        {"shipped with an empty waybill",
         Shipped("T'3", "DELIVERED", "YTO", ""),
         3,
         "1",
         true,
         {},
         {command}},
        {"the client refuses",
         Shipped("T'3", "DELIVERED", "YTO", "Y3"),
         3,
         "订单已发货",
         false,
         {Box("订单已发货")},
         {command}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpOrders(c.pushed);
        h.Db().HostCommands().SetReply("WMSTradeOutCancel", c.reply);
        // The case for id 99 is told of by id, since there is no order number to name; the others
        // are named by number, T'3.
        EXPECT_EQ(h->DeliverTrade(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(HostCommandTexts(), c.commands);
        // Delivery writes nothing itself.
        EXPECT_EQ(Shipment(3), "5/OLD");
    }
}

TEST_F(HtTradeStates, TrackingDoesNothing) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001"));
    h->TrackTradeStatus(1);
    // The count kept from the end of the setup must be unchanged, so the call runs no SQL at all,
    // not even a read, although order 1 has a shipped row it could use.
    EXPECT_EQ(h.Db().Statements().size(), statements);
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_TRUE(HostCommandTexts().empty());
}

}  // namespace
