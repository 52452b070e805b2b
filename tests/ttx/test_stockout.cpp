// Stock-out bills through the real plug-in: the ShipmentRequest of a return and of a transfer, the refusals
// and the cancel. A sales delivery is never sent.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/ttx/ttx_fixture.h"

namespace {

using ttxtest::kWarehouseMessage;
using ttxtest::TDocument;
using ttxtest::TtxClient;

// Submits and cancels three kinds of stock-out bill and compares the document, the boxes, the
// requests and the flag: bill 1 is a purchase return, bill 2 a transfer and bill 3 a sales
// delivery. An accepted submit sets the flag, a refused one leaves it at 0, and a cancel does not
// change it. Both tables of cases alter the data by SQL before the call, but the submit table
// reseeds for each case while the cancel table lets changes carry over.
class TtxStockOut : public TtxClient {};

// The tests work with several bills, so the flag is read by bill number. It comes back as text.
std::string Flag(support::PluginHost& h, int id) {
    return h.Scalar("select bWmsPost from G_Stock_StockOut where StockOutID=" + std::to_string(id));
}

TEST_F(TtxStockOut, AReturnGoesOutWithItsSupplierAndCarrier) {
    ASSERT_TRUE(h->SubmitStockOut(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Flag(h, 1), "1");
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].subject, "ShipmentRequest");
    const TDocument doc = LastDocument();
    // One table serves two checks: the value of each element and, through the names collected from
    // it, their order in the document. Moving a row therefore changes the expectation. TorderCode
    // must be present even though its text is empty.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Company", "ZMBN01"},        {"WareHouse", "HZ01"},    {"TotalQty", "5"},
        {"TotalLines", "2"},          {"ShipmentId", "CK-001"}, {"TorderCode", ""},
        {"ShipmentType", "采购退货"}, {"Carrier", "ZTO"},       {"Name", "华南茶业"},
        {"PostCode", "518000"},       {"Phone", "0755-2600"},   {"Mobile", "0755-2600"},
        {"State", "广东省"},          {"City", "深圳市"},       {"District", "南山区"},
        {"Address", "科技园1号"},     {"Invoice", "N"},
    };
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        names.push_back(name);
        EXPECT_EQ(doc.Value(name), value) << name;
    }
    names.push_back("Items");
    EXPECT_EQ(TDocument::ChildNames(doc.Root()), names);
    // The first line has a Sprice and the last has none, so the element is decided line by line.
    EXPECT_EQ(TDocument::ChildNames(doc.Root().child("Items").first_child()),
              (std::vector<std::string>{"Item", "ItemName", "ItemCount", "Sprice"}));
    EXPECT_EQ(TDocument::ChildNames(doc.Root().child("Items").last_child()),
              (std::vector<std::string>{"Item", "ItemName", "ItemCount"}));
}

TEST_F(TtxStockOut, ATransferWithoutAReturnLeavesOutCarrierPostCodeAndPhone) {
    ASSERT_TRUE(h->SubmitStockOut(2));
    const TDocument doc = LastDocument();
    // Carrier, PostCode and Phone are missing as elements, while the address fields checked below
    // are present with empty text. The service can tell the two apart, so neither may turn into
    // the other.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "TotalQty", "TotalLines", "ShipmentId",
                                        "TorderCode", "ShipmentType", "Name", "Mobile", "State", "City",
                                        "District", "Address", "Invoice", "Items"}));
    EXPECT_EQ(doc.Value("ShipmentType"), "调拨出库");
    for (const char* empty : {"Name", "Mobile", "State", "City", "District", "Address"})
        EXPECT_EQ(doc.Value(empty), "") << empty;

    // Any other kind is another stock-out; a bill without lines has no Items.
    h.Exec(
        "update G_Stock_StockOut set theCause='报损出库' where StockOutID=2; delete from "
        "G_Stock_StockOutDetail");
    // The delete removed the lines of both bills, so this return goes out without lines. Its type
    // still follows from its own cause, which the update left alone.
    ASSERT_TRUE(h->SubmitStockOut(1));
    EXPECT_EQ(LastDocument().Value("ShipmentType"), "采购退货");
    // Bill 2 was submitted at the top of the test; without this reset its next submit would be
    // refused as a repeat.
    h.Exec("update G_Stock_StockOut set bWmsPost=0");
    ASSERT_TRUE(h->SubmitStockOut(2));
    const TDocument other = LastDocument();
    EXPECT_EQ(other.Value("ShipmentType"), "其它出库");
    EXPECT_EQ(other.Value("TotalQty"), "");
    EXPECT_EQ(other.Value("TotalLines"), "0");
    // A missing element yields an optional without a value, unlike TotalQty, which is there with
    // empty text.
    EXPECT_FALSE(other.Value("Items"));
}

