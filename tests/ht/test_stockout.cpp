// Stock-out bills through the real plug-in: the shipment notice with its recipient and amounts, the
// refusals, the bill's bWmsPost flag, and the cancel.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ht/ht_fixture.h"

namespace {

using httest::Box;
using httest::HtBills;
using httest::TDocument;
using Names = std::vector<std::string>;

// Tests of stock-out bills, worked like the stock-in tests: change rows through NextCase, call
// SubmitStockOut or CancelStockOut, then compare result, boxes, recorded requests and bWmsPost.
// Bill 1 is the purchase return CK-1. Sales stock-outs and reversals are the special kinds: some
// calls leave them out without a message, so the tests must look at the requests as well as the
// result.
class HtStockOut : public HtBills {
protected:
    // Reads bill 1 whatever bill a test submits. In the case of the missing bill 99 it therefore
    // shows that no other bill was marked.
    std::string Flag() { return h.Scalar("select bWmsPost from G_Stock_StockOut where StockOutID=1"); }

    // Applies the change, submits bill 1 and returns the document of the one request that may
    // result. The checks are EXPECT because the function returns a value, so callers test Loaded()
    // themselves where they go deeper into the document.
    TDocument Submitted(const std::string& change) {
        NextCase(change);
        EXPECT_TRUE(h->SubmitStockOut(1));
        EXPECT_TRUE(h.App().boxes.empty());
        return TDocument(OnlyRequest().bizData);
    }
};

// The complete notice of an unchanged purchase return: request fields, element names in their
// order, values and goods lines.
TEST_F(HtStockOut, APurchaseReturnGoesAsAShipmentToItsSupplier) {
    TDocument doc = Submitted("");
    EXPECT_EQ(Flag(), "1");
    const fake::HtRequest r = service.Requests().at(0);
    EXPECT_TRUE(r.signOk);
    // A purchase return uses the same service as a sales order; orderType WDO is sent in the
    // document.
    EXPECT_EQ(r.Field("serviceType"), "SyncSalesOrderInfo");
    EXPECT_EQ(r.Field("msgType"), "asyn");
    EXPECT_EQ(r.Field("msgId"), "1");

    ASSERT_TRUE(doc.Loaded());
    EXPECT_STREQ(doc.Root().name(), "SyncSalesOrderInfo");
    // Order counts in this comparison, as the lists are vectors. The recipient checked below has
    // no email, unlike the sender of an arrival notice.
    EXPECT_EQ(
        TDocument::ChildNames(doc.Root()),
        (Names{"customerCode", "warehouseCode", "orderCode", "actionType", "extTradeId", "orderType",
               "extOrderType", "orderTime", "totalAmount", "actualAmount", "note", "recipient", "items"}));
    EXPECT_EQ(
        TDocument::ChildNames(doc.Root().child("recipient")),
        (Names{"name", "postalCode", "phoneNumber", "province", "city", "district", "shippingAddress"}));
    // Both amounts come from the bill's GoodsTotal and are not added up from the lines: two cups
    // at 10.01 and a pot at 0.00 would make 20.02, not 12.50.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"customerCode", "85000310"},
        {"warehouseCode", "EC_XM_WH"},
        {"orderCode", "CK-1"},
        {"actionType", "ADD"},
        {"extTradeId", "1"},
        {"orderType", "WDO"},
        {"extOrderType", "NORMAL"},
        {"orderTime", "2026-03-02 11:00:00"},
        {"totalAmount", "12.50"},
        {"actualAmount", "12.50"},
        {"note", "茶杯有裂纹"},
        {"recipient/name", "华南茶业"},
        {"recipient/postalCode", "518000"},
        {"recipient/phoneNumber", "0755-26001234"},
        {"recipient/province", "广东省"},
        {"recipient/city", "深圳市"},
        {"recipient/district", "南山区"},
        {"recipient/shippingAddress", "科技园1号"},
    };
    for (const auto& [path, expected] : values) EXPECT_EQ(doc.Value(path), expected) << path;

