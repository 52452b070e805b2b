// Stock-out bills at the SF warehouse: QueryStockOutStatus and CheckStockOutAudit against the fake SF
// service.

#include <gtest/gtest.h>

#include "sf_query_fixture.h"

namespace sftest {
namespace {

using fake::Fields;
using fake::StockOrderInfo;

// Follows stock-out bills through QueryStockOutStatus, which shows the service's answer in a
// dialog, and CheckStockOutAudit, which turns it into true or false. Each test adds bills, queues
// replies and compares the requests, dialogs and boxes that result. The bill's kind steers both
// calls: it selects the message id, whose number is asked for, and whether the audit asks at all.
// Warehouse 3 must be mapped to SZ01 by the base, since no test here does it.
class SfStockOutQuery : public SfQueryTest {};

// The audit's box for an answer that came back without both flag 1 and STATUS 10; a transport
// failure shows its own box instead.
const std::string kNotShipped = "顺丰WMS系统中出库单还未出库";

TEST_F(SfStockOutQuery, KindChoosesDocumentMessageIdAndCaption) {
    // The sales order behind OperationID 70. No order 71 exists, so the bill pointing there shows
    // what is sent when the lookup finds nothing: ORDERNO stays in the header, empty.
    AddTrade(70, "T70", 3);
    struct Case {
        const char* theCause;
        int operationId;
        const char* messageId;
        const char* caption;
        Fields header;
        const char* auditMessageId;  // nullptr: the audit asks nothing
    };
    const std::string owner = kCargoOwner;
    // A trailing blank is enough to turn "采购退货" into another kind: 107QTQ instead of 104REQ, and
    // the caption changes with it.
    const std::vector<Case> cases = {
        {"采购退货",
         0,
         "104REQ",
         "采购退货查询",
         {{"ORDERNO", "C1"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}},
         "104REQ"},
        {"调拨出库",
         0,
         "107QTQ",
         "其它出库查询",
         {{"ORDERNO", "C2"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}},
         "107QTQ"},
        {"采购退货 ",
         0,
         "107QTQ",
         "其它出库查询",
         {{"ORDERNO", "C3"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}},
         "107QTQ"},
        // A sales stock-out is asked for by its sales order's number.
        {"销售出库",
         70,
         "106Q",
         "销售出库查询",
         {{"ORDERNO", "T70"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}},
         nullptr},
        {"销售出库",
         71,
         "106Q",
         "销售出库查询",
         {{"ORDERNO", ""}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}},
         nullptr},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause + std::string(" ") + text::IntToStr(c.operationId));
        AddStockOut(++id, c.theCause, 3, c.operationId);
        NextCase();
        h->QueryStockOutStatus(id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(sf.Last().messageId, c.messageId);
        EXPECT_EQ(sf.Last().HeaderFields(), c.header);

        // The audit needs STATUS 10 to return true, so a fitting reply is queued once the query is
        // done. Its order number "C" matches no bill, which shows that the audit does not compare
        // it.
        if (c.auditMessageId) sf.Push(fake::SfStatus({StockOrderInfo("C", "10", "W")}));
        EXPECT_TRUE(h->CheckStockOutAudit(id));
        // One request means that the audit of a sales stock-out passed without asking; Last()
        // would then still be the query's, hence the continue below.
        EXPECT_EQ(Sent(), c.auditMessageId ? 2u : 1u);
        if (!c.auditMessageId) continue;
        EXPECT_EQ(sf.Last().messageId, c.auditMessageId);
        EXPECT_EQ(
            sf.Last().HeaderFields(),
            (Fields{{"ORDERNO", "C" + text::IntToStr(id)}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", owner}}));
    }
}

// Unlike the stock-in query, this one keeps the ORDERNO element when the number is empty, so the
// header still has three elements.
TEST_F(SfStockOutQuery, BillWithoutNumberStillSendsOrderNo) {
    AddStockOut(1, "采购退货", 3);
    h.Exec("update G_Stock_StockOut set BillID='' where StockOutID=1");
    h->QueryStockOutStatus(1);
    EXPECT_EQ(sf.Last().HeaderFields(),
              (Fields{{"ORDERNO", ""}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));
}

// Shipped means flag 1 and STATUS 10 in the same reply.
TEST_F(SfStockOutQuery, AuditAsksWhetherTheBillWasShipped) {
    AddStockOut(1, "采购退货", 3);
    AddStockOut(2, "销售出库", 3);
    AddStockOut(3, "销售出库", 4);  // unmapped: the warehouse check comes first
    AddStockOut(4, "调拨出库", 4);
    struct Case {
        const char* name;
        int id;
        std::vector<fake::Answer> replies;  // none: nothing may be sent
        bool shipped;
        Boxes boxes;
    };
    // Both sales stock-outs need no answer from the service, yet the one in warehouse 4 is stopped
    // by the missing mapping. Stock-in audits work the other way round: there a stock count passes
    // before the warehouse is looked up.
    const std::vector<Case> cases = {
        {"flag 1 and STATUS 10", 1, {fake::SfStatus({StockOrderInfo("C1", "10", "W1")})}, true, {}},
        {"STATUS 00", 1, {fake::SfStatus({StockOrderInfo("C1", "00", "W1")})}, false, {Box(kNotShipped)}},
        {"STATUS 10 with flag 0",
         1,
         {fake::SfStatus({StockOrderInfo("C1", "10", "W1")}, "0")},
         false,
         {Box(kNotShipped)}},
        {"refusal shows no code", 1, {fake::SfRefusal("Q02", "无此单据")}, false, {Box(kNotShipped)}},
        {"not XML", 1, {fake::HtmlPage()}, false, {Box(kNotShipped)}},
        // Nothing was read of the bill: the failure's box is the only word.
        {"transport failure, its box alone",
         1,
         {fake::ServerError()},
         false,
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"sales stock-out, not asked", 2, {}, true, {}},
        {"sales stock-out of an unmapped warehouse", 3, {}, false, {WarehouseBox("4")}},
        {"unmapped warehouse", 4, {}, false, {WarehouseBox("4")}},
        {"unknown bill", 99, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        for (const auto& reply : c.replies) sf.Push(reply);
        EXPECT_EQ(h->CheckStockOutAudit(c.id), c.shipped);
        // An empty reply list demands that nothing was sent, so the passes and refusals decided by
        // the client are proven to be its own.
        EXPECT_EQ(Sent(), c.replies.size());
        EXPECT_EQ(h.BoxTexts(), c.boxes);
    }
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfStockOutQuery, LogCaptionsWhileDebugging) {
    DebugOn();
    AddStockOut(1, "采购退货", 3);
    AddTrade(70, "T70", 3);
    // The order caption, 订单状态查询请求xml, comes from a sales stock-out, so a second bill linked to
    // trade 70 is needed beside the purchase return.
    AddStockOut(2, "销售出库", 3, 70);
    // Three calls follow and each takes an answer, so a default is set instead of queueing
    // replies.
    sf.SetDefault(fake::SfStatus({StockOrderInfo("C1", "10", "W1")}));
    h->QueryStockOutStatus(1);
    h->CheckStockOutAudit(1);
    h->QueryStockOutStatus(2);
    const std::string log = h.LogText("SFLog");
    // The "<?xml" behind each caption shows that the document was logged with it and not the
    // caption alone.
    for (const char* caption : {"出库单状态查询请求xml: <?xml", "出库单查询响应xml: <?xml",
                                "出库单状态查询响应xml: <?xml", "订单状态查询请求xml: <?xml"})
        EXPECT_NE(log.find(caption), std::string::npos) << text::ToUtf8(caption);
}

}  // namespace
}  // namespace sftest