TEST_F(TtxStockOut, StockOutSubmitRefusals) {
    const std::string goodsTail = "\r\n未设置对应的WMS商品资料,请在“设置-仓储接口设置-商品列表中设置上传。“";
    // The submitted bill also has an unmapped warehouse, yet just the repeat is reported, so the
    // flag is checked first. A sales delivery is turned down silently. A line with a null GoodsID
    // still blocks the bill, although the list in its box is then empty.
    const struct {
        const char* name;
        const char* change;
        int id;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no bill", "", 9, {"[提示] 出库单异常，未找到该单号！ "}},
        {"sales delivery", "", 3, {}},
        {"already submitted",
         "update G_Stock_StockOut set bWmsPost=1, WareHouseID=4 where StockOutID=1",
         1,
         {"[提示] 出库单号: CK-001已提交到WMS系统,不能重复提交。"}},
        {"warehouse", "update G_Stock_StockOut set WareHouseID=4 where StockOutID=1", 1, {kWarehouseMessage}},
        {"goods",
         "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values"
         " (1, 9, 13, 0, 1), (1, 10, 14, 0, 1)",
         1,
         {"[提示] Zembrin以下商品编码: G-13,14" + goodsTail}},
        {"goods the client no longer holds",
         "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values"
         " (1, 9, null, 0, 1)",
         1,
         {"[提示] Zembrin以下商品编码: " + goodsTail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ttxtest::Seed(h);
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        EXPECT_FALSE(h->SubmitStockOut(c.id));
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(service.Requests().empty());
    }
    // A refused or failed exchange writes nothing.
    ttxtest::Seed(h);
    // This refusal comes from the service, so unlike the cases above the bill has passed the
    // client's own checks before it fails.
    service.Push(fake::TtxRefusal("E7", "库存不足"));
    h.App().boxes.clear();
    EXPECT_FALSE(h->SubmitStockOut(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 出库单同步接口失败, 错误码: E7, 错误信息: 库存不足"}));
    EXPECT_EQ(Flag(h, 1), "0");
}

TEST_F(TtxStockOut, StockOutCancel) {
    // The flag is set before the cancel, so the check after the accepted request would show a
    // cancel that cleared it.
    h.Exec("update G_Stock_StockOut set bWmsPost=1");
    ASSERT_TRUE(h->CancelStockOut(1));
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].subject, "ShipmentCancelRequest");
    const TDocument doc = LastDocument();
    EXPECT_STREQ(doc.Root().name(), "ShipmentCancelRequest");
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "ShipmentId"}));
    EXPECT_EQ(doc.Value("ShipmentId"), "CK-001");
    EXPECT_EQ(Flag(h, 1), "1");

    // The order of the cases matters, as nothing is reseeded. The shipped case sets both
    // CurStatus=1 and warehouse 4 and reports the shipment, so the status is checked before the
    // warehouse. The last case resets just CurStatus and gets its warehouse refusal from the 4
    // left behind. A sales delivery returns true even when shipped, so its kind is looked at
    // before the status.
    const struct {
        const char* name;
        const char* change;
        int id;
        bool result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no bill", "", 9, false, {}},
        {"sales delivery", "update G_Stock_StockOut set CurStatus=1 where StockOutID=3", 3, true, {}},
        {"shipped",
         "update G_Stock_StockOut set CurStatus=1, WareHouseID=4 where StockOutID=1",
         1,
         false,
         {"[提示] 单号: CK-001在WMS系统中已出库,不能取消"}},
        {"warehouse",
         "update G_Stock_StockOut set CurStatus=0 where StockOutID=1",
         1,
         false,
         {kWarehouseMessage}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        // The accepted cancel at the top left a request behind, which would fail the check for
        // none.
        service.Http().ClearRequests();
        EXPECT_EQ(h->CancelStockOut(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(service.Requests().empty());
    }
}

}  // namespace
