// The client's bill causes as the providers branch on them, and the refusal of lines without goods code.

#include <gtest/gtest.h>

#include <string>

#include "core/bills.h"
#include "tests/core/core_fixture.h"

namespace {

TDataSet BillOfCause(const std::string& theCause) {
    return TDataSet({"theCause"}, {{data::TValue::Text(theCause)}});
}

TEST(Bills, EachTableKnowsItsOwnCausesAndReversals) {
    using K = core::TBillCause::TKind;
    const struct {
        const char* text;
        K stockIn;
        K stockOut;
    } cases[] = {
        {"采购入库", K::PurchaseReceipt, K::Other},
        {"退货入库", K::ReturnReceipt, K::Other},
        {"调拨入库", K::TransferReceipt, K::Other},
        {"库存盘点", K::StockCount, K::Other},
        {"采购入库冲销", K::Reversal, K::Other},
        {"调拨入库冲销", K::Reversal, K::Other},
        {"退货入库冲销", K::Reversal, K::Other},
        {"采购退货", K::Other, K::PurchaseReturn},
        {"销售出库", K::Other, K::SalesStockOut},
        {"调拨出库", K::Other, K::TransferStockOut},
        {"销售出库冲销", K::Other, K::Reversal},
        {"出库冲销", K::Other, K::Reversal},
        // Compared exactly: no reversal by its ending, no blanks trimmed.
        {"其它入库冲销", K::Other, K::Other},
        {"采购入库 ", K::Other, K::Other},
        {"", K::Other, K::Other},
    };
    for (const auto& c : cases) {
        const core::TBillCause in = core::StockInCause(BillOfCause(c.text));
        const core::TBillCause out = core::StockOutCause(BillOfCause(c.text));
        EXPECT_EQ(in.Kind, c.stockIn) << c.text;
        EXPECT_EQ(out.Kind, c.stockOut) << c.text;
        EXPECT_EQ(in.IsReversal(), c.stockIn == K::Reversal) << c.text;
        EXPECT_EQ(out.IsReversal(), c.stockOut == K::Reversal) << c.text;
    }
}

class BillsClient : public CoreFixture {};

TEST_F(BillsClient, NamesEachLineWithoutCodeByItsNumberOrGoodsId) {
    using data::TValue;
    // Code, the client's goods number, GoodsID; a line without goods has none of them.
    TDataSet lines({"Code", "No", "GoodsID"}, {{TValue::Text("C1"), TValue::Text("N1"), TValue::Int(1)},
                                               {TValue::Null(), TValue::Text("N2"), TValue::Int(2)},
                                               {TValue::Text(""), TValue::Null(), TValue::Int(3)},
                                               {TValue::Null(), TValue::Null(), TValue::Null()},
                                               {TValue::Null(), TValue::Text("N5"), TValue::Int(5)}});
    const struct {
        core::TGoodsCodeColumn column;
        const char* box;
    } cases[] = {
        {{.Code = "Code", .Number = "No"}, "缺: N2,3,N5\r\n请上传"},
        {{.Code = "Code"}, "缺: 2,3,5\r\n请上传"},
        {{.Code = "Code", .ListUnnamed = true}, "缺: 2,3,,5\r\n请上传"},
    };
    for (const auto& c : cases) {
        app.boxes.clear();
        EXPECT_TRUE(core::RefuseMissingGoods(lines, c.column, "缺: ", "请上传")) << c.box;
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_EQ(app.boxes[0].text, c.box);
    }

    TDataSet coded({"Code", "GoodsID"}, {{TValue::Text("C1"), TValue::Null()}});
    app.boxes.clear();
    EXPECT_FALSE(core::RefuseMissingGoods(coded, {.Code = "Code"}, "缺: ", "请上传"));
    EXPECT_TRUE(app.boxes.empty());

    // A line with nothing to name it by refuses the bill, though the list is empty.
    TDataSet unnamed({"Code", "GoodsID"}, {{TValue::Null(), TValue::Null()}});
    app.boxes.clear();
    EXPECT_TRUE(core::RefuseMissingGoods(unnamed, {.Code = "Code"}, "缺: ", "请上传"));
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, "缺: \r\n请上传");
}

}  // namespace
