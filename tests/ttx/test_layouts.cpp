// The TTX result-dialog layouts: captions by bill kind and the controls they build.

#include <gtest/gtest.h>

#include "tests/core/result_dialog_check.h"
#include "ttx/layouts.h"

namespace {

using core::TLine;
using resultcheck::ResultDialogs;
using resultcheck::Seen;
using resultcheck::SeenList;

// Each pair is a bill kind and the caption it must give. The empty kind in the stock-out list
// falls under the caption for other bills.
TEST(TtxLayouts, CaptionsByBillKind) {
    resultcheck::ExpectCaptions(ttx::StockInLayout(), core::StockInCause,
                                {{"调拨入库", "调拨入库查询"}, {"其它", "其它入库查询"}});
    resultcheck::ExpectCaptions(ttx::StockOutLayout(), core::StockOutCause,
                                {{"采购退货", "采购退货出库查询"},
                                 {"调拨出库", "调拨出库查询"},
                                 {"销售出库", "销售出库查询"},
                                 {"", "其它出库查询"}});
}

// The layouts are taken by address, which needs both functions to return references to objects
// that outlive the call.
TEST(TtxLayouts, BuildTheirControls) {
    for (const auto* layout : {&ttx::StockInLayout(), &ttx::StockOutLayout()})
        resultcheck::ExpectLayoutBuilds(*layout);
}

}  // namespace