    // Barcodes name the goods; prices round half away from zero, a NULL price is 0.00.
    std::vector<Names> items;
    // In contrast to the stock-in notices, each item has a price element here, and it is present
    // even when the price is NULL.
    for (pugi::xml_node item : doc.Root().child("items").children()) {
        EXPECT_EQ(TDocument::ChildNames(item),
                  (Names{"itemSkuCode", "itemName", "itemQuantity", "itemUnitPrice"}));
        items.push_back({xml::AnsiText(item.child("itemSkuCode")), xml::AnsiText(item.child("itemName")),
                         xml::AnsiText(item.child("itemQuantity")),
                         xml::AnsiText(item.child("itemUnitPrice"))});
    }
    EXPECT_EQ(items,
              (std::vector<Names>{{"6901234567890", "茶杯", "2", "10.01"}, {"6902", "茶壶", "1", "0.00"}}));
}

TEST_F(HtStockOut, TheNoticeLeavesOutWhatTheBillLacks) {
    // Each case lists the full element names it expects, so that something left out by mistake
    // fails as well as something left in. A GoodsTotal of NULL or an empty text removes
    // totalAmount and actualAmount together. The recipient depends on the purchase return row:
    // without it, or for a transfer, only the name remains.
    struct Case {
        const char* name;
        std::string change;
        Names children;
        Names recipient;
    } cases[] = {
        {"no amount, blank remark, no lines",
         "update G_Stock_StockOut set GoodsTotal=NULL, Remark='  '; delete from G_Stock_StockOutDetail",
         {"customerCode", "warehouseCode", "orderCode", "actionType", "extTradeId", "orderType",
          "extOrderType", "orderTime", "recipient"},
         {"name", "postalCode", "phoneNumber", "province", "city", "district", "shippingAddress"}},
        {"empty amount",
         "update G_Stock_StockOut set GoodsTotal=''",
         {"customerCode", "warehouseCode", "orderCode", "actionType", "extTradeId", "orderType",
          "extOrderType", "orderTime", "note", "recipient", "items"},
         {"name", "postalCode", "phoneNumber", "province", "city", "district", "shippingAddress"}},
        {"no purchase return row",
         "delete from G_Purchase_Return",
         {"customerCode", "warehouseCode", "orderCode", "actionType", "extTradeId", "orderType",
          "extOrderType", "orderTime", "totalAmount", "actualAmount", "note", "recipient", "items"},
         {"name"}},
        // A transfer's OperationID names a transfer bill, never a purchase return.
        {"transfer whose OperationID equals a purchase return's",
         "update G_Stock_StockOut set theCause='调拨出库'",
         {"customerCode", "warehouseCode", "orderCode", "actionType", "extTradeId", "orderType",
          "extOrderType", "orderTime", "totalAmount", "actualAmount", "note", "recipient", "items"},
         {"name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocument doc = Submitted(c.change);
        ASSERT_TRUE(doc.Loaded());
        EXPECT_EQ(TDocument::ChildNames(doc.Root()), c.children);
        EXPECT_EQ(TDocument::ChildNames(doc.Root().child("recipient")), c.recipient);
        // A list with one entry means a recipient of whom nothing is known. The name element is
        // then still sent, holding 无.
        if (c.recipient.size() == 1) {
            EXPECT_EQ(doc.Value("recipient/name"), "无");
        }
    }
    // The amount of a bill is a money value: 0 is sent, as 0.00.
    EXPECT_EQ(Submitted("update G_Stock_StockOut set GoodsTotal=0").Value("totalAmount"), "0.00");
}

TEST_F(HtStockOut, AnOrderTimeThatCannotBeReadIsTheCurrentTime) {
    // SQL literals with their quotes: NULL, an empty text and a word that is no date must all lead
    // to the current time.
    for (const char* sDate : {"NULL", "''", "'gestern'"}) {
        SCOPED_TRACE(sDate);
        // First of two clock readings; the sent time must lie between them. The texts compare in
        // time order because all parts have a fixed width.
        const std::string before = httest::NowText();
        const std::string sent = Submitted(std::string("update G_Stock_StockOut set sDate=") + sDate)
                                     .Value("orderTime")
                                     .value_or("");
        EXPECT_LE(before, sent);
        EXPECT_LE(sent, httest::NowText());
        // 19 characters are exactly a date, a space and a time to the second. This also catches a
        // longer text that would pass both comparisons.
        EXPECT_EQ(sent.size(), 19u);
    }
}

TEST_F(HtStockOut, RefusalsShowTheirMessageAndSendNothing) {
    // The boxes are a list because a sales stock-out is refused with none. That test comes before
    // the goods test: with all upload rows deleted there is still no message. Missing goods are
    // listed once for each line, not once for each goods: the added line with goods 11 joins the
    // existing one and gives "11,11".
    struct Case {
        const char* name;
        std::string change;
        int id;
        std::vector<std::string> boxes;
    } cases[] = {
        {"missing bill", "", 99, {Box("出库单异常，未找到该单号！ ")}},
        {"already submitted",
         "update G_Stock_StockOut set bWmsPost=1",
         1,
         {Box("出库单号: CK-1已提交到WMS系统,不能重复提交。")}},
        {"goods never uploaded, a goods listed for each of its lines",
         "update G_Wms_HT_GoodsInfo set skuCode=NULL where GoodsID=11;"
         "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values(1, 5, 11, 1, "
         "3)",
         1,
         {Box("Zembrin以下商品编码: 11,11\r\n"
              "未设置对应的百世汇通WMS商品资料,请在“设置-仓储接口设置-百世汇通仓储设置-"
              "商品列表中设置上传。“")}},
        // A sales stock-out goes with its sales order: silently refused, missing goods or not.
        {"sales stock-out", "update G_Stock_StockOut set theCause='销售出库'", 1, {}},
        {"sales stock-out with missing goods",
         "update G_Stock_StockOut set theCause='销售出库'; delete from G_Wms_HT_GoodsInfo",
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        // The bill already submitted must keep its 1 and the others their old value, so the
        // expected flag is read before the call.
        const std::string flag = Flag();
        EXPECT_FALSE(h->SubmitStockOut(c.id));
        // For a sales stock-out the caller gets false and no box, so the result alone does not say
        // that something went wrong.
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(service.Requests().empty());
        EXPECT_EQ(Flag(), flag);
    }
}

TEST_F(HtStockOut, OnlyAnAcceptedNoticeMarksTheBill) {
    // As with stock-in bills, flags 2 and NULL do not block a submit. An answer that is not XML
    // counts as not accepted but shows no box, although the two failure answers do.
    struct Case {
        const char* flagBefore;
        std::optional<fake::HtAnswer> answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {"2", std::nullopt, {}},
        {"NULL", std::nullopt, {}},
        {"0", fake::HtAnswer::Failure, {Box("出库单申请失败, 错误信息: E02")}},
        {"0", fake::HtAnswer::BizFailureEncoded, {Box("出库单申请失败, 错误码: E02错误信息: 库存不足")}},
        {"0", fake::HtAnswer::NotXml, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flagBefore);
        NextCase(std::string("update G_Stock_StockOut set bWmsPost=") + c.flagBefore);
        if (c.answer) service.Push(*c.answer, "E02", "库存不足");
        // A case without a pushed answer is accepted by the service, so the expected result
        // follows from the answer and needs no field of its own.
        const bool accepted = !c.answer;
        EXPECT_EQ(h->SubmitStockOut(1), accepted);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // The fixed "0" fits because each refused case starts with flag 0. A refused case with
        // another starting flag would have to compare with that value.
        EXPECT_EQ(Flag(), accepted ? "1" : "0");
    }
}

TEST_F(HtStockOut, CancelRefusesShippedBillsAndPassesSalesAndReversals) {
    // A shipped bill (CurStatus 1) is refused before its kind is looked at, so even a sales
    // stock-out gets the box. Unshipped sales stock-outs and reversals give true though nothing is
    // sent. CancelStockIn answers false for its reversals, so the two results must not be read
    // alike.
    struct Case {
        const char* name;
        std::string change;
        int id;
        bool result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"missing bill", "", 99, false, {}},
        {"shipped sales stock-out: the status test comes first",
         "update G_Stock_StockOut set CurStatus=1, theCause='销售出库'",
         1,
         false,
         {Box("单号:CK-1在WMS系统中已出库，不能取消")}},
        {"sales stock-out", "update G_Stock_StockOut set theCause='销售出库'", 1, true, {}},
        {"sales reversal", "update G_Stock_StockOut set theCause='销售出库冲销'", 1, true, {}},
        {"reversal", "update G_Stock_StockOut set theCause='出库冲销'", 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        EXPECT_EQ(h->CancelStockOut(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // Covers the cases with result true as well: there, true means that nothing had to be
        // withdrawn, not that the service agreed.
        EXPECT_TRUE(service.Requests().empty());
    }
}

TEST_F(HtStockOut, CancelWithdrawsTheNoticeWhateverTheKindAndKeepsTheFlag) {
    // Both kinds are withdrawn through the same service and element, unlike stock-in bills, where
    // returns have their own. Sales stock-outs are missing from this list because their cancel
    // sends no request.
    for (const char* theCause : {"采购退货", "调拨出库"}) {
        SCOPED_TRACE(theCause);
        NextCase(std::string("update G_Stock_StockOut set bWmsPost=1, theCause='") + theCause + "'");
        EXPECT_TRUE(h->CancelStockOut(1));
        EXPECT_TRUE(h.App().boxes.empty());
        // An accepted cancel does not reset the flag, and SubmitStockOut refuses a bill whose flag
        // is 1.
        EXPECT_EQ(Flag(), "1");
        const fake::HtRequest r = OnlyRequest();
        EXPECT_TRUE(r.signOk);
        EXPECT_EQ(r.Field("serviceType"), "SyncSalesOrderInfo");
        EXPECT_EQ(r.Field("msgId"), "1");
        TDocument doc(r.bizData);
        ASSERT_TRUE(doc.Loaded());
        EXPECT_STREQ(doc.Root().name(), "SyncSalesOrderInfo");
        // Four elements are enough to withdraw a notice; recipient, amounts and items are not
        // repeated.
        EXPECT_EQ(TDocument::ChildNames(doc.Root()),
                  (Names{"customerCode", "warehouseCode", "orderCode", "actionType"}));
        EXPECT_EQ(doc.Value("orderCode"), "CK-1");
        EXPECT_EQ(doc.Value("actionType"), "CANCEL");
    }
    // Never submitted, it is cancelled all the same; a refusal is shown and changes nothing.
    NextCase();
    // Queued before the cancel so that it answers that request. The bill still has flag 0 here,
    // which shows that the flag does not hold back a cancel.
    service.Push(fake::HtAnswer::Failure, "E10");
    EXPECT_FALSE(h->CancelStockOut(1));
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{Box("出库单取消失败, 错误信息: E10")});
    EXPECT_EQ(Flag(), "0");
}

TEST_F(HtStockOut, TheDebugLogHoldsTheNoticeTheCancelAndTheirReplies) {
    // The setting must be in the ini file before the plug-in is loaded and initialised again,
    // otherwise the calls below would run without the debug log.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    h.Reload();
    h.Init();
    // Submit and cancel run one after the other on the same bill. ASSERT ends the test if either
    // fails, since its log entries would be missing below.
    ASSERT_TRUE(h->SubmitStockOut(1));
    ASSERT_TRUE(h->CancelStockOut(1));
    const std::string log = h.LogText("HTLog");
    // All four captions have to be found: request and reply, for the submit and for the cancel.
    // The request captions include the start of the XML, so an empty document would not satisfy
    // them.
    for (const char* caption : {":出库单申请请求xml: <?xml",
                                ":出库单申请响应xml:", ":出库单取消请求xml: <?xml", ":出库单取消响应xml:"})
        EXPECT_NE(log.find(caption), std::string::npos) << caption;
}

}  // namespace
