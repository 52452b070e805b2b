// Stock-in bills through the real plug-in: the kinds and their order types, the documents, the refusals and
// what the bills' bWmsPost flags do.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ems/ems_stockbills_fixture.h"

namespace {

using emstest::EmsStockBills;
using emstest::kCarrierNote;
using emstest::kWarehouseNote;
using emstest::TDocument;
using emstest::Values;

// Submits and cancels stock-in bills through the plug-in and checks the document sent, the refusal
// text and the bWmsPost flag. Sent takes a method and a bill id and hands back the document, whose
// elements ExpectValues compares; there std::nullopt means that the element is absent, which is
// not the same as empty. A successful submit sets the flag and a flagged bill is refused, so a
// test that sends a bill again has to clear the flag or reseed the bills first.
class EmsStockIn : public EmsStockBills {};

TEST_F(EmsStockIn, APurchaseReceiptIsSentWithItsSupplierCarrierAndArrival) {
    // The format runs from year to second with fixed widths, so comparing two such texts as
    // strings orders them by time.
    const std::string before = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
    TDocument doc = Sent(&IDodUvef::SubmitStockIn, 1);
    EXPECT_EQ(Flag("G_Stock_StockIN", "StockINID", 1), "1");
    // The whole list is compared, so order and absence count as well: a purchase has no
    // sale_order_id, which the sales return does carry.
    EXPECT_EQ(
        TDocument::ChildNames(doc.Root()),
        (std::vector<std::string>{"warehouse_code", "owner_code", "asn_id", "order_type_code",
                                  "order_type_name", "sender_code", "sender_name", "sender_contact",
                                  "sender_phone", "LogisticProviderId", "LogisticProviderName", "send_time",
                                  "pre_arrive_time", "remark", "count", "sku_count", "details"}));
    // count adds up the pieces, 5 + 1 = 6, while sku_count is 2 for the two lines.
    ExpectValues(doc, {{"warehouse_code", "EMS-WH1"},
                       {"owner_code", "OWNER01"},
                       {"asn_id", "RK001"},
                       {"order_type_code", "T101"},
                       {"order_type_name", "采购入库"},
                       {"sender_code", "8"},
                       {"sender_name", "茶叶供应商"},
                       {"sender_contact", "李四"},
                       {"sender_phone", "0592-1234"},
                       {"LogisticProviderId", "SF"},
                       {"LogisticProviderName", "顺丰速运"},
                       {"pre_arrive_time", "2026-12-20 10:30:00"},
                       {"remark", "首批到货"},
                       {"count", "6"},
                       {"sku_count", "2"}});
    // A missing send_time becomes empty text, which sorts before any date, so the comparison fails
    // for it too.
    EXPECT_LE(before, doc.Value("send_time").value_or(""));
    // Goods unknown to the view go with an empty code and name; no unit is "无"; no barcode, no price: left
    // out.
    EXPECT_EQ(doc.Details(),
              (std::vector<std::vector<std::string>>{{"sku_code=SKU11", "sku_name=茶杯", "bar_code=690111",
                                                      "unit=个", "purchase_price=8.5", "plan_count=5"},
                                                     {"sku_code=", "sku_name=", "unit=无", "plan_count=1"}}));
}

// Bills 2, 3 and 4 stand for a sales return, a transfer and a stock-take. The transfer and the
// stock-take share the code T109 but send different names, and the transfer sends its carrier's
// name without a code, where a purchase or a sales return would be refused.
TEST_F(EmsStockIn, EachStockInKindHasItsOrderTypeAndSender) {
    struct Case {
        int id;
        const char* name;
        Values values;
    } cases[] = {
        {2,
         "sales return",
         {{"order_type_code", "T102"},
          {"order_type_name", "退货入库"},
          {"sale_order_id", "T1001"},
          {"sender_code", "7"},
          {"sender_name", "买家甲"},
          {"sender_contact", "张三"},
          {"sender_phone", "13812345678"},
          {"LogisticProviderId", "SF"}}},
        {3,
         "transfer: no carrier mapping needed",
         {{"order_type_code", "T109"},
          {"order_type_name", "调拨入库"},
          {"sale_order_id", std::nullopt},
          {"sender_code", "2"},
          {"sender_name", std::nullopt},
          {"LogisticProviderId", std::nullopt},
          {"LogisticProviderName", "圆通快递"}}},
        {4,
         "stock-take: every other kind",
         {{"order_type_code", "T109"},
          {"order_type_name", "其它入库"},
          {"sender_code", std::nullopt},
          {"LogisticProviderName", std::nullopt},
          {"remark", std::nullopt},
          {"details/detail/purchase_price", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectValues(Sent(&IDodUvef::SubmitStockIn, c.id), c.values);
    }
    // Without its type row a transfer still sends its name, with an empty code.
    h.Exec("delete from G_Wms_EMS_OrderType where order_type_name='其它入库'");
    // The row removed is the one named 其它入库, which also supplies the transfer's code. The cancel
    // still goes out, because its document carries no order type.
    ExpectValues(Sent(&IDodUvef::CancelStockIn, 3), {{"asn_id", "RK003"}});
    // Bill 3 was submitted in the loop above, so without this reset the next submit would be
    // refused as a repeat.
    h.Exec("update G_Stock_StockIN set bWmsPost=0");
    ExpectValues(Sent(&IDodUvef::SubmitStockIn, 3),
                 {{"order_type_code", ""}, {"order_type_name", "调拨入库"}});
}

TEST_F(EmsStockIn, TheArrivalIsNowWithoutAReadableReceivingDate) {
    // The entries are SQL literals with their own quotes: a NULL, an empty text and a text that is
    // no date. All three must fall back to the current time.
    for (const char* rcvDate : {"NULL", "''", "'not a date'"}) {
        SCOPED_TRACE(rcvDate);
        // Reseeding comes before the update, since it restores the bills that the previous round
        // marked as submitted.
        emstest::ReseedBills(h);
        h.Exec(std::string("update G_Purchase_Order set RcvDate=") + rcvDate);
        const std::string before = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
        const std::string sent = Sent(&IDodUvef::SubmitStockIn, 1).Value("pre_arrive_time").value_or("");
        EXPECT_LE(before, sent);
        // The pattern yyyy-mm-dd hh:nn:ss is 19 characters long, so this rules out a bare date or
        // added fractions.
        EXPECT_EQ(sent.size(), 19u);
    }
    // A bill without lines: count empty (the sum of nothing), no sku_count, no details.
    emstest::ReseedBills(h);
    // In the detail table BillID holds the numeric id of the bill, whereas in the bill itself it
    // is the number, such as RK001.
    h.Exec("delete from G_Stock_StockINDetail where BillID=1");
    ExpectValues(Sent(&IDodUvef::SubmitStockIn, 1),
                 {{"count", ""}, {"sku_count", std::nullopt}, {"details", std::nullopt}});
}

TEST_F(EmsStockIn, StockInRefusals) {
    const std::string bill = "update G_Stock_StockIN set ";
    // Some rows break two rules at once to pin the order of the checks: a submitted bill with an
    // unmapped warehouse reports the repeat, and an unmapped warehouse with an unmapped carrier
    // reports the warehouse. An empty code in a mapping row counts the same as no row.
    ExpectRefusals(
        &IDodUvef::SubmitStockIn, "G_Stock_StockIN",
        {
            {"no bill", "", 9, "入库单异常，未找到该单号！ "},
            {"already submitted", bill + "bWmsPost=1, WareHouseID=2", 1,
             "入库单号: RK001已提交到WMS系统,不能重复提交。"},
            {"warehouse before carrier", bill + "WareHouseID=2, LogisticID=6", 1,
             "Zembrin仓库代码: 2\r\n" + kWarehouseNote},
            {"an empty warehouse code", "update G_Wms_EMS_WareHouseList set WMSWarehouseCode=''", 4,
             "Zembrin仓库代码: 1\r\n" + kWarehouseNote},
            {"purchase without carrier mapping", bill + "LogisticID=6", 1,
             "Zembrin承运商: 圆通快递\r\n" + kCarrierNote},
            {"sales return without a carrier", bill + "LogisticID=NULL", 2,
             "Zembrin承运商: \r\n" + kCarrierNote},
            {"an empty carrier code", "update G_Wms_EMS_LogisticInfo set WMSlogisticsProviderCode=''", 2,
             "Zembrin承运商: 顺丰速运\r\n" + kCarrierNote},
        });
    // The received bill also has an unmapped warehouse, so its message shows that the status is
    // checked first. Reversal bills cannot be cancelled either, and no text is expected for them
    // or for an unknown id.
    ExpectRefusals(
        &IDodUvef::CancelStockIn, "G_Stock_StockIN",
        {
            {"no bill", "", 9, std::nullopt},
            {"received", bill + "CurStatus=1, WareHouseID=2", 1, "单号: RK001在WMS系统中已收货，不能取消"},
            {"warehouse unmapped", bill + "WareHouseID=2", 1, "Zembrin仓库代码: 2\r\n" + kWarehouseNote},
            {"purchase reversal", bill + "theCause='采购入库冲销'", 1, std::nullopt},
            {"transfer reversal", bill + "theCause='调拨入库冲销'", 3, std::nullopt},
            {"return reversal", bill + "theCause='退货入库冲销'", 2, std::nullopt},
        });
}

TEST_F(EmsStockIn, AStockInCancelLeavesTheFlag) {
    ASSERT_TRUE(h->SubmitStockIn(1));
    // Takes the submit's request off the record, so the next one read is that of the cancel.
    TakeRequest();
    EXPECT_TRUE(h->CancelStockIn(1));
    TDocument doc(TakeRequest().content);
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"warehouse_code", "owner_code", "asn_id"}));
    EXPECT_EQ(doc.Value("asn_id"), "RK001");
    // The cancel does not reopen the bill for sending: the flag stays at 1, and the submit below
    // is refused before any request goes out.
    EXPECT_EQ(Flag("G_Stock_StockIN", "StockINID", 1), "1");
    h.App().boxes.clear();
    EXPECT_FALSE(h->SubmitStockIn(1)) << "still submitted";
    EXPECT_EQ(RequestCount(), 0u);
}

}  // namespace
