// Stock-out bills through the real plug-in: the kinds and their receivers, the documents, the sales stock-out
// never sent, the refusals and what the bills' bWmsPost flags do.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ems/ems_stockbills_fixture.h"

namespace {

using emstest::EmsStockBills;
using emstest::kWarehouseNote;
using emstest::TDocument;

// Sends stock-out bills through submit and cancel and compares the document, the refusal text and
// the bWmsPost flag. Bill 1 is a purchase return with a supplier as receiver, bill 2 another kind
// without a receiver, and bill 3 a sales stock-out that must not reach the warehouse this way. As
// with stock-in, a submitted bill is refused until its flag is cleared, and a cancel does not
// clear it.
class EmsStockOut : public EmsStockBills {};

TEST_F(EmsStockOut, APurchaseReturnGoesToItsSupplier) {
    TDocument doc = Sent(&IDodUvef::SubmitStockOut, 1);
    EXPECT_EQ(Flag("G_Stock_StockOut", "StockOutID", 1), "1");
    // The carrier's name is there but LogisticProviderId is not, because carrier 6 has no mapping
    // yet. A purchase receipt in that state is refused, while a purchase return is sent without
    // the code.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"warehouse_code", "owner_code", "order_id", "order_type_code",
                                        "order_type_name", "LogisticProviderName", "receiver_code",
                                        "receiver_name", "consignee", "post_Code", "phone", "address",
                                        "count", "sku_count", "details"}));
    ExpectValues(doc, {{"warehouse_code", "EMS-WH1"},
                       {"order_id", "CK001"},
                       {"order_type_code", "T301"},
                       {"order_type_name", "退供应商出库"},
                       {"LogisticProviderName", "圆通快递"},
                       {"receiver_code", "8"},
                       {"receiver_name", "茶叶供应商"},
                       {"consignee", "李四"},
                       {"post_Code", "361001"},
                       {"phone", "0592-1234"},
                       {"address", "湖里区1号"},
                       {"count", "4"},
                       {"sku_count", "2"}});
    // These lines carry just code, count and junk count, and the counts 3 + 1 give the 4 in the
    // head.
    EXPECT_EQ(doc.Details(),
              (std::vector<std::vector<std::string>>{{"sku_code=SKU11", "count=3", "junk_count=0"},
                                                     {"sku_code=SKU12", "count=1", "junk_count=0"}}));
    // With its carrier mapped the code goes too.
    h.Exec("insert into G_Wms_EMS_LogisticInfo values(6, 'YTO'); update G_Stock_StockOut set bWmsPost=0");
    ExpectValues(Sent(&IDodUvef::SubmitStockOut, 1), {{"LogisticProviderId", "YTO"}});
}

// The receiver and carrier elements must be absent, not empty. count is 4 while sku_count is 1, so
// the two cannot be mixed up unnoticed.
TEST_F(EmsStockOut, OtherStockOutsHaveNoReceiverEvenWithAReturnOfTheSameNumber) {
    ExpectValues(Sent(&IDodUvef::SubmitStockOut, 2), {{"order_type_code", "T309"},
                                                      {"order_type_name", "其它出库"},
                                                      {"receiver_code", std::nullopt},
                                                      {"receiver_name", std::nullopt},
                                                      {"LogisticProviderName", std::nullopt},
                                                      {"count", "4"},
                                                      {"sku_count", "1"}});
}

// Submit answers false and cancel true, both without a box, a request or a change of the flag. A
// caller therefore gets no message explaining the false.
TEST_F(EmsStockOut, ASalesStockOutIsNeverSent) {
    h.App().boxes.clear();
    EXPECT_FALSE(h->SubmitStockOut(3));
    EXPECT_TRUE(h->CancelStockOut(3));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(RequestCount(), 0u);
    EXPECT_EQ(Flag("G_Stock_StockOut", "StockOutID", 3), "0");
}

TEST_F(EmsStockOut, StockOutRefusals) {
    const std::string bill = "update G_Stock_StockOut set ";
    // The submitted bill is also moved to the unmapped warehouse 2, and the expected text shows
    // that the repeat is detected first.
    ExpectRefusals(
        &IDodUvef::SubmitStockOut, "G_Stock_StockOut",
        {
            {"no bill", "", 9, "出库单异常，未找到该单号！ "},
            {"already submitted", bill + "bWmsPost=1, WareHouseID=2", 1,
             "出库单号: CK001已提交到WMS系统,不能重复提交。"},
            {"warehouse unmapped", bill + "WareHouseID=2", 1, "Zembrin仓库代码: 2\r\n" + kWarehouseNote},
            {"an empty warehouse code", "update G_Wms_EMS_WareHouseList set WMSWarehouseCode=''", 2,
             "Zembrin仓库代码: 1\r\n" + kWarehouseNote},
        });
    // Bill 3 would normally be cancelled with true and nothing sent. Both rows for it expect a
    // refusal, so the status and warehouse checks have to run before the sales stock-out is let
    // through.
    ExpectRefusals(&IDodUvef::CancelStockOut, "G_Stock_StockOut",
                   {
                       {"no bill", "", 9, std::nullopt},
                       {"left the warehouse, also a sales stock-out", bill + "CurStatus=1", 3,
                        "单号: CK003在WMS系统中已出库，不能取消"},
                       {"warehouse unmapped, also a sales stock-out", bill + "WareHouseID=2", 3,
                        "Zembrin仓库代码: 2\r\n" + kWarehouseNote},
                   });
}

TEST_F(EmsStockOut, AStockOutCancelLeavesTheFlag) {
    ASSERT_TRUE(h->SubmitStockOut(1));
    // Removes the request of the submit, so the document read after the cancel is the cancel's
    // own.
    TakeRequest();
    EXPECT_TRUE(h->CancelStockOut(1));
    TDocument doc(TakeRequest().content);
    // A cancel names just the warehouse, the owner and the bill, with no type, receiver or goods.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"warehouse_code", "owner_code", "order_id"}));
    EXPECT_EQ(doc.Value("order_id"), "CK001");
    EXPECT_EQ(Flag("G_Stock_StockOut", "StockOutID", 1), "1");
    EXPECT_FALSE(h->SubmitStockOut(1)) << "a cancelled bill still reads as submitted";
}

}  // namespace
