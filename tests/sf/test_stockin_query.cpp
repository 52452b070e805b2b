// Stock-in bills at the SF warehouse: QueryStockInStatus and CheckStockInAudit against the fake SF service.

#include <gtest/gtest.h>

#include "sf_query_fixture.h"

namespace sftest {
namespace {

using fake::Fields;
using fake::StockInItem;
using fake::StockOrderInfo;

// Drives QueryStockInStatus and CheckStockInAudit from a database bill to what the user sees. A
// test adds the bill with AddStockIn, queues the service's reply with sf.Push, makes the call
// through h, and then checks the request kept by sf, the recorded dialogs, the message boxes and
// the writes. SetUp maps warehouse 3 to SZ01, so a bill of warehouse 3 gets as far as the service;
// a test that needs another warehouse mapped must do so itself. The reply has to be queued before
// the call that consumes it.
class SfStockInQuery : public SfQueryTest {
protected:
    void SetUp() override {
        SfQueryTest::SetUp();
        MapWarehouse(3, "SZ01");
    }
};

// Expected when the audit asked the service and did not get both flag 1 and STATUS 10 back.
const std::string kNotReceived = "顺丰WMS系统中入库单还未收货";

TEST_F(SfStockInQuery, ShowsTheStateAndLinesOfTheBill) {
    AddStockIn(1, "采购入库", 3);
    // StockInItem takes the expected quantity before the received one, so "6", "5" comes out as
    // "5", "6" in the dialog row. The second item is spelled out field by field to leave its
    // received quantity out.
    sf.Push(
        fake::SfStatus({StockOrderInfo("R1", "10", "W100",
                                       {StockInItem("110", "红茶", "6", "5"),
                                        {{"SKU", "120"}, {"DESCR_C", "绿茶"}, {"EXPECTEDQTY_EACH", "2"}}})}));
    h->QueryStockInStatus(1);

    // The request names the bill by its number R1, not by its key 1, and the warehouse by its
    // mapped code SZ01, not by the 3 stored in the bill.
    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "queryStatus");
    EXPECT_EQ(r.stdNo, "QUERY");
    EXPECT_STREQ(r.Root().name(), "queryData");
    EXPECT_STREQ(r.Header().name(), "ordernos");
    EXPECT_EQ(r.HeaderFields(),
              (Fields{{"ORDERNO", "R1"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));

    EXPECT_TRUE(h.App().boxes.empty());
    // An ASSERT, because dialogs[0] below must not be read when no dialog was shown.
    ASSERT_EQ(dialogs.size(), 1u);
    const ShownDialog& d = dialogs[0];
    EXPECT_EQ(d.caption, "采购入库查询");
    EXPECT_EQ(d.values, (Rows{{"WMS入库单号", "W100"}, {"Zembrin入库单号", "R1"}, {"入库单状态", "已收货"}}));
    EXPECT_EQ(d.columns, (std::vector<std::string>{"商品编码", "商品名称", "实际验收数量", "预期数量"}));
    // Received before expected; a missing received quantity reads "0".
    EXPECT_EQ(d.rows, (Rows{{"110", "红茶", "5", "6"}, {"120", "绿茶", "0", "2"}}));
}

// The kind is compared as a whole string: "采购入库" gives 104Q, but with one trailing blank it falls
// into the group of other kinds with 105QTQ, like transfers and stock counts. Query and audit must
// pick the same message id for a bill.
TEST_F(SfStockInQuery, KindChoosesMessageIdAndCaption) {
    struct Case {
        const char* theCause;
        const char* messageId;
        const char* caption;
    };
    const Case cases[] = {
        {"采购入库", "104Q", "采购入库查询"},    {"退货入库", "106REQ", "退货入库查询"},
        {"调拨入库", "105QTQ", "其它入库查询"},  {"库存盘点", "105QTQ", "其它入库查询"},
        {"采购入库 ", "105QTQ", "其它入库查询"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        AddStockIn(++id, c.theCause, 3);
        // Starts the counting anew, so that dialogs and Sent() below speak of this case alone. No
        // reply is queued; the fake's default answer is enough to bring up the dialog.
        NextCase();
        h->QueryStockInStatus(id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(sf.Last().messageId, c.messageId);
        EXPECT_EQ(fake::ChildText(sf.Last().Header(), "ORDERNO"), "R" + text::IntToStr(id));
        if (std::string(c.theCause) == "库存盘点") continue;  // the audit does not ask about a stock count
        h->CheckStockInAudit(id);
        // Two requests, the query's and the audit's. Without this check, Last() could still be the
        // query's request, which carries the same message id, and the lines below would pass
        // without an audit request.
        EXPECT_EQ(Sent(), 2u);
        EXPECT_EQ(sf.Last().messageId, c.messageId);
        EXPECT_EQ(sf.Last().HeaderFields(), (Fields{{"ORDERNO", "R" + text::IntToStr(id)},
                                                    {"WAREHOUSEID", "SZ01"},
                                                    {"CUSTOMERID", kCargoOwner}}));
    }
}

// An empty bill number drops the ORDERNO element altogether instead of sending it empty; the
// stock-out query sends it empty.
TEST_F(SfStockInQuery, BillWithoutNumberIsAskedForWithoutOrderNo) {
    AddStockIn(1, "采购入库", 3);
    h.Exec("update G_Stock_StockIN set BillID='' where StockINID=1");
    h->QueryStockInStatus(1);
    EXPECT_EQ(sf.Last().HeaderFields(), (Fields{{"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));
}

// "00" and "10" have words of their own and must match exactly; whatever else comes, even an empty
// or absent STATUS, reads as 已取消. So "10 " with its blank is not taken for 10, nor "0" for 00.
TEST_F(SfStockInQuery, StateWords) {
    struct Case {
        const char* name;
        std::vector<fake::OrderInfo> reply;
        const char* word;
    };
    const std::vector<Case> cases = {
        {"00", {StockOrderInfo("R1", "00", "W1")}, "未收货"},
        {"10", {StockOrderInfo("R1", "10", "W1")}, "已收货"},
        {"88", {StockOrderInfo("R1", "88", "W1")}, "已取消"},
        {"20", {StockOrderInfo("R1", "20", "W1")}, "已取消"},
        {"empty", {StockOrderInfo("R1", "", "W1")}, "已取消"},
        {"10 with a blank", {StockOrderInfo("R1", "10 ", "W1")}, "已取消"},
        {"0", {StockOrderInfo("R1", "0", "W1")}, "已取消"},
        {"missing", {{{{"ORDERNO", "R1"}, {"WMSNO", "W1"}}, std::nullopt}}, "已取消"},
    };
    // One bill serves all the cases, since a query does not change it and the state comes from the
    // reply alone.
    AddStockIn(1, "采购入库", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        sf.Push(fake::SfStatus(c.reply));
        h->QueryStockInStatus(1);
        ASSERT_EQ(dialogs.size(), 1u);
        // Values keeps the texts without their labels: WMS number, bill number, state word.
        EXPECT_EQ(Values(dialogs[0]), (std::vector<std::string>{"W1", "R1", c.word}));
    }
}

// The dialog is filled while walking ordernos, orderinfo, items and item in document order. An
// item lacking its code, description or expected quantity stops the whole walk, yet what was
// gathered before it is still shown.
TEST_F(SfStockInQuery, WalkOfTheReply) {
    const Fields a = StockInItem("A", "甲", "1", "1");
    const Fields b = StockInItem("B", "乙", "2", "0");
    // Takes the item by value, so a and b stay complete for the cases that use them whole.
    auto without = [](Fields item, const std::string& name) {
        std::erase_if(item, [&](const auto& field) { return field.first == name; });
        return item;
    };
    struct Case {
        const char* name;
        fake::Answer reply;
        std::vector<std::string> values;
        Rows rows;
    };
    // In the first case the complete b after the broken one is not listed, which shows that the
    // walk stops rather than skips. In the third, R2, W2 and STATUS 10 stand after the break, so
    // the dialog keeps R1, W1 and 未收货. In the fourth, the second orderinfo brings just a STATUS:
    // the state moves from 00 to 10 while W1 and R1 stay.
    const std::vector<Case> cases = {
        {"an item without goods code ends the walk",
         fake::SfStatus({StockOrderInfo("R1", "10", "W1", {a, without(b, "SKU"), b})}),
         {"W1", "R1", "已收货"},
         {{"A", "甲", "1", "1"}}},
        {"so does one without description",
         fake::SfStatus({StockOrderInfo("R1", "10", "W1", {a, without(b, "DESCR_C")})}),
         {"W1", "R1", "已收货"},
         {{"A", "甲", "1", "1"}}},
        {"and one without expected quantity, also for the orderinfo after it",
         fake::SfStatus({StockOrderInfo("R1", "00", "W1", {without(a, "EXPECTEDQTY_EACH")}),
                         StockOrderInfo("R2", "10", "W2", {b})}),
         {"W1", "R1", "未收货"},
         {}},
        {"two orderinfo: the later texts win where given, the items of both are listed",
         fake::SfStatus(
             {StockOrderInfo("R1", "00", "W1", {a}), {{{"STATUS", "10"}}, std::vector<Fields>{b}}}),
         {"W1", "R1", "已收货"},
         {{"A", "甲", "1", "1"}, {"B", "乙", "0", "2"}}},
        {"an orderinfo without items",
         fake::SfStatus({StockOrderInfo("R1", "10", "W1")}),
         {"W1", "R1", "已收货"},
         {}},
        {"other elements beside the items are passed over",
         fake::SfXml("<returnFlag>1</returnFlag><note/><ordernos><other/><orderinfo><WMSNO>W1</WMSNO><items>"
                     "<other/><item>" +
                     fake::XmlElements(a) + "</item></items></orderinfo></ordernos>"),
         {"W1", "", "已取消"},
         {{"A", "甲", "1", "1"}}},
        {"no ordernos", fake::SfSuccess(), {"", "", "已取消"}, {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddStockIn(++id, "采购入库", 3);
        NextCase();
        sf.Push(c.reply);
        h->QueryStockInStatus(id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(Values(dialogs[0]), c.values);
        EXPECT_EQ(dialogs[0].rows, c.rows);
        // A walk cut short is not reported to the user; the dialog simply has fewer rows.
        EXPECT_TRUE(h.App().boxes.empty());
    }
}

// Each query starts from nothing: a reply that leaves a value out shows it empty, not the last bill's.
TEST_F(SfStockInQuery, NothingOfTheLastBillLeaksIntoTheNext) {
    AddStockIn(1, "采购入库", 3);
    AddStockIn(2, "采购入库", 3);
    // Replies are handed out in the order they were pushed: W1 answers the first query, W2 the
    // second. The second leaves out ORDERNO, STATUS and the items, the very values the first one
    // filled.
    sf.Push(fake::SfStatus({StockOrderInfo("R1", "10", "W1", {StockInItem("A", "甲", "1", "1")})}));
    sf.Push(fake::SfStatus({{{{"WMSNO", "W2"}}, std::nullopt}}));
    h->QueryStockInStatus(1);
    h->QueryStockInStatus(2);
    // NextCase is not called between the queries, so both dialogs are kept and the second is at
    // index 1.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(Values(dialogs[1]), (std::vector<std::string>{"W2", "", "已取消"}));
    EXPECT_TRUE(dialogs[1].rows.empty());
}

// The first three cases stop before sending, the others after one request. In none of them may a
// dialog open, as it would show a state the service did not confirm.
TEST_F(SfStockInQuery, NoDialogWhenTheQueryFails) {
    // The mapping row exists but holds no code; the query must treat it like a missing row and
    // show the same box.
    MapWarehouse(5, "");
    AddStockIn(1, "采购入库", 3);
    AddStockIn(2, "采购入库", 4);  // no mapping row
    AddStockIn(3, "采购入库", 5);  // a mapping row without code
    struct Case {
        const char* name;
        int id;
        std::optional<fake::Answer> reply;  // none: nothing may be sent
        Boxes boxes;
    };
    // The flag outranks the state: with flag "0", STATUS 10 is still a failure, and its box has
    // blanks for code and description because the reply carries neither. An unknown bill and a
    // reply that is not XML end without a box.
    const std::vector<Case> cases = {
        {"unknown bill", 99, std::nullopt, {}},
        {"unmapped warehouse", 2, std::nullopt, {WarehouseBox("4")}},
        {"warehouse code empty", 3, std::nullopt, {WarehouseBox("5")}},
        {"refusal",
         1,
         fake::SfRefusal("Q01", "单据不存在"),
         {Box("入库单查询失败, 错误码: Q01 错误描述: 单据不存在")}},
        {"refusal with STATUS 10",
         1,
         fake::SfStatus({StockOrderInfo("R1", "10", "W1")}, "0"),
         {Box("入库单查询失败, 错误码:  错误描述: ")}},
        {"transport failure",
         1,
         fake::ServerError(),
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"not XML", 1, fake::HtmlPage(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // Queued just for the cases that send; a reply left unused would be there for the next
        // case to take.
        if (c.reply) sf.Push(*c.reply);
        h->QueryStockInStatus(c.id);
        // Exactly one request even after a server error, so a failed query is not repeated.
        EXPECT_EQ(Sent(), c.reply ? 1u : 0u);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(dialogs.empty());
    }
    EXPECT_TRUE(Writes().empty());
}

// The audit returns true for a stock count without asking, and otherwise when the reply has both
// flag 1 and STATUS 10. Each missing half is tried separately, so neither check can be dropped
// unnoticed.
TEST_F(SfStockInQuery, AuditAsksWhetherTheBillWasReceived) {
    AddStockIn(1, "采购入库", 3);
    // Bills 2 and 3 share the unmapped warehouse 4 and differ in kind: the stock count passes
    // without a box, so its kind is tested before the warehouse is looked up.
    AddStockIn(2, "库存盘点", 4);  // unmapped
    AddStockIn(3, "采购入库", 4);
    struct Case {
        const char* name;
        int id;
        // The length of the list is also the number of requests expected below.
        std::vector<fake::Answer> replies;  // none: nothing may be sent
        bool received;
        Boxes boxes;
    };
    // A refusal gives the plain not-received box here, whereas the status query shows its code Q01
    // and description.
    const std::vector<Case> cases = {
        {"flag 1 and STATUS 10", 1, {fake::SfStatus({StockOrderInfo("R1", "10", "W1")})}, true, {}},
        {"STATUS 00", 1, {fake::SfStatus({StockOrderInfo("R1", "00", "W1")})}, false, {Box(kNotReceived)}},
        {"STATUS 10 with flag 0",
         1,
         {fake::SfStatus({StockOrderInfo("R1", "10", "W1")}, "0")},
         false,
         {Box(kNotReceived)}},
        {"STATUS 10 without flag",
         1,
         {fake::SfStatus({StockOrderInfo("R1", "10", "W1")}, "")},
         false,
         {Box(kNotReceived)}},
        {"refusal shows no code", 1, {fake::SfRefusal("Q01", "单据不存在")}, false, {Box(kNotReceived)}},
        {"not XML", 1, {fake::HtmlPage()}, false, {Box(kNotReceived)}},
        {"transport failure, then the audit's box",
         1,
         {fake::ServerError()},
         false,
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error"), Box(kNotReceived)}},
        {"stock count, unmapped, not asked", 2, {}, true, {}},
        {"unmapped warehouse", 3, {}, false, {WarehouseBox("4")}},
        {"unknown bill", 99, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        for (const auto& reply : c.replies) sf.Push(reply);
        EXPECT_EQ(h->CheckStockInAudit(c.id), c.received);
        EXPECT_EQ(Sent(), c.replies.size());
        EXPECT_EQ(h.BoxTexts(), c.boxes);
    }
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfStockInQuery, StockCountPassesEvenWithoutService) {
    // Init has to follow, so that the changed address is taken up. Nothing answers there, so a
    // request would end in a box.
    h.SetCfg("WMSSFURL", fake::ClosedUrl());
    h.Init();
    AddStockIn(1, "库存盘点", 4);
    // Warehouse 4 is unmapped as well, so the true result can come from the bill's kind alone.
    EXPECT_TRUE(h->CheckStockInAudit(1));
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfStockInQuery, LogCaptionsWhileDebugging) {
    DebugOn();
    AddStockIn(1, "采购入库", 3);
    // A default answer rather than a pushed one, because the query and the audit each take a
    // reply.
    sf.SetDefault(fake::SfStatus({StockOrderInfo("R1", "10", "W1")}));
    h->QueryStockInStatus(1);
    h->CheckStockInAudit(1);
    const std::string log = h.LogText("SFLog");
    // Each caption is searched together with "<?xml", which proves that the document itself
    // follows the caption directly. The captions are spread over the query and the audit, so both
    // run before the log is read.
    for (const char* caption :
         {"入库单状态查询请求xml: <?xml", "入库单查询响应xml: <?xml", "入库单状态查询响应xml: <?xml"})
        EXPECT_NE(log.find(caption), std::string::npos) << text::ToUtf8(caption);
}

}  // namespace
}  // namespace sftest
