// Stock-in bills at the SF warehouse: QueryStockInStatus and CheckStockInAudit against the fake SF service.

#include <gtest/gtest.h>

#include "sf_query_fixture.h"

namespace sftest {
namespace {

using fake::Fields;
using fake::StockOrderInfo;

// Checks stock-in queries and audits by the same path: add a bill, queue replies, call through h,
// compare requests, dialogs and boxes. It adds nothing to SfQueryTest, and the tests rely on that
// base for the mapping of warehouse 3 to SZ01, while warehouse 4 stays unmapped.
class SfStockInQuery : public SfQueryTest {};

// The audit's box for a reply that arrived but lacks flag 1 or STATUS 10. After a transport
// failure it must not appear.
const std::string kNotReceived = "顺丰WMS系统中入库单还未收货";

// Two calls per bill, one choice of message id: the kind that selects 104Q, 106REQ or 105QTQ for
// the query must select the same for the audit.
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
        // A new id for each case gives each its own bill, numbered R1 to R5, so the ORDERNO checks
        // can tell this request from an earlier one.
        AddStockIn(++id, c.theCause, 3);
        NextCase();
        h->QueryStockInStatus(id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(sf.Last().messageId, c.messageId);
        EXPECT_EQ(fake::ChildText(sf.Last().Header(), "ORDERNO"), "R" + text::IntToStr(id));
        if (std::string(c.theCause) == "库存盘点") continue;  // the audit does not ask about a stock count
        h->CheckStockInAudit(id);
        // Makes sure that Last() below is the audit's request and not the query's, whose message
        // id is the same.
        EXPECT_EQ(Sent(), 2u);
        EXPECT_EQ(sf.Last().messageId, c.messageId);
        EXPECT_EQ(sf.Last().HeaderFields(), (Fields{{"ORDERNO", "R" + text::IntToStr(id)},
                                                    {"WAREHOUSEID", "SZ01"},
                                                    {"CUSTOMERID", kCargoOwner}}));
    }
}

TEST_F(SfStockInQuery, BillWithoutNumberIsAskedForWithoutOrderNo) {
    AddStockIn(1, "采购入库", 3);
    // AddStockIn numbers each bill, so the number has to be emptied afterwards. The expected
    // header then has two elements, not an empty ORDERNO.
    h.Exec("update G_Stock_StockIN set BillID='' where StockINID=1");
    h->QueryStockInStatus(1);
    EXPECT_EQ(sf.Last().HeaderFields(), (Fields{{"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));
}

// Received means flag 1 and STATUS 10 together; a stock count counts as received without a
// request.
TEST_F(SfStockInQuery, AuditAsksWhetherTheBillWasReceived) {
    AddStockIn(1, "采购入库", 3);
    AddStockIn(2, "库存盘点", 4);  // unmapped
    AddStockIn(3, "采购入库", 4);
    struct Case {
        const char* name;
        int id;
        std::vector<fake::Answer> replies;  // none: nothing may be sent
        bool received;
        Boxes boxes;
    };
    // With two returnFlag elements the later one decides: the first says 1 and would let STATUS 10
    // pass, but the " 0 " after it makes the audit fail.
    const std::vector<Case> cases = {
        {"flag 1 and STATUS 10", 1, {fake::SfStatus({StockOrderInfo("R1", "10", "W1")})}, true, {}},
        {"STATUS 00", 1, {fake::SfStatus({StockOrderInfo("R1", "00", "W1")})}, false, {Box(kNotReceived)}},
        {"STATUS 10 with flag 0",
         1,
         {fake::SfStatus({StockOrderInfo("R1", "10", "W1")}, "0")},
         false,
         {Box(kNotReceived)}},
        {"STATUS 10 with a later flag 0",
         1,
         {fake::SfXml("<returnFlag>1</returnFlag><returnFlag> 0 </returnFlag>" +
                      fake::OrderNosXml({StockOrderInfo("R1", "10", "W1")}))},
         false,
         {Box(kNotReceived)}},
        {"STATUS 10 without flag",
         1,
         {fake::SfStatus({StockOrderInfo("R1", "10", "W1")}, "")},
         false,
         {Box(kNotReceived)}},
        {"refusal shows no code", 1, {fake::SfRefusal("Q01", "单据不存在")}, false, {Box(kNotReceived)}},
        {"not XML", 1, {fake::HtmlPage()}, false, {Box(kNotReceived)}},
        // Nothing was read of the bill: the failure's box is the only word.
        {"transport failure, its box alone",
         1,
         {fake::ServerError()},
         false,
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"stock count, unmapped, not asked", 2, {}, true, {}},
        {"unmapped warehouse", 3, {}, false, {WarehouseBox("4")}},
        {"unknown bill", 99, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // A case with an empty list queues nothing, and the Sent() check then demands that no
        // request went out.
        for (const auto& reply : c.replies) sf.Push(reply);
        EXPECT_EQ(h->CheckStockInAudit(c.id), c.received);
        EXPECT_EQ(Sent(), c.replies.size());
        EXPECT_EQ(h.BoxTexts(), c.boxes);
    }
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(Writes().empty());
}

// A bill that needs no answer from the service must not be held up when the service is down.
TEST_F(SfStockInQuery, StockCountPassesEvenWithoutService) {
    h.SetCfg("WMSSFURL", fake::ClosedUrl());
    // Run again after SetCfg so that the new address takes effect.
    h.Init();
    AddStockIn(1, "库存盘点", 4);
    EXPECT_TRUE(h->CheckStockInAudit(1));
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfStockInQuery, LogCaptionsWhileDebugging) {
    DebugOn();
    AddStockIn(1, "采购入库", 3);
    // Both calls below need an answer, hence a default instead of a single queued reply.
    sf.SetDefault(fake::SfStatus({StockOrderInfo("R1", "10", "W1")}));
    h->QueryStockInStatus(1);
    h->CheckStockInAudit(1);
    const std::string log = h.LogText("SFLog");
    // The two response captions differ by 状态 alone, so each is searched for in full.
    for (const char* caption :
         {"入库单状态查询请求xml: <?xml", "入库单查询响应xml: <?xml", "入库单状态查询响应xml: <?xml"})
        EXPECT_NE(log.find(caption), std::string::npos) << text::ToUtf8(caption);
}

}  // namespace
}  // namespace sftest
