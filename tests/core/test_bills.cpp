// The client's bill causes as the providers branch on them.

#include <gtest/gtest.h>

#include <string>

#include "core/bills.h"

namespace {

TDataSet BillOfCause(const std::string& theCause) {
    return TDataSet({"theCause"}, {{data::TValue::Text(theCause)}});
}

TEST(BillCause, EachTableKnowsItsOwnCausesAndReversals) {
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

}  // namespace
